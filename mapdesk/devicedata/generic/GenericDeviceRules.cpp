// The generic device page's rules without a window: rows, checks, the
// configuration text and the rows of an SNMP answer.
#include "devicedata/GenericDeviceRules.h"

#include "devicedata/GenericDeviceIds.h"

#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/StrFormat.h"
#include "netprims/IpAddress.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <sstream>

namespace devicedata::generic {

namespace {

// Holds the page's rules as plain functions over drafts, rows and text, so they need no window.
// User input passes through the parsers and CheckDraft, and an accepted draft is written out by
// BuildConfigText, whose port speeds PortSpeedsOf can read back. RowsFromSnmp joins the tables of
// an SNMP answer into interface rows, using BandwidthOfSpeed for the units. The remaining
// functions choose the device types on offer, convert between types and driver ids, and make the
// texts that stand for credentials.
bool HasSpace(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Empty text is not a number, which lets callers pass accepted text to stoi once they have limited
// its length. The unsigned char matters because isdigit is undefined for negative values.
bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Replaces the first "%s" only and inserts the value literally, so a percent sign in a name does
// no harm.
std::string Format(const char* format, const std::string& value) {
    std::string text = format;
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

constexpr const char* kTypeComment = "! generic-device-type ";
constexpr const char* kDriverComment = "! generic-device-driver ";
constexpr const char* kDriverPrefix = "generic-";

} // namespace

// A row matches on its name or on a shared address. Empty addresses do not match each other, so
// several unnumbered interfaces can coexist. The lowest matching index wins.
int InterfaceRows::Find(const std::string& name, const std::string& address) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].name == name || (!address.empty() && m_rows[i].address == address))
            return static_cast<int>(i);
    return -1;
}

void InterfaceRows::Insert(const InterfaceRow& row) {
    if (const int at = Find(row.name, row.address); at >= 0)
        m_rows.erase(m_rows.begin() + at);
    m_rows.push_back(row);
}

