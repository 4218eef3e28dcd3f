// Writes and removes the side files of one map page: configuration copies and
// the device and interface property files (format in docs/map-format.md),
// from the open workspace's topology and data folder.
#include "maps/MapSideFiles.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "corelib/AtomicFile.h"
#include "corelib/CHostName.h"
#include "corelib/CMarkup.h"
#include "corelib/FileCopy.h"
#include "corelib/QVEnvironment.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Device and interface names come from the workspace, that is from whatever
// the devices and their configurations said; a separator or ".." in one must
// not lead out of the page's folder. TransformHostName makes any name one
// plain file-name component.
std::string FileComponent(const std::string& name) {
    return CHostName::TransformHostName(name);
}

std::string ConfigFileName(const std::string& host) {
    return FileComponent(host) + ".config";
}

std::string DeviceFileName(const std::string& host) {
    return FileComponent(host) + ".xml";
}

// Interface names carry slots and ports ("Gi0/1"), so their '/' would
// otherwise name a subfolder that does not exist (or, with "..", a folder
// outside the page): it becomes "_", as the pages already stored have it.
std::string InterfaceFileName(const std::string& host, const std::string& iface) {
    return FileComponent(host) + "_" + CHostName::UnderscoredFileComponent(iface) + ".xml";
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

std::string IpText(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

// The copy goes through a temporary file: a copy cut short would otherwise
// stay the page's copy for good, since an existing side file is kept.
bool CopyConfig(const std::string& from, const fs::path& to) {
    return CopyFileAtomicKeepingTime(from, to);
}

bool SaveDeviceProperty(const TopoDevice& dev, const fs::path& path) {
    CMarkup xml;
    xml.AddElem("DeviceProperty");
    xml.SetAttrib("version", 1);
    xml.IntoElem();
    xml.AddElem("Name", dev.name);
    xml.AddElem("MainType", dev.mainType);
    xml.AddElem("SubType", dev.subType);
    xml.AddElem("Vendor", dev.vendor);
    xml.AddElem("Model", dev.model);
    xml.AddElem("Site", dev.site);
    xml.AddElem("ManageIp", IpText(dev.manageIp));
    xml.AddElem("DefaultGateway", IpText(dev.defaultGateway));
    xml.AddElem("ConfigFile", dev.configFileName);
    xml.OutOfElem();
    return xml.Save(path);
}

bool SaveInterfaceProperty(const TopoInterface& iface, const fs::path& path) {
    CMarkup xml;
    xml.AddElem("InterfaceProperty");
    xml.SetAttrib("version", 1);
    xml.IntoElem();
    xml.AddElem("Device", iface.deviceName);
    xml.AddElem("Name", iface.name);
    xml.AddElem("Description", iface.description);
    const bool hasIp = !iface.ip.isNull();
    xml.AddElem("Ip", hasIp ? iface.ip.unmaskedAddress().textForm() : std::string());
    xml.AddElem("Mask", hasIp ? iface.ip.mask().textForm() : std::string());
    for (const IpLocation& second : iface.secondaryIps) {
        xml.AddElem("SecondaryIp", second.unmaskedAddress().textForm());
        xml.SetAttrib("mask", second.mask().textForm());
    }
    xml.AddElem("Mac", iface.mac.isNull() ? std::string() : iface.mac.TextForm());
    xml.AddElem("BandwidthKbps", std::to_string(iface.bandwidthKbps));
    xml.AddElem("Shutdown", iface.shutdown ? 1 : 0);
    xml.OutOfElem();
    return xml.Save(path);
}

// The page's side folders and where their contents come from.
struct SideFolders {
    const GlobalDevstock& topo;
    const QVDataFolder& data;
    fs::path config;
    fs::path device; // empty without property files
    fs::path iface;  // empty without property files

    bool WithProperties() const { return !device.empty(); }

    void RemoveDevice(const std::string& host) const {
        Remove(config / ConfigFileName(host));
        if (!WithProperties())
            return;
        Remove(device / DeviceFileName(host));
        const TopoDevice dev = topo.FindDevice(host, true);
        if (!dev.isValid())
            return;
        for (const TopoInterface& i : dev.interfaces)
            Remove(iface / InterfaceFileName(host, i.name));
    }

    // A device the workspace does not know, or whose configuration is
    // missing, gets no file; the others are still written.
    void WriteDevice(const std::string& host) const {
        const TopoDevice dev = topo.FindDevice(host, WithProperties());
        if (!dev.isValid())
            return;
        const fs::path configFile = config / ConfigFileName(host);
        if (!Exists(configFile)) {
            const std::string from = data.FindConfigFile(dev.name, true);
            if (!from.empty())
                CopyConfig(from, configFile);
        }
        if (!WithProperties())
            return;
        const fs::path deviceFile = device / DeviceFileName(host);
        if (!Exists(deviceFile))
            SaveDeviceProperty(dev, deviceFile);
        for (const TopoInterface& i : dev.interfaces) {
            const fs::path ifaceFile = iface / InterfaceFileName(host, i.name);
            if (!Exists(ifaceFile))
                SaveInterfaceProperty(i, ifaceFile);
        }
    }
};

} // namespace

void MapSideFiles::WriteForPage(canvas::CNetMap& page, bool withProperties) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    const QVDataFolder* data = QVEnvironment::Instance()->IsShareWorkspace()
                                   ? folders->GetBaselineDataFolder()
                                   : folders->GetConfigDataFolder();
    // A page that was never given a file has no folders of its own; its
    // folder names would be relative to wherever the program runs.
    if (!topo || !data || page.GetFullName().empty())
        return;
    const canvas::CDGraphFileSystem files(page.GetFullName());
    SideFolders side{*topo, *data, files.GetSub_ConfigFolder(), {}, {}};
    if (side.config.empty())
        return;
    if (withProperties) {
        side.device = files.GetSub_DevicePropertyFolder();
        side.iface = files.GetSub_InterfacePropertyFolder();
    }

    for (const canvas::CCompDevice* dev : page.GetDeletedRealDevices(true)) {
        if (!dev->GetDevNmgrID().empty())
            side.RemoveDevice(dev->GetDevNmgrID());
    }
    if (page.IsLock())
        return;
    for (const canvas::CCompDevice* dev : page.GetRealDevices(true)) {
        if (!dev->GetDevNmgrID().empty())
            side.WriteDevice(dev->GetDevNmgrID());
    }
}
