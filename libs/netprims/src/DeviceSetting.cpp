// Writing a device setting beside a map, and the open workspace's interface look-up.
#include "netprims/DeviceSetting.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <mutex>

namespace {
std::mutex g_sourceLock;
InterfaceSetting::Source g_source;
} // namespace

bool DeviceSetting::saveFile(const std::string& path) const {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("DeviceSetting");
    xml.writeTextElement("HostName", QString::fromStdString(hostName));
    xml.writeTextElement("DeviceType", QString::number(deviceType));
    xml.writeTextElement("ManageIp", QString::fromStdString(manageIp.textForm()));
    xml.writeTextElement("Vendor", QString::fromStdString(vendor));
    xml.writeTextElement("Model", QString::fromStdString(model));
    xml.writeTextElement("SnmpVersion", QString::number(snmpVersion));
    xml.writeTextElement("SnmpPort", QString::number(snmpPort));
    xml.writeTextElement("ApplianceId", QString::number(applianceId));
    // Credentials stay in the workspace settings store; a map file never carries them.
    xml.writeEndElement();
    xml.writeEndDocument();
    return file.commit();
}

void InterfaceSetting::setSource(Source source) {
    std::lock_guard lock(g_sourceLock);
    g_source = std::move(source);
}

bool InterfaceSetting::getInterfaceProperty(void*, const std::string& device, const std::string& iface,
                                            InterfaceSetting& setting, bool) {
    Source source;
    {
        std::lock_guard lock(g_sourceLock);
        source = g_source;
    }
    return source && source(device, iface, setting);
}
