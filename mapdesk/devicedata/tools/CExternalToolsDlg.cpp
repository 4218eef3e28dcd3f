// The external tools editor: a list of up to ten tools and the title,
// command and arguments of the one chosen.
#include "devicedata/CExternalToolsDlg.h"

#include "mfc/AfxRes.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace devicedata {

using namespace tools;

// Only a click on the list makes the fields follow the selection. The item-changed and
// double-click notices go to a handler that does nothing else, so code that changes the selection
// has to call FollowSelection itself.
IMPLEMENT_DYNAMIC(CExternalToolsDlg, CDialog)

BEGIN_MESSAGE_MAP(CExternalToolsDlg, CDialog)
ON_NOTIFY(NM_CLICK, kListId, &CExternalToolsDlg::OnToolListClick)
ON_NOTIFY(LVN_ITEMCHANGED, kListId, &CExternalToolsDlg::OnListNotice)
ON_NOTIFY(NM_DBLCLK, kListId, &CExternalToolsDlg::OnListNotice)
ON_BN_CLICKED(kAddId, &CExternalToolsDlg::OnAddTool)
ON_BN_CLICKED(kDeleteId, &CExternalToolsDlg::OnDeleteTools)
ON_BN_CLICKED(kMoveUpId, &CExternalToolsDlg::OnMoveUp)
ON_BN_CLICKED(kMoveDownId, &CExternalToolsDlg::OnMoveDown)
ON_BN_CLICKED(kBrowseId, &CExternalToolsDlg::OnBrowseCommand)
ON_BN_CLICKED(kArgumentsMenuId, &CExternalToolsDlg::OnArgumentsMenu)
ON_BN_CLICKED(kHelpId, &CExternalToolsDlg::OnHelpButton)
ON_EN_CHANGE(kTitleEditId, &CExternalToolsDlg::OnTitleChanged)
ON_EN_CHANGE(kCommandEditId, &CExternalToolsDlg::OnCommandChanged)
ON_EN_CHANGE(kArgumentsEditId, &CExternalToolsDlg::OnArgumentsChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kListLeft = 10;
constexpr int kListRight = 300;

} // namespace

CExternalToolsDlg::CExternalToolsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CExternalToolsDlg::~CExternalToolsDlg() = default;

// Creates the controls at fixed places. The list and the arguments button are members because
// other methods use them directly; the rest live in m_controls and are reached by their IDs.
// OnInitDialog needs them all to exist before it fills them.
void CExternalToolsDlg::BuildLayout() {
    SetWindowText(kTitle);
    SetDialogSize(420, 300);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const auto label = [&](const char* text, RECT r) {
        auto s = std::make_unique<CStatic>();
        s->Create(text, child, r, this);
        // The dialog keeps the control object; without this it would be destroyed when the lambda
        // returns.
        m_controls.push_back(std::move(s));
    };
    const auto button = [&](const char* text, RECT r, int id, DWORD style = 0) {
        auto b = std::make_unique<CButton>();
        b->Create(text, child | WS_TABSTOP | style, r, this, static_cast<UINT>(id));
        m_controls.push_back(std::move(b));
    };
    const auto edit = [&](RECT r, int id) {
        auto e = std::make_unique<CEdit>();
        e->Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, r, this, static_cast<UINT>(id));
        m_controls.push_back(std::move(e));
    };
    label(kMenuContents, RECT{kListLeft, 8, kListRight, 26});
    // LVS_SHOWSELALWAYS keeps the chosen tool marked while the focus is in the edits below.
    // Several rows may be selected at once, which Delete makes use of.
    m_toolList.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                      RECT{kListLeft, 28, kListRight, 150}, this, kListId);
    button("Add", RECT{310, 28, 410, 54}, kAddId);
    button("Delete", RECT{310, 60, 410, 86}, kDeleteId);
    button("Move Up", RECT{310, 92, 410, 118}, kMoveUpId);
    button("Move Down", RECT{310, 124, 410, 150}, kMoveDownId);
    label("Title:", RECT{10, 165, 80, 183});
    edit(RECT{80, 162, 410, 184}, kTitleEditId);
    label("Command:", RECT{10, 193, 80, 211});
    edit(RECT{80, 190, 378, 212}, kCommandEditId);
    button("...", RECT{382, 190, 410, 212}, kBrowseId);
    label("Arguments:", RECT{10, 221, 80, 239});
    edit(RECT{80, 218, 378, 240}, kArgumentsEditId);
    m_argumentsMenu.Create(">", child | WS_TABSTOP, RECT{382, 218, 410, 240}, this, kArgumentsMenuId);
    button("OK", RECT{150, 262, 230, 288}, IDOK, BS_DEFPUSHBUTTON);
    button("Cancel", RECT{240, 262, 320, 288}, IDCANCEL);
    button("Help", RECT{330, 262, 410, 288}, kHelpId);
    SetDefID(IDOK);
}

