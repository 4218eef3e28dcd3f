// The dialog in which the engineer picks the two sources of a table compare.
#include "mapcommands/layer2compare/CLayer2DataSetDlg.h"

#include "mfc/CWinApp.h"

#include <utility>

namespace mapcommands {

// Returns the text to show, or an empty string for a valid choice. The test for a missing
// selection comes first, so -1 and -1 ask for two data sets and are not reported as the same one.
std::string CheckLayer2DataSetChoice(int first, int second) {
    if (first < 0 || second < 0)
        return kChooseTwoDataSetsText;
    if (first == second)
        return kSameDataSetText;
    return {};
}

IMPLEMENT_DYNAMIC(CLayer2DataSetDlg, CDialog)

CLayer2DataSetDlg::CLayer2DataSetDlg(std::string title, std::vector<Layer2DataSource> sources, CWnd* pParent)
    : CDialog(IDD_LAYER2_DATA_SET, pParent), m_title(std::move(title)), m_sources(std::move(sources)) {}

void CLayer2DataSetDlg::BuildLayout() {
    SetWindowText(m_title.c_str());
    SetDialogSize(380, 130);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_firstLabel.Create("First:", child, RECT{10, 14, 80, 32}, this);
    // The drop-down lists take no typed text and have no sort style, so their rows stay in the
    // order added.
    m_firstList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{85, 10, 370, 32}, this, IDC_FIRST);
    m_secondLabel.Create("Second:", child, RECT{10, 48, 80, 66}, this);
    m_secondList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{85, 44, 370, 66}, this, IDC_SECOND);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{210, 94, 285, 120}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{295, 94, 370, 120}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CLayer2DataSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both lists get the sources in the order of m_sources, so a row number in either is also an
    // index into it.
    for (const Layer2DataSource& s : m_sources) {
        m_firstList.AddString(s.name.c_str());
        m_secondList.AddString(s.name.c_str());
    }
    // The current data against the newest data set, to begin with.
    m_firstList.SetCurSel(m_sources.size() > 1 ? 1 : 0);
    m_secondList.SetCurSel(0);
    return TRUE;
}

// Selects by name, as a user would by hand. Both names must be found before either selection
// changes, so a false result leaves the lists as they were.
bool CLayer2DataSetDlg::Choose(const std::string& first, const std::string& second) {
    const int a = m_firstList.FindStringExact(-1, first.c_str());
    const int b = m_secondList.FindStringExact(-1, second.c_str());
    if (a < 0 || b < 0)
        return false;
    m_firstList.SetCurSel(a);
    m_secondList.SetCurSel(b);
    return true;
}

// A refused choice returns without calling the base method, so the dialog stays open for another
// try.
void CLayer2DataSetDlg::OnOK() {
    const int first = m_firstList.GetCurSel();
    const int second = m_secondList.GetCurSel();
    const std::string why = CheckLayer2DataSetChoice(first, second);
    if (!why.empty()) {
        AfxMessageBox(why.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The indexes are stored only for a checked choice: they differ and neither is negative.
    m_first = first;
    m_second = second;
    CDialog::OnOK();
}

} // namespace mapcommands
