// Row texts, configuration-file places and the configlet hand-over.
#include "devicepanel/PropertyCommon.h"

#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"
#include "topostore/Topostore.h"
#include "xtp/PropertyGrid.h"

#include <QDateTime>
#include <QFileInfo>

#include <cctype>

namespace devicepanel {

// Holds the helpers shared by the property sources: they derive row texts from interfaces and
// links, find a device's configuration file and its time, and build read-only rows and pane
// titles. It also keeps one process-wide callback, which must be set before a request to show an
// item in the configlet has any effect.
std::string ModuleOfInterface(const std::string& interfaceName) {
    size_t digits = 0;
    while (digits < interfaceName.size() && !std::isdigit(static_cast<unsigned char>(interfaceName[digits])))
        ++digits;
    size_t end = digits;
    while (end < interfaceName.size() && std::isdigit(static_cast<unsigned char>(interfaceName[end])))
        ++end;
    // Only a first run of digits followed by a slash names a slot: "Serial12/3" gives "Slot 12",
    // while "Vlan10", a name without digits and an empty name fall under the fixed module.
    if (end == digits || end >= interfaceName.size() || interfaceName[end] != '/')
        return kFixedModule;
    return "Slot " + interfaceName.substr(digits, end - digits);
}

std::vector<LinkPartner> LinkPartners(const GlobalDevstock& topo, const std::string& host,
                                      const std::string& interfaceName) {
    std::vector<LinkPartner> out;
    for (const LinkEntry& l : topo.GetLinks()) {
        if (!l.touches(host, interfaceName))
            continue;
        // The end that is not this interface (a link to itself shows its second end).
        LinkEntry first = l;
        // With the second device cleared in the copy, touches can match on the first end alone.
        // For a link from R1 Gi0/1 to R2 Gi0/2, asking for R2 Gi0/2 no longer matches, so R1 Gi0/1
        // is the partner.
        first.device2.clear();
        const bool mineFirst = first.touches(host, interfaceName);
        out.push_back({mineFirst ? l.device2 : l.device1, mineFirst ? l.interface2 : l.interface1, l.kind});
    }
    return out;
}

std::string InterfaceRowText(const GlobalDevstock& topo, const TopoInterface& iface) {
    std::string text = iface.ip.isNull() ? std::string("unassigned") : iface.ip.textFormByMaskLen();
    const std::vector<LinkPartner> all = LinkPartners(topo, iface.deviceName, iface.name);
    // One layer 2 partner is enough to leave the layer 3 partners out of the text; they are listed
    // only when there is no layer 2 link. This needs a full pass before the text is built.
    bool anyL2 = false;
    for (const LinkPartner& p : all)
        anyL2 = anyL2 || p.kind == LinkEntry::Kind::L2;
    std::string partners;
    for (const LinkPartner& p : all)
        if (!anyL2 || p.kind == LinkEntry::Kind::L2)
            partners += (partners.empty() ? "" : ", ") + p.device + " " + p.interfaceName;
    return partners.empty() ? text : text + "  to " + partners;
}

bool IsDottedIpv4OrEmpty(const std::string& text) {
    if (text.empty())
        return true;
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        const std::string part =
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The length and digit checks come before std::stoi, which would throw on an empty,
        // non-numeric or oversized part.
        if (part.empty() || part.size() > 3)
            return false;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        if (std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

std::string DeviceConfigFilePath(const std::string& host) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // A device outside the topology gets an empty path even if a file for it exists in the folder.
    if (!topo || !topo->HasDevice(host))
        return {};
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    return folder ? folder->FindConfigFile(host, true) : std::string();
}

std::string GetDeviceConfigFileTime(const std::string& host) {
    const std::string path = DeviceConfigFilePath(host);
    if (path.empty())
        return kNotInWorkspace;
    const QFileInfo info(QString::fromStdString(path));
    const QDateTime time = info.lastModified();
    // A path may be returned for a file that is gone or has no readable time; both are reported
    // like a missing device.
    if (!info.exists() || !time.isValid())
        return kNotInWorkspace;
    return time.toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

namespace {
// A function-local static is constructed on first use, so the callback can be set during start-up
// whatever the order in which files are initialised.
ConfigletShower& shower() {
    static ConfigletShower s;
    return s;
}
} // namespace

void SetConfigletShower(ConfigletShower s) {
    shower() = std::move(s);
}

void ShowConfigletIn(CWnd* configlet, const std::string& device, const std::string& item) {
    // Without a configlet window or a registered callback the request is silently dropped, so
    // callers need no check of their own.
    if (configlet && shower())
        shower()(configlet, device, item);
}

CXTPPropertyGridItem* AddReadOnlyItem(CXTPPropertyGridItem* parent, const std::string& caption,
                                      const std::string& value, const std::string& description) {
    // The new item is handed to the parent, and the returned pointer lets callers nest rows under
    // it or attach item data.
    auto* item = parent->AddChildItem(new CXTPPropertyGridItem(caption.c_str(), value.c_str()));
    item->SetReadOnly(TRUE);
    if (!description.empty())
        item->SetDescription(description.c_str());
    return item;
}

std::string PropertiesTitle(const std::string& what) {
    return "Properties: " + what;
}

} // namespace devicepanel