// Prepares the list, loads the tools and selects the first one, so that the edits show a tool from
// the start. With no tools the fields are disabled and empty.
BOOL CExternalToolsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* title = dynamic_cast<CEdit*>(GetDlgItem(kTitleEditId)))
        title->SetLimitText(kMaxTitle);
    m_toolList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    RECT client{};
    m_toolList.GetClientRect(&client);
    // The single column is 50 narrower than the list and at least 50 wide: a client width of 288
    // gives 238.
    m_toolList.InsertColumn(0, "", LVCFMT_LEFT, std::max<int>(client.right - client.left - 50, 50));
    if (auto* tree = qobject_cast<QTreeWidget*>(m_toolList.GetWidget()))
        tree->header()->hide();
    if (auto* b = qobject_cast<QPushButton*>(m_argumentsMenu.GetWidget())) {
        const QIcon icon = QIcon::fromTheme("list-add");
        // A theme may lack this icon; the button then keeps its ">" text.
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setIconSize(QSize(16, 16));
            b->setText({});
        }
    }
    LoadTools();
    const int count = m_toolList.GetItemCount();
    if (count > 0) {
        SelectOnly(0);
        FollowSelection();
    } else {
        EnableToolFields(false);
    }
    // Add is off once the list holds kMaxTools tools.
    Enable(kAddId, count < kMaxTools);
    Enable(kDeleteId, count > 0);
    return TRUE;
}

// Each row carries a pointer to its record as item data, and m_records owns the record. The
// records are held by unique_ptr, so their addresses stay the same while the vector grows. A row
// that could not be inserted gets no record.
void CExternalToolsDlg::LoadTools() {
    for (const ExternalToolRecord& tool : m_file.Load()) {
        const int item = m_toolList.InsertItem(m_toolList.GetItemCount(), tool.title.c_str());
        if (item < 0)
            continue;
        m_records.push_back(std::make_unique<ExternalToolRecord>(tool));
        m_toolList.SetItemData(item, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    }
}

void CExternalToolsDlg::FreeToolRecords() {
    // The pointers are cleared before the records go, so that Record returns null and not a dead
    // pointer if it is called afterwards.
    for (int i = 0; i < m_toolList.GetItemCount(); ++i)
        m_toolList.SetItemData(i, 0);
    m_records.clear();
}

// Returns null for an index outside the list. Callers rely on this and pass m_current even when it
// is -1. The pointer stays owned by m_records.
ExternalToolRecord* CExternalToolsDlg::Record(int item) const {
    if (item < 0 || item >= m_toolList.GetItemCount())
        return nullptr;
    return reinterpret_cast<ExternalToolRecord*>(m_toolList.GetItemData(item));
}

void CExternalToolsDlg::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on);
}

// The indexes come in ascending order, because each search starts after the last hit.
// FollowSelection and OnDeleteTools take the front as the topmost row.
std::vector<int> CExternalToolsDlg::Selected() const {
    std::vector<int> items;
    for (int i = m_toolList.GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = m_toolList.GetNextItem(i, LVNI_SELECTED))
        items.push_back(i);
    return items;
}

// Passing -1 clears the whole selection. The fields do not follow by themselves: call
// FollowSelection afterwards.
void CExternalToolsDlg::SelectOnly(int item) {
    for (int i = 0; i < m_toolList.GetItemCount(); ++i)
        m_toolList.SetItemState(i, i == item ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                                LVIS_SELECTED | LVIS_FOCUSED);
    if (item >= 0)
        m_toolList.EnsureVisible(item, FALSE);
}

