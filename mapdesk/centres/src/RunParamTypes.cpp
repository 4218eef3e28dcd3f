// The five map-side procedure values: their XML form, ordering, display
// names, contained values and the script objects procedures receive.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "centres/RunParamTypes.h"

#include "centres/RoutingPathXml.h"

#include "canvas/CNetMap.h"
#include "corelib/CMarkup.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "scriptobjects/ScriptObjects.h"
#include "topostore/Topostore.h"

#include <cctype>

using Factory = DynCreateClassFactory<QVPESRunParamTypeDataBase>;

namespace centres {

// Text that does not parse gives a default-constructed location instead of an error, so callers
// cannot tell bad text from an absent address.
IpLocation IpLocationFromText(const std::string& text) {
    const auto parsed = IpLocation::parse(text);
    return parsed ? *parsed : IpLocation();
}

// Three-way comparison that ignores case: negative, zero or positive. The loop runs one step past
// the shorter text, where the ended side counts as 0, so a prefix sorts first. For "R1" and "r10"
// the first two characters match, then 0 is compared with '0' (48) and the result is -48. Equal
// texts reach 0 on both sides and return 0.
int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i <= n; ++i) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        const int ca = i < a.size() ? std::tolower(static_cast<unsigned char>(a[i])) : 0;
        const int cb = i < b.size() ? std::tolower(static_cast<unsigned char>(b[i])) : 0;
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
    return 0;
}

} // namespace centres

namespace {

using centres::CompareNoCase;
using centres::IpLocationFromText;

// The stored and scripted form of an address: empty for a null address, otherwise the text with
// its mask length. IpLocationFromText is the reading counterpart.
std::string AddressText(const IpLocation& ip) {
    return ip.isNull() ? std::string() : ip.textFormByMaskLen();
}

// Builds a three-way result from operator< alone; two addresses count as equal when neither is
// less than the other.
int CompareAddress(const IpLocation& a, const IpLocation& b) {
    if (a < b) {
        return -1;
    }
    return b < a ? 1 : 0;
}

// Reads the text of the next element `name` at the current level.
bool ReadElem(CMarkup& xml, const char* name, std::string& text) {
    if (!xml.FindElem(name)) {
        return false;
    }
    text = xml.GetData();
    return true;
}

// Gives null for a null pointer, for another class id and for a failed cast. The CopyTo methods
// rely on this to refuse a target of another kind.
template <class T> T* SameClass(QVPESRunParamTypeDataBase* other, int classId) {
    return other != nullptr && other->GetType() == classId ? dynamic_cast<T*>(other) : nullptr;
}

// The const form, used by the Compare methods.
template <class T> const T* SameClass(const QVPESRunParamTypeDataBase* other, int classId) {
    return other != nullptr && other->GetType() == classId ? dynamic_cast<const T*>(other) : nullptr;
}

int CompareIds(const QVGuid2& a, const QVGuid2& b) {
    if (a < b) {
        return -1;
    }
    return b < a ? 1 : 0;
}

} // namespace

// ---- Map ------------------------------------------------------------------

bool QVPESRunParamTypeDataMap::CopyTo(QVPESRunParamTypeDataBase* other) {
    // The target's class is checked before the base part is copied, so a value of another kind is
    // refused without being changed.
    auto* target = SameClass<QVPESRunParamTypeDataMap>(other, kClassId);
    if (target == nullptr || !QVPESRunParamTypeDataBase::CopyTo(other)) {
        return false;
    }
    target->m_map = m_map;
    return true;
}

// Without a loaded map the answer is empty, even if a file name is held. SaveXML asks m_map
// directly and so does not depend on the map being loaded.
std::string QVPESRunParamTypeDataMap::GetMapFile() const {
    return m_map.GetNetMap() == nullptr ? std::string() : m_map.GetMapFile();
}

