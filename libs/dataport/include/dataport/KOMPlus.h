// The workspace settings store: logins, enable passwords, SNMP entries,
// network servers, jumpboxes, transports, the do-not-scan list and device
// settings of the open workspace. Records live in the workspace database;
// passwords and communities are sealed with the user's key before they are
// written and are never logged.
#pragma once

#include "netprims/DeviceSetting.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WorkspaceDb;
class SecretBox;

struct KOMP_TelnetInfo {
    int id = 0;
    std::string alias;
    std::string userName;
    std::string password; // secret
    int deviceCount = 0;
    bool operator==(const KOMP_TelnetInfo&) const = default;
};

struct KOMP_EnablePasswd {
    int id = 0;
    std::string alias;
    std::string userName;
    std::string password; // secret
    int deviceCount = 0;
    bool operator==(const KOMP_EnablePasswd&) const = default;
};

struct KOMP_SnmpRoInfo {
    int id = 0;
    std::string alias;
    std::string roCommunity; // secret
    int snmpVersion = 2;     // 1 and 2 use the community, others the v3 settings
    KOMP_Snmpv3 v3;          // its passwords are secrets
    int deviceCount = 0;
    bool operator==(const KOMP_SnmpRoInfo&) const = default;
};

// An SNMP read-write community, named by its alias.
struct KOMP_SnmpRwInfo {
    int id = 0;
    std::string alias;
    std::string rwCommunity; // secret
    bool operator==(const KOMP_SnmpRwInfo&) const = default;
};

struct KOMP_Appliance {
    int id = 0;
    std::string alias;
    std::string address;
    int port = 0;
    std::string userName;
    std::string password; // secret
    int managedDeviceCount = 0;
    bool operator==(const KOMP_Appliance&) const = default;
};

struct KOMP_TelnetProxy {
    enum Mode { SSH = 512, Telnet = 1024 };
    int id = 0;
    std::string alias;
    std::string address;
    int mode = SSH;
    std::string userName;
    std::string password; // secret
    int serverId = 0;     // the server's id of a shared jumpbox; cleared on import
    int deviceCount = 0;
    bool operator==(const KOMP_TelnetProxy&) const = default;
};

struct STransport {
    int id = 0;
    std::string protocolName; // at most 63 characters
    int port = 0;
    std::string transportProtocol; // at most 63 characters ("TCP", "UDP")
    std::string description;       // at most 254 characters
    int updateExclusion = 0;       // 1 keeps the entry out of the online update
    bool operator==(const STransport&) const = default;
};

struct DoNotScanEntry {
    int id = 0;
    std::string subnet;      // "address/length", at most 23 characters
    std::string description; // at most 127 characters
    bool operator==(const DoNotScanEntry&) const = default;
};

// One row of the workspace's vendor-model table: the device driver that a
// vendor's model uses, by the text of the driver's id, and the driver's own
// stored value. A definition row also maps an SNMP object id (its key) to a
// device type, and names the OIDs that monitor the device's CPU and memory.
struct KOMP_VendorModel {
    int id = 0;
    std::string vendor;
    std::string model;
    std::string driverId;
    std::string driver;
    std::string oid;
    int deviceType = 0;
    int modified = 0; // 1 once an engineer changed the definition
    std::string icon;
    std::string cpuOid;
    std::string memoryOid;
    bool autoUpdate = true;
    bool operator==(const KOMP_VendorModel&) const = default;
};
using SVendorModel = KOMP_VendorModel;

// One device spec: for a vendor's model, the SNMP OIDs of its CPU
// and memory use and the CLI commands that retrieve its data. The k*Chars
// capacities count a terminating NUL: a text holds at most one less.
struct SDeviceSpec {
    static constexpr size_t kNameChars = 64;       // vendor, model
    static constexpr size_t kOidChars = 256;       // CPU and memory OIDs
    static constexpr size_t kCommandChars = 64;    // configuration, route, ARP, MAC, CDP, STP
    static constexpr size_t kStopPagingChars = 32; // stop paging
    static constexpr size_t kShortChars = 16;      // privilege, exit
    static constexpr size_t kInvalidChars = 128;   // invalid command output
    int id = 0;
    std::string vendor;
    std::string model;
    int deviceType = 0;
    std::string cpuOid;
    std::string memoryOid;
    std::string configCommand;
    std::string routeTableCommand;
    std::string routeCountCommand;
    std::string arpTableCommand;
    std::string macTableCommand;
    std::string cdpTableCommand;
    std::string stopPagingCommand;
    std::string privilegeCommand;
    int passwordInterval = 0;
    std::string invalidCommandOutput;
    std::string exitCommand;
    std::string stpTableCommand;
    bool operator==(const SDeviceSpec&) const = default;
};