// Switches what belongs to one chosen tool. Disabling also empties the edits, so no text of an
// earlier tool stays visible. Add and Delete are not included, since they depend on the row count
// and the selection.
void CExternalToolsDlg::EnableToolFields(bool enable) {
    for (int id : {kMoveUpId, kMoveDownId, kArgumentsMenuId, kBrowseId, kTitleEditId, kCommandEditId,
                   kArgumentsEditId})
        Enable(id, enable);
    if (!enable)
        FillEdits({});
}

void CExternalToolsDlg::FillEdits(const ExternalToolRecord& tool) {
    // Setting the texts raises the change notices. While this flag is set the handlers return at
    // once; otherwise they would write the new tool's text into the record at m_current, which may
    // still be the previous row, and mark the dialog as changed.
    m_filling = true;
    m_title = tool.title.c_str();
    m_command = tool.command.c_str();
    m_arguments = tool.arguments.c_str();
    SetDlgItemText(kTitleEditId, m_title);
    SetDlgItemText(kCommandEditId, m_command);
    SetDlgItemText(kArgumentsEditId, m_arguments);
    m_filling = false;
}

// Stores the edits in the record of m_current and renews its row. It has to run before m_current
// moves to another row, or the text would land in the wrong tool. With m_current at -1 only the
// members are filled.
void CExternalToolsDlg::ReadEdits() {
    GetDlgItemText(kTitleEditId, m_title);
    GetDlgItemText(kCommandEditId, m_command);
    GetDlgItemText(kArgumentsEditId, m_arguments);
    if (ExternalToolRecord* tool = Record(m_current)) {
        tool->title = m_title.GetString();
        tool->command = m_command.GetString();
        tool->arguments = m_arguments.GetString();
        m_toolList.SetItemText(m_current, 0, m_title);
    }
}

// Brings edits, buttons and m_current in line with the list's selection. The edits are first
// stored for the old tool, then filled for the new one, and only then does m_current change.
// Callers that have deleted or moved rows set m_current to -1 first, so that old text is not
// stored under an index that now means another tool.
void CExternalToolsDlg::FollowSelection() {
    const std::vector<int> selected = Selected();
    if (selected.empty()) {
        m_current = -1;
        EnableToolFields(false);
        Enable(kDeleteId, false);
        return;
    }
    Enable(kDeleteId, true);
    const int s = selected.front();
    const CWnd* titleEdit = GetDlgItem(kTitleEditId);
    // An enabled title edit means that the edits show the tool at m_current. After a multiple
    // selection they are empty and disabled while m_current is still set, and reading them would
    // wipe that record.
    if (m_current >= 0 && titleEdit && titleEdit->IsWindowEnabled())
        ReadEdits();
    if (selected.size() == 1) {
        EnableToolFields(true);
        if (const ExternalToolRecord* tool = Record(s))
            FillEdits(*tool);
        m_current = s;
        const int last = m_toolList.GetItemCount() - 1;
        // The last row cannot move down, and a single row cannot move at all. With three tools,
        // row 0 gets only Move Down, row 1 both and row 2 only Move Up. For the first row Move
        // Down is already on from EnableToolFields.
        if (s == last) {
            Enable(kMoveDownId, false);
            Enable(kMoveUpId, s > 0);
        } else if (s > 0) {
            Enable(kMoveDownId, true);
            Enable(kMoveUpId, true);
        } else {
            Enable(kMoveUpId, false);
        }
    } else {
        // With several rows selected there is no single tool to edit, so the fields go empty and
        // only deleting is left.
        m_current = s;
        EnableToolFields(false);
    }
}

void CExternalToolsDlg::OnToolListClick(NMHDR*, LRESULT* pResult) {
    FollowSelection();
    if (pResult)
        *pResult = 0;
}

// Answers the notice without acting on it, so selection changes made by SelectOnly do not store or
// refill the edits halfway.
void CExternalToolsDlg::OnListNotice(NMHDR*, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
}

// The record and the list row follow each keystroke, so the list shows the new title while it is
// typed.
void CExternalToolsDlg::OnTitleChanged() {
    if (m_filling)
        return;
    GetDlgItemText(kTitleEditId, m_title);
    if (ExternalToolRecord* tool = Record(m_current)) {
        tool->title = m_title.GetString();
        m_toolList.SetItemText(m_current, 0, m_title);
    }
    m_changed = true;
}

