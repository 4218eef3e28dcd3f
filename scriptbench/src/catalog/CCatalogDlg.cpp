// The catalog pane: filling the tree from the library, loading a catalog's
// procedures when it is expanded, the item menus and what their commands do.
#include "scriptbench/CCatalogDlg.h"

#include "scriptbench/CatalogEdits.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/CConf.h"
#include "corelib/QVGuid2.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "taskcore/QVPESCatalog.h"
#include "win32/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace scriptbench {

namespace {
// Catalogs nest no deeper than this in the tree (a guard against folder
// loops through links).
constexpr int kMaxDepth = 16;

bool SettingOn(const char* key) {
    CConf settings("canvas.ini");
    return settings.GetBoolValue("Procedure", key, false);
}

std::string Label(QTreeWidgetItem* item) {
    return item->text(0).toStdString();
}
} // namespace

BEGIN_MESSAGE_MAP(CCatalogDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

void CCatalogDlg::BuildLayout() {
    SetDialogSize(200, 300);
    m_tree = new QTreeWidget(GetWidget());
    m_tree->setObjectName("ProcedureCatalogTree");
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long names scroll sideways rather than being cut.
    m_tree->setTextElideMode(Qt::ElideNone);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setGeometry(0, 0, 200, 300);
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this](QTreeWidgetItem* item, int) {
        if (IsCatalog(item))
            LoadProcedures(item);
        else
            OpenItem(item);
    });
    const auto reloadBelow = [this](QTreeWidgetItem* item) {
        // Every visible catalog shows whether it holds procedures.
        LoadProcedures(item);
        for (int i = 0; i < item->childCount(); ++i)
            if (IsCatalog(item->child(i)))
                LoadProcedures(item->child(i));
    };
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree, reloadBelow);
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, m_tree, reloadBelow);
    QObject::connect(m_tree, &QTreeWidget::itemChanged, m_tree,
                     [this](QTreeWidgetItem* item, int) { OnLabelEdited(item); });
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, m_tree,
                     [this](QTreeWidgetItem* item) { OnSelectionChanged(item); });
    QObject::connect(m_tree, &QTreeWidget::customContextMenuRequested, m_tree,
                     [this](const QPoint& pos) { OnContextMenu(pos); });
}

BOOL CCatalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Fill();
    return TRUE;
}

void CCatalogDlg::OnSize(UINT, int cx, int cy) {
    if (m_tree)
        m_tree->setGeometry(0, 0, cx, cy);
}

void CCatalogDlg::Fill() {
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    m_catalogs.clear();
    m_procedures.clear();
    m_editing.clear();
    m_root = InsertCatalog(nullptr, QVPESCatalogName());
    m_root->setText(0, "Catalog");
    m_tree->setCurrentItem(nullptr);
    m_root->setExpanded(true);
    LoadProcedures(m_root);
    for (int i = 0; i < m_root->childCount(); ++i)
        if (IsCatalog(m_root->child(i)))
            LoadProcedures(m_root->child(i));
}

QTreeWidgetItem* CCatalogDlg::InsertCatalog(QTreeWidgetItem* parent, const QVPESCatalogName& name) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, QString::fromStdString(name.GetLastName()));
    item->setIcon(0, m_tree->style()->standardIcon(QStyle::SP_DirIcon));
    m_catalogs[item] = name;
    int depth = 0;
    for (QTreeWidgetItem* up = parent; up; up = up->parent())
        ++depth;
    if (depth < kMaxDepth)
        for (const QVPESCatalogName& sub : QVPESCatalog(name).GetSubCatalogs())
            InsertCatalog(item, sub);
    return item;
}

