// The registry profiles (ini files read through QSettings): any file is read
// without a crash, and writing one value leaves every value read before as
// it was and reads back itself.
#pragma once

#include "Scratch.h"

#include "win32/Registry.h"

#include <map>
#include <set>
#include <string>

namespace fuzzreaders {

namespace detail {

// The section names the file's own lines give, and the top level.
inline std::set<std::string> SectionsOf(const std::string& bytes) {
    std::set<std::string> sections{""};
    size_t at = 0;
    while (at < bytes.size() && sections.size() < 64) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(at, end - at);
        const size_t close = line.find(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos)
            sections.insert(line.substr(1, close - 1));
        at = end + 1;
    }
    return sections;
}

inline std::map<std::pair<std::string, std::string>, std::string>
ValuesOf(const win32::RegistryProfile& profile, const std::set<std::string>& sections) {
    std::map<std::pair<std::string, std::string>, std::string> values;
    for (const std::string& section : sections)
        for (const std::string& entry : profile.Entries(section)) {
            values[{section, entry}] = profile.GetString(section, entry, "<missing>");
            profile.GetInt(section, entry, -1);
        }
    return values;
}

} // namespace detail

inline std::string CheckRegistry(const std::string& bytes) {
    if (bytes.size() > (1u << 20))
        return {};
    const std::string key = "Software\\Fuzz\\Profile";
    std::string file;
    {
        win32::RegistryProfile probe(key);
        file = probe.FilePath();
    }
    if (!WriteBytes(file, bytes))
        return "the input could not be written";
    const std::set<std::string> sections = detail::SectionsOf(bytes);
    std::map<std::pair<std::string, std::string>, std::string> before;
    {
        win32::RegistryProfile profile(key);
        before = detail::ValuesOf(profile, sections);
        if (!profile.WriteString("FuzzSection", "FuzzEntry", "written value"))
            return {}; // a file QSettings cannot write is left alone
    }
    win32::RegistryProfile after(key);
    if (after.GetString("FuzzSection", "FuzzEntry") != "written value")
        return "the written value does not read back";
    for (const auto& [name, value] : before)
        if (!(name.first == "FuzzSection" && name.second == "FuzzEntry") &&
            after.GetString(name.first, name.second, "<missing>") != value)
            return "[" + name.first + "] " + name.second + " changed when another value was written";
    return {};
}

} // namespace fuzzreaders
