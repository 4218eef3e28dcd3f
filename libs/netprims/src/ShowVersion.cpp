// "show version" of IOS, IOS-XE, NX-OS, IOS-XR, EOS and ASA: which system,
// maker, model, serial number and software release, and the host name and
// uptime where the output gives them. Each platform puts these in lines of
// its own, so the lines are gathered first and the platform then decides.
#include "netprims/DeviceFacts.h"

#include "FactsText.h"
#include "ParseSkip.h"

#include <algorithm>

using namespace textlines;
using namespace factstext;

namespace DeviceFacts {

namespace {

// The release after "Version " in a banner line: "15.7(3)M5" of "...,
// Version 15.7(3)M5, RELEASE SOFTWARE", "7.3.2" of "Version 7.3.2[Default]".
std::string ReleaseAfter(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(at + key.size());
    rest = rest.substr(0, rest.find_first_of(" ,["));
    return std::string(rest);
}

// IOS-XE banners pad their numbers ("17.03.04a"); its IOS line and the
// configuration do not ("17.3.4a").
std::string WithoutPadding(std::string_view release) {
    std::string out;
    for (std::size_t start = 0; start <= release.size();) {
        const std::size_t dot = std::min(release.find('.', start), release.size());
        std::string_view piece = release.substr(start, dot - start);
        while (piece.size() > 1 && piece[0] == '0' && piece[1] >= '0' && piece[1] <= '9')
            piece.remove_prefix(1);
        if (start > 0)
            out += '.';
        out.append(piece);
        start = dot + 1;
    }
    return out;
}

// "cisco CISCO2911/K9 (revision 1.0) with ...", "cisco ASR9K Series (Intel
// 686 F6M14S4) processor with ...": the words before the parenthesis.
// NX-OS: "cisco Nexus9000 C93180YC-EX chassis" is the product N9K-C93180YC-EX.
std::string ModelOfCiscoLine(const std::vector<std::string_view>& w) {
    if (w.size() >= 3 && startsWith(w[1], "Nexus") && w[1].size() == 9 && w[1].substr(6) == "000" &&
        w[2].size() > 1 && w[2][0] == 'C')
        return "N" + std::string(1, w[1][5]) + "K-" + std::string(w[2]);
    std::string model;
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (w[i][0] == '(' || w[i] == "processor" || w[i] == "with" || w[i] == "chassis" || w[i] == "Chassis")
            break;
        if (!model.empty())
            model += ' ';
        model.append(w[i]);
    }
    if (model.size() > 7 && model.substr(model.size() - 7) == " Series")
        model.resize(model.size() - 7);
    return model;
}

// What the lines said, before the platform is known.
struct Seen {
    DeviceOs os = DeviceOs::Unknown;
    std::string release;    // from the platform's own banner or release line
    std::string iosRelease; // "Cisco IOS Software, ..., Version X,"
    std::string ciscoModel, modelNumber, hardware, aristaModel;
    std::string serial, systemSerial, boardId;
    std::string uptimeHost, deviceName, uptime;
    MacAddress mac;

