// The catalog of run logs: rows are only added (per pair while a run goes on,
// all at once when a result is shown) or all removed, and regrouped on demand.
// A row added during a run costs one item (and its group's, when new): the
// tree is built whole only when a result is shown or the grouping changes.
#include "scriptbench/CProcedureOutputCatalogDlg.h"

#include "scriptbench/CCatalogDlg.h"
#include "scriptbench/OutputTexts.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/QVGuid2.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"

#include <QCursor>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

#include <algorithm>
#include <map>

namespace scriptbench {

// Shows the finished logs of a run as a two-level tree, grouped by procedure or by target object.
// m_rows holds the rows in order of arrival, and m_groups, sorted by key, holds indexes into it
// along with the tree items. Fill and SetByProcedure go through Rebuild, which makes groups and
// tree anew, while AddPair uses PlaceRow to add a single row. Clicks travel back from the item's
// stored row index to its group and on to m_callback as the chosen logger. Rows are only appended
// or cleared together, so a stored index stays valid until the next Fill.
BEGIN_MESSAGE_MAP(CProcedureOutputCatalogDlg, CDialog)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_BY_PROCEDURE, &CProcedureOutputCatalogDlg::OnByProcedure)
ON_BN_CLICKED(IDC_BY_OBJECT, &CProcedureOutputCatalogDlg::OnByObject)
END_MESSAGE_MAP()

namespace {
// Every item carries a row index (a group item its first row's) and whether
// it is a group; a row item also its place in its group. Group indexes are
// not stored: a new group shifts those after it.
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kIsGroupRole = Qt::UserRole + 2;
constexpr int kPositionRole = Qt::UserRole + 3;
} // namespace

CProcedureOutputCatalogDlg::CProcedureOutputCatalogDlg(CWnd* parent) : CDialog(kIddOutputCatalog, parent) {}

void CProcedureOutputCatalogDlg::BuildLayout() {
    SetDialogSize(260, 300);
    m_label.Create("Organize by:", WS_CHILD | WS_VISIBLE, RECT{4, 4, 80, 22}, this);
    m_radioProc.Create("Procedure", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP,
                       RECT{84, 2, 170, 22}, this, IDC_BY_PROCEDURE);
    m_radioObj.Create("Object", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, RECT{174, 2, 250, 22}, this,
                      IDC_BY_OBJECT);
    // The tree belongs to the dialog's widget as its Qt parent. Other methods may run before it
    // exists, hence their tests of m_tree.
    m_tree = new QTreeWidget(GetWidget());
    m_tree->setObjectName("OutputCatalogReport");
    m_tree->setColumnCount(4);
    m_tree->setHeaderLabels({"", "Procedure", "Target Object", "Result"});
    m_tree->headerItem()->setIcon(0, m_tree->style()->standardIcon(QStyle::SP_FileDialogListView));
    m_tree->header()->resizeSection(0, 22);
    m_tree->setRootIsDecorated(true);
    // Every row is one line: the view need not measure each to lay out thousands.
    m_tree->setUniformRowHeights(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setGeometry(0, 25, 260, 275);
    // Fetched once here and shared by the row items, so that building thousands of rows does not
    // ask the style each time.
    m_errorIcon = m_tree->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    m_doneIcon = m_tree->style()->standardIcon(QStyle::SP_DialogApplyButton);
    // With the tree as context object as well as sender, the connections end when it is destroyed.
    QObject::connect(m_tree, &QTreeWidget::itemClicked, m_tree,
                     [this](QTreeWidgetItem* item, int) { OnItemClicked(item); });
    QObject::connect(m_tree, &QTreeWidget::customContextMenuRequested, m_tree,
                     [this](const QPoint& pos) { OnContextMenu(pos); });
}

BOOL CProcedureOutputCatalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Also sets the radio buttons and hides the grouped column, so the window opens in a
    // consistent state.
    SetByProcedure(true);
    return TRUE;
}

