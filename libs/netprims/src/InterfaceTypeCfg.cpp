// Interface type names: short and full forms and nominal bandwidths.
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
// Translates interface names between full and short forms and gives a type's nominal bandwidth,
// all from one constant table. A name is split into its leading letters and the rest, the letters
// are matched to a table row, and the rest is appended unchanged to the row's other spelling.
// Names whose letters match no row come back as they were.
struct IfType {
    const char* full;
    const char* shortName;
    int64_t kbps;
};
// Longer short forms first, so that "Te" is not read as the start of something else.
const IfType kTypes[] = {
    {"HundredGigE", "Hu", 100000000},
    {"FortyGigabitEthernet", "Fo", 40000000},
    {"TwentyFiveGigE", "Twe", 25000000},
    {"TenGigabitEthernet", "Te", 10000000},
    {"FiveGigabitEthernet", "Fi", 5000000},
    {"TwoGigabitEthernet", "Tw", 2500000},
    {"GigabitEthernet", "Gi", 1000000},
    {"AppGigabitEthernet", "Ap", 1000000},
    {"FastEthernet", "Fa", 100000},
    {"Ethernet", "Et", 10000},
    {"Port-channel", "Po", 0},
    {"Serial", "Se", 1544},
    {"Loopback", "Lo", 8000000},
    {"Tunnel", "Tu", 100},
    {"Vlan", "Vl", 1000000},
    {"Management", "Mgmt", 1000000},
    {"Null", "Nu", 0},
    {"BDI", "BD", 1000000},
};

// Splits "Gi1/0/1" into its letters and the rest.
std::pair<std::string, std::string> splitName(std::string_view name) {
    // The hyphen counts as a letter so that "Port-channel10" splits into "Port-channel" and "10".
    // A name starting with a digit gives empty letters.
    size_t i = 0;
    while (i < name.size() && (std::isalpha(static_cast<unsigned char>(name[i])) || name[i] == '-')) {
        ++i;
    }
    return {std::string(name.substr(0, i)), std::string(name.substr(i))};
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Tries exact full names, then exact short forms, then prefixes. The order settles clashes: "Tw"
// is the short form of TwoGigabitEthernet, although TwentyFiveGigE starts with it too. The result
// points into the constant table, and null means no match.
const IfType* findType(std::string_view letters) {
    // Without this, empty letters would count as a prefix of every full name.
    if (letters.empty()) {
        return nullptr;
    }
    // Names are looked up on every hop of a path: compare in place, no copies.
    for (const auto& t : kTypes) {
        if (iequals(t.full, letters)) {
            return &t;
        }
    }
    for (const auto& t : kTypes) {
        if (iequals(t.shortName, letters)) {
            return &t;
        }
    }
    // Any unambiguous abbreviation of a full name ("Gig", "Giga") counts too.
    const IfType* hit = nullptr;
    for (const auto& t : kTypes) {
        const std::string_view full(t.full);
        if (full.size() > letters.size() && iequals(full.substr(0, letters.size()), letters)) {
            // A second match makes the prefix ambiguous: "F" fits FortyGigabitEthernet,
            // FiveGigabitEthernet and FastEthernet, so it yields null.
            if (hit) {
                return nullptr;
            }
            hit = &t;
        }
    }
    return hit;
}
} // namespace

InterfaceTypeCfg& InterfaceTypeCfg::Instance() {
    static InterfaceTypeCfg cfg;
    return cfg;
}

std::string InterfaceTypeCfg::getFullIfNameFromBkn(std::string_view name) const {
    auto [letters, rest] = splitName(name);
    const IfType* t = findType(letters);
    return t ? std::string(t->full) + rest : std::string(name);
}

std::string InterfaceTypeCfg::getShortIfName(std::string_view name) const {
    auto [letters, rest] = splitName(name);
    const IfType* t = findType(letters);
    return t ? std::string(t->shortName) + rest : std::string(name);
}

// In kilobits per second. Zero stands for an unknown type and also for Port-channel and Null,
// whose rows carry no figure.
int64_t InterfaceTypeCfg::getBandwidth(std::string_view name) const {
    const IfType* t = findType(splitName(name).first);
    return t ? t->kbps : 0;
}

bool InterfaceTypeCfg::isSerial(std::string_view name) const {
    const IfType* t = findType(splitName(name).first);
    // The string_view makes this compare characters; two plain char pointers would compare
    // addresses.
    return t && std::string_view(t->full) == "Serial";
}

// Expanding both sides first makes "Gi1/0/1" equal "gigabitethernet1/0/1". Names of unknown type
// are still compared without regard to case.
bool InterfaceTypeCfg::sameInterface(std::string_view a, std::string_view b) const {
    return a == b || iequals(getFullIfNameFromBkn(a), getFullIfNameFromBkn(b));
}