bool QVPESRunParamTypeDataMap::LoadXML(CMarkup& xml) {
    if (!QVPESRunParamTypeDataBase::LoadXML(xml)) {
        return false;
    }
    // The NetMap element is optional: without it the load succeeds and the map reference stays as
    // it was.
    if (!xml.FindElem("NetMap")) {
        return true;
    }
    xml.IntoElem();
    std::string text;
    // Either field may be missing and then keeps its present value. They are looked for in the
    // order in which SaveXML writes them, because each search goes on from the current position.
    if (ReadElem(xml, "MapFile", text)) {
        m_map.SetMapFile(text);
    }
    if (ReadElem(xml, "CurrPage", text)) {
        m_map.SetCurrPage(text);
    }
    xml.OutOfElem();
    return true;
}

bool QVPESRunParamTypeDataMap::SaveXML(CMarkup& xml) {
    if (!QVPESRunParamTypeDataBase::SaveXML(xml)) {
        return false;
    }
    if (!xml.AddElem("NetMap")) {
        return false;
    }
    xml.IntoElem();
    xml.AddElem("MapFile", m_map.GetMapFile());
    xml.AddElem("CurrPage", m_map.GetCurrPage());
    xml.OutOfElem();
    return true;
}

// Appends one new value per device, interface or link of the current page to subs, without
// clearing it. True means that the kind is supported, even if the page holds none; other kinds
// return false. The new objects are passed on as raw pointers and nothing here frees them.
bool QVPESRunParamTypeDataMap::GetSubs(enumQVPESParamType type,
                                       std::vector<QVPESRunParamTypeDataBase*>& subs) {
    Factory* factory = Factory::Instance();
    switch (type) {
    case enumQVPESParamTypeDevice:
        for (const std::string& name : m_map.GetPageDevices()) {
            auto* value = dynamic_cast<QVPESRunParamTypeDataDevice*>(
                factory->CreateClass(QVPESRunParamTypeDataDevice::kClassId));
            // The factory can make only what has been registered. A class id it does not know
            // yields no value, and that entry is left out.
            if (value != nullptr) {
                value->SetDeviceName(name);
                subs.push_back(value);
            }
        }
        return true;
    case enumQVPESParamTypeInterface:
        for (const CNetMapCore::Interface& entry : m_map.GetPageInterfaces()) {
            auto* value = dynamic_cast<QVPESRunParamTypeDataInterface*>(
                factory->CreateClass(QVPESRunParamTypeDataInterface::kClassId));
            if (value != nullptr) {
                value->SetInterface(entry.device, entry.name, entry.address);
                subs.push_back(value);
            }
        }
        return true;
    case enumQVPESParamTypeLink:
        for (const CNetMapCore::Link& entry : m_map.GetPageLinks()) {
            auto* value = dynamic_cast<QVPESRunParamTypeDataLink*>(
                factory->CreateClass(QVPESRunParamTypeDataLink::kClassId));
            if (value != nullptr) {
                value->SetLink(entry.leftDevice, entry.leftInterface, IpLocationFromText(entry.leftAddress),
                               entry.rightDevice, entry.rightInterface,
                               IpLocationFromText(entry.rightAddress));
                // SetLink does not touch the link type, so it has to be set separately.
                value->SetLinkType(entry.linkType);
                subs.push_back(value);
            }
        }
        return true;
    default:
        return false;
    }
}

bool QVPESRunParamTypeDataMap::GetPyObj(PyObject*& out) {
    const canvas::CNetMap* map = m_map.GetNetMap();
    // A loaded map gives its own name; otherwise the remembered page name stands in, so the script
    // object can still be named.
    const std::string name = map != nullptr ? map->GetName() : m_map.GetCurrPage();
    PyObject* obj = scriptobjects::NewNetMap(name, m_map.GetPageDevices());
    if (obj == nullptr) {
        return false;
    }
    // out is written only on success; after a false return the caller's pointer is unchanged.
    out = obj;
    return true;
}

