// The catalog pane: the tree filled from the pane's catalog document, a
// catalog's procedures loaded as it opens or closes, the item menus, and the
// commands on catalogs and on renaming procedures.
#include "scriptbench/CCatalogDlg.h"

#include "scriptbench/CCatnameEdit.h"
#include "scriptbench/CatalogDoc.h"
#include "scriptbench/CatalogEdits.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/CConf.h"
#include "corelib/QVGuid2.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>
#include <QTreeWidget>

namespace scriptbench {

namespace {
bool SettingOn(const char* key) {
    CConf settings("canvas.ini");
    return settings.GetBoolValue("Procedure", key, false);
}

// Takes off spaces only; tabs stay. Two spaces, Ping test and one more space give first 2 and last
// 10, so 9 characters are kept. Text of spaces alone becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

BEGIN_MESSAGE_MAP(CCatalogDlg, CDialog)
ON_WM_SIZE()
ON_NOTIFY(TVN_ITEMEXPANDING, CCatalogDlg::IDC_TREE, &CCatalogDlg::OnItemExpanding)
ON_NOTIFY(NM_DBLCLK, CCatalogDlg::IDC_TREE, &CCatalogDlg::OnDblClick)
ON_NOTIFY(NM_CLICK, CCatalogDlg::IDC_TREE, &CCatalogDlg::OnClick)
ON_NOTIFY(TVN_SELCHANGED, CCatalogDlg::IDC_TREE, &CCatalogDlg::OnSelChanged)
END_MESSAGE_MAP()

CCatalogDlg::CCatalogDlg() : CDialog(kIdd) {}

CCatalogDlg::~CCatalogDlg() = default;

// Gives a widget only after the tree control has been created, so BuildLayout calls Create before
// it.
QTreeWidget* CCatalogDlg::Tree() const {
    return qobject_cast<QTreeWidget*>(m_tree.GetWidget());
}

void CCatalogDlg::BuildLayout() {
    SetDialogSize(200, 300);
    m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                  RECT{0, 0, 200, 300}, this, IDC_TREE);
    QTreeWidget* tree = Tree();
    tree->setObjectName("ProcedureCatalogTree");
    // The tree starts no edit by itself; labels are edited through StartRename, which notes the
    // item and its old text first.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long names scroll sideways rather than being cut.
    tree->setTextElideMode(Qt::ElideNone);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QTreeWidget::customContextMenuRequested, tree,
                     [this](const QPoint& pos) { OnContextMenuAt(pos); });
    // This signal also comes for changes made by code, such as new flags or a new text. That is
    // why OnLabelEdited checks m_editing and why the changes made here block the signals.
    QObject::connect(tree, &QTreeWidget::itemChanged, tree,
                     [this](QTreeWidgetItem* item, int) { OnLabelEdited(item); });
    // An edit that ends without a change (or is cancelled) changes nothing.
    QObject::connect(tree->itemDelegate(), &QAbstractItemDelegate::closeEditor, tree, [this] {
        // An edit that changed the text has passed through OnLabelEdited by now, which cleared
        // m_editing, so only an edit without a change goes on from here.
        if (!m_editing)
            return;
        QTreeWidgetItem* item = CTreeCtrl::ItemOf(m_editing);
        // Changing the flags would raise itemChanged while m_editing is still set, and
        // OnLabelEdited would take it for a finished edit.
        const QSignalBlocker block(item->treeWidget());
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_editing = nullptr;
    });
}

BOOL CCatalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.InitImageList();
    // The document must be loaded before Fill, which builds the items from its nodes.
    m_doc = std::make_unique<CatalogDoc>(QVGuid2(-1));
    m_doc->SetStatus(5);
    m_doc->Load();
    Fill();
    return TRUE;
}

void CCatalogDlg::OnSize(UINT, int cx, int cy) {
    if (m_tree.GetSafeHwnd())
        m_tree.MoveWindow(0, 0, cx, cy);
}

