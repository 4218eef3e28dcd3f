// The device panel's centre and its registration.
#include "devicepanel/DevicepanelCenterImpl.h"

#include "devicepanel/CDlgChooseLinkGroups.h"
#include "devicepanel/CSiteProperty.h"

#include "benchbase/Baseline.h"
#include "mfc/CWinApp.h"

#include "netmodel/Groups.h"

namespace devicepanel {

// Provides the single panel centre, which makes property sources for sites, recognises them again
// by GUID and lets the user choose link groups. The instance is created on first use, and both
// registrations at the end of the file lead to it.
DevicepanelCenterImpl* DevicepanelCenterImpl::GetInstance() {
    static DevicepanelCenterImpl instance;
    return &instance;
}

// The source is allocated with new and handed out as a raw pointer; a null site gives null.
CBaseProperty* DevicepanelCenterImpl::CreateDataObjectProperty(const Site* site) {
    return site ? new CSiteProperty(*site) : nullptr;
}

bool DevicepanelCenterImpl::IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) {
    // The cast yields null for a null source or one of another type, so both count as no match.
    auto* site = dynamic_cast<CSiteProperty*>(source);
    return site && site->GetSiteGuid().GetValue() == id;
}

// Returns true only after the dialog is confirmed. In every other case chosen keeps what the
// caller had in it. The first argument is not used.
bool DevicepanelCenterImpl::ChooseLinkGroups(const std::vector<std::string>&, const std::vector<LinkEntry>& links,
                                             std::vector<LinkGroup>& chosen, CWnd* owner) {
    CBaseline* ws = CBaseline::Instance();
    std::vector<LinkGroup> all;
    if (!ws || !ws->GetDB() || !NetmodelStore(*ws->GetDB()).LoadLinkGroups(all))
        return false;
    std::vector<LinkGroup> offered = OfferedLinkGroups(std::move(all), links);
    // With nothing to offer, the user gets a message in place of an empty dialog.
    if (offered.empty()) {
        AfxMessageBox(kNoLinkGroups, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CDlgChooseLinkGroups dialog(owner, std::move(offered));
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.Chosen();
    return true;
}

void RegisterCentre() {
    CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey,
                               ModhubFactory([] { return DevicepanelCenterImpl::GetInstance(); }));
}

} // namespace devicepanel

MODHUB_REGISTER_FACTORY(DevicepanelCenter, &devicepanel::DevicepanelCenterImpl::GetInstance)
