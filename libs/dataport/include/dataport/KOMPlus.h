// The workspace settings store: logins, enable passwords, SNMP entries,
// network servers, jumpboxes, transports, the do-not-scan list and device
// settings of the open workspace. Records live in the workspace database;
// passwords and communities are sealed with the user's key before they are
// written and are never logged.
#pragma once

#include "netprims/DeviceSetting.h"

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
// stored value.
struct KOMP_VendorModel {
    int id = 0;
    std::string vendor;
    std::string model;
    std::string driverId;
    std::string driver;
    bool operator==(const KOMP_VendorModel&) const = default;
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

    // Recounts how many device settings use each entry of a kind and stores the counts.
    bool CalRefCount(int kind, bool shared = true);

    // Credential text files: one list per file. Secrets are written sealed with
    // the user's key, so a file carries them only for the same user; on load a
    // secret that cannot be opened (or is the placeholder) comes back empty.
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
};