// One entry of the MAC vendor (OUI) table: the first three bytes of a MAC
// address as six hexadecimal digits and the vendor they belong to. Entries
// kept by hand (manual 1) are left alone by the online update.
struct SMacVendor {
    static constexpr std::size_t kPrefixMax = 11;  // characters
    static constexpr std::size_t kVendorMax = 254; // characters
    int id = 0;
    std::string macPrefix;
    std::string vendor;
    int manual = 0;
    bool operator==(const SMacVendor&) const = default;
};

// One rule of the network definition table: devices whose host name
// matches the expression (plain text, or a regular expression) and, when
// ranges are given, one of whose addresses falls in them get the device
// type and driver. serverId is the workspace server's id of a shared row.
struct NDTableRow {
    static constexpr std::size_t kHostnameMax = 64; // characters
    static constexpr std::size_t kRangesMax = 256;  // characters
    int id = 0;
    int serverId = 0;
    std::string hostnameExpression;
    bool isRegularExpression = false;
    std::string ipRanges;
    int deviceType = 0;
    std::string driverId;
    bool operator==(const NDTableRow&) const = default;
};

class KOMPlus {
public:
    // Kinds as the recount and the settings dialogs number them.
    enum Kind { kTelnet = 0, kEnable = 1, kSnmp = 2, kAppliance = 3, kProxy = 4 };

    static KOMPlus* Instance();
    static void Destroy();

    // Binds the store to a workspace database (null unbinds). Every operation
    // fails (false, empty lists) while unbound.
    void Attach(WorkspaceDb* db);
    bool IsAttached() const { return m_db != nullptr; }
    // The key that seals secrets; the default is the user's own key file.
    void SetSecretBox(std::shared_ptr<SecretBox> box);
    void OnClose() { Attach(nullptr); }
    void Cleanup() { Attach(nullptr); }
    // Writes are immediate and transactional; Save has nothing left to write.
    bool Save() { return IsAttached(); }
    bool IsProjectModified() const { return false; }

    // Logins (shared and local lists).
    bool GetTelnetInfos(std::vector<KOMP_TelnetInfo>& out);
    bool GetLocalTelnetInfos(std::vector<KOMP_TelnetInfo>& out);
    bool AddTelnetInfo(KOMP_TelnetInfo& rec);
    bool AddLocalTelnetInfo(KOMP_TelnetInfo& rec);
    bool UpdateTelnetInfo(const KOMP_TelnetInfo& oldRec, const KOMP_TelnetInfo& newRec);
    bool UpdateLocalTelnetInfo(const KOMP_TelnetInfo& oldRec, const KOMP_TelnetInfo& newRec);
    bool DeleteTelnetInfo(const KOMP_TelnetInfo& rec);
    bool DeleteLocalTelnetInfo(const KOMP_TelnetInfo& rec);
    bool SwapTelnetInfos(int id1, int id2);
    bool SwapLocalTelnetInfos(int id1, int id2);

    // Enable passwords.
    bool GetEnablePasswords(std::vector<KOMP_EnablePasswd>& out);
    bool AddEnablePassword(KOMP_EnablePasswd& rec);
    bool UpdateEnablePassword(const KOMP_EnablePasswd& oldRec, const KOMP_EnablePasswd& newRec);
    bool DeleteEnablePassword(const KOMP_EnablePasswd& rec);
    bool SwapEnablePasswords(int id1, int id2);

    // SNMP read-only entries.
    bool GetSnmpRoInfos(std::vector<KOMP_SnmpRoInfo>& out);
    bool AddSnmpRoInfo(KOMP_SnmpRoInfo& rec);
    bool UpdateSnmpRoInfo(const KOMP_SnmpRoInfo& oldRec, const KOMP_SnmpRoInfo& newRec);
    bool DeleteSnmpRoInfo(const KOMP_SnmpRoInfo& rec);
    bool SwapSnmpRoInfos(int id1, int id2);

    // SNMP read-write communities (KOMPlusSnmpRw.cpp).
    bool GetSnmpRwInfos(std::vector<KOMP_SnmpRwInfo>& out);
    bool AddSnmpRwInfo(KOMP_SnmpRwInfo& rec);
    bool UpdateSnmpRwInfo(const KOMP_SnmpRwInfo& oldRec, const KOMP_SnmpRwInfo& newRec);
    bool DeleteSnmpRwInfo(const KOMP_SnmpRwInfo& rec);

