// The parts of a device's configuration text that the property pane points
// at: access lists, routing sections and interface blocks, as ranges of
// lines. A block is its top-level line and the indented lines under it, up
// to the next top-level line.
#pragma once

#include <string>
#include <vector>

namespace devicepanel {

// Lines first to last (0-based, inclusive).
struct ConfigBlock {
    int first = -1;
    int last = -1;
    bool operator==(const ConfigBlock& other) const = default;
};

class ConfigTextBlocks {
public:
    // The text's lines without their line ends (CR LF, CR CR LF or LF).
    static std::vector<std::string> Lines(const std::string& text);

    // Every "access-list" line and "ip access-list" block.
    static std::vector<ConfigBlock> AccessLists(const std::vector<std::string>& lines);
    // The lines of one access list (numbered or named).
    static std::vector<ConfigBlock> AccessList(const std::vector<std::string>& lines, const std::string& acl);
    // Every "router ..." block and "ip route" line.
    static std::vector<ConfigBlock> RouteSections(const std::vector<std::string>& lines);
    // The "router <protocol>" block whose protocol (and process, when the
    // table names one) matches the table, e.g. "OSPF 1", "eigrp", "BGP";
    // "static" gives the "ip route" lines.
    static std::vector<ConfigBlock> RouteTable(const std::vector<std::string>& lines,
                                               const std::string& table);
    // The "interface <name>" block; names compare in full form without
    // regard to case ("Gi0/1" finds "interface GigabitEthernet0/1").
    static ConfigBlock Interface(const std::vector<std::string>& lines, const std::string& name);
    // The names of the access lists ("10", "MGMT-IN"), each once, in order.
    static std::vector<std::string> AccessListNames(const std::vector<std::string>& lines);
    // The route tables the configuration sets up: "static" for "ip route"
    // lines, and "<protocol> <process>" (or "<protocol>") per router block.
    static std::vector<std::string> RouteTableNames(const std::vector<std::string>& lines);
    // The first line of the first block, -1 when there is none.
    static int FirstLine(const std::vector<ConfigBlock>& blocks);
};

// The device's configuration file in the workspace's stored data (the
// baseline data folder in a shared workspace, else the configuration data
// folder); empty when there is none.
std::string StoredConfigPath(const std::string& host);
// The file's text; empty when it cannot be read.
std::string ReadConfigText(const std::string& path);

} // namespace devicepanel