void CCatalogDlg::LoadProcedures(QTreeWidgetItem* item) {
    auto it = m_catalogs.find(item);
    if (it == m_catalogs.end())
        return;
    const QSignalBlocker block(m_tree);
    // Items of procedures that are still there stay (with their selection);
    // those that went are removed and new ones appended.
    const std::vector<QVPESLocation> found = QVPESCatalog(it->second).GetPESLocations();
    std::vector<bool> shown(found.size(), false);
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        if (IsCatalog(child))
            continue;
        const QVPESLocation* location = LocationOf(child);
        const auto match = location ? std::find(found.begin(), found.end(), *location) : found.end();
        if (match == found.end())
            RemoveItem(child);
        else
            shown[static_cast<size_t>(match - found.begin())] = true;
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (shown[i])
            continue;
        const QVPESLocation& location = found[i];
        auto* child = new QTreeWidgetItem(item);
        child->setText(0, QString::fromStdString(location.GetName().GetName()));
        child->setIcon(0, m_tree->style()->standardIcon(location.GetType() == enumQVPESTypeProcedure
                                                            ? QStyle::SP_FileIcon
                                                            : QStyle::SP_FileDialogDetailedView));
        m_procedures[child] = location;
    }
}

void CCatalogDlg::Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    m_catalogs.erase(item);
    m_procedures.erase(item);
    m_editing.erase(item);
}

void CCatalogDlg::RemoveItem(QTreeWidgetItem* item) {
    Forget(item);
    delete item;
}

QTreeWidgetItem* CCatalogDlg::FindCatalogItem(const QVPESCatalogName& name) const {
    for (const auto& [item, catalog] : m_catalogs)
        if (catalog == name)
            return item;
    return nullptr;
}

const QVPESLocation* CCatalogDlg::LocationOf(QTreeWidgetItem* item) const {
    auto it = m_procedures.find(item);
    return it == m_procedures.end() ? nullptr : &it->second;
}

QTreeWidgetItem* CCatalogDlg::SelectedCatalogItem() const {
    QTreeWidgetItem* item = m_tree ? m_tree->currentItem() : nullptr;
    if (item && !IsCatalog(item))
        item = item->parent();
    return item && IsCatalog(item) ? item : nullptr;
}

std::string CCatalogDlg::GetSelectedCatalogName() const {
    QTreeWidgetItem* item = SelectedCatalogItem();
    if (!item || item == m_root)
        return {};
    return m_catalogs.at(item).GetName();
}

std::vector<std::string> CCatalogDlg::SiblingTexts(QTreeWidgetItem* item) const {
    std::vector<std::string> texts;
    QTreeWidgetItem* parent = item->parent();
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* other = parent ? parent->child(i) : m_tree->topLevelItem(i);
        if (other != item)
            texts.push_back(Label(other));
    }
    return texts;
}

bool CCatalogDlg::LocateProcedure(const QVPESLocation& location) {
    QTreeWidgetItem* catalog = FindCatalogItem(location.GetCatalogName());
    if (!catalog)
        return false;
    for (QTreeWidgetItem* up = catalog; up; up = up->parent())
        up->setExpanded(true);
    LoadProcedures(catalog);
    for (int i = 0; i < catalog->childCount(); ++i)
        if (const QVPESLocation* l = LocationOf(catalog->child(i)); l && *l == location) {
            m_tree->setCurrentItem(catalog->child(i));
            m_tree->scrollToItem(catalog->child(i));
            return true;
        }
    return false;
}

void CCatalogDlg::OpenItem(QTreeWidgetItem* item) {
    const QVPESLocation* found = LocationOf(item);
    if (!found)
        return;
    QVPESLocation location = *found;
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
}