    // Network servers.
    bool GetAppliances(std::vector<KOMP_Appliance>& out);
    bool AddAppliance(KOMP_Appliance& rec);
    bool UpdateAppliance(const KOMP_Appliance& oldRec, const KOMP_Appliance& newRec);
    bool DeleteAppliance(const KOMP_Appliance& rec);
    bool SwapAppliances(int id1, int id2);
    bool GetApplianceById(int id, KOMP_Appliance& out, bool local = false);

    // Jumpboxes (shared and local lists). withServerEntries false leaves out the
    // jumpboxes that came from the server (serverId set), as an export wants.
    bool GetTelnetProxies(std::vector<KOMP_TelnetProxy>& out, bool withServerEntries = true);
    bool GetLocalTelnetProxies(std::vector<KOMP_TelnetProxy>& out);
    bool AddTelnetProxy(KOMP_TelnetProxy& rec);
    bool AddLocalTelnetProxy(KOMP_TelnetProxy& rec);
    bool UpdateTelnetProxy(const KOMP_TelnetProxy& oldRec, const KOMP_TelnetProxy& newRec);
    bool UpdateLocalTelnetProxy(const KOMP_TelnetProxy& oldRec, const KOMP_TelnetProxy& newRec);
    bool DeleteTelnetProxy(const KOMP_TelnetProxy& rec);
    bool DeleteLocalTelnetProxy(const KOMP_TelnetProxy& rec);
    bool SwapTelnetProxies(int id1, int id2);
    bool SwapLocalTelnetProxies(int id1, int id2);
    bool GetTelnetProxyById(int id, KOMP_TelnetProxy& out);

    // Transports, keyed by port and transport protocol.
    bool GetTransports(std::vector<STransport>& out);
    bool AddTransport(STransport& rec);
    bool ModifyTransport(const STransport& rec);
    bool DeleteTransports(const std::vector<STransport>& recs);
    bool FindTransport(int port, const std::string& transportProtocol, STransport& out);
    bool FindApplicationName(int port, const std::string& transportProtocol, std::string& name);
    // Adds the records not yet known and updates the known ones; one transaction.
    bool UpsertTransports(const std::vector<STransport>& recs);

    // Do-not-scan list, keyed by subnet text.
    bool GetDoNotScanMap(std::map<std::string, DoNotScanEntry>& out);
    bool FindDoNotScan(const std::string& subnet);
    bool FindDoNotScan(const std::string& subnet, DoNotScanEntry& out);
    bool AddDoNotScan(DoNotScanEntry& entry);
    // Rewrites the stored entry of old (its id, or else its subnet) in place.
    bool ModifyDoNotScan(const DoNotScanEntry& old, const DoNotScanEntry& entry);
    bool AddDoNotScanList(std::vector<DoNotScanEntry>& entries);
    bool DeleteDoNotScan(const DoNotScanEntry& entry);
    bool DeleteDoNotScanSubnets(const std::vector<std::string>& subnets);

    // Device settings by host name (the community is a secret).
    bool GetDeviceSetting(const std::string& hostName, DeviceSetting& out);
    bool getDeviceSetting(const std::string& hostName, DeviceSetting& out) {
        return GetDeviceSetting(hostName, out);
    }
    bool SetDeviceSetting(const DeviceSetting& setting);
    bool LoadAllDeviceSetting(std::vector<DeviceSetting>& out);
    // The driver the settings hold for a host name; false (and empty) when none is assigned.
    bool GetDriverIDByHostName(const std::string& hostName, std::string& driverId);

    // The vendor-model rows. Writing stores every row: rows read before
    // (with their id) are updated, new rows (id 0) are added.
    bool GetVendorModelRows(std::vector<KOMP_VendorModel>& out);
    bool SetVendorModelRows(std::vector<KOMP_VendorModel>& rows);
    bool DriverIsUsedByVendorModelTable(const std::string& driverId);
    // The vendor-model definitions, keyed by OID. Add refuses an OID that is
    // there already; Update and Delete find the stored one by the record's OID.
    bool GetVendorModels(std::vector<SVendorModel>& out);
    bool AddVendorModel(SVendorModel& rec);
    bool UpdateVendorModel(const SVendorModel& rec);
    bool DeleteVendorModel(const SVendorModel& rec);
    // Takes in definitions from outside (a file, the update service): unknown
    // OIDs are added, known ones that still follow updates (auto update set)
    // and differ are replaced; definitions an engineer changed by hand stay.
    // added and changed list what was stored; false when a store call failed.
    bool MergeVendorModels(const std::vector<SVendorModel>& in, std::vector<SVendorModel>& added,
                           std::vector<SVendorModel>& changed);

