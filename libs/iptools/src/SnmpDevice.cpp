// The device queries built on walk and get: system name and object id, and
// the interface table with the IPv4 addresses of each interface.
#include "SnmpSession.h"

#include "netprims/IpAddress.h"

#include <cstdio>

namespace iptools {
namespace {

// Answers questions about a device by numeric OIDs. The system query is a single SnmpGet, while
// GetInterfaces opens one session and walks the tables column by column, joining the columns by
// the instance part of each OID: the ifIndex for interfaces, the IPv4 address for addresses. Rows
// gather in a local map and reach the caller's vector only after every walk has succeeded, so a
// failed or cancelled query leaves that vector empty. ToInterfaceMaps asks no agent and only
// re-keys such rows as text.
const char* const kSysDescr = "1.3.6.1.2.1.1.1.0";
const char* const kSysObjectID = "1.3.6.1.2.1.1.2.0";
const char* const kSysName = "1.3.6.1.2.1.1.5.0";

// Columns of ifTable (1.3.6.1.2.1.2.2.1.<column>.<ifIndex>).
const detail::OidVector kIfEntry = {1, 3, 6, 1, 2, 1, 2, 2, 1};
enum IfColumn : oid { IfIndex = 1, IfDescr = 2, IfType = 3, IfSpeed = 5, IfPhysAddress = 6 };
// Columns of ipAddrTable (1.3.6.1.2.1.4.20.1.<column>.<a.b.c.d>).
const detail::OidVector kIpAddrEntry = {1, 3, 6, 1, 2, 1, 4, 20, 1};
enum IpAddrColumn : oid { IpAdEntIfIndex = 2, IpAdEntNetMask = 3 };

// Appends the column to a copy of the entry: kIfEntry with column 2 gives 1.3.6.1.2.1.2.2.1.2.
detail::OidVector Column(const detail::OidVector& entry, oid column) {
    detail::OidVector name = entry;
    name.push_back(column);
    return name;
}

// The instance part of a column object's OID text ("...2.2.1.2.7" -> [7]).
std::vector<unsigned long> Instance(const std::string& oidText, const detail::OidVector& column) {
    std::vector<unsigned long> parts;
    auto name = detail::ParseOid(oidText);
    // Text that does not parse, or an OID no longer than the column, gives an empty list, which
    // walkColumn takes as "skip this object". The prefix is not compared, so column has to be the
    // one the object was walked under.
    if (!name || name->size() <= column.size())
        return parts;
    for (size_t i = column.size(); i < name->size(); ++i)
        parts.push_back((*name)[i]);
    return parts;
}

std::string PhysAddressText(const std::string& octets) {
    std::string text;
    char buf[4];
    // unsigned char matters: a signed octet above 0x7f would be sign-extended and print as
    // ffffff.. instead of two digits. No octets give an empty text.
    for (unsigned char c : octets) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        if (!text.empty())
            text += ':';
        text += buf;
    }
    return text;
}

} // namespace

SnmpResult GetSysName_SysObjectID(const SnmpTarget& target, SnmpSystemInfo& info,
                                  const std::atomic<bool>* cancel) {
    // Cleared first, so that a failed request leaves no values of an earlier device behind.
    info = {};
    std::vector<SnmpVarbind> values;
    SnmpResult result = SnmpGet(target, {kSysName, kSysObjectID, kSysDescr}, values, cancel);
    if (!result.ok())
        return result;
    // The indexes follow the order of the OIDs in the request. An object the agent lacks comes
    // back with an empty value and so leaves its field empty.
    info.sysName = values[0].value;
    info.sysObjectID = values[1].value;
    info.sysDescr = values[2].value;
    return result;
}

