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

std::string ModuleOfInterface(const std::string& interfaceName) {
    size_t digits = 0;
    while (digits < interfaceName.size() && !std::isdigit(static_cast<unsigned char>(interfaceName[digits])))
        ++digits;
    size_t end = digits;
    while (end < interfaceName.size() && std::isdigit(static_cast<unsigned char>(interfaceName[end])))
        ++end;
    if (end == digits || end >= interfaceName.size() || interfaceName[end] != '/')
        return kFixedModule;
    return "Slot " + interfaceName.substr(digits, end - digits);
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
    if (!info.exists() || !time.isValid())
        return kNotInWorkspace;
    return time.toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

namespace {
ConfigletShower& shower() {
    static ConfigletShower s;
    return s;
}
} // namespace

void SetConfigletShower(ConfigletShower s) {
    shower() = std::move(s);
}

void ShowConfigletIn(CWnd* configlet, const std::string& device, const std::string& item) {
    if (configlet && shower())
        shower()(configlet, device, item);
}

CXTPPropertyGridItem* AddReadOnlyItem(CXTPPropertyGridItem* parent, const std::string& caption,
                                      const std::string& value, const std::string& description) {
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
