// Splitting saved sessions at their prompts and recognising the tables.
#include "netprims/ShowOutput.h"

#include "TextLines.h"

using namespace textlines;

namespace ShowOutput {

namespace {

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// "show ip route", "sh ip ro", "show route" ...: the words after "show"
// (abbreviated as the devices accept them) against a table's words.
bool CommandIs(const std::vector<std::string_view>& w, std::initializer_list<std::string_view> table) {
    if (w.size() < 1 + table.size() || !startsWith("show", w[0]) || w[0].size() < 2)
        return false;
    std::size_t i = 1;
    for (std::string_view word : table) {
        if (w[i].empty() || !startsWith(word, w[i]))
            return false;
        ++i;
    }
    return true;
}

} // namespace

std::vector<Section> Split(std::string_view text) {
    std::vector<Section> out;
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        const std::size_t mark = line.find_first_of("#>");
        if (isPromptLine(line) && mark + 1 < line.size() && !trim(line.substr(mark + 1)).empty()) {
            Section s;
            s.device = std::string(line.substr(0, mark));
            s.command = std::string(trim(line.substr(mark + 1)));
            s.firstLine = lineNo;
            out.push_back(std::move(s));
        } else if (out.empty()) {
            out.push_back(Section{});
        }
        out.back().text.append(raw.data(), raw.size()).push_back('\n');
    }
    return out;
}

std::optional<DeviceTable> Classify(std::string_view command, std::string_view text) {
    const auto w = words(command);
    if (!w.empty()) {
        if (CommandIs(w, {"running-config"}) || CommandIs(w, {"startup-config"}))
            return DeviceTable::Config;
        if (CommandIs(w, {"ip", "route"}) || CommandIs(w, {"route"}))
            return DeviceTable::Route;
        if (CommandIs(w, {"ip", "arp"}) || CommandIs(w, {"arp"}))
            return DeviceTable::Arp;
        if (CommandIs(w, {"mac", "address-table"}) || CommandIs(w, {"mac-address-table"}))
            return DeviceTable::Mac;
        if (CommandIs(w, {"cdp", "neighbors"}) || CommandIs(w, {"cdp", "entry"}))
            return DeviceTable::Cdp;
        if (CommandIs(w, {"spanning-tree"}))
            return DeviceTable::Stp;
        return std::nullopt;
    }
    if (Has(text, "Device ID:"))
        return DeviceTable::Cdp;
    if (Has(text, "Spanning tree enabled protocol"))
        return DeviceTable::Stp;
    if (Has(text, "Gateway of last resort") || (Has(text, "Codes:") && Has(text, "connected")))
        return DeviceTable::Route;
    if (Has(text, "Protocol  Address") || Has(text, "IP ARP Table") || Has(text, "Internet  "))
        return DeviceTable::Arp;
    if (Has(text, "Mac Address Table") || Has(text, "MAC Address") || Has(text, "mac address"))
        return DeviceTable::Mac;
    for (std::string_view raw : splitLines(text)) {
        if (raw.empty() || raw[0] == ' ' || raw[0] == '\t')
            continue;
        if (startsWith(raw, "hostname ") || startsWith(raw, "interface ") || startsWith(raw, "version "))
            return DeviceTable::Config;
    }
    return std::nullopt;
}

std::string HostNameOf(std::string_view configText) {
    for (std::string_view raw : splitLines(configText)) {
        const auto w = words(raw);
        if (w.size() == 2 && w[0] == "hostname" && !raw.empty() && raw[0] != ' ')
            return std::string(w[1]);
    }
    return {};
}

} // namespace ShowOutput