void CProcedureOutputCatalogDlg::OnSize(UINT, int cx, int cy) {
    // The top 25 pixels belong to the radio buttons. A height of 20 would give -5, so the tree's
    // height stops at 0.
    if (m_tree)
        m_tree->setGeometry(0, 25, cx, cy > 25 ? cy - 25 : 0);
}

// Replaces all rows by those of the given result; null just empties the catalog. The rows keep
// plain pointers to loggers and do not own them, so the loggers must outlive the rows.
bool CProcedureOutputCatalogDlg::Fill(PESTaskResult* result) {
    m_rows.clear();
    m_result = result;
    int focus = -1;
    if (result) {
        bool first = true;
        for (const auto& [pair, logs] : result->GetAllOrderLogger()) {
            OutputCatalogRow row;
            if (MakeRow(logs, row)) {
                // Only the very first pair can take the focus. If it gives no row, focus stays -1
                // and no logger is selected.
                if (first)
                    focus = static_cast<int>(m_rows.size());
                m_rows.push_back(std::move(row));
            }
            first = false;
        }
    }
    // One build for the whole result: adding the rows one by one would place
    // each of them in its group for nothing.
    Rebuild(focus);
    if (focus >= 0) {
        bool found = false;
        // The row has just been grouped by Rebuild, so its key is certain to be found and the flag
        // needs no test.
        const int group = FindGroup(KeyOf(m_rows[static_cast<size_t>(focus)]), found);
        const auto& rows = m_groups[static_cast<size_t>(group)].rows;
        // ClickRow wants the place within the group, not the index into m_rows, so the index is
        // looked up in the group's list.
        ClickRow(group, static_cast<int>(std::find(rows.begin(), rows.end(), focus) - rows.begin()));
    }
    return true;
}

// Fails for an empty list and as soon as one logger is null or not done, before anything is
// written to row. Errors and warnings are summed over all loggers, whereas the procedure and
// target come from the first.
bool CProcedureOutputCatalogDlg::MakeRow(const std::vector<PESLogger*>& logs, OutputCatalogRow& row) const {
    if (logs.empty())
        return false;
    int errors = 0, warnings = 0;
    for (const PESLogger* l : logs) {
        if (!l || !l->IsDone())
            return false;
        errors += l->GetErrorCount();
        warnings += l->GetWarningCount();
    }
    PESLogger* first = logs.front();
    row.logger = first;
    row.importance = ResultImportance(errors, warnings);
    row.result = ResultText(errors, warnings);
    row.colour = ResultColour(errors, warnings);
    row.procedure = first->GetLocation().GetFullNameFromCatalog();
    const std::string name = first->GetFirstParam().GetDataName();
    if (m_byProcedure) {
        row.target = name;
    } else {
        // The id is 0 when the logger has no owner. Id 3 with the name "R1" gives "3: R1", and
        // without a name just "3".
        const int id = first->GetOwner() ? first->GetOwner()->GetParamID(first->GetFirstParam()) : 0;
        row.target = name.empty() ? std::to_string(id) : std::to_string(id) + ": " + name;
    }
    // Both keys are stored whatever the current grouping, so Rebuild can regroup the rows without
    // asking the loggers again.
    row.procedureGroup = row.procedure;
    row.targetGroup = name;
    return true;
}

// Adds the row of one pair without rebuilding the tree. A pair that is not finished is ignored, so
// the caller has to pass it again once it is done.
void CProcedureOutputCatalogDlg::AddPair(const std::vector<PESLogger*>& logs, bool focus) {
    OutputCatalogRow row;
    if (!MakeRow(logs, row))
        return;
    m_rows.push_back(std::move(row));
    const int index = static_cast<int>(m_rows.size()) - 1;
    const int group = PlaceRow(index, focus);
    // PlaceRow appends, so the new row is the last of its group.
    if (focus)
        ClickRow(group, static_cast<int>(m_groups[static_cast<size_t>(group)].rows.size()) - 1);
}

// The single place that decides what rows are grouped by. The reference points into the row and
// holds only while m_rows is unchanged.
const std::string& CProcedureOutputCatalogDlg::KeyOf(const OutputCatalogRow& row) const {
    return m_byProcedure ? row.procedureGroup : row.targetGroup;
}