void CExternalToolsDlg::OnCommandChanged() {
    if (m_filling)
        return;
    GetDlgItemText(kCommandEditId, m_command);
    if (ExternalToolRecord* tool = Record(m_current))
        tool->command = m_command.GetString();
    m_changed = true;
}

void CExternalToolsDlg::OnArgumentsChanged() {
    if (m_filling)
        return;
    GetDlgItemText(kArgumentsEditId, m_arguments);
    if (ExternalToolRecord* tool = Record(m_current))
        tool->arguments = m_arguments.GetString();
    m_changed = true;
}

// Adds a tool with a numbered default title and empty command and arguments, then selects it for
// editing. The number is worked out from the titles already in the list.
void CExternalToolsDlg::OnAddTool() {
    std::vector<std::string> titles;
    for (int i = 0; i < m_toolList.GetItemCount(); ++i)
        if (const ExternalToolRecord* tool = Record(i))
            titles.push_back(tool->title);
    char title[64];
    std::snprintf(title, sizeof title, kNewToolFormat, ExternalToolsFile::NextNewToolNumber(titles));
    const int item = m_toolList.InsertItem(m_toolList.GetItemCount(), title);
    // The record is created only after the row exists, so a failed insert leaves nothing to undo.
    if (item < 0) {
        AfxMessageBox(kAddFailed, MB_OK | MB_ICONERROR);
        return;
    }
    m_records.push_back(std::make_unique<ExternalToolRecord>(ExternalToolRecord{title, {}, {}}));
    m_toolList.SetItemData(item, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    SelectOnly(item);
    FollowSelection();
    Enable(kAddId, m_toolList.GetItemCount() < kMaxTools);
    Enable(kDeleteId, true);
}

// Deletes all selected tools after a question and selects a neighbour that remains.
void CExternalToolsDlg::OnDeleteTools() {
    const std::vector<int> selected = Selected();
    if (selected.empty() || AfxMessageBox(kAskDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The end of the run of selected items that begins at the first one.
    int e = selected.front();
    // With rows 1, 2 and 4 of six selected, e goes from 1 to 2 and stops, as 3 is not selected;
    // row 3 is then the one to select afterwards.
    while (std::find(selected.begin(), selected.end(), e + 1) != selected.end())
        ++e;
    const int count = m_toolList.GetItemCount();
    int after = -1;
    if (static_cast<int>(selected.size()) < count)
        after = e < count - 1 ? e + 1 : e - 1;
    // The neighbour is remembered by its record, because its index shifts when rows above it go:
    // row 3 in that example ends up as row 1.
    const ExternalToolRecord* keep = Record(after);
    // Going from the last row to the first keeps the remaining indexes valid. The row is deleted
    // before its record, so no row points to a freed record.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const ExternalToolRecord* gone = Record(*it);
        m_toolList.DeleteItem(*it);
        std::erase_if(m_records, [gone](const auto& r) { return r.get() == gone; });
    }
    int select = -1;
    for (int i = 0; keep && i < m_toolList.GetItemCount(); ++i)
        if (Record(i) == keep)
            select = i;
    // The old index may now belong to another tool, and FollowSelection would store the edits
    // there.
    m_current = -1;
    SelectOnly(select);
    FollowSelection();
    if (m_toolList.GetItemCount() == 0)
        Enable(kDeleteId, false);
    Enable(kAddId, true);
    m_changed = true;
}

// Moves the current tool by one row, up with -1 and down with 1. The row is deleted and inserted
// again with the same record pointer; the record itself stays where it is. Without a current tool,
// or at the end of the list, nothing happens.
void CExternalToolsDlg::MoveCurrent(int by) {
    const int from = m_current;
    const int to = from + by;
    ExternalToolRecord* tool = Record(from);
    if (!tool || to < 0 || to >= m_toolList.GetItemCount())
        return;
    // The new row takes its title from the record, so the edits have to be stored first.
    ReadEdits();
    m_toolList.DeleteItem(from);
    // The target index is right in both directions after the delete: moving B down in A, B, C
    // leaves A, C, and inserting at 2 gives A, C, B.
    const int item = m_toolList.InsertItem(to, tool->title.c_str());
    m_toolList.SetItemData(item, reinterpret_cast<DWORD_PTR>(tool));
    m_current = -1;
    SelectOnly(item);
    FollowSelection();
    m_changed = true;
}

void CExternalToolsDlg::OnMoveUp() {
    MoveCurrent(-1);
}

void CExternalToolsDlg::OnMoveDown() {
    MoveCurrent(1);
}

void CExternalToolsDlg::OnBrowseCommand() {
    CFileDialog dlg(TRUE, "exe", "*.exe", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kBrowseFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    // The edit's change stores the command into the tool.
    SetDlgItemText(kCommandEditId, dlg.GetPathName());
    // The direct call updates the record and m_changed without relying on the notice; storing the
    // same text twice changes nothing.
    OnCommandChanged();
}

// Offers the argument entries at the mouse position and appends the text of the chosen one to the
// end of the arguments, wherever the caret stands.
void CExternalToolsDlg::OnArgumentsMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const ArgumentEntry& entry : kArgumentEntries) {
        // Entries 4 and 5 each begin a new group in the menu.
        if (entry.id == 4 || entry.id == 5)
            menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, entry.id, entry.caption);
    }
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the menu return the chosen ID instead of sending a command, and 0 when
    // it is closed without a choice.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, this));
    if (CWnd* arguments = GetDlgItem(kArgumentsEditId))
        arguments->SetFocus();
    const auto entry = std::find_if(std::begin(kArgumentEntries), std::end(kArgumentEntries),
                                    [chosen](const ArgumentEntry& e) { return e.id == chosen; });
    if (entry == std::end(kArgumentEntries))
        return;
    GetDlgItemText(kArgumentsEditId, m_arguments);
    m_arguments += " ";
    m_arguments += entry->text;
    SetDlgItemText(kArgumentsEditId, m_arguments);
    OnArgumentsChanged();
}