// Rebuilds the tree from the nodes m_doc holds; the document itself is not loaded again. Without a
// document the tree stays empty.
void CCatalogDlg::Fill() {
    // The old item handles die with DeleteAllItems: the edit in progress is forgotten, and the new
    // token keeps a label click that is still waiting from using one of them.
    m_editing = nullptr;
    ++m_clickToken;
    m_tree.DeleteAllItems();
    // Expanding loads the procedures of the root and of its child catalogs.
    if (HTREEITEM root = m_tree.InsertCatalogBranch(m_doc ? m_doc->GetRoot() : nullptr, 1, 1, nullptr))
        m_tree.Expand(root, TVE_EXPAND);
}

// Forced, so each opening or closing asks the catalogs again for their procedures; items whose
// procedure is still there survive and keep the selection.
void CCatalogDlg::OnItemExpanding(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    // Every visible catalog shows whether it holds procedures.
    m_tree.LoadBelow(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem, true);
}

namespace {
// The click handlers use no position from their notification, so the cursor is asked and turned
// from screen into client coordinates. Over empty space the result is null.
HTREEITEM ItemUnderCursor(const CTreeCtrl& tree) {
    CPoint at;
    GetCursorPos(&at);
    tree.ScreenToClient(&at);
    return tree.HitTest(at);
}
} // namespace

void CCatalogDlg::OnDblClick(NMHDR*, LRESULT* result) {
    *result = 0;
    ++m_clickToken; // a double click is no label click
    HTREEITEM item = ItemUnderCursor(m_tree);
    if (m_tree.KindOf(item) == CCatTreeCtrl::kCatalog) {
        // The result stays 0 for a catalog, which leaves the tree its usual answer to a double
        // click; for an opened procedure it is set to 1 to suppress that.
        m_tree.LoadProcedures(item, true);
    } else if (item) {
        OpenItem(item);
        *result = 1;
    }
}

void CCatalogDlg::OnClick(NMHDR*, LRESULT* result) {
    *result = 0;
    HTREEITEM item = ItemUnderCursor(m_tree);
    if (m_tree.KindOf(item) == CCatTreeCtrl::kCatalog)
        HideNotePopup();
    // A click on the label of the item already selected starts its edit,
    // unless it turns out to be a double click.
    CPoint at;
    GetCursorPos(&at);
    m_tree.ScreenToClient(&at);
    if (!item || item != m_tree.GetSelectedItem() || m_editing ||
        !Tree()->visualItemRect(CTreeCtrl::ItemOf(item)).contains(QPoint(at.x, at.y)))
        return;
    // The token ties the waiting edit to this click. If it is 7 here and a double click, a new
    // selection or a refill raises it to 8, the timer finds 7 outdated and does nothing.
    const int token = ++m_clickToken;
    // The edit waits for the double-click time to pass, since only then is it certain that no
    // second click belongs to this one. The state is checked again because an edit may have begun
    // from the menu meanwhile. The tree is the timer's context, so the call is dropped if the tree
    // is destroyed.
    QTimer::singleShot(QApplication::doubleClickInterval(), Tree(), [this, item, token] {
        if (token == m_clickToken && !m_editing && m_tree.GetSelectedItem() == item)
            StartRename(item);
    });
}

// The context menu of the item under a right click (or the menu key);
// empty space shows none.
void CCatalogDlg::OnContextMenuAt(const QPoint& viewportPos) {
    HTREEITEM item = m_tree.HitTest(CPoint(viewportPos.x(), viewportPos.y()));
    if (!item)
        return;
    // Selected before the menu opens, because RunCommand acts on the selected item and is not told
    // which one was clicked.
    m_tree.SelectItem(item);
    const QPoint screen = Tree()->viewport()->mapToGlobal(viewportPos);
    ShowMenuAt(item, CPoint(screen.x(), screen.y()));
}

void CCatalogDlg::OnSelChanged(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    // A label click still waiting belonged to the earlier selection and must not start an edit
    // now.
    ++m_clickToken;
    OnSelectionChanged(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem);
}

QTreeWidgetItem* CCatalogDlg::FindCatalogItem(const QVPESCatalogName& name) const {
    return CTreeCtrl::ItemOf(m_tree.FindCatalogItem(nullptr, QVPESCatalog(name)));
}

