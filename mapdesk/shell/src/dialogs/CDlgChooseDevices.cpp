// The chooser of workspace devices, and the workspace centre that shows it.
#include "shell/CDlgChooseDevices.h"

#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "outside/benchpanel/BenchpanelCenter.h"

#include <algorithm>

CDlgChooseDevices::CDlgChooseDevices(CWnd* parent, std::vector<std::string> devices)
    : CDialog(IDD, parent), m_devices(std::move(devices)) {}

// Lets the same list serve for names other than devices, under a title and label given by the
// caller.
CDlgChooseDevices::CDlgChooseDevices(CWnd* parent, std::vector<std::string> names, std::string title,
                                     std::string label)
    : CDialog(IDD, parent), m_devices(std::move(names)), m_title(std::move(title)),
      m_labelText(std::move(label)) {}

BOOL CDlgChooseDevices::OnInitDialog() {
    SetWindowText(m_title.c_str());
    SetDialogSize(360, 380);
    m_label.Create(m_labelText.c_str(), WS_CHILD | WS_VISIBLE, RECT{10, 10, 350, 28}, this);
    // Extended selection allows several rows at once. The style leaves out LBS_SORT on purpose of
    // the indexes: row i must stay m_devices[i], which Choose and OnOK both rely on.
    m_list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, RECT{10, 32, 350, 330}, this, IDC_DEVICES);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{190, 344, 265, 368}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{275, 344, 350, 368}, this, IDCANCEL);
    for (const std::string& device : m_devices)
        m_list.AddString(device.c_str());
    CDialog::OnInitDialog();
    return TRUE;
}

// Selects or clears a row by name, leaving the other rows as they are. An unknown name changes
// nothing and gives false; of duplicate names the first is taken.
bool CDlgChooseDevices::Choose(const std::string& device, bool chosen) {
    const auto it = std::find(m_devices.begin(), m_devices.end(), device);
    if (it == m_devices.end())
        return false;
    m_list.SetSel(static_cast<int>(it - m_devices.begin()), chosen ? TRUE : FALSE);
    return true;
}

void CDlgChooseDevices::OnOK() {
    // Gathered in a local list first, so m_chosen changes only when the choice is accepted.
    std::vector<std::string> chosen;
    // GetSel gives a positive value for a selected row, 0 for an unselected one and a negative one
    // on error, hence the test for more than zero.
    for (int i = 0; i < static_cast<int>(m_devices.size()); ++i)
        if (m_list.GetSel(i) > 0)
            chosen.push_back(m_devices[static_cast<size_t>(i)]);
    // Returning without the base call keeps the dialog open for another try.
    if (chosen.empty()) {
        MessageBox(kNoneChosen, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_chosen = std::move(chosen);
    CDialog::OnOK();
}

namespace shell {
namespace {

class WorkspaceCentre : public BenchpanelCenter {
public:
    // Fills chosen only when it returns true; on an empty workspace or a cancel the caller's list
    // is untouched. The unnamed int and bool are ignored.
    bool ChooseDevices(std::vector<std::string>& chosen, int, CWnd* owner, bool) override {
        CBaseline* ws = CBaseline::Instance();
        // No open workspace and no topology both leave the name list empty, so they end in the
        // same message as a workspace without devices.
        GlobalDevstock* topo = ws ? ws->GetGNI() : nullptr;
        std::vector<std::string> names;
        // Devices only: the LANs and WAN clouds the topology derives from the
        // devices' subnets are drawn by linking, never chosen as devices.
        if (topo)
            for (const TopoDevice& device : topo->GetDevices())
                if (!device.isLanOrWan())
                    names.push_back(device.name);
        // Plain string order, compared character by character: R10 comes before R2, and capitals
        // come before small letters.
        std::sort(names.begin(), names.end());
        if (names.empty()) {
            AfxMessageBox(CDlgChooseDevices::kNoDevices, MB_OK | MB_ICONINFORMATION);
            return false;
        }
        CDlgChooseDevices dialog(owner, std::move(names));
        if (dialog.DoModal() != IDOK)
            return false;
        chosen = dialog.Chosen();
        return true;
    }
};

} // namespace

void RegisterWorkspaceCentre() {
    // The factory hands out the address of one static object, built at the first request. Callers
    // share it and must not delete it.
    CModhubBase::SetFactoryFor(BenchpanelCenter::kModhubKey, ModhubFactory([]() -> CModhubBase* {
                                   static WorkspaceCentre centre;
                                   return &centre;
                               }));
}

} // namespace shell
