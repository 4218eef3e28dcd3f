// Device manager GUI (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>

class CBaseProperty;
class Site;

class DevicepanelCenter : public CModhubBase {
    MODHUB_CENTRE(DevicepanelCenter, "DevicepanelCenter", "")
public:
    // The device manager's own windows: not available here; each says so
    // and reports that nothing was added.
    virtual bool ShowDeviceManager(int mode) { return outside::TellNotAvailable(kDeviceManager); }
    virtual bool ImportCallManagers(void* frame) { return outside::TellNotAvailable(kCallManagers); }
    virtual bool ImportIpPhones(void* frame) { return outside::TellNotAvailable(kIpPhones); }
    virtual bool AddEndSystem() { return outside::TellNotAvailable(kEndSystems); }
    // Whether the site devices were changed (flag out, the frame).
    virtual bool EditSiteDevices(bool& changed, void* frame) {
        changed = false;
        return outside::TellNotAvailable(kSiteDevices);
    }
    // 1 when an MPLS cloud was added.
    virtual int AddMplsCloud(const std::string& name) {
        outside::TellNotAvailable(kMplsClouds);
        return 0;
    }
    virtual bool FixDuplicateIpInterfaces(const std::string& device) {
        return outside::TellNotAvailable(kDuplicateIp);
    }
    static constexpr const char* kDeviceManager = "The device manager";
    static constexpr const char* kCallManagers = "Adding call managers";
    static constexpr const char* kIpPhones = "Adding IP phones";
    static constexpr const char* kEndSystems = "Adding end systems";
    static constexpr const char* kSiteDevices = "Editing the devices of sites";
    static constexpr const char* kMplsClouds = "Adding MPLS clouds";
    static constexpr const char* kDuplicateIp = "Fixing duplicate IP interfaces";
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void Cleanup() { OUTSIDE_RECORD("DevicepanelCenter::Cleanup"); }
    // The topology was built again: the device panel's lists follow (it has none here).
    virtual void RefreshDevices(bool all) { OUTSIDE_RECORD("DevicepanelCenter::RefreshDevices"); }
    // The property source of a workspace document (a site); the caller owns
    // it. Null while the device panel is not installed.
    virtual CBaseProperty* CreateDataObjectProperty(const Site* site) { return nullptr; }
    // Whether the source shows the workspace document with that 64-bit id.
    virtual bool IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) { return false; }
};