// Binary search, which needs m_groups sorted by key. For a missing key it returns the place where
// the group belongs: with "a" and "c" present, "b" gives 1 and found is false.
int CProcedureOutputCatalogDlg::FindGroup(const std::string& key, bool& found) const {
    const auto at = std::lower_bound(m_groups.begin(), m_groups.end(), key,
                                     [](const Group& g, const std::string& k) { return g.key < k; });
    found = at != m_groups.end() && at->key == key;
    return static_cast<int>(at - m_groups.begin());
}

// Puts a row that is already in m_rows into its group, making the group when it is new, and
// returns the group's index. That index holds only until another group is inserted before it.
int CProcedureOutputCatalogDlg::PlaceRow(int index, bool focus) {
    const std::string& key = KeyOf(m_rows[static_cast<size_t>(index)]);
    bool found = false;
    const int at = FindGroup(key, found);
    if (!found) {
        Group group;
        group.key = key;
        // Must come before MakeGroupItem, which reads the first row of the group.
        group.rows.push_back(index);
        if (m_tree) {
            group.item = MakeGroupItem(group);
            // The same position is used in the tree and in m_groups, so both keep one order.
            m_tree->insertTopLevelItem(at, group.item);
            // Expansion is a state of the view, so the item has to be in the tree first.
            group.item->setExpanded(true);
        }
        m_groups.insert(m_groups.begin() + at, std::move(group));
    } else {
        m_groups[static_cast<size_t>(at)].rows.push_back(index);
    }
    // Looked up only now, because the insertion above may have moved the groups in memory.
    Group& group = m_groups[static_cast<size_t>(at)];
    if (group.item) {
        // The row is already in the list, so its position is the size less one.
        QTreeWidgetItem* item = MakeRowItem(index, static_cast<int>(group.rows.size()) - 1);
        group.item->addChild(item);
        if (focus)
            FocusSoon(item);
    }
    return at;
}

// Rows of a run arrive in bursts: the tree lays itself out again for every
// current item it is given, so only the last row of a burst is made current.
void CProcedureOutputCatalogDlg::FocusSoon(QTreeWidgetItem* item) {
    // A pending item means a timer is already waiting; it will pick up the newer item, so no
    // second one is needed.
    const bool queued = m_pendingFocus != nullptr;
    m_pendingFocus = item;
    if (queued)
        return;
    // A zero timer fires once control is back in the event loop, after the burst. With the tree as
    // context it is dropped if the tree is destroyed.
    QTimer::singleShot(0, m_tree, [this] {
        // Emptying the pointer lets the next row start a new timer. It may already be null when
        // Rebuild has thrown the items away in the meantime.
        if (QTreeWidgetItem* pending = std::exchange(m_pendingFocus, nullptr))
            m_tree->setCurrentItem(pending);
    });
}

void CProcedureOutputCatalogDlg::SetByProcedure(bool byProcedure) {
    m_byProcedure = byProcedure;
    if (m_radioProc.GetSafeHwnd()) {
        m_radioProc.SetCheck(byProcedure ? 1 : 0);
        m_radioObj.SetCheck(byProcedure ? 0 : 1);
    }
    if (m_tree) {
        // The grouped column is hidden; the other is shown.
        m_tree->setColumnHidden(1, byProcedure);
        m_tree->setColumnHidden(2, !byProcedure);
    }
    // The columns are set before the tree is built again; -1 means that no row is made current.
    Rebuild(-1);
}

void CProcedureOutputCatalogDlg::OnByProcedure() {
    SetByProcedure(true);
}

void CProcedureOutputCatalogDlg::OnByObject() {
    SetByProcedure(false);
}