// The pointer leads into the entry the tree item uses at the moment; a reload gives the item
// another entry, so whoever needs the location longer should copy it, as OpenItem does.
const QVPESLocation* CCatalogDlg::LocationOf(QTreeWidgetItem* item) const {
    const ProcedureEntry* entry = m_tree.EntryOf(CTreeCtrl::HandleOf(item));
    return entry ? &entry->location : nullptr;
}

// A selected procedure stands for the catalog it lies in, and no selection for the root. Null is
// left for a tree without a usable catalog.
HTREEITEM CCatalogDlg::SelectedCatalogItem() const {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        item = m_tree.GetRootItem();
    if (item && m_tree.KindOf(item) != CCatTreeCtrl::kCatalog)
        item = m_tree.GetParentItem(item);
    return m_tree.KindOf(item) == CCatTreeCtrl::kCatalog ? item : nullptr;
}

// Unlike SelectedCatalogItem, this does not go from a procedure to its parent: the node with id 0
// in the shared document answers for it. The id -1 means that no catalog was found.
QVGuid2 CCatalogDlg::SelectedCatalogId() const {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        item = m_tree.GetRootItem();
    if (const CatalogNode* node = m_tree.NodeOf(item))
        return node->id;
    if (m_tree.KindOf(item) == CCatTreeCtrl::kProcedure)
        if (const CatalogNode* root = CatalogDoc::GetShared()->FindNode(QVGuid2(0)))
            return root->id;
    return QVGuid2(-1);
}

std::string CCatalogDlg::GetSelectedCatalogName() const {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item && m_tree.KindOf(item) != CCatTreeCtrl::kCatalog)
        item = m_tree.GetParentItem(item);
    const CatalogNode* node = m_tree.NodeOf(item);
    // The root counts as no name, so the empty result covers both the root and a selection without
    // a catalog.
    if (!node || item == m_tree.GetRootItem())
        return {};
    return node->catalog.GetName().GetName();
}

// The texts shown beside the item, catalogs and procedures alike. The item itself is left out, so
// its own present name is no clash.
std::vector<std::string> CCatalogDlg::SiblingTexts(HTREEITEM item) const {
    std::vector<std::string> texts;
    HTREEITEM parent = m_tree.GetParentItem(item);
    for (HTREEITEM c = parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem(); c;
         c = m_tree.GetNextSiblingItem(c))
        if (c != item)
            texts.push_back(m_tree.GetItemText(c).str());
    return texts;
}

// An unknown catalog is refused before the selection is touched. SelectProcedure reports nothing,
// so success is read from the selection afterwards; false then means that the procedure has no
// item, for example because the filter hides it.
bool CCatalogDlg::LocateProcedure(const QVPESCatalog& catalog, const QVPESLocation& location) {
    if (!m_tree.FindCatalogItem(nullptr, catalog))
        return false;
    m_tree.SelectProcedure(location);
    const ProcedureEntry* entry = m_tree.EntryOf(m_tree.GetSelectedItem());
    return entry && entry->location == location;
}

bool CCatalogDlg::LocateProcedure(const QVPESLocation& location) {
    return LocateProcedure(QVPESCatalog(location.GetCatalogName()), location);
}

void CCatalogDlg::OpenItem(HTREEITEM item) {
    const ProcedureEntry* entry = m_tree.EntryOf(item);
    if (!entry)
        return;
    // A copy is passed, so the call does not depend on the tree's entry, which a reload may
    // replace.
    QVPESLocation location = entry->location;
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
}