int QVPESRunParamTypeDataMap::Compare(const QVPESRunParamTypeDataBase* other) const {
    const int base = QVPESRunParamTypeDataBase::Compare(other);
    if (base != 0) {
        return base;
    }
    const auto* that = SameClass<QVPESRunParamTypeDataMap>(other, kClassId);
    if (that == nullptr) {
        return 0;
    }
    const canvas::CNetMap* mine = m_map.GetNetMap();
    const canvas::CNetMap* theirs = that->m_map.GetNetMap();
    if (mine == nullptr || theirs == nullptr) {
        return 0;
    }
    // The numeric map ids are wrapped as QVGuid2 so that maps are ordered by the same helper as
    // paths.
    return CompareIds(QVGuid2(static_cast<std::uint64_t>(mine->GetId())),
                      QVGuid2(static_cast<std::uint64_t>(theirs->GetId())));
}

std::string QVPESRunParamTypeDataMap::GetShowName() const {
    const canvas::CNetMap* map = m_map.GetNetMap();
    return map == nullptr ? std::string() : m_map.GetMapFile() + map->GetName();
}

// ---- Path -----------------------------------------------------------------

QVPESRunParamTypeDataPath::QVPESRunParamTypeDataPath()
    : m_path(std::make_unique<RoutingPath>()), m_pathId(static_cast<std::int64_t>(-1)) {}

// The path is copied by value into the target's own RoutingPath, so later changes to one value do
// not show in the other.
bool QVPESRunParamTypeDataPath::CopyTo(QVPESRunParamTypeDataBase* other) {
    auto* target = SameClass<QVPESRunParamTypeDataPath>(other, kClassId);
    if (target == nullptr || !QVPESRunParamTypeDataBase::CopyTo(other)) {
        return false;
    }
    *target->m_path = *m_path;
    target->m_pathId = m_pathId;
    return true;
}

bool QVPESRunParamTypeDataPath::LoadXML(CMarkup& xml) {
    if (!QVPESRunParamTypeDataBase::LoadXML(xml)) {
        return false;
    }
    // Unlike the map's NetMap element, the path element is required. Finding it also places the
    // reader on it, as RoutingPathXml::load expects.
    if (!xml.FindElem("path")) {
        return false;
    }
    return centres::RoutingPathXml::load(xml, *m_path, m_pathId);
}

bool QVPESRunParamTypeDataPath::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) &&
           centres::RoutingPathXml::save(xml, *m_path, m_pathId, "path");
}

namespace {

// True for a hop that is a WAN or LAN segment and not a real device, judged by the device's main
// type in the workspace.
bool IsLanHop(const GlobalDevstock& topo, const RoutingHop& hop) {
    return DeviceType::IsWanOrLan(topo.GetDeviceMainType(hop.deviceName));
}

} // namespace

// Turns the path into links between neighbouring devices; no other kind can be drawn from a path.
// Segment hops are dropped first, so the devices on both sides of a segment become neighbours: R1,
// a LAN, R2, R3 gives the links R1-R2 and R2-R3.
bool QVPESRunParamTypeDataPath::GetSubs(enumQVPESParamType type,
                                        std::vector<QVPESRunParamTypeDataBase*>& subs) {
    if (type != enumQVPESParamTypeLink) {
        return false;
    }
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    // Without a current workspace there are no interfaces to look up. The kind is still supported,
    // so the answer is true with nothing added.
    if (topo == nullptr) {
        return true;
    }
    std::vector<RoutingHop> hops;
    m_path->traverse([&](const RoutingHop& hop) {
        if (!IsLanHop(*topo, hop)) {
            hops.push_back(hop);
        }
        return true;
    });
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty list. A
    // path with fewer than two devices gives no links.
    for (size_t i = 0; i + 1 < hops.size(); ++i) {
        const RoutingHop& hop = hops[i];
        const RoutingHop& next = hops[i + 1];
        // The interface by which the traffic enters the next device.
        const auto farEnd = topo->FindInterface(next.deviceName, next.inInterface);
        // Without a known entry interface on the next device this pair gives no link; the
        // following pairs are still tried.
        if (!farEnd || !farEnd->isValid()) {
            continue;
        }
        auto* value = dynamic_cast<QVPESRunParamTypeDataLink*>(
            Factory::Instance()->CreateClass(QVPESRunParamTypeDataLink::kClassId));
        if (value == nullptr) {
            continue;
        }
        // The near end may be unknown: the link is then still made, with the interface name from
        // the hop and a default address. The far end takes its name and address from the
        // workspace.
        const auto nearEnd = topo->FindInterface(hop.deviceName, hop.outInterface);
        value->SetLink(hop.deviceName, hop.outInterface, nearEnd ? nearEnd->ip : IpLocation(),
                       next.deviceName, farEnd->name, farEnd->ip);
        subs.push_back(value);
    }
    return true;
}

