// The built-in device-type registry. Network devices support every numbered
// device action; end systems only the ones that need no device login; clouds,
// LANs and unknown devices none.
#include "corelib/QVDeviceFactory.h"

#include "corelib/DeviceType.h"

namespace {
// Keeps one table of device types and answers lookups from it. The constructor fills the table
// through ReloadDeviceTypes; the lookups then read it, mostly by scanning from the front, so the
// first matching entry wins. The table owns its entries, and pointers handed out are only lent: a
// reload destroys what they point to. No lock is taken here, so a reload must not overlap with a
// lookup on another thread. Something not found comes back as a null pointer, 0, -1, false or an
// empty result.
std::set<int> allActions() {
    std::set<int> s;
    // The set covers the numbers 0 to 63. An action numbered 64 or higher would be missing from
    // network devices until this bound is raised.
    for (int a = 0; a < 64; ++a) {
        s.insert(a);
    }
    return s;
}
// Ping, trace, show properties and notes: what an end system can take part in.
const std::set<int> kEndSystemActions = {1, 2, 15, 17, 24};
} // namespace

// The factory is built on the first call, and C++ makes that initialisation happen once even when
// several threads arrive together.
QVDeviceFactory* QVDeviceFactory::Instance() {
    static QVDeviceFactory factory;
    return &factory;
}

QVDeviceFactory::QVDeviceFactory() {
    ReloadDeviceTypes();
}

// Clearing first keeps a second call from listing the types twice. It also frees the old
// registers, so pointers from GetRegister or GetRegisters must not be kept across this call.
void QVDeviceFactory::ReloadDeviceTypes() {
    m_registers.clear();
    struct Def {
        // main is the code of the family a type belongs to. A family head names itself, while
        // ios_l3_switch names l3_switch.
        int type, main;
        const char* name;
        const char* display;
        int kind; // 0 network device, 1 end system, 2 none
        bool visible;
    };
    const Def defs[] = {
        {DeviceType::router, DeviceType::router, "Router", "Router", 0, true},
        {DeviceType::l3_switch, DeviceType::l3_switch, "L3 Switch", "L3 Switch", 0, true},
        {DeviceType::ios_l3_switch, DeviceType::l3_switch, "Cisco IOS Switch", "Cisco IOS Switch", 0, true},
        {DeviceType::lan_switch, DeviceType::lan_switch, "LAN Switch", "LAN Switch", 0, true},
        {DeviceType::firewall, DeviceType::firewall, "Firewall", "Firewall", 0, true},
        {DeviceType::asa_firewall, DeviceType::firewall, "Cisco ASA Firewall", "Cisco ASA Firewall", 0, true},
        {DeviceType::load_balancer, DeviceType::load_balancer, "Load Balancer", "Load Balancer", 0, true},
        {DeviceType::wap, DeviceType::wap, "WAP", "Wireless Access Point", 0, true},
        {DeviceType::lwap, DeviceType::wap, "LWAP", "Lightweight Access Point", 0, true},
        {DeviceType::wlc, DeviceType::wlc, "WLC", "Wireless LAN Controller", 0, true},
        {DeviceType::ip_phone, DeviceType::ip_phone, "IP Phone", "IP Phone", 1, true},
        {DeviceType::call_manager, DeviceType::call_manager, "Call Manager", "Call Manager", 1, true},
        {DeviceType::end_system, DeviceType::end_system, "End System", "End System", 1, true},
        {DeviceType::unknown_device, DeviceType::unknown_device, "Unclassified Device", "Unclassified Device",
         2, true},
        {DeviceType::lan_segment, DeviceType::lan_segment, "LAN", "LAN", 2, true},
        {DeviceType::wan_cloud, DeviceType::wan_cloud, "WAN", "WAN Cloud", 2, true},
        {DeviceType::dmvpn, DeviceType::dmvpn, "DMVPN", "DMVPN", 2, true},
        {DeviceType::mpls_cloud, DeviceType::mpls_cloud, "MPLS Cloud", "MPLS Cloud", 2, true},
        {DeviceType::traced_address, DeviceType::traced_address, "IP Address", "IP Address", 2, false},
        {DeviceType::internet_wan, DeviceType::internet_wan, "Internet", "Internet", 2, false},
    };
    // Counts along with the vector, so an entry's index equals its position: Router gets 0 and
    // Cisco IOS Switch gets 2. GetDeviceTypeByIndex depends on this, and moving a row changes the
    // indexes after it.
    int index = 0;
    for (const auto& d : defs) {
        std::set<int> actions = d.kind == 0   ? allActions()
                                : d.kind == 1 ? kEndSystemActions
                                              : std::set<int>{};
        // The symbol of a type is numbered after its code.
        m_registers.push_back(std::make_unique<QVDeviceTypeRegister>(
            d.type, d.main, d.name, d.display, d.type, index++, actions, d.visible, d.kind == 0));
    }
}

