// What the generic device page decides without a window: the rows of its
// two lists, the checks before a commit, the configuration text it writes
// for the workspace to read the device from, and the rows an SNMP answer
// gives. The page reads its controls into a GenericDeviceDraft and asks here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devicedata::generic {

// One layer-3 interface row: texts as shown, bandwidth in kbit/s.
struct InterfaceRow {
    std::string name;
    std::string address;
    std::string mask;
    int bandwidth = 0;
    bool operator==(const InterfaceRow&) const = default;
};

// One layer-2 port row as shown and kept with the row.
struct PortRow {
    std::string name;
    std::string speed;  // as the engineer gives it ("100", "1000", "auto"); may be empty
    std::string duplex; // "", "full", "half", "auto"
    std::string mode;   // "access", "trunk"
    std::string vlans;  // the access VLAN, or the trunk's allowed list ("10,20")
    bool operator==(const PortRow&) const = default;
};

// The interface rows with the page's replace and find rules: a row of the
// same name, or of the same non-empty address, is the same interface.
class InterfaceRows {
public:
    // Index of the first row with that name or (non-empty) address; -1 when none.
    int Find(const std::string& name, const std::string& address) const;
    // Replaces the first matching row (deleting it) and appends the new one.
    void Insert(const InterfaceRow& row);
    std::vector<InterfaceRow>& Rows() { return m_rows; }
    const std::vector<InterfaceRow>& Rows() const { return m_rows; }

private:
    std::vector<InterfaceRow> m_rows;
};

// A decimal port from its text: only digits, 1 to 65535; none otherwise
// ("161abc", "0", "65536" and "" are no ports).
std::optional<int> ParseSnmpPort(const std::string& text);
// The four fields of a dotted management address, each 0 to 255 and all
// given; the normalised "%d.%d.%d.%d" text, none otherwise.
std::optional<std::string> ParseManagementAddress(const std::string& text);

// Everything the page holds when OK is pressed.
struct GenericDeviceDraft {
    bool modifyMode = false;
    std::string hostName;
    std::string address; // the management address control's text
    std::string port;    // control 1437
    int snmpVersion = 1;
    std::string credential; // the real credential text (community), untrimmed
    int driverType = -1;    // the selected driver's device type, -1 without one
    std::string driverId;
    std::vector<InterfaceRow> interfaces;
    std::vector<PortRow> ports;
};

// A refused commit: the message box to show.
struct Refusal {
    std::string text;
    std::string caption; // empty: the application's title
};

// The checks of the commit that need no workspace, in order; `exists` tells
// whether the workspace holds a device of that host name.
std::optional<Refusal> CheckDraft(const GenericDeviceDraft& draft,
                                  const std::function<bool(const std::string&)>& exists);

// The configuration text of a draft: the host name, the type name, the
// driver, the interfaces and the ports, as the workspace's import reads a
// configuration. It never holds a community or password.
std::string BuildConfigText(const GenericDeviceDraft& draft, const std::string& typeName);
// The port speeds a configuration text of BuildConfigText gives, by port
// name (the import keeps no speed of its own).
std::map<std::string, std::string> PortSpeedsOf(const std::string& configText);

// An SNMP interface table as four text maps (iptools::SnmpInterfaceMaps).
struct SnmpMaps {
    std::map<std::string, std::string> names, addresses, masks, speeds;
};
// The bandwidth shown for a speed text in bit/s: a text that is not wholly a
// decimal that fits a signed 32-bit value falls back to the nominal speed of
// the interface type (defaultKbps of the name, in kbit/s; 0 counts as
// 1 Gbit/s); the result is in kbit/s, the remainder dropped.
int BandwidthOfSpeed(const std::string& speed, int64_t defaultKbps);
// The rows an answer gives, in key order.
std::vector<InterfaceRow> RowsFromSnmp(const SnmpMaps& maps,
                                       const std::function<int64_t(const std::string&)>& defaultKbps);

// Types the driver selector offers for a page type: the type codes of the
// registers of that main type, less the lightweight access point and 2010.
std::vector<int> OfferedDeviceTypes(int deviceType);
// Whether ports may be given for a device of that main type.
bool TypeHasPorts(int mainType);
// The driver identifier of a device type's generic driver, and back (-1
// when the text names none).
std::string GenericDriverId(int type);
int TypeOfGenericDriver(const std::string& driverId);

// A credential as the page shows it: a community as one "*" per character,
// an SNMPv3 credential by its user and security level.
std::string MaskedCommunity(const std::string& community);
std::string SnmpV3Text(const std::string& user, int securityLevel);

} // namespace devicedata::generic