// Passes the device names of all hops in path order. Segment hops are included here, unlike in
// GetSubs.
bool QVPESRunParamTypeDataPath::GetPyObj(PyObject*& out) {
    std::vector<std::string> devices;
    for (const RoutingHop& hop : m_path->hops()) {
        devices.push_back(hop.deviceName);
    }
    PyObject* obj = scriptobjects::NewPath(devices);
    if (obj == nullptr) {
        return false;
    }
    out = obj;
    return true;
}

int QVPESRunParamTypeDataPath::Compare(const QVPESRunParamTypeDataBase* other) const {
    const int base = QVPESRunParamTypeDataBase::Compare(other);
    if (base != 0) {
        return base;
    }
    const auto* that = SameClass<QVPESRunParamTypeDataPath>(other, kClassId);
    // Paths are compared by id alone: two values with the same id count as equal even if their
    // hops differ.
    return that == nullptr ? 0 : CompareIds(m_pathId, that->m_pathId);
}

std::string QVPESRunParamTypeDataPath::GetShowName() const {
    return m_path->getSrcIp().textForm() + " - " + m_path->getDestIp().textForm();
}

// ---- Device ---------------------------------------------------------------

bool QVPESRunParamTypeDataDevice::CopyTo(QVPESRunParamTypeDataBase* other) {
    auto* target = SameClass<QVPESRunParamTypeDataDevice>(other, kClassId);
    if (target == nullptr || !QVPESRunParamTypeDataBase::CopyTo(other)) {
        return false;
    }
    target->m_device = m_device;
    return true;
}

// The value element is required; a device without it fails to load.
bool QVPESRunParamTypeDataDevice::LoadXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::LoadXML(xml) && ReadElem(xml, "value", m_device);
}

bool QVPESRunParamTypeDataDevice::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("value", m_device);
}

bool QVPESRunParamTypeDataDevice::GetPyObj(PyObject*& out) {
    PyObject* obj = scriptobjects::NewDevice(m_device);
    if (obj == nullptr) {
        return false;
    }
    out = obj;
    return true;
}

int QVPESRunParamTypeDataDevice::Compare(const QVPESRunParamTypeDataBase* other) const {
    const int base = QVPESRunParamTypeDataBase::Compare(other);
    if (base != 0) {
        return base;
    }
    const auto* that = SameClass<QVPESRunParamTypeDataDevice>(other, kClassId);
    // Device names are matched without regard to case, so "core-1" and "CORE-1" are the same
    // device.
    return that == nullptr ? 0 : CompareNoCase(m_device, that->m_device);
}

// ---- Interface ------------------------------------------------------------

void QVPESRunParamTypeDataInterface::SetInterface(const std::string& device, const std::string& name,
                                                  const IpLocation& address) {
    m_device = device;
    m_interface = name;
    m_address = address;
}

bool QVPESRunParamTypeDataInterface::CopyTo(QVPESRunParamTypeDataBase* other) {
    auto* target = SameClass<QVPESRunParamTypeDataInterface>(other, kClassId);
    if (target == nullptr || !QVPESRunParamTypeDataBase::CopyTo(other)) {
        return false;
    }
    target->SetInterface(m_device, m_interface, m_address);
    return true;
}

bool QVPESRunParamTypeDataInterface::LoadXML(CMarkup& xml) {
    if (!QVPESRunParamTypeDataBase::LoadXML(xml)) {
        return false;
    }
    std::string address;
    // All three elements must be present, in the order SaveXML writes them. The fields are read
    // straight into the members, so a failure at a later element leaves the earlier ones already
    // replaced.
    if (!ReadElem(xml, "device", m_device) || !ReadElem(xml, "interface", m_interface) ||
        !ReadElem(xml, "address", address)) {
        return false;
    }
    // Only the element has to exist; text that does not parse becomes a default address and does
    // not fail the load.
    m_address = IpLocationFromText(address);
    return true;
}