const QVDeviceTypeRegister* QVDeviceFactory::GetRegister(int type) const {
    for (const auto& r : m_registers) {
        if (r->GetType() == type) {
            return r.get();
        }
    }
    return nullptr;
}

// A main type of -1 matches every family. For l3_switch the result is L3 Switch and then Cisco IOS
// Switch, in table order. Hidden rows, such as IP Address, appear only on request.
std::vector<const QVDeviceTypeRegister*> QVDeviceFactory::GetRegisters(int mainType,
                                                                       bool includeHidden) const {
    std::vector<const QVDeviceTypeRegister*> out;
    for (const auto& r : m_registers) {
        if ((mainType == -1 || r->GetMainType() == mainType) && (includeHidden || r->IsVisible())) {
            out.push_back(r.get());
        }
    }
    return out;
}

std::vector<int> QVDeviceFactory::GetSubTypes(int mainType, bool includeHidden) const {
    std::vector<int> out;
    for (const auto* r : GetRegisters(mainType, includeHidden)) {
        out.push_back(r->GetType());
    }
    return out;
}

int QVDeviceFactory::GetMainType(int subType) const {
    const auto* r = GetRegister(subType);
    return r ? r->GetMainType() : 0;
}

std::string QVDeviceFactory::GetSubTypeName(int subType) const {
    const auto* r = GetRegister(subType);
    return r ? r->GetName() : std::string();
}

// An index outside the table gives 0, so the -1 that GetIndexOfDeviceSubType returns for an
// unknown type can be passed in.
int QVDeviceFactory::GetDeviceTypeByIndex(int index) const {
    return index >= 0 && index < GetTypeCount() ? m_registers[index]->GetType() : 0;
}

int QVDeviceFactory::GetIndexOfDeviceSubType(int subType) const {
    const auto* r = GetRegister(subType);
    return r ? r->GetIndex() : -1;
}

// As the symbol is numbered after the type code, a registered type is found under its own number.
int QVDeviceFactory::GetDeviceTypeBySymbolID(int symbolId) const {
    for (const auto& r : m_registers) {
        if (r->GetSymbolID() == symbolId) {
            return r->GetType();
        }
    }
    return 0;
}

bool QVDeviceFactory::IsValidAction(int type, int action) const {
    const auto* r = GetRegister(type);
    return r && r->SupportsAction(action);
}

// Hidden types are not filtered out here, unlike in GetRegisters.
std::vector<int> QVDeviceFactory::GetTypesSupportAction(int action) const {
    std::vector<int> out;
    for (const auto& r : m_registers) {
        if (r->SupportsAction(action)) {
            out.push_back(r->GetType());
        }
    }
    return out;
}

// Without subtypes only family heads remain, so Cisco ASA Firewall is left out whatever its class,
// because its main type is firewall.
std::vector<int> QVDeviceFactory::GetTypesCanAsGateWay(bool includeSubTypes) const {
    std::vector<int> out;
    for (const auto& r : m_registers) {
        if (DeviceType::IsRouterClassType(r->GetType()) &&
            (includeSubTypes || r->GetType() == r->GetMainType())) {
            out.push_back(r->GetType());
        }
    }
    return out;
}