// Passes the request to the main window as its help command; without a main window nothing
// happens.
void CExternalToolsDlg::OnHelpButton() {
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_HELP, 0);
}

// Collects the records in row order, checks them and saves them. The dialog closes only after a
// successful save; a problem or a failed save leaves it open with the tools still in the list.
void CExternalToolsDlg::OnOK() {
    if (m_current >= 0)
        ReadEdits();
    std::vector<ExternalToolRecord> tools;
    for (int i = 0; i < m_toolList.GetItemCount(); ++i)
        if (const ExternalToolRecord* tool = Record(i))
            tools.push_back(*tool);
    const std::optional<ExternalToolProblem> problem = ExternalToolsFile::Check(tools);
    // Check may change the titles and commands it is given, so they are copied back into records
    // and rows, also when it reports a problem.
    for (int i = 0; i < static_cast<int>(tools.size()); ++i)
        if (ExternalToolRecord* tool = Record(i)) {
            tool->title = tools[static_cast<std::size_t>(i)].title;
            tool->command = tools[static_cast<std::size_t>(i)].command;
            m_toolList.SetItemText(i, 0, tool->title.c_str());
        }
    if (problem) {
        AfxMessageBox(problem->text.c_str(), MB_OK | MB_ICONINFORMATION);
        // Keeps FollowSelection from storing the old edits over the records just updated, before
        // it shows the tool that has the problem.
        m_current = -1;
        SelectOnly(problem->index);
        FollowSelection();
        m_toolList.SetFocus();
        return;
    }
    std::string error;
    if (!m_file.Save(tools, error)) {
        AfxMessageBox((std::string(kSaveFailed) + error).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    FreeToolRecords();
    EndDialog(IDOK);
}

// Asks about saving only when m_changed is set. Cancel in the question keeps the dialog open, and
// No closes it without writing the file.
void CExternalToolsDlg::OnCancel() {
    if (m_changed) {
        const int answer = MessageBox(kAskSave, kTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            // OnOK closes the dialog itself, or leaves it open when the check or the save fails,
            // so nothing more may be done here.
            OnOK();
            return;
        }
    }
    FreeToolRecords();
    EndDialog(IDCANCEL);
}

// Runs the editor without a parent window and returns once it is closed. The result of the dialog
// is not passed on; what was changed is in the saved file.
void ShowExternalToolsEditor() {
    CExternalToolsDlg dlg(nullptr);
    dlg.DoModal();
}

} // namespace devicedata