SnmpResult GetInterfaces(const SnmpTarget& target, std::vector<SnmpInterface>& interfaces,
                         const std::atomic<bool>* cancel) {
    interfaces.clear();
    // All walks share this session; its destructor closes it on every return path.
    detail::SnmpSession session;
    SnmpResult result = session.Open(target);
    if (!result.ok())
        return result;

    // Keyed by ifIndex, which also gives the order of the rows handed out.
    std::map<unsigned long, SnmpInterface> rows;
    auto walkColumn =
        [&](const detail::OidVector& entry, oid column,
            const std::function<void(const std::vector<unsigned long>&, const SnmpVarbind&)>& take) {
            const detail::OidVector name = Column(entry, column);
            return detail::WalkSubtree(
                session, name,
                [&](const SnmpVarbind& vb) {
                    std::vector<unsigned long> instance = Instance(vb.oid, name);
                    if (!instance.empty())
                        take(instance, vb);
                },
                cancel, 65535);
        };
    auto ifColumn = [&](oid column, const std::function<void(SnmpInterface&, const SnmpVarbind&)>& set) {
        return walkColumn(kIfEntry, column,
                          [&](const std::vector<unsigned long>& instance, const SnmpVarbind& vb) {
                              // An ifTable instance is a single number, such as 7 in ...2.2.1.2.7;
                              // an object with any other shape is ignored.
                              if (instance.size() != 1)
                                  return;
                              // ifIndex creates the rows; the other columns only fill them.
                              auto it = rows.find(instance[0]);
                              if (column == IfIndex) {
                                  SnmpInterface& row = rows[instance[0]];
                                  row.index = static_cast<int>(instance[0]);
                                  set(row, vb);
                              } else if (it != rows.end()) {
                                  set(it->second, vb);
                              }
                          });
    };

    // This walk has to come first: the later columns fill only rows that exist, and without it
    // they would all be dropped. The setter is empty because the index is taken from the instance,
    // not from the value.
    result = ifColumn(IfIndex, [](SnmpInterface&, const SnmpVarbind&) {});
    // Takes the raw octets, since value would turn into hex text for a description that is not
    // printable.
    if (result.ok())
        result = ifColumn(IfDescr, [](SnmpInterface& row, const SnmpVarbind& vb) { row.descr = vb.octets; });
    if (result.ok())
        result = ifColumn(IfType, [](SnmpInterface& row, const SnmpVarbind& vb) {
            row.type = std::atoi(vb.value.c_str());
        });
    if (result.ok())
        result = ifColumn(IfSpeed, [](SnmpInterface& row, const SnmpVarbind& vb) { row.speed = vb.value; });
    if (result.ok())
        result = ifColumn(IfPhysAddress, [](SnmpInterface& row, const SnmpVarbind& vb) {
            row.physAddress = PhysAddressText(vb.octets);
        });
    if (!result.ok())
        return result;

    // Addresses by their numeric value so that each row lists them in order.
    std::map<uint32_t, unsigned long> addressIfIndex;
    std::map<uint32_t, std::string> addressMask;
    auto addressKey = [](const std::vector<unsigned long>& instance, uint32_t& key) {
        if (instance.size() != 4)
            return false;
        key = 0;
        for (unsigned long part : instance) {
            if (part > 255)
                return false;
            key = (key << 8) | static_cast<uint32_t>(part);
        }
        return true;
    };
    // In this column the instance is the address and the value is the ifIndex of the interface
    // that owns it.
    result = walkColumn(kIpAddrEntry, IpAdEntIfIndex,
                        [&](const std::vector<unsigned long>& instance, const SnmpVarbind& vb) {
                            uint32_t key = 0;
                            if (addressKey(instance, key))
                                addressIfIndex[key] = std::strtoul(vb.value.c_str(), nullptr, 10);
                        });
    if (result.ok())
        result = walkColumn(kIpAddrEntry, IpAdEntNetMask,
                            [&](const std::vector<unsigned long>& instance, const SnmpVarbind& vb) {
                                uint32_t key = 0;
                                if (addressKey(instance, key))
                                    addressMask[key] = vb.value;
                            });
    if (!result.ok())
        return result;
    // Joins address to row through the ifIndex. An address that points to an interface without a
    // row is left out; one without a mask is kept with an empty mask.
    for (const auto& [address, ifIndex] : addressIfIndex) {
        auto row = rows.find(ifIndex);
        if (row == rows.end())
            continue;
        auto mask = addressMask.find(address);
        row->second.addresses.push_back(
            {IpAddress(address).textForm(), mask != addressMask.end() ? mask->second : std::string()});
    }
    for (auto& [index, row] : rows)
        interfaces.push_back(std::move(row));
    return {};
}

SnmpInterfaceMaps ToInterfaceMaps(const std::vector<SnmpInterface>& interfaces) {
    SnmpInterfaceMaps maps;
    char key[16];
    for (const SnmpInterface& row : interfaces) {
        // Index 7 becomes "0000000007". Ten digits hold the largest int, 2147483647, so text order
        // equals number order for every index that is not negative.
        std::snprintf(key, sizeof key, "%010d", row.index);
        maps.names[key] = row.descr;
        maps.speeds[key] = row.speed;
        // An interface without addresses gets no entry here, though it has one in names and
        // speeds.
        if (!row.addresses.empty())
            maps.addresses[key] = row.addresses.front().address;
        for (const auto& address : row.addresses)
            maps.masks[address.address] = address.mask;
    }
    return maps;
}

} // namespace iptools