bool QVPESRunParamTypeDataInterface::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("device", m_device) &&
           xml.AddElem("interface", m_interface) && xml.AddElem("address", AddressText(m_address));
}

bool QVPESRunParamTypeDataInterface::GetPyObj(PyObject*& out) {
    PyObject* obj = scriptobjects::NewInterface(m_device, m_interface, AddressText(m_address));
    if (obj == nullptr) {
        return false;
    }
    out = obj;
    return true;
}

// Orders by device, then interface name, both ignoring case, then address. Each later key counts
// only when the earlier ones are equal.
int QVPESRunParamTypeDataInterface::Compare(const QVPESRunParamTypeDataBase* other) const {
    const int base = QVPESRunParamTypeDataBase::Compare(other);
    if (base != 0) {
        return base;
    }
    const auto* that = SameClass<QVPESRunParamTypeDataInterface>(other, kClassId);
    if (that == nullptr) {
        return 0;
    }
    // The condition is true for any nonzero result, so the first difference decides and its sign
    // is returned.
    if (int r = CompareNoCase(m_device, that->m_device)) {
        return r;
    }
    if (int r = CompareNoCase(m_interface, that->m_interface)) {
        return r;
    }
    return CompareAddress(m_address, that->m_address);
}

// ---- Link -----------------------------------------------------------------

void QVPESRunParamTypeDataLink::SetLink(const std::string& leftDevice, const std::string& leftInterface,
                                        const IpLocation& leftAddress, const std::string& rightDevice,
                                        const std::string& rightInterface, const IpLocation& rightAddress) {
    m_leftDevice = leftDevice;
    m_leftInterface = leftInterface;
    m_leftAddress = leftAddress;
    m_rightDevice = rightDevice;
    m_rightInterface = rightInterface;
    m_rightAddress = rightAddress;
}

bool QVPESRunParamTypeDataLink::CopyTo(QVPESRunParamTypeDataBase* other) {
    auto* target = SameClass<QVPESRunParamTypeDataLink>(other, kClassId);
    if (target == nullptr || !QVPESRunParamTypeDataBase::CopyTo(other)) {
        return false;
    }
    target->SetLink(m_leftDevice, m_leftInterface, m_leftAddress, m_rightDevice, m_rightInterface,
                    m_rightAddress);
    // SetLink leaves the type out, so a copy without this line would keep the target's old link
    // type.
    target->m_linkType = m_linkType;
    return true;
}

namespace {

// Reads one end ("left" or "right"): the element must exist, its fields may not.
bool ReadLinkEnd(CMarkup& xml, const char* name, std::string& device, std::string& iface,
                 IpLocation& address) {
    if (!xml.FindElem(name)) {
        return false;
    }
    xml.IntoElem();
    std::string addressText;
    ReadElem(xml, "device", device);
    ReadElem(xml, "interface", iface);
    ReadElem(xml, "address", addressText);
    address = IpLocationFromText(addressText);
    // Stepping out returns to the level of the end element itself, where the search for "right"
    // can go on after "left".
    xml.OutOfElem();
    return true;
}

// Writes the layout that ReadLinkEnd expects: one element per end, with device, interface and
// address inside it. A null address is written as empty text.
void WriteLinkEnd(CMarkup& xml, const char* name, const std::string& device, const std::string& iface,
                  const IpLocation& address) {
    xml.AddElem(name);
    xml.IntoElem();
    xml.AddElem("device", device);
    xml.AddElem("interface", iface);
    xml.AddElem("address", AddressText(address));
    xml.OutOfElem();
}

} // namespace