// Makes m_groups from m_rows, then the tree from m_groups. The map orders its keys with the same
// comparison that FindGroup searches by, which is what keeps that search valid. Without a tree the
// groups still exist, with null items.
void CProcedureOutputCatalogDlg::Rebuild(int focusRow) {
    // Groups sorted by their key, rows in the order they were added.
    std::map<std::string, std::vector<int>> byKey;
    for (size_t i = 0; i < m_rows.size(); ++i)
        byKey[KeyOf(m_rows[i])].push_back(static_cast<int>(i));
    m_groups.clear();
    m_groups.reserve(byKey.size());
    for (auto& [key, rows] : byKey)
        m_groups.push_back(Group{key, std::move(rows), nullptr});
    if (!m_tree)
        return;
    m_pendingFocus = nullptr; // its item goes with the tree
    m_tree->clear();
    QList<QTreeWidgetItem*> tops;
    QTreeWidgetItem* current = nullptr;
    // Each group gets its children while still detached, and the groups enter the tree in one
    // call, so the view is not told of thousands of single insertions.
    for (Group& group : m_groups) {
        group.item = MakeGroupItem(group);
        QList<QTreeWidgetItem*> children;
        for (size_t r = 0; r < group.rows.size(); ++r) {
            children.push_back(MakeRowItem(group.rows[r], static_cast<int>(r)));
            if (group.rows[r] == focusRow)
                current = children.back();
        }
        group.item->addChildren(children);
        tops.push_back(group.item);
    }
    m_tree->addTopLevelItems(tops);
    // Done last because items outside a tree cannot be expanded.
    for (const Group& group : m_groups)
        group.item->setExpanded(true);
    if (current)
        m_tree->setCurrentItem(current);
}

// The group must already have a row, since its first index is stored in the item.
QTreeWidgetItem* CProcedureOutputCatalogDlg::MakeGroupItem(const Group& group) const {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(group.key));
    item->setFirstColumnSpanned(true);
    item->setData(0, kRowRole, group.rows.front());
    item->setData(0, kIsGroupRole, true);
    QFont f = m_tree->font();
    f.setBold(true);
    item->setFont(0, f);
    item->setBackground(0, QColor(230, 230, 230));
    return item;
}

QTreeWidgetItem* CProcedureOutputCatalogDlg::MakeRowItem(int index, int position) const {
    const OutputCatalogRow& row = m_rows[static_cast<size_t>(index)];
    auto* item = new QTreeWidgetItem;
    item->setData(0, kRowRole, index);
    item->setData(0, kIsGroupRole, false);
    item->setData(0, kPositionRole, position);
    // Importance 1 gets the error icon and 2 the done icon; other values have none.
    if (row.importance == 1)
        item->setIcon(0, m_errorIcon);
    else if (row.importance == 2)
        item->setIcon(0, m_doneIcon);
    item->setText(1, QString::fromStdString(row.procedure));
    item->setText(2, QString::fromStdString(row.target));
    item->setText(3, QString::fromStdString(row.result));
    // The colour has red in its lowest byte: 0x0000FF gives pure red. A negative value keeps the
    // default text colour.
    if (row.colour >= 0)
        item->setForeground(3,
                            QColor(row.colour & 0xFF, (row.colour >> 8) & 0xFF, (row.colour >> 16) & 0xFF));
    return item;
}

int CProcedureOutputCatalogDlg::GroupCount() const {
    return static_cast<int>(m_groups.size());
}

// Null for a group index out of range. The pointer leads into m_rows and must not be kept across a
// change of the rows.
const OutputCatalogRow* CProcedureOutputCatalogDlg::FirstRowOf(int group) const {
    if (group < 0 || group >= GroupCount() || m_groups[static_cast<size_t>(group)].rows.empty())
        return nullptr;
    return &m_rows[static_cast<size_t>(m_groups[static_cast<size_t>(group)].rows.front())];
}

std::string CProcedureOutputCatalogDlg::GroupCaption(int group) const {
    const OutputCatalogRow* row = FirstRowOf(group);
    if (!row)
        return {};
    return m_byProcedure ? row->procedureGroup : row->targetGroup;
}

