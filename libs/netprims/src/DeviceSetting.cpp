// Writing and reading a device setting beside a map, and the open
// workspace's interface look-up.
#include "netprims/DeviceSetting.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

#include <mutex>

namespace {
// Writes a device setting to a small XML file and reads it back, and keeps one process-wide
// function that answers interface look-ups. Saving and loading mirror each other: the element
// names written by saveFile are the ones load recognises. The look-up is separate from the files:
// setSource installs the function, and getInterfaceProperty copies it out and calls the copy. The
// mutex guards the stored function for both.
std::mutex g_sourceLock;
InterfaceSetting::Source g_source;
} // namespace

bool DeviceSetting::saveFile(const std::string& path) const {
    // QSaveFile writes to a temporary file, so an existing file at this path stays as it was until
    // commit succeeds.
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
    // Commit puts the new file in place and also returns false if an earlier write failed, which
    // is why the single writes are not checked.
    return file.commit();
}

bool DeviceSetting::load(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("DeviceSetting")) {
        return false;
    }
    // Read into a copy: a file that turns out malformed half-way changes nothing.
    DeviceSetting read = *this;
    const auto number = [](const QString& text) -> std::optional<int> {
        bool ok = false;
        // toInt fails on empty text, trailing letters and values beyond int, so "161" is read but
        // "161x" makes the whole load fail.
        const int value = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    while (xml.readNextStartElement()) {
        const QString tag = xml.name().toString();
        // Reads through the closing tag, so the next loop step starts at the following sibling. A
        // nested element here raises a reader error, caught after the loop.
        const QString text = xml.readElementText();
        std::optional<int> value;
        if (tag == "HostName") {
            read.hostName = text.toStdString();
        } else if (tag == "Vendor") {
            read.vendor = text.toStdString();
        } else if (tag == "Model") {
            read.model = text.toStdString();
        } else if (tag == "ManageIp") {
            const std::string ip = text.trimmed().toStdString();
            // An empty address is accepted as "none set"; the check takes no surrounding blanks,
            // hence the trim before it.
            if (!ip.empty() && !IpAddress::isValidIpAddress(ip)) {
                return false;
            }
            read.manageIp = IpAddress(ip);
        } else if (tag == "DeviceType" || tag == "SnmpVersion" || tag == "SnmpPort" || tag == "ApplianceId") {
            if (!(value = number(text))) {
                return false;
            }
            (tag == "DeviceType"    ? read.deviceType
             : tag == "SnmpVersion" ? read.snmpVersion
             : tag == "SnmpPort"    ? read.snmpPort
                                    : read.applianceId) = *value;
        }
        // Elements of a later version are skipped.
    }
    // The loop ends alike at the closing root tag and at broken XML; only hasError tells them
    // apart.
    if (xml.hasError() || read.hostName.empty()) {
        return false;
    }
    *this = std::move(read);
    return true;
}

// An empty source makes later look-ups return false. A look-up that has already taken its copy
// finishes with the old source.
void InterfaceSetting::setSource(Source source) {
    std::lock_guard lock(g_sourceLock);
    g_source = std::move(source);
}

bool InterfaceSetting::getInterfaceProperty(void*, const std::string& device, const std::string& iface,
                                            InterfaceSetting& setting, bool) {
    Source source;
    {
        // The lock covers only the copy. The source runs unlocked, so a slow one blocks nobody and
        // one that calls setSource does not deadlock.
        std::lock_guard lock(g_sourceLock);
        source = g_source;
    }
    return source && source(device, iface, setting);
}
