// Blocks of a configuration text, found by their top-level lines.
#include "devicepanel/ConfigTextBlocks.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVEnvironment.h"
#include "dataport/QVDataFolderManager.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace devicepanel {
namespace {

// Splits configuration text into lines and finds the blocks that belong to access lists, routing
// or an interface. A block is a top-level line plus the indented or blank lines after it, given as
// inclusive, zero-based line indexes. Most lookups pass a test on the lower-cased words of the
// top-level line to one shared scan; the interface lookup has its own loop and stops at the first
// match. The file also locates and reads a device's stored configuration, the text these searches
// work on.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// An empty line is not top-level, so a blank line inside a block doesn't end it.
bool IsTopLevel(const std::string& line) {
    return !line.empty() && line[0] != ' ' && line[0] != '\t';
}

// The block that starts at line i.
ConfigBlock BlockAt(const std::vector<std::string>& lines, int i) {
    int last = i;
    const int n = static_cast<int>(lines.size());
    while (last + 1 < n && !IsTopLevel(lines[static_cast<size_t>(last + 1)]))
        ++last;
    // Trailing blank lines are no part of it.
    while (last > i && lines[static_cast<size_t>(last)].find_first_not_of(" \t") == std::string::npos)
        --last;
    return {i, last};
}

template <class Pred> std::vector<ConfigBlock> BlocksWhere(const std::vector<std::string>& lines, Pred pred) {
    std::vector<ConfigBlock> out;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        if (!IsTopLevel(line))
            continue;
        // Words are lower-cased before the test, so the predicates compare against lower-case text
        // and any wanted name must be lowered too.
        const std::vector<std::string> words = Words(Lower(line));
        if (pred(words)) {
            out.push_back(BlockAt(lines, i));
            // Lines already in the block are skipped; the loop's own increment moves on to the
            // line after it.
            i = out.back().last;
        }
    }
    return out;
}

// Each numbered entry is a top-level line of its own, so one list usually yields several blocks.
bool IsNumberedAcl(const std::vector<std::string>& w) {
    return w.size() >= 2 && w[0] == "access-list";
}

bool IsNamedAcl(const std::vector<std::string>& w) {
    return w.size() >= 3 && (w[0] == "ip" || w[0] == "ipv6") && w[1] == "access-list";
}

// The name of a named list: "ip access-list extended NAME" or "ip access-list NAME".
std::string NamedAclName(const std::vector<std::string>& w) {
    // The type word counts as such only when a name follows: "ip access-list extended web" gives
    // "web", "ip access-list web" gives "web" as well.
    if (w.size() >= 4 && (w[2] == "standard" || w[2] == "extended"))
        return w[3];
    return w[2];
}

bool IsStaticRoute(const std::vector<std::string>& w) {
    return w.size() >= 2 && (w[0] == "ip" || w[0] == "ipv6") && w[1] == "route";
}

} // namespace

// Blank lines are kept, so for LF or CRLF text an index here equals the editor's line number.
// "a\r\n\r\nb" gives "a", an empty line and "b".
std::vector<std::string> ConfigTextBlocks::Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // A last line without a newline is kept, but a text that ends in a newline adds no extra empty
    // line.
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!line.empty())
        out.push_back(line);
    return out;
}

std::vector<ConfigBlock> ConfigTextBlocks::AccessLists(const std::vector<std::string>& lines) {
    return BlocksWhere(lines,
                       [](const std::vector<std::string>& w) { return IsNumberedAcl(w) || IsNamedAcl(w); });
}

std::vector<ConfigBlock> ConfigTextBlocks::AccessList(const std::vector<std::string>& lines,
                                                      const std::string& acl) {
    const std::string wanted = Lower(acl);
    // An empty name would match nothing useful, so the scan is skipped.
    if (wanted.empty())
        return {};
    return BlocksWhere(lines, [&wanted](const std::vector<std::string>& w) {
        return (IsNumberedAcl(w) && w[1] == wanted) || (IsNamedAcl(w) && NamedAclName(w) == wanted);
    });
}

