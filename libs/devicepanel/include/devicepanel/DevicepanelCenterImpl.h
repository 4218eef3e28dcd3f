// The device panel's centre: the property sources of workspace documents.
#pragma once

#include "outside/devicepanel/DevicepanelCenter.h"

namespace devicepanel {

class DevicepanelCenterImpl : public DevicepanelCenter {
public:
    static DevicepanelCenterImpl* GetInstance();
    CBaseProperty* CreateDataObjectProperty(const Site* site) override;
    bool IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) override;
    // The workspace's link groups in a CDlgChooseLinkGroups over owner.
    bool ChooseLinkGroups(const std::vector<std::string>& devices, const std::vector<LinkEntry>& links,
                          std::vector<LinkGroup>& chosen, CWnd* owner) override;
    static constexpr const char* kNoLinkGroups = "The workspace has no link groups to choose from.";
    // The choosers of device groups and sites over the open workspace's
    // (CDlgChooseGroups.cpp).
    bool ChooseDeviceGroups(std::vector<std::string>& groups, bool& colours, CWnd* owner,
                            const std::string& title, int a, const std::vector<std::string>& preselected,
                            bool switchGroups, int b) override;
    bool ChooseSites(std::vector<std::string>& sites, CWnd* owner, int a,
                     const std::vector<std::string>& first, const std::vector<std::string>& second,
                     int b) override;
    static constexpr const char* kNoDeviceGroups = "The workspace holds no device groups.";
    static constexpr const char* kNoSites = "The workspace holds no sites.";
};

// Makes DevicepanelCenter::Instance() answer with the device panel's centre.
// The program calls it at start-up (a static library's own registration may
// be left out by the linker).
void RegisterCentre();

} // namespace devicepanel
