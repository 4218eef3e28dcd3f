// The window of a route-table comparison of two data folders.
#include "mapcommands/CRouteTableCompareDlg.h"

#include "corelib/StrFormat.h"
#include "netprims/DataFolder.h"

#include "mfc/CWinApp.h"

#include <set>

namespace mapcommands {

// Compares the route tables of two data folders and shows the differences in a modal window.
// ShowRouteTableDifferences settles the devices, runs the comparison and passes the finished
// result to the dialog, which only displays it. First and second keep their order from the
// arguments through to the last two columns.
IMPLEMENT_DYNAMIC(CRouteTableCompareDlg, CDialog)

CRouteTableCompareDlg::CRouteTableCompareDlg(std::string firstName, std::string secondName,
                                             std::vector<RouteDifference> differences, size_t devices,
                                             CWnd* pParent)
    : CDialog(IDD_ROUTE_TABLE_COMPARE, pParent), m_firstName(std::move(firstName)),
      m_secondName(std::move(secondName)), m_differences(std::move(differences)), m_devices(devices) {}

// Counts differences and the distinct devices they fall on. Three differences on R1, R1 and R2
// among 5 compared devices read "3 differences in 2 of 5 devices". The set removes the repeated
// R1, and the word "device" follows the total compared, not the number that differ.
std::string CRouteTableCompareDlg::Summary(const std::vector<RouteDifference>& differences, size_t devices) {
    if (differences.empty())
        return StrFormat(kSameText, devices);
    std::set<std::string> differing;
    for (const RouteDifference& d : differences)
        differing.insert(d.device);
    return std::to_string(differences.size()) +
           (differences.size() == 1 ? " difference in " : " differences in ") +
           std::to_string(differing.size()) + " of " + std::to_string(devices) +
           (devices == 1 ? " device" : " devices");
}

void CRouteTableCompareDlg::BuildLayout() {
    SetWindowText(("Compare Route Tables: " + m_firstName + " and " + m_secondName).c_str());
    SetDialogSize(1000, 460);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 992, 412}, this,
                  IDC_DIFFERENCES);
    m_summary.Create("", WS_CHILD | WS_VISIBLE, RECT{8, 424, 700, 444}, this, IDC_SUMMARY);
    m_close.Create("Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{912, 422, 992, 448}, this, IDOK);
    SetDefID(IDOK);
}

BOOL CRouteTableCompareDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string columns[] = {"Device", "Difference", "Destination", "First: " + m_firstName,
                                   "Second: " + m_secondName};
    // The widths add up to 975 pixels, which fits the 984 wide list; a wider column has to take
    // its room from another.
    const int widths[] = {100, 160, 105, 305, 305};
    for (int c = 0; c < 5; ++c)
        m_list.InsertColumn(c, columns[c].c_str(), LVCFMT_LEFT, widths[c]);
    for (size_t i = 0; i < m_differences.size(); ++i) {
        const RouteDifference& d = m_differences[i];
        // The other cells use the index InsertItem returns, so they land in the row just made.
        const int item = m_list.InsertItem(static_cast<int>(i), d.device.c_str());
        m_list.SetItemText(item, 1, DifferenceKindText(d.kind).c_str());
        m_list.SetItemText(item, 2, d.destination.c_str());
        m_list.SetItemText(item, 3, d.first.c_str());
        m_list.SetItemText(item, 4, d.second.c_str());
    }
    m_summary.SetWindowText(Summary(m_differences, m_devices).c_str());
    return TRUE;
}

void ShowRouteTableDifferences(const std::string& firstPath, const std::string& firstName,
                               const std::string& secondPath, const std::string& secondName,
                               const std::vector<std::string>& devices) {
    const QVDataFolder first(firstPath, firstName), second(secondPath, secondName);
    // The same narrowed list drives the comparison and the total in the summary, so "of N" counts
    // the devices really compared and not those asked for.
    const std::vector<std::string> compared = DevicesToCompare(first, second, devices);
    std::vector<RouteDifference> differences = CompareRouteTables(first, second, compared);
    const size_t count = compared.size();
    // The differences are moved into the dialog, so the local vector must not be used after this.
    CRouteTableCompareDlg dlg(firstName, secondName, std::move(differences), count, AfxGetMainWnd());
    dlg.DoModal();
}

} // namespace mapcommands
