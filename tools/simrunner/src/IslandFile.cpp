// Writing and reading the island file.
#include "simrunner/IslandFile.h"

#include "corelib/CHostName.h"

#include <charconv>
#include <map>
#include <sstream>

namespace simrunner {

namespace {

// Cuts text to at most max bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max)
        return text;
    size_t end = max;
    // text[end] is the first byte left out. If it is a continuation byte, the cut lies inside a
    // character, so it moves back to that character's lead byte. With "aé" (61 C3 A9) and max 2,
    // A9 moves end to 1, and "a" remains.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Accepts a whole text that is a number from 0 up: "12x", an empty text and a number too large for
// int are refused, and so is "-1", although value has been set by then.
bool ToInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

} // namespace

// Five members of which three are known give size 5 and three devices. A member given twice counts
// and is listed twice.
Island IslandOf(const std::string& name, const std::vector<std::string>& members,
                const std::function<bool(const std::string&)>& known) {
    Island island;
    island.name = name;
    island.size = static_cast<int>(members.size());
    for (const std::string& m : members)
        if (known(m))
            island.devices.push_back(m);
    return island;
}

// Islands are numbered from 0 without gaps and their count comes first, because ParseIslandFile
// looks up [Island0] to [Island<count-1>] by name.
std::string IslandFileText(const IslandFile& file) {
    std::string text = "[FileInfo]\n";
    text += "Baseline=" + file.baseline + "\n";
    text += "Simulation=" + file.simulation + "\n";
    text += "IslandCount=" + std::to_string(file.islands.size()) + "\n";
    for (size_t k = 0; k < file.islands.size(); ++k) {
        const Island& island = file.islands[k];
        text += "[Island" + std::to_string(k) + "]\n";
        // The limit covers the key as well: "name=" takes 5 of the 99 bytes and leaves 94 for the
        // name.
        text += CutUtf8("name=" + island.name, kMaxNameLine) + "\n";
        text += "size=" + std::to_string(island.size) + "\n";
        // Counts the devices written, not those seen, since the reader stops at the first missing
        // number. With the second of three left out, the third becomes device1.
        int j = 0;
        for (const std::string& device : island.devices) {
            std::string line = "device" + std::to_string(j) + "=" + device;
            if (line.size() > kMaxNameLine)
                continue; // cut, the name would stand for another device
            text += line + "\n";
            ++j;
        }
    }
    return text;
}

// Collects all sections first and interprets them afterwards, so their order in the text does not
// matter. On failure out may already hold the folders and some islands; use it only after true.
bool ParseIslandFile(const std::string& text, IslandFile& out, std::string& error) {
    out = IslandFile();
    // section -> key -> value
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string section;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Accepts files with CR LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                error = "line " + std::to_string(lineNo) + ": a section name without \"]\"";
                return false;
            }
            section = line.substr(1, line.size() - 2);
            if (sections.count(section)) {
                error = "line " + std::to_string(lineNo) + ": section [" + section + "] twice";
                return false;
            }
            // Enters the section even if no setting follows, so that a repeated empty section is
            // noticed too.
            sections[section];
            continue;
        }
        const size_t eq = line.find('=');
        if (section.empty() || eq == std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": neither a section nor a setting";
            return false;
        }
        // Only the first "=" separates, so a value may contain more of them. A key repeated within
        // a section keeps its last value.
        sections[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    const auto info = sections.find("FileInfo");
    if (info == sections.end()) {
        error = "no [FileInfo] section";
        return false;
    }
    // A missing key reads as an empty text here. That is accepted for Baseline, while Simulation
    // and IslandCount are refused below.
    out.baseline = info->second["Baseline"];
    out.simulation = info->second["Simulation"];
    int count = 0;
    if (!ToInt(info->second["IslandCount"], count)) {
        error = "IslandCount is not a number";
        return false;
    }
    if (out.simulation.empty()) {
        error = "no Simulation folder";
        return false;
    }
    // Sections numbered at or above the count are ignored.
    for (int k = 0; k < count; ++k) {
        const auto s = sections.find("Island" + std::to_string(k));
        if (s == sections.end()) {
            error = "IslandCount is " + std::to_string(count) + " but there is no [Island" +
                    std::to_string(k) + "]";
            return false;
        }
        Island island;
        island.name = s->second["name"];
        if (!ToInt(s->second["size"], island.size)) {
            error = "[Island" + std::to_string(k) + "] has no size";
            return false;
        }
        for (int j = 0;; ++j) {
            const auto d = s->second.find("device" + std::to_string(j));
            if (d == s->second.end())
                break;
            island.devices.push_back(d->second);
        }
        out.islands.push_back(std::move(island));
    }
    return true;
}

std::filesystem::path IslandFilePath(const std::filesystem::path& userFolder,
                                     const std::string& baselineName) {
    // One component whatever the name holds ("..", "/"), short enough for
    // the file system with the suffix.
    const std::string name = CutUtf8(CHostName::TransformHostName(baselineName), 200);
    // Only builds the path; the folders are not created here.
    return userFolder / "UserData" / "Temp" / (name + "_DeviceData.ini");
}

} // namespace simrunner