std::vector<CCatalogDlg::MenuItem> CCatalogDlg::MenuFor(QTreeWidgetItem* item) const {
    if (!item)
        return {};
    if (IsCatalog(item)) {
        const bool root = item == m_root;
        const bool locked =
            !root && QVPESCatalog(m_catalogs.at(item)).IsInBuiltIn() && !SettingOn("EditSystemCatalog");
        return {{kCmdNewCatalog, "New Catalog", true},
                {0, {}, true},
                {kCmdRenameCatalog, "Rename", !root && !locked},
                {kCmdDeleteCatalog, "Delete", !root && !locked},
                {0, {}, true},
                {kCmdRefresh, "Refresh", true}};
    }
    const QVPESLocation* location = LocationOf(item);
    const bool locked = location && location->IsInBuiltIn() && !SettingOn("EditSystemProcedure");
    const bool script = location && location->GetType() == enumQVPESTypeProcedure;
    return {{kCmdEditScript, "Edit Script", location != nullptr},
            {kCmdProcedureProperty, "Properties...", script},
            {kCmdSaveAs, "Save As...", location != nullptr},
            {kCmdDefineNotes, "Note...", location != nullptr},
            {0, {}, true},
            {kCmdRenameProcedure, "Rename", !locked},
            {kCmdDeleteProcedure, "Delete", !locked},
            {0, {}, true},
            {kCmdRefresh, "Refresh", true}};
}

void CCatalogDlg::OnContextMenu(const QPoint& pos) {
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    CMenu menu;
    menu.CreatePopupMenu();
    for (const MenuItem& entry : MenuFor(item)) {
        if (entry.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (entry.enabled ? 0 : MF_GRAYED), entry.id, entry.text.c_str());
    }
    const QPoint at = m_tree->viewport()->mapToGlobal(pos);
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, at.x(), at.y(), this));
    if (chosen)
        RunCommand(chosen);
}

void CCatalogDlg::RunCommand(UINT command) {
    QTreeWidgetItem* item = m_tree->currentItem();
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
        if (item && IsCatalog(item))
            StartRename(item);
        break;
    case kCmdRenameProcedure:
        if (item && !IsCatalog(item))
            StartRename(item);
        break;
    case kCmdDeleteCatalog:
        if (item && IsCatalog(item) && item != m_root)
            DeleteCatalog(item);
        break;
    case kCmdDeleteProcedure:
        if (item && !IsCatalog(item))
            DeleteProcedure(item);
        break;
    case kCmdProcedureProperty:
        if (item && !IsCatalog(item))
            EditProperties(item);
        break;
    case kCmdDefineNotes:
        if (item && !IsCatalog(item))
            ShowNote(item);
        break;
    case kCmdSaveAs:
        if (item && !IsCatalog(item))
            SaveProcedureAs(item);
        break;
    case kCmdEditScript:
        if (item)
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
    QTreeWidgetItem* target = SelectedCatalogItem();
    if (!target)
        target = m_root;
    std::vector<std::string> children;
    for (int i = 0; i < target->childCount(); ++i)
        if (IsCatalog(target->child(i)))
            children.push_back(Label(target->child(i)));
    const std::string name = NextNewCatalogName(children);
    QVPESCatalog catalog(m_catalogs.at(target));
    if (!catalog.CreateSub(name))
        return; // the engine keeps its reason as the last error
    QTreeWidgetItem* item = nullptr;
    {
        const QSignalBlocker block(m_tree);
        target->setExpanded(true);
        item = InsertCatalog(target, catalog.GetSub(name));
    }
    m_tree->setCurrentItem(item);
    StartRename(item);
}

void CCatalogDlg::NewProcedure() {
    ScriptbenchCenter::Instance()->NewProcedure(QVGuid2(1));
}

void CCatalogDlg::NewProcedureGroup() {
    ScriptbenchCenter::Instance()->NewProcedureGroup(QVGuid2(1));
}

