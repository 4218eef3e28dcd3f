// The spanning-tree parser ("show spanning-tree").
#include "netprims/ShowTables.h"

#include "ParseSkip.h"
#include "TextLines.h"

using namespace textlines;

namespace ShowTables {

// Walks the text once and keeps three things between lines: the entry being filled, the ID block
// that last began, and whether the port table has started. A VLAN or MST heading opens a new entry
// and resets the other two, so nothing carries over from one instance to the next. Lines it cannot
// place are recorded with their number and the walk goes on, so one odd line costs only itself.
ParseResult<StpVlan> parseSpanningTree(std::string_view text) {
    ParseResult<StpVlan> r;
    int lineNo = 0;
    // Points into r.entries, whose elements may move when it grows, so it is taken again right
    // after each push_back.
    StpVlan* cur = nullptr;
    enum { None, Root, Bridge } block = None;
    bool inPorts = false;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty()) {
            continue;
        }
        // "VLAN0010", or "MST0" (an instance of multiple spanning tree,
        // optionally with the VLANs it maps after it).
        const std::string_view head = words(line).front();
        // The digits make the VLAN number, leading zeros included: "VLAN0010" gives 10. A VLAN
        // heading must fill its line, while an MST one may have text after it.
        const bool vlanHead = startsWith(head, "VLAN") && head.size() > 4 && isNumber(head.substr(4));
        const bool mstHead = startsWith(head, "MST") && head.size() > 3 && isNumber(head.substr(3));
        if ((vlanHead && head.size() == line.size()) || mstHead) {
            r.entries.push_back(StpVlan{});
            cur = &r.entries.back();
            cur->vlan = toInt(head.substr(vlanHead ? 4 : 3));
            block = None;
            inPorts = false;
            continue;
        }
        if (!cur) {
            if (!isPromptLine(line)) {
                skip(r, lineNo, raw, "text before the first VLAN");
            }
            continue;
        }
        auto w = words(line);
        if (startsWith(line, "Spanning tree enabled protocol")) {
            cur->protocol = std::string(w.back());
            continue;
        }
        // Dropping the two label words lets "Root ID Priority 24586" fall through to the Priority
        // test below. The block stays set for the Address line that follows, which carries no
        // label of its own.
        if (startsWith(line, "Root ID")) {
            block = Root;
            w.erase(w.begin(), w.begin() + 2);
        } else if (startsWith(line, "Bridge ID")) {
            block = Bridge;
            w.erase(w.begin(), w.begin() + 2);
        }
        if (!inPorts && !w.empty() && w[0] == "Priority" && w.size() >= 2) {
            (block == Bridge ? cur->bridgePriority : cur->rootPriority) = toInt(w[1]);
            continue;
        }
        if (!inPorts && !w.empty() && w[0] == "Address" && w.size() >= 2) {
            auto mac = MacAddress::parse(w[1]);
            if (!mac) {
                skip(r, lineNo, raw, "bad bridge address");
            } else {
                (block == Bridge ? cur->bridgeMac : cur->rootMac) = *mac;
            }
            continue;
        }
        if (line.find("This bridge is the root") != std::string_view::npos) {
            cur->isRoot = true;
            continue;
        }
        // Known lines whose values are not kept. They are matched only ahead of the port table,
        // since a port row may itself begin with "Port", as "Port-channel1" does.
        if (!inPorts && (startsWith(line, "Cost") || startsWith(line, "Port") || startsWith(line, "Hello") ||
                         startsWith(line, "Aging"))) {
            continue;
        }
        if (startsWith(line, "Interface") && line.find("Role") != std::string_view::npos) {
            inPorts = true;
            continue;
        }
        if (startsWith(line, "----")) {
            continue;
        }
        if (!inPorts) {
            skip(r, lineNo, raw, "unexpected line in the bridge block");
            continue;
        }
        // Gi1/0/1  Desg FWD 4  128.1  P2p; a long state runs into the cost
        // ("BKN*4": broken, cost 4).
        if (w.size() >= 4 && !isNumber(w[3])) {
            // For "Gi1/0/2 Desg BKN*4 128.2 P2p", w[2] becomes "BKN*" and "4" goes in at index 3,
            // which moves "128.2" to index 4 where the row code expects it.
            const std::string_view state = w[2];
            const auto star = state.find('*');
            if (star != std::string_view::npos && star + 1 < state.size() &&
                isNumber(state.substr(star + 1))) {
                w[2] = state.substr(0, star + 1);
                w.insert(w.begin() + 3, state.substr(star + 1));
            }
        }
        // Five words are the least a row needs; the type after them may be missing and then stays
        // empty.
        if (w.size() < 5 || !isNumber(w[3])) {
            skip(r, lineNo, raw, "not a port line");
            continue;
        }
        StpPort p;
        p.interfaceName = std::string(w[0]);
        p.role = std::string(w[1]);
        p.state = std::string(w[2]);
        p.cost = toInt(w[3]);
        p.prioNbr = std::string(w[4]);
        // The type may be several words, so what is left is joined again with single blanks.
        for (size_t i = 5; i < w.size(); ++i) {
            p.type += (i > 5 ? " " : "") + std::string(w[i]);
        }
        cur->ports.push_back(p);
    }
    return r;
}

} // namespace ShowTables