// The first row's logger stands for the whole group; the final true tells the callback that a
// group was chosen, where ClickRow passes false.
void CProcedureOutputCatalogDlg::ClickGroup(int group) {
    const OutputCatalogRow* row = FirstRowOf(group);
    if (row && row->logger && m_callback)
        m_callback->OnSelectLogger(row->logger, m_byProcedure, true);
}

// Takes the place within the group and turns it into the logger through the group's index list.
// Positions out of range are ignored.
void CProcedureOutputCatalogDlg::ClickRow(int group, int row) {
    if (group < 0 || group >= GroupCount())
        return;
    const auto& rows = m_groups[static_cast<size_t>(group)].rows;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    PESLogger* logger = m_rows[static_cast<size_t>(rows[static_cast<size_t>(row)])].logger;
    if (logger && m_callback)
        m_callback->OnSelectLogger(logger, m_byProcedure, false);
}

void CProcedureOutputCatalogDlg::OnItemClicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    const int index = item->data(0, kRowRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    bool found = false;
    // The group is found again by key on every click, because its index may have shifted since the
    // item was made.
    const int group = FindGroup(KeyOf(m_rows[static_cast<size_t>(index)]), found);
    if (!found)
        return;
    if (item->data(0, kIsGroupRole).toBool())
        ClickGroup(group);
    else
        ClickRow(group, item->data(0, kPositionRole).toInt());
}

// By procedure the commands are fixed; by object they depend on the type of the first row's
// target. An empty list means no menu, as for a target without data, which counts as having no
// type.
std::vector<std::pair<UINT, std::string>> CProcedureOutputCatalogDlg::GroupMenu(int group) const {
    const OutputCatalogRow* row = FirstRowOf(group);
    if (!row || !row->logger)
        return {};
    if (m_byProcedure)
        return {{kCmdEditProcedure, "Edit Procedure"}, {kCmdProcedureNote, "Procedure Note"}};
    const QVPESRunParamTypeDataBase* data = row->logger->GetFirstParam().GetData();
    switch (data ? data->GetParamType() : enumQVPESParamTypeNone) {
    case enumQVPESParamTypeMap:
        return {{kCmdShowTarget, "Open Map"}};
    case enumQVPESParamTypePath:
        return {{kCmdShowTarget, "View Path"}};
    case enumQVPESParamTypeDevice:
        return {{kCmdShowTarget, "Locate in Workspace Pane"}};
    default:
        return {};
    }
}

void CProcedureOutputCatalogDlg::RunGroupCommand(int group, UINT command) {
    const OutputCatalogRow* row = FirstRowOf(group);
    if (!row || !row->logger)
        return;
    if (command == kCmdEditProcedure) {
        QVPESLocation location = row->logger->GetLocation();
        ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
    } else if (command == kCmdProcedureNote) {
        OpenProcedureNote(row->logger->GetLocation());
    } else if (command == kCmdShowTarget) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->GetSafeHwnd()) {
            // The payload has to live until SendMessage returns; the call waits for the receiver,
            // so a local is enough.
            LentFramePayload<RunTargetPayload> target(row->logger->GetFirstParam().GetData());
            main->SendMessage(kMsgShowTarget, static_cast<WPARAM>(target.Handle()), 0);
        }
    }
}

void CProcedureOutputCatalogDlg::OnContextMenu(const QPoint& pos) {
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (!item || !item->data(0, kIsGroupRole).toBool())
        return; // only group rows have a menu
    const int index = item->data(0, kRowRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    bool found = false;
    const int group = FindGroup(KeyOf(m_rows[static_cast<size_t>(index)]), found);
    if (found)
        ShowGroupMenu(group);
}

void CProcedureOutputCatalogDlg::ShowGroupMenu(int group) {
    const auto items = GroupMenu(group);
    if (items.empty())
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    for (const auto& [id, text] : items)
        menu.AppendMenu(MF_STRING, id, text.c_str());
    // The popup is placed in screen coordinates, which the cursor position already is.
    const QPoint at = QCursor::pos();
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, at.x(), at.y(), this));
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command; 0 means the
    // menu was dismissed.
    if (chosen)
        RunGroupCommand(group, chosen);
}

} // namespace scriptbench