// An entry with id 0 is a separator. Commands that are not allowed stay in the menu, grayed.
std::vector<CCatalogDlg::MenuItem> CCatalogDlg::MenuFor(QTreeWidgetItem* qitem) const {
    HTREEITEM item = CTreeCtrl::HandleOf(qitem);
    if (!item)
        return {};
    if (const CatalogNode* node = m_tree.NodeOf(item)) {
        const bool root = item == m_tree.GetRootItem();
        // Built-in catalogs can be renamed or deleted only with the setting on. The root is not
        // counted as locked, because the two commands exclude it by themselves.
        const bool locked = !root && node->catalog.IsInBuiltIn() && !SettingOn("EditSystemCatalog");
        return {{kCmdNewCatalog, "New Catalog", true},
                {kCmdNewProcedure, "New Procedure...", true},
                {kCmdNewProcedureGroup, "New Procedure Group...", true},
                {0, {}, true},
                {kCmdRenameCatalog, "Rename", !root && !locked},
                {kCmdDeleteCatalog, "Delete", !root && !locked},
                {0, {}, true},
                {kCmdRefresh, "Refresh", true}};
    }
    const ProcedureEntry* entry = m_tree.EntryOf(item);
    // An item without an entry is not locked: renaming or deleting it touches the tree alone,
    // while the commands that need a location are grayed.
    const bool locked = entry && entry->location.IsInBuiltIn() && !SettingOn("EditSystemProcedure");
    return {{kCmdEditScript, "Edit Script", entry != nullptr},
            {kCmdProcedureProperty, "Properties...", entry != nullptr},
            {kCmdSaveAs, "Save As...", entry != nullptr},
            {kCmdDefineNotes, "Note...", entry != nullptr},
            {0, {}, true},
            {kCmdRenameProcedure, "Rename", !locked},
            {kCmdDeleteProcedure, "Delete", !locked},
            {0, {}, true},
            {kCmdRefresh, "Refresh", true}};
}

void CCatalogDlg::ShowMenuAt(HTREEITEM item, const CPoint& screen) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const MenuItem& entry : MenuFor(CTreeCtrl::ItemOf(item))) {
        if (entry.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (entry.enabled ? 0 : MF_GRAYED), entry.id, entry.text.c_str());
    }
    // With TPM_RETURNCMD the chosen id comes back as the result instead of as a command message,
    // and 0 means that the menu was closed without a choice.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, screen.x, screen.y, this));
    if (chosen)
        RunCommand(chosen);
}

// Works on the selected item and checks its kind again, so a command that does not fit the
// selection does nothing.
void CCatalogDlg::RunCommand(UINT command) {
    HTREEITEM item = m_tree.GetSelectedItem();
    const bool catalog = m_tree.KindOf(item) == CCatTreeCtrl::kCatalog;
    const bool procedure = item && !catalog;
    switch (command) {
    case kCmdNewCatalog:
        NewCatalog();
        break;
    case kCmdNewProcedure:
        NewProcedure();
        break;
    case kCmdNewProcedureGroup:
        NewProcedureGroup();
        break;
    case kCmdRenameCatalog:
        if (catalog)
            StartRename(item);
        break;
    case kCmdRenameProcedure:
        if (procedure)
            StartRename(item);
        break;
    case kCmdDeleteCatalog:
        if (catalog && item != m_tree.GetRootItem())
            DeleteCatalog(item);
        break;
    case kCmdDeleteProcedure:
        if (procedure)
            DeleteProcedure(item);
        break;
    case kCmdProcedureProperty:
        if (procedure)
            EditProperties(item);
        break;
    case kCmdDefineNotes:
        if (procedure)
            ShowNote(item);
        break;
    case kCmdSaveAs:
        if (procedure)
            SaveProcedureAs(item);
        break;
    case kCmdEditScript:
        if (procedure)
            OpenItem(item);
        break;
    case kCmdRefresh:
        Fill();
        break;
    default:
        break;
    }
}

void CCatalogDlg::NewCatalog() {
    HTREEITEM target = SelectedCatalogItem();
    CatalogNode* parent = m_tree.NodeOf(target);
    if (!parent)
        return;
    std::vector<std::string> children;
    for (const CatalogNode* child : parent->children)
        children.push_back(child->name);
    const std::string name = NextNewCatalogName(children);
    // The engine creates the catalog first; when it refuses, neither the document nor the tree has
    // changed.
    if (!parent->catalog.CreateSub(name))
        return; // the engine keeps its reason as the last error
    auto* node =
        new CatalogNode(name, parent, QVGuid2::GenerateGuid(), QVPESCatalog(parent->catalog.GetSub(name)));
    // The node goes into the document before an item points to it, since the item stores only the
    // address.
    m_doc->AddCatalog(node, parent);
    m_tree.Expand(target, TVE_EXPAND);
    HTREEITEM item = m_tree.InsertCatalogBranch(node, 1, 1, target);
    m_tree.SelectItem(item);
    // The catalog exists already under the proposed name, so ending this edit without a change
    // simply keeps it.
    StartRename(item);
}

