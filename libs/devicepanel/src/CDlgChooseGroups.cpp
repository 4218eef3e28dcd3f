// The chooser of device groups and sites, and the centre's operations that
// show it over the open workspace's groups.
#include "devicepanel/CDlgChooseGroups.h"

#include "devicepanel/DevicepanelCenterImpl.h"

#include "benchbase/Baseline.h"
#include "netmodel/Groups.h"

#include "mfc/CWinApp.h"

#include <algorithm>

namespace devicepanel {

// Lets the user pick names from a list, and runs that list over the device groups or sites of the
// open workspace. The two centre methods collect the names from the database and pass them to
// ChooseAmong, which shows the dialog and copies the choice out only after OK. Row i of the list
// box stands for m_names[i]; selecting and reading back both depend on this, so the rows must keep
// the vector's order.
CDlgChooseGroups::CDlgChooseGroups(CWnd* parent, std::vector<std::string> names, std::string title,
                                   std::string label, bool withColours)
    : CDialog(IDD, parent), m_names(std::move(names)), m_title(std::move(title)),
      m_labelText(std::move(label)), m_withColours(withColours) {}

BOOL CDlgChooseGroups::OnInitDialog() {
    SetWindowText(m_title.c_str());
    SetDialogSize(360, 400);
    m_label.Create(m_labelText.c_str(), WS_CHILD | WS_VISIBLE, RECT{10, 10, 350, 28}, this);
    m_list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, RECT{10, 32, 350, 330}, this, IDC_GROUPS);
    // The colour box exists only in this case, which is why SetColours and OnOK test m_withColours
    // before they use it.
    if (m_withColours)
        m_colourBox.Create("Apply device group colors", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                           RECT{10, 336, 350, 356}, this, IDC_COLOURS);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{190, 366, 265, 390}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{275, 366, 350, 390}, this, IDCANCEL);
    // The list is created without a sorting style, so the rows are appended in the order of
    // m_names.
    for (const std::string& name : m_names)
        m_list.AddString(name.c_str());
    // Preselection needs the rows in place. A name that is no longer offered is passed over, as
    // Choose just returns false for it.
    for (const std::string& name : m_preselected)
        Choose(name);
    CDialog::OnInitDialog();
    return TRUE;
}

// Selects or clears the row of a name. If a name occurs twice, the first row is the one affected.
bool CDlgChooseGroups::Choose(const std::string& name, bool chosen) {
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    if (it == m_names.end())
        return false;
    m_list.SetSel(static_cast<int>(it - m_names.begin()), chosen ? TRUE : FALSE);
    return true;
}

void CDlgChooseGroups::SetColours(bool on) {
    if (m_withColours)
        m_colourBox.SetCheck(on ? 1 : 0);
}

void CDlgChooseGroups::OnOK() {
    std::vector<std::string> chosen;
    // The test is for more than zero because GetSel answers an error with a negative number, which
    // would otherwise count as selected.
    for (int i = 0; i < static_cast<int>(m_names.size()); ++i)
        if (m_list.GetSel(i) > 0)
            chosen.push_back(m_names[static_cast<size_t>(i)]);
    // An empty choice keeps the dialog open, so a caller that gets IDOK has at least one name.
    if (chosen.empty()) {
        MessageBox(kNoneChosen, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_chosen = std::move(chosen);
    m_colours = m_withColours && m_colourBox.GetCheck() == 1;
    CDialog::OnOK();
}

namespace {

// Returns true only after OK. With no names to offer, or after Cancel, chosen and colours stay as
// the caller passed them.
bool ChooseAmong(std::vector<std::string> names, CWnd* owner, const std::string& title, const char* label,
                 const char* none, bool withColours, const std::vector<std::string>& preselected,
                 std::vector<std::string>& chosen, bool& colours) {
    if (names.empty()) {
        AfxMessageBox(none, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CDlgChooseGroups dialog(owner, std::move(names), title, label, withColours);
    // This has to come before DoModal, since OnInitDialog applies the preselection.
    dialog.Preselect(preselected);
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.Chosen();
    colours = dialog.Colours();
    return true;
}

} // namespace

bool DevicepanelCenterImpl::ChooseDeviceGroups(std::vector<std::string>& groups, bool& colours, CWnd* owner,
                                               const std::string& title, int,
                                               const std::vector<std::string>& preselected, bool switchGroups,
                                               int) {
    // Cleared first, so the caller reads false on each early return as well; groups is written
    // only after OK.
    colours = false;
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return false;
    std::vector<DeviceList> all;
    NetmodelStore(*ws->GetDB()).LoadDeviceLists(all);
    std::vector<std::string> names;
    for (const DeviceList& g : all)
        names.push_back(g.GetName());
    // For switch groups the label differs and the colour box is left out, so colours then stays
    // false.
    return ChooseAmong(std::move(names), owner, title,
                       switchGroups ? "Switch groups of the workspace:" : "Device groups of the workspace:",
                       kNoDeviceGroups, !switchGroups, preselected, groups, colours);
}

bool DevicepanelCenterImpl::ChooseSites(std::vector<std::string>& sites, CWnd* owner, int,
                                        const std::vector<std::string>& preselected,
                                        const std::vector<std::string>&, int) {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return false;
    SiteManager manager;
    if (!NetmodelStore(*ws->GetDB()).LoadSites(manager))
        return false;
    std::vector<std::string> names;
    for (Site* s : manager.GetAllSites())
        if (s != manager.GetRootSite())
            names.push_back(s->GetName());
    // ChooseAmong needs somewhere to put the colour choice, which sites do not have.
    bool unused = false;
    return ChooseAmong(std::move(names), owner, "Select Sites", "Sites of the workspace:", kNoSites, false,
                       preselected, sites, unused);
}

} // namespace devicepanel
