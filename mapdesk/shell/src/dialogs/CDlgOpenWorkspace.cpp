// The Open Workspace dialog.
#include "shell/CDlgOpenWorkspace.h"

// The double click arrives as a notification from the list control, matched by its id, so the id
// given in BuildLayout must stay the same.
BEGIN_MESSAGE_MAP(CDlgOpenWorkspace, CDialog)
ON_NOTIFY(NM_DBLCLK, CDlgOpenWorkspace::IDC_WORKSPACES, &CDlgOpenWorkspace::OnDoubleClick)
END_MESSAGE_MAP()

CDlgOpenWorkspace::CDlgOpenWorkspace(CWnd* parent, shell::OpenWorkspaceList list)
    : CDialog(IDD, parent), m_list(std::move(list)) {}

void CDlgOpenWorkspace::BuildLayout() {
    SetWindowText(kTitle);
    SetDialogSize(520, 340);
    m_label.Create("Local workspaces:", WS_CHILD | WS_VISIBLE, RECT{10, 10, 510, 28}, this);
    // Single selection lets OnOK read one row and stop. No sort style is set, because report rows
    // must keep the order of m_list.
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                        LVS_SHOWSELALWAYS,
                    RECT{10, 32, 510, 290}, this, IDC_WORKSPACES);
    m_ok.Create("Open", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{350, 304, 425, 328}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{435, 304, 510, 328}, this, IDCANCEL);
}

BOOL CDlgOpenWorkspace::OnInitDialog() {
    CDialog::OnInitDialog();
    m_report.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_report.InsertColumn(0, "Name", LVCFMT_LEFT, 180);
    m_report.InsertColumn(1, "Description", LVCFMT_LEFT, 250);
    m_report.InsertColumn(2, "State", LVCFMT_LEFT, 60);
    // Each row goes in at its own index in m_list, so a report row can be used directly as a list
    // index later.
    for (int i = 0; i < m_list.Size(); ++i) {
        const shell::OpenWorkspaceList::Row row = m_list.RowAt(i);
        m_report.InsertItem(i, row.name.c_str());
        m_report.SetItemText(i, 1, row.description.c_str());
        m_report.SetItemText(i, 2, row.state.c_str());
    }
    // An empty list gives -1 and nothing is selected; otherwise a row is preselected and scrolled
    // into view.
    if (const int first = m_list.InitialRow(); first >= 0) {
        m_report.SetItemState(first, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_report.EnsureVisible(first, FALSE);
    }
    return TRUE;
}

// Selects by name with the list's own comparison, which ignores case. An unknown name returns
// false and keeps the present selection.
bool CDlgOpenWorkspace::Choose(const std::string& name) {
    const int row = m_list.Find(name);
    if (row < 0)
        return false;
    m_report.SetItemState(-1, 0, LVIS_SELECTED); // one workspace at a time
    m_report.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return true;
}

void CDlgOpenWorkspace::OnOK() {
    // Starting from -1 searches from the top. The result is -1 when no row is selected, and the
    // dialog then stays open.
    const int row = m_report.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_list.Size()) {
        MessageBox(kNoneChosen, kTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Stored as an index into the sorted m_list, not as a name.
    m_chosen = row;
    CDialog::OnOK();
}

// Takes the same path as the Open button, but stays silent when no row is selected instead of
// showing the message.
void CDlgOpenWorkspace::OnDoubleClick(NMHDR*, LRESULT* pResult) {
    if (m_report.GetNextItem(-1, LVNI_SELECTED) >= 0)
        OnOK();
    if (pResult)
        *pResult = 0;
}
