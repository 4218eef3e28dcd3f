// Device manager GUI (stand-in): its dialogs (device groups, sites, link
// groups, devices added by hand) are not in this version yet; each says so
// and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

class CBaseProperty;
class CWnd;
class LinkGroup;
class Site;
struct LinkEntry;

// A device as the device centre takes it in a list: its name and sub type.
struct DeviceListEntry {
    std::string name;
    int subType = 0;
};

class DevicepanelCenter : public CModhubBase {
    MODHUB_CENTRE(DevicepanelCenter, "DevicepanelCenter", "")
public:
    // The device manager's own windows: not available here; each says so
    // and reports that nothing was added.
    virtual bool ShowDeviceManager(int mode) { return outside::TellNotYet(kDeviceManager); }
    virtual bool ImportCallManagers(void* frame) { return outside::TellNotYet(kCallManagers); }
    virtual bool ImportIpPhones(void* frame) { return outside::TellNotYet(kIpPhones); }
    virtual bool AddEndSystem() { return outside::TellNotYet(kEndSystems); }
    // Whether the site devices were changed (flag out, the frame).
    virtual bool EditSiteDevices(bool& changed, void* frame) {
        changed = false;
        return outside::TellNotYet(kSiteDevices);
    }
    // 1 when an MPLS cloud was added.
    virtual int AddMplsCloud(const std::string& name) {
        outside::TellNotYet(kMplsClouds);
        return 0;
    }
    virtual bool FixDuplicateIpInterfaces(const std::string& device) {
        return outside::TellNotYet(kDuplicateIp);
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
    // The device panel's dialogs of device groups, sites and link groups
    // (Mapdesk's own work, not in this version yet): each records the call,
    // says so and reports that nothing changed.
    virtual bool NewDeviceGroup(bool shared, int flags) { return NotYet("NewDeviceGroup", kNewDeviceGroup); }
    virtual bool ImportDeviceGroups(CWnd* owner, bool shared) {
        return NotYet("ImportDeviceGroups", kImportDeviceGroups);
    }
    virtual bool ExportDeviceGroups(CWnd* owner, int which) {
        return NotYet("ExportDeviceGroups", kExportDeviceGroups);
    }
    virtual bool SaveDeviceGroupAs(CWnd* owner, const std::string& group, int flags) {
        return NotYet("SaveDeviceGroupAs " + group, kSaveDeviceGroupAs);
    }
    virtual bool ShowDeviceGroupProperties(CWnd* owner, const std::string& group, bool readOnly, int flags) {
        return NotYet(std::string("ShowDeviceGroupProperties ") + (readOnly ? "read-only " : "") + group,
                      kDeviceGroupProperties);
    }
    // The same words as the device command 33140, so the engineer is told once.
    virtual bool AddDevicesToDeviceGroup(CWnd* owner, const std::vector<std::string>& devices,
                                         const std::string& group) {
        return NotYet("AddDevicesToDeviceGroup " + std::to_string(devices.size()), kAddToDeviceGroup);
    }
    // changed: whether a site's devices changed.
    virtual bool AddDevicesToSite(const std::vector<std::string>& devices, CWnd* owner, int flags,
                                  bool& changed) {
        changed = false;
        return NotYet("AddDevicesToSite " + std::to_string(devices.size()), kAddToSite);
    }
    // The device-group chooser: the names of the groups picked (switch
    // groups with switchGroups) and whether the map shows them in the
    // groups' colours. False on cancel.
    virtual bool ChooseDeviceGroups(std::vector<std::string>& groups, bool& colours, CWnd* owner,
                                    const std::string& title, int a,
                                    const std::vector<std::string>& preselected, bool switchGroups, int b) {
        colours = false;
        return NotYet("ChooseDeviceGroups " + title, kChooseDeviceGroups);
    }
    // The site chooser: the names of the sites picked. False on cancel.
    virtual bool ChooseSites(std::vector<std::string>& sites, CWnd* owner, int a,
                             const std::vector<std::string>& first, const std::vector<std::string>& second,
                             int b) {
        return NotYet("ChooseSites", kChooseSites);
    }
    static constexpr const char* kChooseDeviceGroups = "Choosing device groups";
    static constexpr const char* kChooseSites = "Choosing sites";
    // The new child site, or null.
    virtual Site* NewSite(const Site* parent, int a, int b) {
        NotYet("NewSite", kNewSite);
        return nullptr;
    }
    virtual bool EditSite(const Site* site, int a, int b) { return NotYet("EditSite", kEditSite); }
    // The name of a site to make of a site's unassigned devices.
    virtual bool AskSiteName(std::string& name, CWnd* owner) { return NotYet("AskSiteName", kNewSite); }
    virtual void SitesChanged(int how) { OUTSIDE_RECORD("DevicepanelCenter::SitesChanged"); }
    virtual bool NewLinkGroup(bool shared, bool atRoot, int flags) {
        return NotYet(std::string("NewLinkGroup") + (shared ? " shared" : " local"), kNewLinkGroup);
    }
    virtual bool EditLinkGroup(const LinkGroup* group, int flags) {
        return NotYet("EditLinkGroup", kEditLinkGroup);
    }
    virtual bool HandleLinkGroupCommand(const LinkGroup* group, int flags) {
        return NotYet("HandleLinkGroupCommand", kEditLinkGroup);
    }
    virtual bool AddLinkEntriesToLinkGroup(const std::vector<LinkEntry>& links, CWnd* owner) {
        return NotYet("AddLinkEntriesToLinkGroup", kAddToLinkGroup);
    }
    // The engineer's choice of link groups over owner: the workspace's
    // groups, only those holding one of the links when links are given
    // (devices is passed empty). chosen gets copies of the groups picked;
    // false on cancel or when there is nothing to choose.
    virtual bool ChooseLinkGroups(const std::vector<std::string>& devices, const std::vector<LinkEntry>& links,
                                  std::vector<LinkGroup>& chosen, CWnd* owner) {
        return NotYet("ChooseLinkGroups", kChooseLinkGroups);
    }
    static constexpr const char* kChooseLinkGroups = "Choosing link groups";
    // The device-group lists of a map's devices: the list with an owner
    // window and a text (adding them to a device group), the list alone
    // (removing them from one), and a map's links with a set of names and
    // the map view (adding them to a link group). Each records the call with
    // the names and says that it is not in this version yet.
    virtual bool OpenDeviceListDialog(const std::vector<DeviceListEntry>& devices, CWnd* owner,
                                      const std::string& text) {
        return NotYet("OpenDeviceListDialog " + Names(devices), kAddToDeviceGroup);
    }
    virtual bool OpenDeviceList(const std::vector<DeviceListEntry>& devices) {
        return NotYet("OpenDeviceList " + Names(devices), kRemoveFromDeviceGroup);
    }
    virtual bool OpenLinkEntries(const std::vector<LinkEntry>& links, const std::vector<std::string>& names,
                                 void* view) {
        return NotYet("OpenLinkEntries", kAddToLinkGroup);
    }
    // A workspace device of a kind whose dialog is this module's (an end
    // system 1004, a call manager 1028, an IP phone 1027), by name.
    virtual bool ShowDeviceObject(int type, const std::string& name) {
        return NotYet("ShowDeviceObject " + std::to_string(type) + " " + name, kDeviceObjects);
    }
    static constexpr const char* kRemoveFromDeviceGroup = "Removing a device from a device group";
    static constexpr const char* kDeviceObjects = "The device dialogs of end systems, call managers and IP phones";
    static constexpr const char* kNewDeviceGroup = "Creating device groups";
    static constexpr const char* kImportDeviceGroups = "Importing device groups";
    static constexpr const char* kExportDeviceGroups = "Exporting device groups";
    static constexpr const char* kSaveDeviceGroupAs = "Saving a device group under another name";
    static constexpr const char* kDeviceGroupProperties = "Showing the properties of a device group";
    static constexpr const char* kAddToDeviceGroup = "Adding a device to a device group";
    static constexpr const char* kAddToSite = "Adding devices to a site";
    static constexpr const char* kNewSite = "Creating sites";
    static constexpr const char* kEditSite = "Editing sites";
    static constexpr const char* kNewLinkGroup = "Creating link groups";
    static constexpr const char* kEditLinkGroup = "Editing link groups";
    static constexpr const char* kAddToLinkGroup = "Adding interfaces to a link group";
    // Devices of kinds whose dialogs are this module's: not available here.
    virtual bool EditMplsCloud(const std::string& name) {
        OUTSIDE_RECORD("DevicepanelCenter::EditMplsCloud " + name);
        return outside::TellNotYet(kMplsClouds);
    }
    virtual bool AddWirelessDevice(int type, CWnd* owner) {
        OUTSIDE_RECORD("DevicepanelCenter::AddWirelessDevice " + std::to_string(type));
        return outside::TellNotYet(kWireless);
    }
    virtual bool ModifyEndSystem(int mainType, const std::string& host) {
        OUTSIDE_RECORD("DevicepanelCenter::ModifyEndSystem " + host);
        return outside::TellNotYet(kEndSystems);
    }
    // A template link group drawn onto a map (the group, 0).
    virtual bool MapTemplateLinkGroup(const LinkGroup* group, int flags) {
        OUTSIDE_RECORD("DevicepanelCenter::MapTemplateLinkGroup");
        return outside::TellNotYet(kTemplateLinkGroups);
    }
    static constexpr const char* kWireless = "Adding wireless controllers and access points";
    static constexpr const char* kTemplateLinkGroups = "Template link groups";
    virtual void Cleanup() { OUTSIDE_RECORD("DevicepanelCenter::Cleanup"); }
    // The topology was built again: the device panel's lists follow (it has none here).
    virtual void RefreshDevices(bool all) { OUTSIDE_RECORD("DevicepanelCenter::RefreshDevices"); }
    // The property source of a workspace document (a site); the caller owns
    // it. Null while the device panel is not installed.
    virtual CBaseProperty* CreateDataObjectProperty(const Site* site) { return nullptr; }
    // Whether the source shows the workspace document with that 64-bit id.
    virtual bool IsPropertyOfObject(CBaseProperty* source, std::uint64_t id) { return false; }

private:
    static std::string Names(const std::vector<DeviceListEntry>& devices) {
        std::string names;
        for (const DeviceListEntry& d : devices)
            names += (names.empty() ? "" : ",") + d.name;
        return names;
    }
    static bool NotYet(const std::string& operation, const char* feature) {
        OUTSIDE_RECORD("DevicepanelCenter::" + operation);
        return outside::TellNotYet(feature);
    }
};