void CCatalogDlg::NewProcedure() {
    ScriptbenchCenter::Instance()->NewProcedure(SelectedCatalogId());
}

void CCatalogDlg::NewProcedureGroup() {
    ScriptbenchCenter::Instance()->NewProcedureGroup(SelectedCatalogId());
}

// Begins the label edit that OnLabelEdited or the closeEditor handler finishes. The item is
// editable only for this time; both of them take the flag away again.
void CCatalogDlg::StartRename(HTREEITEM item) {
    QTreeWidgetItem* qitem = CTreeCtrl::ItemOf(item);
    if (!qitem)
        return;
    m_editing = item;
    m_editingOld = m_tree.GetItemText(item).str();
    {
        // m_editing is set already, so an itemChanged raised by the new flag would look like the
        // end of the edit before it has begun.
        const QSignalBlocker block(Tree());
        qitem->setFlags(qitem->flags() | Qt::ItemIsEditable);
    }
    Tree()->editItem(qitem, 0);
    // A catalog's label editor keeps out what a folder name cannot hold.
    if (m_tree.KindOf(item) == CCatTreeCtrl::kCatalog)
        for (QLineEdit* editor : Tree()->viewport()->findChildren<QLineEdit*>())
            if (editor->hasFocus() || editor->isVisible())
                CCatnameEdit::FilterTyping(editor);
}

// Receives the typed text, puts the old label back and leaves it to EndCatalogEdit or
// EndProcedureEdit to show the new one. Each refusal there can therefore just return.
void CCatalogDlg::OnLabelEdited(QTreeWidgetItem* qitem) {
    HTREEITEM item = CTreeCtrl::HandleOf(qitem);
    // Changes to other items, or changes outside an edit, are no renames.
    if (!m_editing || item != m_editing)
        return;
    const std::string old = m_editingOld;
    const std::string typed = qitem->text(0).toStdString();
    // Cleared before anything else happens, so that the closeEditor signal that follows finds no
    // edit left to undo.
    m_editing = nullptr;
    {
        const QSignalBlocker block(Tree());
        qitem->setFlags(qitem->flags() & ~Qt::ItemIsEditable);
        // The label changes only when the edit is accepted below.
        qitem->setText(0, QString::fromStdString(old));
    }
    if (item == m_tree.GetRootItem()) {
        // The root's label is shown, not stored.
        const QSignalBlocker block(Tree());
        // Nothing is renamed in the document or by the engine, so the typed root label lasts until
        // the tree is filled again.
        qitem->setText(0, QString::fromStdString(typed));
        return;
    }
    if (m_tree.KindOf(item) == CCatTreeCtrl::kCatalog)
        EndCatalogEdit(item, old, typed);
    else
        EndProcedureEdit(item, old, typed);
}

// An empty result of AcceptedLabel means that the typed text is refused.
void CCatalogDlg::EndCatalogEdit(HTREEITEM item, const std::string& old, const std::string& typed) {
    const std::string name = AcceptedLabel(typed, SiblingTexts(item));
    CatalogNode* node = m_tree.NodeOf(item);
    if (name.empty() || name == old || !node)
        return;
    // Copied before the rename, because the node carries the new name afterwards and MoveCatalog
    // needs both.
    const QVPESCatalogName before = node->catalog.GetName();
    if (!m_doc->RenameCatalog(node, name))
        return; // refused: the label keeps its old text
    // Documents open inside it keep their edits and save into the new folder.
    StudioDocManager::Instance()->MoveCatalog(before, node->catalog.GetName());
    {
        const QSignalBlocker block(Tree());
        m_tree.SetItemText(item, name.c_str());
    }
    // The procedures shown below now live under the new name. The catalogs
    // are listed first: a reload deletes the procedure items of the walk.
    std::vector<HTREEITEM> shown;
    // Only catalogs that show procedures now are reloaded; the others fetch theirs when they are
    // opened.
    for (HTREEITEM c : m_tree.AllItems(item))
        if (m_tree.KindOf(c) == CCatTreeCtrl::kCatalog && m_tree.CountProcedureItems(c) > 0)
            shown.push_back(c);
    // Forced, because the entries still hold locations under the old catalog name. These no longer
    // match what the catalog reports, so their items are replaced by new ones.
    for (HTREEITEM c : shown)
        m_tree.LoadProcedures(c, true);
}