bool QVPESRunParamTypeDataLink::LoadXML(CMarkup& xml) {
    if (!QVPESRunParamTypeDataBase::LoadXML(xml)) {
        return false;
    }
    // The link type is not stored; a stored link reads back as type 1.
    m_linkType = 1;
    // The left end must come before the right one, as SaveXML writes them. If the left end is
    // missing, the right one is not looked for.
    return ReadLinkEnd(xml, "left", m_leftDevice, m_leftInterface, m_leftAddress) &&
           ReadLinkEnd(xml, "right", m_rightDevice, m_rightInterface, m_rightAddress);
}

bool QVPESRunParamTypeDataLink::SaveXML(CMarkup& xml) {
    if (!QVPESRunParamTypeDataBase::SaveXML(xml)) {
        return false;
    }
    WriteLinkEnd(xml, "left", m_leftDevice, m_leftInterface, m_leftAddress);
    WriteLinkEnd(xml, "right", m_rightDevice, m_rightInterface, m_rightAddress);
    return true;
}

bool QVPESRunParamTypeDataLink::GetPyObj(PyObject*& out) {
    PyObject* obj =
        scriptobjects::NewLink({m_leftDevice, m_leftInterface, AddressText(m_leftAddress)},
                               {m_rightDevice, m_rightInterface, AddressText(m_rightAddress)}, m_linkType);
    if (obj == nullptr) {
        return false;
    }
    out = obj;
    return true;
}

// Compares the whole left end first, then the whole right end. Direction matters: a link from R1
// to R2 and the same link stored from R2 to R1 are different values. The link type takes no part.
int QVPESRunParamTypeDataLink::Compare(const QVPESRunParamTypeDataBase* other) const {
    const int base = QVPESRunParamTypeDataBase::Compare(other);
    if (base != 0) {
        return base;
    }
    const auto* that = SameClass<QVPESRunParamTypeDataLink>(other, kClassId);
    if (that == nullptr) {
        return 0;
    }
    if (int r = CompareNoCase(m_leftDevice, that->m_leftDevice)) {
        return r;
    }
    if (int r = CompareNoCase(m_leftInterface, that->m_leftInterface)) {
        return r;
    }
    if (int r = CompareAddress(m_leftAddress, that->m_leftAddress)) {
        return r;
    }
    if (int r = CompareNoCase(m_rightDevice, that->m_rightDevice)) {
        return r;
    }
    if (int r = CompareNoCase(m_rightInterface, that->m_rightInterface)) {
        return r;
    }
    return CompareAddress(m_rightAddress, that->m_rightAddress);
}

// For example, R1 with e0 and R2 with e1 show as "R1.e0 - R2.e1".
std::string QVPESRunParamTypeDataLink::GetShowName() const {
    return m_leftDevice + "." + m_leftInterface + " - " + m_rightDevice + "." + m_rightInterface;
}

// ---- Registration ---------------------------------------------------------

namespace {

// Hands a new prototype to the factory, which keeps it when Add succeeds. After a refusal the
// object still belongs to this function and must be deleted here.
template <class T> void RegisterPrototype() {
    auto* prototype = new T;
    if (!Factory::Instance()->Add(prototype)) {
        // An earlier prototype of the id stays; this one is not needed.
        delete prototype;
    }
}

// A value kind must be listed here before the factory can create it by class id. The GetSubs
// methods depend on the device, interface and link entries.
void RegisterAll() {
    RegisterPrototype<QVPESRunParamTypeDataMap>();
    RegisterPrototype<QVPESRunParamTypeDataDevice>();
    RegisterPrototype<QVPESRunParamTypeDataInterface>();
    RegisterPrototype<QVPESRunParamTypeDataLink>();
    RegisterPrototype<QVPESRunParamTypeDataPath>();
}

// The comma expression runs the registration while this file's statics are initialized; the value
// itself is just true.
const bool g_runParamTypesRegistered = (RegisterAll(), true);

} // namespace

// Calling this from other code refers to this file, which makes a linker keep it when it sits in a
// static library; otherwise the static registration could be dropped with it.
void centres::EnsureRunParamTypesRegistered() {
    // Registering again is refused by the factory and changes nothing.
    static_cast<void>(g_runParamTypesRegistered);
    // Called directly so that the kinds are present even when another static initializer gets here
    // before the flag above has been set.
    RegisterAll();
}