    void Banner(std::string_view line);
    void Line(std::string_view line, const std::vector<std::string_view>& w);
    VersionInfo Result() const;
};

void Seen::Banner(std::string_view line) {
    if (startsWith(line, "Cisco IOS XR Software")) {
        os = DeviceOs::IosXr;
        release = ReleaseAfter(line, "Version ");
    } else if (startsWith(line, "Cisco IOS XE Software") ||
               line.find("IOS-XE Software") != std::string_view::npos) {
        os = DeviceOs::IosXe;
        if (release.empty())
            release = WithoutPadding(ReleaseAfter(line, "Version "));
    } else if (startsWith(line, "Cisco IOS Software") || startsWith(line, "IOS (tm)")) {
        if (os == DeviceOs::Unknown)
            os = DeviceOs::Ios;
        if (iosRelease.empty())
            iosRelease = ReleaseAfter(line, "Version ");
    } else if (startsWith(line, "Cisco Nexus Operating System")) {
        os = DeviceOs::NxOs;
    } else if (startsWith(line, "Cisco Adaptive Security Appliance Software Version")) {
        os = DeviceOs::Asa;
        release = ReleaseAfter(line, "Version ");
    }
}

void Seen::Line(std::string_view line, const std::vector<std::string_view>& w) {
    const auto once = [](std::string& field, std::string_view value) {
        if (field.empty())
            field = std::string(value);
    };
    if (startsWith(line, "Cisco ") || startsWith(line, "IOS (tm)"))
        Banner(line);
    if ((w[0] == "cisco" || w[0] == "Cisco") && (line.find("processor") != std::string_view::npos ||
                                                 line.find("bytes of memory") != std::string_view::npos ||
                                                 line.find("hassis") != std::string_view::npos)) {
        once(ciscoModel, ModelOfCiscoLine(w));
    } else if (w[0] == "Arista" && w.size() >= 2) {
        os = DeviceOs::Eos;
        once(aristaModel, w[1]);
    } else if (os == DeviceOs::NxOs && (startsWith(line, "NXOS: version") || startsWith(line, "system:"))) {
        once(release, ReleaseAfter(line, "version "));
    } else if (startsWith(line, "Software image version:")) {
        once(release, AfterColon(line));
    } else if (startsWith(line, "Model Number")) {
        once(modelNumber, AfterColon(line));
    } else if (startsWith(line, "Hardware:")) {
        const std::string_view value = AfterColon(line);
        once(hardware, trim(value.substr(0, value.find(','))));
    } else if (startsWith(line, "Serial Number:") || startsWith(line, "Serial number:")) {
        once(serial, AfterColon(line));
    } else if (startsWith(line, "System Serial Number")) {
        once(systemSerial, AfterColon(line));
    } else if ((startsWith(line, "Processor board ID") || startsWith(line, "Processor Board ID")) &&
               w.size() >= 4) {
        once(boardId, w[3]);
    } else if (startsWith(line, "Device name:")) {
        once(deviceName, AfterColon(line));
    } else if (startsWith(line, "Uptime:")) {
        once(uptime, AfterColon(line)); // EOS
    } else if (startsWith(line, "System MAC address:") || startsWith(line, "Base Ethernet MAC Address")) {
        if (auto m = MacAddress::parse(AfterColon(line)); m && mac.isNull())
            mac = *m;
    } else if (w.size() >= 4 && w[1] == "uptime" && w[2] == "is") {
        // "R1 uptime is ..."; NX-OS says "Kernel uptime is", IOS-XR 7 "System uptime is".
        once(uptime, trim(line.substr(line.find("uptime is") + 9)));
        if (w[0] != "Kernel" && w[0] != "System")
            once(uptimeHost, w[0]);
    } else if (os == DeviceOs::Asa && w.size() >= 3 && w[1] == "up" && isNumber(w[2]) && uptimeHost.empty()) {
        // "fw1 up 30 days 2 hours" (and after it "failover cluster up ...")
        uptimeHost = std::string(w[0]);
        once(uptime, line.substr(static_cast<std::size_t>(w[2].data() - line.data())));
    }
}

VersionInfo Seen::Result() const {
    VersionInfo v;
    v.os = os;
    v.vendor = os == DeviceOs::Eos ? "Arista" : "Cisco";
    v.software = os == DeviceOs::Ios ? iosRelease : release;
    if (v.software.empty())
        v.software = iosRelease;
    switch (os) {
    case DeviceOs::Eos:
        v.model = aristaModel;
        break;
    case DeviceOs::Asa:
        v.model = hardware;
        break;
    case DeviceOs::IosXe:
        v.model = modelNumber.empty() ? ciscoModel : modelNumber;
        break;
    default:
        v.model = ciscoModel;
        break;
    }
    v.serial = !serial.empty() ? serial : !systemSerial.empty() ? systemSerial : boardId;
    v.hostname = deviceName.empty() ? uptimeHost : deviceName;
    v.uptime = uptime;
    v.mac = mac;
    return v;
}

} // namespace

ParseResult<VersionInfo> parseShowVersion(std::string_view text) {
    ParseResult<VersionInfo> r;
    Seen seen;
    int lineNo = 0, firstLine = 0;
    std::string_view first;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || isPromptLine(line))
            continue;
        if (firstLine == 0) {
            firstLine = lineNo;
            first = raw;
        }
        seen.Line(line, words(line));
    }
    if (seen.os != DeviceOs::Unknown)
        r.entries.push_back(seen.Result());
    else if (firstLine > 0)
        skip(r, firstLine, first, "not the show version of a known platform");
    return r;
}

} // namespace DeviceFacts