void CCatalogDlg::StartRename(QTreeWidgetItem* item) {
    m_editing[item] = Label(item);
    {
        const QSignalBlocker block(m_tree);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_tree->editItem(item, 0);
}

void CCatalogDlg::OnLabelEdited(QTreeWidgetItem* item) {
    auto it = m_editing.find(item);
    if (it == m_editing.end())
        return;
    const std::string old = it->second;
    m_editing.erase(it);
    const std::string typed = Label(item);
    const QSignalBlocker block(m_tree);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const auto show = [item](const std::string& text) { item->setText(0, QString::fromStdString(text)); };
    if (item == m_root)
        return; // the root's label is not stored
    if (IsCatalog(item)) {
        const std::string name = AcceptedLabel(typed, SiblingTexts(item));
        QVPESCatalog catalog(m_catalogs.at(item));
        if (name.empty() || name == old || !catalog.Rename(name)) {
            show(old);
            return;
        }
        // The catalog and everything below it now live under the new name;
        // the item is rebuilt once its label editor has closed.
        show(name);
        const QVPESCatalogName renamedName = catalog.GetName();
        QMetaObject::invokeMethod(
            m_tree, [this, item, renamedName] { RebuildCatalog(item, renamedName); }, Qt::QueuedConnection);
        return;
    }
    if (typed.find_first_not_of(' ') == std::string::npos) {
        // An empty name: the engineer types again.
        show(old);
        QMetaObject::invokeMethod(
            m_tree,
            [this, item] {
                if (m_procedures.count(item))
                    StartRename(item);
            },
            Qt::QueuedConnection);
        return;
    }
    if (typed == old)
        return;
    const std::string name = AcceptedLabel(typed, SiblingTexts(item));
    QVPESLocation* location = &m_procedures.at(item);
    const QVPESName procedureName(name);
    if (name.empty() || procedureName.GetName().empty()) {
        show(old);
        return;
    }
    const QVPESLocation before = *location;
    if (!location->RenameFile(procedureName)) {
        show(old);
        return;
    }
    // A document still open on the old name would write the old file again.
    QVPESLocation closing = before;
    StudioDocManager::Instance()->CloseByLocation(&closing);
    location->SetName(procedureName);
    show(name);
}

void CCatalogDlg::RebuildCatalog(QTreeWidgetItem* item, const QVPESCatalogName& name) {
    if (!IsCatalog(item) || !item->parent())
        return;
    const QSignalBlocker block(m_tree);
    QTreeWidgetItem* parent = item->parent();
    const int at = parent->indexOfChild(item);
    const bool expanded = item->isExpanded();
    RemoveItem(item);
    QTreeWidgetItem* renamed = InsertCatalog(parent, name);
    parent->removeChild(renamed);
    parent->insertChild(at, renamed);
    renamed->setExpanded(expanded);
    LoadProcedures(renamed);
    m_tree->setCurrentItem(renamed);
}

void CCatalogDlg::DeleteCatalog(QTreeWidgetItem* item) {
    CString question;
    question.Format("Are you sure you want to delete '%s'?", Label(item).c_str());
    if (MessageBox(question, "Catalog", MB_YESNO) != IDYES)
        return;
    QTreeWidgetItem* parent = item->parent();
    if (!parent || !IsCatalog(parent))
        return;
    const QVPESCatalogName name = m_catalogs.at(item);
    if (!QVPESCatalog(m_catalogs.at(parent)).DeleteSub(name.GetLastName()))
        return;
    CWaitCursor wait;
    const QSignalBlocker block(m_tree);
    RemoveItem(item);
}

void CCatalogDlg::DeleteProcedure(QTreeWidgetItem* item) {
    CString question;
    question.Format("Are you sure you want to delete '%s'?", Label(item).c_str());
    if (MessageBox(question, nullptr, MB_YESNO) != IDYES)
        return;
    auto it = m_procedures.find(item);
    if (it == m_procedures.end()) {
        RemoveItem(item);
        return;
    }
    QVPESLocation location = it->second;
    if (!location.RemoveFile())
        return;
    {
        const QSignalBlocker block(m_tree);
        RemoveItem(item);
    }
    StudioDocManager::Instance()->CloseByLocation(&location);
}

} // namespace scriptbench