void CCatalogDlg::EndProcedureEdit(HTREEITEM item, const std::string& old, const std::string& typed) {
    // The new edit is queued and not started here: this runs while the old editor is still
    // closing, and its closeEditor signal would end the new edit at once.
    if (typed.empty()) {
        // An empty name: the engineer types again.
        QMetaObject::invokeMethod(
            Tree(), [this, item] { StartRename(item); }, Qt::QueuedConnection);
        return;
    }
    if (typed == old)
        return;
    const std::string name = Trimmed(typed);
    if (name.empty())
        return;
    // The comparison is exact, case included, and covers the catalogs beside the procedure as
    // well.
    for (const std::string& sibling : SiblingTexts(item))
        if (sibling == name)
            return;
    const auto show = [this, item](const std::string& text) {
        const QSignalBlocker block(Tree());
        m_tree.SetItemText(item, text.c_str());
    };
    ProcedureEntry* entry = m_tree.EntryOf(item);
    // Without an entry there is no file to rename, so the text is shown just as typed, not
    // trimmed.
    if (!entry) {
        show(typed);
        return;
    }
    const QVPESName procedureName(name);
    if (procedureName.GetName().empty())
        return; // the engine's name rules refuse it
    // RenameFile changes the entry's location in place, so the old one is copied first for
    // MoveLocation.
    const QVPESLocation before = entry->location;
    if (!entry->location.RenameFile(procedureName))
        return;
    // A document open on the old name keeps its edits and saves under the new one.
    StudioDocManager::Instance()->MoveLocation(before, entry->location);
    // The entry already holds the new location; with its name and label brought in line, the
    // catalog needs no reload.
    entry->name = name;
    show(name);
}

void CCatalogDlg::DeleteCatalog(HTREEITEM item) {
    CatalogNode* node = m_tree.NodeOf(item);
    if (!node)
        return;
    CString question;
    question.Format("Are you sure you want to delete '%s'?", node->name.c_str());
    if (MessageBox(question, "Catalog", MB_YESNO) != IDYES)
        return;
    // A catalog is deleted through its parent, so the root, which has none, is turned away here.
    CatalogNode* parent = m_tree.NodeOf(m_tree.GetParentItem(item));
    // The engine deletes first; if it fails, the item and its node both stay.
    if (!parent || !parent->catalog.DeleteSub(node->name))
        return;
    CWaitCursor wait;
    // The item goes before the node, because its data points to the node that RemoveCatalog takes
    // out of the document.
    m_tree.DeleteItem(item);
    m_doc->RemoveCatalog(node);
}

void CCatalogDlg::DeleteProcedure(HTREEITEM item) {
    CString question;
    question.Format("Are you sure you want to delete '%s'?", m_tree.GetItemText(item).str().c_str());
    if (MessageBox(question, nullptr, MB_YESNO) != IDYES)
        return;
    const ProcedureEntry* entry = m_tree.EntryOf(item);
    // An item without an entry has no file behind it and only leaves the tree.
    if (!entry) {
        m_tree.DeleteItem(item);
        return;
    }
    // The copy is still needed for CloseByLocation once the item is gone.
    QVPESLocation location = entry->location;
    // When the file cannot be removed, the item stays and a document open on it is not closed.
    if (!location.RemoveFile())
        return;
    m_tree.DeleteItem(item);
    StudioDocManager::Instance()->CloseByLocation(&location);
}

} // namespace scriptbench