std::vector<ConfigBlock> ConfigTextBlocks::RouteSections(const std::vector<std::string>& lines) {
    return BlocksWhere(lines, [](const std::vector<std::string>& w) {
        return (w.size() >= 2 && w[0] == "router") || IsStaticRoute(w);
    });
}

std::vector<ConfigBlock> ConfigTextBlocks::RouteTable(const std::vector<std::string>& lines,
                                                      const std::string& table) {
    // The table name is split like a configuration line: its first word is the protocol and its
    // second, if there is one, the process or instance.
    const std::vector<std::string> wanted = Words(Lower(table));
    if (wanted.empty())
        return {};
    if (wanted[0] == "static")
        return BlocksWhere(lines, IsStaticRoute);
    return BlocksWhere(lines, [&wanted](const std::vector<std::string>& w) {
        if (w.size() < 2 || w[0] != "router" || w[1] != wanted[0])
            return false;
        // "ospf 1" matches "router ospf 1" but not "router ospf 2", while "ospf" alone matches
        // both.
        return wanted.size() < 2 || (w.size() >= 3 && w[2] == wanted[1]);
    });
}

namespace {

// Keeps first-seen order, which a set would lose; the search is linear in the number of names.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

} // namespace

std::vector<std::string> ConfigTextBlocks::AccessListNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (!IsTopLevel(line))
            continue;
        const std::vector<std::string> w = Words(Lower(line));
        // Matching uses the lower-cased words, but the name is returned as written in the text.
        // Both splits have the same word positions, so an index into one is valid for the other.
        const std::vector<std::string> original = Words(line);
        if (IsNumberedAcl(w))
            AddOnce(names, original[1]);
        else if (IsNamedAcl(w))
            AddOnce(names, original[w.size() >= 4 && (w[2] == "standard" || w[2] == "extended") ? 3 : 2]);
    }
    return names;
}

// The names have the form RouteTable accepts: all static routes share "static", and "router bgp
// 65000" gives "bgp 65000". Without a third word the protocol stands alone, as in "rip".
std::vector<std::string> ConfigTextBlocks::RouteTableNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (!IsTopLevel(line))
            continue;
        const std::vector<std::string> w = Words(Lower(line));
        if (IsStaticRoute(w))
            AddOnce(names, "static");
        else if (w.size() >= 2 && w[0] == "router")
            AddOnce(names, w.size() >= 3 ? w[1] + " " + w[2] : w[1]);
    }
    return names;
}

ConfigBlock ConfigTextBlocks::Interface(const std::vector<std::string>& lines, const std::string& name) {
    const InterfaceTypeCfg& names = InterfaceTypeCfg::Instance();
    // The wanted name and the name in the text go through the same conversion and lower-casing, so
    // two spellings match when they convert to the same full name.
    const std::string wanted = Lower(names.getFullIfNameFromBkn(name));
    if (wanted.empty())
        return {};
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        const std::vector<std::string> w = Words(line);
        // The word count is tested before the second word is read. Only the first matching block
        // is returned.
        if (IsTopLevel(line) && w.size() >= 2 && Lower(w[0]) == "interface" &&
            Lower(names.getFullIfNameFromBkn(w[1])) == wanted)
            return BlockAt(lines, i);
    }
    return {};
}

// Blocks are collected from top to bottom, so the front one has the smallest line number; -1 means
// there is none.
int ConfigTextBlocks::FirstLine(const std::vector<ConfigBlock>& blocks) {
    return blocks.empty() ? -1 : blocks.front().first;
}

std::string StoredConfigPath(const std::string& host) {
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    // A shared workspace reads from the baseline data folder, any other from the configuration
    // folder. An empty host or a missing folder gives an empty path.
    QVDataFolder* folder = QVEnvironment::Instance()->IsShareWorkspace() ? manager->GetBaselineDataFolder()
                                                                         : manager->GetConfigDataFolder();
    return folder != nullptr && !host.empty() ? folder->FindConfigFile(host, true) : std::string();
}

// An empty path and a failed read both give an empty text, so callers can't tell them from an
// empty file.
std::string ReadConfigText(const std::string& path) {
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text))
        return {};
    return text;
}

} // namespace devicepanel
