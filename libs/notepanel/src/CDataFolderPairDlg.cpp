// The chooser of two data folders.
#include "notepanel/CDataFolderPairDlg.h"

#include <filesystem>

namespace {

// Lets the user pick two different data folders and, when m_choice is not negative, what to
// compare in them. OnInitDialog fills both lists in the order of m_folders, so a list index is
// also an index into m_folders, and preselects the folders of m_first and m_second. OnOK checks
// everything before it writes the result back to m_first, m_second and m_choice, so a refused OK
// leaves them as they were.
bool SamePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // The comparison is of the path text and does not look at the disk. "/data/a/" has an empty
    // file name after its last slash, so its parent "/data/a" is taken, and it then equals
    // "/data/./a".
    fs::path x = fs::path(a).lexically_normal(), y = fs::path(b).lexically_normal();
    if (!x.empty() && x.filename().empty())
        x = x.parent_path();
    if (!y.empty() && y.filename().empty())
        y = y.parent_path();
    return x == y;
}

} // namespace

CDataFolderPairDlg::CDataFolderPairDlg(CWnd* parent, std::vector<Folder> folders,
                                       const std::string& firstPath, const std::string& secondPath)
    : CDialog(IDD, parent), m_folders(std::move(folders)), m_first(firstPath), m_second(secondPath) {}

std::string CDataFolderPairDlg::ItemText(const Folder& folder) {
    return folder.name + "  (" + folder.path + ")";
}

BOOL CDataFolderPairDlg::OnInitDialog() {
    SetWindowText("Select Data Folders");
    // A negative m_choice means that the caller does not ask what to compare: the check boxes are
    // not created and the buttons move up from 124 to 94.
    const bool choice = m_choice >= 0;
    const int buttons = choice ? 124 : 94;
    SetDialogSize(520, buttons + 36);
    m_firstLabel.Create("First:", WS_CHILD | WS_VISIBLE, RECT{10, 14, 70, 32}, this);
    m_firstList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{75, 10, 510, 200}, this, IDC_FIRST);
    m_secondLabel.Create("Second:", WS_CHILD | WS_VISIBLE, RECT{10, 50, 70, 68}, this);
    m_secondList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{75, 46, 510, 236}, this, IDC_SECOND);
    if (choice) {
        m_routeTables.Create("Route tables", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                             RECT{75, 84, 225, 104}, this, IDC_ROUTE_TABLES);
        m_configurations.Create("Configurations", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                RECT{240, 84, 400, 104}, this, IDC_CONFIGURATIONS);
        m_routeTables.SetCheck((m_choice & kCompareRouteTables) ? 1 : 0);
        m_configurations.SetCheck((m_choice & kCompareConfigurations) ? 1 : 0);
    }
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{350, buttons, 425, buttons + 24}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{435, buttons, 510, buttons + 24}, this, IDCANCEL);
    int first = -1, second = -1;
    for (int i = 0; i < static_cast<int>(m_folders.size()); ++i) {
        const Folder& folder = m_folders[static_cast<size_t>(i)];
        m_firstList.AddString(ItemText(folder).c_str());
        m_secondList.AddString(ItemText(folder).c_str());
        // The first folder that matches wins. An empty start path matches nothing and leaves the
        // index at -1 for the defaults below.
        if (first < 0 && !m_first.empty() && SamePath(folder.path, m_first))
            first = i;
        if (second < 0 && !m_second.empty() && SamePath(folder.path, m_second))
            second = i;
    }
    if (first < 0 && !m_folders.empty())
        first = 0;
    m_firstList.SetCurSel(first);
    // The second starts on another folder than the first.
    if (second < 0 || second == first)
        second = m_folders.size() > 1 ? (first == 0 ? 1 : 0) : -1;
    m_secondList.SetCurSel(second);
    CDialog::OnInitDialog();
    return TRUE;
}

void CDataFolderPairDlg::Select(UINT list, int index) {
    (list == IDC_FIRST ? m_firstList : m_secondList).SetCurSel(index);
}

void CDataFolderPairDlg::Check(UINT box, bool on) {
    (box == IDC_ROUTE_TABLES ? m_routeTables : m_configurations).SetCheck(on ? 1 : 0);
}

int CDataFolderPairDlg::GetSelected(UINT list) const {
    return (list == IDC_FIRST ? m_firstList : m_secondList).GetCurSel();
}

void CDataFolderPairDlg::OnOK() {
    const int first = m_firstList.GetCurSel();
    const int second = m_secondList.GetCurSel();
    const int count = static_cast<int>(m_folders.size());
    // GetCurSel gives -1 when nothing is selected, so the range is checked before the indexes
    // reach m_folders.
    if (first < 0 || second < 0 || first >= count || second >= count) {
        MessageBox(kSameFolder, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const Folder& a = m_folders[static_cast<size_t>(first)];
    const Folder& b = m_folders[static_cast<size_t>(second)];
    // Different indexes are not enough, since two entries of the list may name the same path.
    if (first == second || SamePath(a.path, b.path)) {
        MessageBox(kSameFolder, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_choice >= 0) {
        // The boxes are joined as bit flags. Zero is refused, so an accepted choice names at least
        // one kind of data.
        const int chosen = (m_routeTables.GetCheck() ? kCompareRouteTables : 0) |
                           (m_configurations.GetCheck() ? kCompareConfigurations : 0);
        if (chosen == 0) {
            MessageBox(kNothingChosen, nullptr, MB_OK | MB_ICONINFORMATION);
            return;
        }
        m_choice = chosen;
    }
    m_first = a.path;
    m_second = b.path;
    CDialog::OnOK();
}