std::optional<int> ParseSnmpPort(const std::string& text) {
    const std::string t = StlHelper::trim(text);
    // Five digits at most keep stoi from overflowing; "99999" passes here and fails the range
    // check below.
    if (!AllDigits(t) || t.size() > 5)
        return std::nullopt;
    const int port = std::stoi(t);
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<std::string> ParseManagementAddress(const std::string& text) {
    const std::string t = StlHelper::trim(text);
    std::vector<std::string> fields;
    std::string field;
    // The added dot closes the last field. "10.1.1." thus gives four fields, the last one empty,
    // and is refused by AllDigits.
    for (char c : t + ".") {
        if (c == '.') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (fields.size() != 4)
        return std::nullopt;
    std::string normal;
    for (const std::string& f : fields) {
        // The length test comes before stoi, so a long run of digits cannot overflow it.
        if (!AllDigits(f) || f.size() > 3 || std::stoi(f) > 255)
            return std::nullopt;
        normal += (normal.empty() ? "" : ".") + std::to_string(std::stoi(f));
    }
    return normal;
}

// Returns the first refusal, or nullopt for an acceptable draft. The commit dereferences the
// parsed port and address without testing them again, so both checks must remain here.
std::optional<Refusal> CheckDraft(const GenericDeviceDraft& draft,
                                  const std::function<bool(const std::string&)>& exists) {
    // When modifying, the name belongs to an existing device and is not checked again.
    if (!draft.modifyMode) {
        if (draft.hostName.empty())
            return Refusal{kEnterDeviceName, kCaptionError};
        if (HasSpace(draft.hostName))
            return Refusal{kNameHasSpace, kCaptionError};
        if (!CHostName::IsValid(draft.hostName))
            return Refusal{kBadHostName, kCaptionError};
    }
    if (!ParseSnmpPort(draft.port))
        return Refusal{kBadSnmpPort, ""};
    const std::string credential = StlHelper::trim(draft.credential);
    // A version 3 credential only has to be present, as its shown text contains a space; a
    // community must also be a single word.
    if (draft.snmpVersion == 3) {
        if (credential.empty())
            return Refusal{kEnterSnmpInfo, ""};
    } else {
        if (credential.empty())
            return Refusal{kEnterSnmpRo, ""};
        if (HasSpace(credential))
            return Refusal{kCommunityHasSpace, kCaptionError};
    }
    if (!ParseManagementAddress(draft.address))
        return Refusal{kBadManageIp, ""};
    if (draft.interfaces.empty())
        return Refusal{kAddL3Interface, ""};
    // The configuration text names an interface in one word.
    for (const InterfaceRow& row : draft.interfaces)
        if (row.name.empty() || HasSpace(row.name))
            return Refusal{Format(kInterfaceNameHasSpace, row.name), kCaptionError};
    for (const PortRow& row : draft.ports)
        if (row.name.empty() || HasSpace(row.name))
            return Refusal{Format(kInterfaceNameHasSpace, row.name), kCaptionError};
    // An empty exists function skips this check.
    if (!draft.modifyMode && exists && exists(draft.hostName))
        return Refusal{kHostExists, kCaptionError};
    return std::nullopt;
}

// The leading space on the lines under an interface is part of the format: PortSpeedsOf depends on
// it to tell a setting from the start of a new section.
std::string BuildConfigText(const GenericDeviceDraft& draft, const std::string& typeName) {
    std::ostringstream out;
    out << "! Generic device, described by hand\n";
    out << kTypeComment << typeName << "\n";
    out << kDriverComment << draft.driverId << "\n";
    out << "hostname " << draft.hostName << "\n!\n";
    for (const InterfaceRow& row : draft.interfaces) {
        out << "interface " << row.name << "\n";
        if (!row.address.empty()) {
            // An address without a mask is written as a single host.
            std::string mask = row.mask.empty() ? "255.255.255.255" : row.mask;
            out << " ip address " << row.address << " " << mask << "\n";
        }
        // A bandwidth of 0 means none is known, and no line is written.
        if (row.bandwidth > 0)
            out << " bandwidth " << row.bandwidth << "\n";
        out << " no switchport\n!\n";
    }
    for (const PortRow& port : draft.ports) {
        out << "interface " << port.name << "\n";
        const std::string mode = port.mode.empty() ? "access" : port.mode;
        out << " switchport mode " << mode << "\n";
        if (!port.vlans.empty()) {
            // Every mode other than "trunk", including the default for an empty one, puts its
            // VLANs on an access line.
            if (mode == "trunk")
                out << " switchport trunk allowed vlan " << port.vlans << "\n";
            else
                out << " switchport access vlan " << port.vlans << "\n";
        }
        if (!port.duplex.empty())
            out << " duplex " << port.duplex << "\n";
        if (!port.speed.empty())
            out << " speed " << port.speed << "\n";
        out << "!\n";
    }
    out << "end\n";
    return out.str();
}

// Remembers the interface whose section is being read. Another unindented line, such as "!", ends
// the section, so a speed line outside one is ignored. Interfaces without a speed are missing from
// the map, and a repeated speed overwrites the earlier one.
std::map<std::string, std::string> PortSpeedsOf(const std::string& configText) {
    std::map<std::string, std::string> speeds;
    std::istringstream in(configText);
    std::string line, current;
    while (std::getline(in, line)) {
        // 10 is the length of "interface " and, below, 7 that of " speed ".
        if (line.rfind("interface ", 0) == 0)
            current = StlHelper::trim(line.substr(10));
        else if (!current.empty() && line.rfind(" speed ", 0) == 0)
            speeds[current] = StlHelper::trim(line.substr(7));
        else if (!line.empty() && line[0] != ' ')
            current.clear();
    }
    return speeds;
}

// Turns bits per second into kbps: "1000000000" gives 1000000. Text that is no number, or exceeds
// INT_MAX such as "4294967295", gives way to the default. A reported "0" is kept as 0.
int BandwidthOfSpeed(const std::string& speed, int64_t defaultKbps) {
    long long bits = 0;
    if (AllDigits(speed) && speed.size() <= 10 && std::stoll(speed) <= INT_MAX) {
        bits = std::stoll(speed);
    } else {
        bits = defaultKbps * 1000;
        // With no default either, 1000000 bits per second is assumed, which gives 1000 kbps.
        if (bits == 0)
            bits = 1000000;
    }
    const long long kbps = bits / 1000;
    // A large default could exceed an int, so the result is capped.
    return kbps > INT_MAX ? INT_MAX : static_cast<int>(kbps);
}

// The names table decides which rows exist; addresses and speeds are joined to it by the same key,
// but masks are found by the address. Missing addresses and masks stay empty.
std::vector<InterfaceRow> RowsFromSnmp(const SnmpMaps& maps,
                                       const std::function<int64_t(const std::string&)>& defaultKbps) {
    std::vector<InterfaceRow> rows;
    for (const auto& [key, name] : maps.names) {
        InterfaceRow row;
        row.name = name;
        if (auto a = maps.addresses.find(key); a != maps.addresses.end())
            row.address = a->second;
        if (auto m = maps.masks.find(row.address); m != maps.masks.end())
            row.mask = m->second;
        const auto s = maps.speeds.find(key);
        // A missing speed is passed as empty text, which makes BandwidthOfSpeed use the default.
        row.bandwidth = BandwidthOfSpeed(s == maps.speeds.end() ? std::string() : s->second,
                                         defaultKbps ? defaultKbps(name) : 0);
        rows.push_back(row);
    }
    return rows;
}

// Offers the registered types for the given type, leaving out the lightweight access point forms.
std::vector<int> OfferedDeviceTypes(int deviceType) {
    std::vector<int> offered;
    for (const QVDeviceTypeRegister* reg : QVDeviceFactory::Instance()->GetRegisters(deviceType, true)) {
        if (!reg)
            continue;
        if (reg->GetMainType() == DeviceType::wap && reg->GetType() == DeviceType::GetLWAPType())
            continue;
        if (reg->GetType() == DeviceType::lwap)
            continue;
        offered.push_back(reg->GetType());
    }
    return offered;
}

bool TypeHasPorts(int mainType) {
    return mainType == DeviceType::l3_switch || mainType == DeviceType::lan_switch ||
           mainType == DeviceType::wap;
}

// Type 12 becomes "generic-12"; TypeOfGenericDriver reverses this.
std::string GenericDriverId(int type) {
    return kDriverPrefix + std::to_string(type);
}

// Gives -1 for another prefix, a tail that is not all digits or is longer than six, and a number
// with no registered type. The length limit keeps stoi within range.
int TypeOfGenericDriver(const std::string& driverId) {
    const std::string prefix = kDriverPrefix;
    if (driverId.rfind(prefix, 0) != 0 || !AllDigits(driverId.substr(prefix.size())) ||
        driverId.size() - prefix.size() > 6)
        return -1;
    const int type = std::stoi(driverId.substr(prefix.size()));
    return QVDeviceFactory::Instance()->GetRegister(type) ? type : -1;
}

// One star per character, so the length remains visible.
std::string MaskedCommunity(const std::string& community) {
    return std::string(community.size(), '*');
}

// User "admin" at level 2 gives "admin (authPriv)"; a level outside 0 to 2 is shown as
// noAuthNoPriv. The credential list also finds the device's own entry by this text.
std::string SnmpV3Text(const std::string& user, int securityLevel) {
    static const char* const kLevels[] = {"noAuthNoPriv", "authNoPriv", "authPriv"};
    const char* level = securityLevel >= 0 && securityLevel <= 2 ? kLevels[securityLevel] : "noAuthNoPriv";
    return user + " (" + level + ")";
}

} // namespace devicedata::generic
