// The generator's columns and table captions, and the small helpers its
// blocks share.
#pragma once

#include "docpanel/INetworkDocAction.h"

#include <set>
#include <string>
#include <vector>

namespace docpanel {

// Device property columns and their captions (406 and 407 give two cells).
inline const std::vector<int> kPropertyColumns = {404, 405, 406, 407, 408, 409, 410, 411, 413, 414, 415};
// Thirteen captions stand over the eleven column numbers above, because 406 and 407 fill two cells
// apiece: 11 + 2 = 13. Adding or removing a column means changing the captions at the same
// position, or the later cells move under the wrong caption.
inline const std::vector<std::string> kPropertyHeader = {"Host Name",
                                                         "Management Interface",
                                                         "Management IP",
                                                         "Mask Length",
                                                         "Vendor",
                                                         "Model",
                                                         "Device Type",
                                                         "Operating System",
                                                         "Software",
                                                         "Interfaces/Ports",
                                                         "Routing Protocols",
                                                         "Serial Number",
                                                         "Site"};
// Nine numbers for the nine captions below, one cell per column, so both lists have to keep the
// same order and length.
inline const std::vector<int> kInterfaceColumns = {508, 509, 510, 511, 512, 513, 514, 515, 516};
inline const std::vector<std::string> kInterfaceHeader = {
    "Host Name",  "Interface",   "IP Address",   "Description",   "Routing Protocols",
    "Neighbours", "Inbound ACL", "Outbound ACL", "Multicast Mode"};
// Switch-port columns 606 to 614, each a check item of the column set.
inline const std::vector<std::string> kSwitchPortHeader = {"Port",
                                                           "Neighbours",
                                                           "Mode",
                                                           "Trunk Encapsulation",
                                                           "Native VLAN",
                                                           "Permitted VLANs",
                                                           "Duplex",
                                                           "Speed",
                                                           "STP Blocking VLAN",
                                                           "STP Details"};
// The last column follows from the first and the count: 606 + 9 - 1 = 614. The header above has
// ten captions, since the port's own name comes ahead of the nine columns.
inline constexpr int kSwitchPortFirstColumn = 606;
inline constexpr int kSwitchPortColumnCount = 9;
inline constexpr int kSwitchPortColumnSet = 600;
inline const std::vector<std::string> kSwitchPortCountHeader = {"Device", "Switch Ports"};
inline const std::vector<std::string> kNoteHeader = {"Device", "Notes"};
// The four captions match the order of the cells that HopRows builds: device, direction,
// interface, protocol.
inline const std::vector<std::string> kHopHeader = {"Device", "Direction", "Interface", "Protocol"};
inline const std::vector<std::string> kL2Header = {"Source Device", "Source Port", "Destination Device",
                                                   "Destination Port"};
inline const std::vector<std::string> kEndSystemHeader = {"IP Address", "MAC Address", "Switch Port",
                                                          "Device"};
inline const std::vector<std::string> kConfigHeader = {"Device", "Configuration Lines"};
inline const std::vector<std::string> kChangedHeader = {"Device", "Changed"};
inline const std::vector<std::string> kShowCommandHeader = {"Device", "Commands"};

// The set hands its texts over sorted and without duplicates, so the joined text does not depend
// on the order in which they were added. An empty set gives an empty text.
inline std::string Join(const std::set<std::string>& texts, const char* between) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : between) + t;
    return out;
}

// Keeps the order of the vector and its duplicates. The separator depends on whether anything has
// been written yet, so empty texts at the front leave no trace, while one in the middle does: "a",
// "", "b" joined with "," gives "a,,b". PartRows drops empty values before it calls this.
inline std::string Join(const std::vector<std::string>& texts, const char* between) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : between) + t;
    return out;
}

// A hop table's rows: one per hop row, the device named on its first; a
// hop without rows gives its device alone.
inline std::vector<DocRow> HopRows(const HopTable& hops) {
    std::vector<DocRow> rows;
    for (const HopEntry& h : hops) {
        // The loop below adds nothing for a hop without rows, so this row is what keeps its device
        // in the table. A hop R1 with two rows gives one row starting with "R1" and a second one
        // whose first cell is blank.
        if (h.rows.empty())
            rows.push_back({h.device, "", "", ""});
        for (std::size_t i = 0; i < h.rows.size(); ++i)
            rows.push_back(
                {i == 0 ? h.device : "", h.rows[i].direction, h.rows[i].interfaceText, h.rows[i].protocol});
    }
    return rows;
}

} // namespace docpanel