    // The MAC vendor (OUI) table, one entry per prefix (compared without
    // regard to case). The table is filled from the IEEE registry on the
    // workspace's first use of it. Add refuses a prefix that is there;
    // Merge adds new prefixes and replaces the vendor and flag of known ones,
    // all or nothing. FindVendorbyMac takes a MAC address in any of its
    // usual spellings (or just its prefix).
    bool GetAllOuis(std::vector<SMacVendor>& out);
    bool AddOui(SMacVendor& rec);
    bool ModifyOui(const SMacVendor& rec);
    bool DeleteOuis(const SMacVendor* recs, int count);
    bool MergeOuis(const std::vector<SMacVendor>& recs);
    bool FindOui(const std::string& prefix, SMacVendor& out);
    bool FindVendorbyMac(const std::string& mac, std::string& vendor);
    // The registry file the table is filled from on first use.
    static std::string OuiRegistryPath();

    // device specs, one per vendor and model (case as given). Add
    // refuses a vendor and model that is there already and sets the
    // record's id; Update and Delete find the stored one by its id.
    bool GetDeviceSpecs(std::vector<SDeviceSpec>& out, bool all = true);
    bool AddDeviceSpec(SDeviceSpec& rec);
    bool UpdateDeviceSpec(const SDeviceSpec& rec);
    bool DeleteDeviceSpec(const SDeviceSpec& rec);

    // The network definition table, in table order. Add sets the record's
    // id; Modify and Delete find the stored row by its id.
    bool GetNDTableRows(std::vector<NDTableRow>& out);
    bool AddNDTableRow(NDTableRow& rec);
    bool ModifyNDTableRow(const NDTableRow& rec);
    bool DeleteNDTableRow(const NDTableRow& rec);

    // Runs work as one write of the store: every change it makes sticks when
    // it answers true, none does when it answers false or a write fails.
    bool SaveTogether(const std::function<bool()>& work);

    // Recounts how many device settings use each entry of a kind and stores the counts.
    bool CalRefCount(int kind, bool shared = true);

    // Credential text files: one list per file, readable by its owner only
    // (the format is described in KOMPlusCredentialFiles.cpp). Secrets are
    // written sealed with the user's key, so a file carries them only for the
    // same user; on load a secret that cannot be opened (or is the
    // placeholder) comes back empty.
    bool SaveFile(const std::string& path, const std::vector<KOMP_TelnetInfo>& list);
    bool SaveFile(const std::string& path, const std::vector<KOMP_EnablePasswd>& list);
    bool SaveFile(const std::string& path, const std::vector<KOMP_SnmpRoInfo>& list);
    bool SaveFile(const std::string& path, const std::vector<KOMP_Appliance>& list);
    bool SaveFile(const std::string& path, const std::vector<KOMP_TelnetProxy>& list);
    bool LoadFile(const std::string& path, std::vector<KOMP_TelnetInfo>& list, char placeholder = '*');
    bool LoadFile(const std::string& path, std::vector<KOMP_EnablePasswd>& list, char placeholder = '*');
    bool LoadFile(const std::string& path, std::vector<KOMP_SnmpRoInfo>& list, char placeholder = '*');
    bool LoadFile(const std::string& path, std::vector<KOMP_Appliance>& list, char placeholder = '*');
    bool LoadFile(const std::string& path, std::vector<KOMP_TelnetProxy>& list, char placeholder = '*');
    // Checks a credential file of a kind (kTelnet ... kProxy) before it is
    // loaded: the first line names the kind, every record line has the
    // kind's fields, and every sealed secret opens with this user's key.
    // False with the reason, naming the file and the line, otherwise (also
    // for a file that cannot be read).
    bool CheckFile(const std::string& path, int kind, std::string& problem, char placeholder = '*');

    // One batch import of the five shared lists (local: into the local lists where
    // there are ones). Entries whose key exists already are skipped.
    bool ImportSharedSettings(std::vector<KOMP_TelnetProxy>& proxies, std::vector<KOMP_Appliance>& appliances,
                              std::vector<KOMP_TelnetInfo>& logins, std::vector<KOMP_EnablePasswd>& enables,
                              std::vector<KOMP_SnmpRoInfo>& snmps, bool local);

    // Internal record codec; public for the store's own helpers.
    struct Row;

private:
    KOMPlus();
    ~KOMPlus();
    WorkspaceDb* m_db = nullptr;
    std::shared_ptr<SecretBox> m_box;
    SecretBox& box();
    friend struct KOMPlusAccess;
    friend struct KOMPlusOuiStore;
    friend struct KOMPlusBoundStore;
    friend struct KOMPlusTogether;
};
