// Stored show-command output of a data folder.
#include "notepanel/StoredShowResults.h"

#include "corelib/CHostName.h"
#include "netprims/DataFolder.h"
#include "netprims/ShowOutput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace notepanel {

namespace fs = std::filesystem;

namespace {

// The file-name ending of a table ("x.route.txt" -> ".route.txt").
std::string SuffixOf(DeviceTable table) {
    // The "x" is a one-letter host name that is cut off again, which leaves the ending that
    // DevicesIn compares file names with.
    return QVDataFolder::TableFileName("x", table).substr(1);
}

fs::path CommandFolder(const std::string& folder, const std::string& host) {
    return fs::path(folder) / (CHostName::TransformHostName(host) + ".show");
}

// Just the ASCII letters a to z are raised; an empty text or one that starts with anything else
// comes back unchanged.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

// The tables come first, in the order of kAllDeviceTables, then the command files by title. An
// empty folder name is turned away early, as the path built from it would be relative to the
// current directory.
std::vector<StoredOutput> StoredShowResults::OfDevice(const std::string& folder, const std::string& host) {
    std::vector<StoredOutput> out;
    if (folder.empty() || host.empty())
        return out;
    const QVDataFolder data(folder, "");
    for (DeviceTable table : kAllDeviceTables) {
        const std::string path = data.FindTableFile(host, table, true);
        if (!path.empty())
            out.push_back({host, Capitalised(ShowOutput::TableTitle(table)), path});
    }
    std::vector<StoredOutput> commands;
    std::error_code ec;
    // With the error code a missing command folder gives an empty range instead of an exception,
    // so a device without one just has no command files.
    for (const auto& entry : fs::directory_iterator(CommandFolder(folder, host), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".txt")
            commands.push_back({host, entry.path().stem().string(), entry.path().string()});
    // A directory is read in no fixed order; sorting keeps the rows the same from one call to the
    // next.
    std::sort(commands.begin(), commands.end(),
              [](const StoredOutput& a, const StoredOutput& b) { return a.title < b.title; });
    out.insert(out.end(), commands.begin(), commands.end());
    return out;
}

// A device counts if it has a command folder or a table file. One that has both, or several
// tables, is kept once by the set, which also sorts the result.
std::vector<std::string> StoredShowResults::DevicesIn(const std::string& folder) {
    std::set<std::string> hosts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec)) {
            // The ending ".show" has 5 characters, so "R1.show" gives "R1", and a folder named
            // just ".show" is passed over because no host name would be left.
            if (name.size() > 5 && name.ends_with(".show"))
                hosts.insert(CHostName::HostNameOfFile(name.substr(0, name.size() - 5)));
            continue;
        }
        for (DeviceTable table : kAllDeviceTables) {
            const std::string suffix = SuffixOf(table);
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                hosts.insert(CHostName::HostNameOfFile(name.substr(0, name.size() - suffix.size())));
                break;
            }
        }
    }
    return {hosts.begin(), hosts.end()};
}

// A command that belongs to a table is looked up as the table file first. If that is not stored,
// the search goes on to the command's own result file.
StoredOutput StoredShowResults::OfCommand(const std::string& folder, const std::string& host,
                                          const std::string& command) {
    const QVDataFolder data(folder, "");
    if (const auto table = ShowOutput::TableOfCommand(command)) {
        const std::string path = data.FindTableFile(host, *table, true);
        if (!path.empty())
            return {host, Capitalised(ShowOutput::TableTitle(*table)), path};
    }
    const std::string path = data.FindShowCommandResult(host, command);
    // An empty path means that nothing is stored, and callers must test it; the title is then the
    // command as it was given.
    return {host, path.empty() ? command : fs::path(path).stem().string(), path};
}

// The text is emptied before anything can fail, and why is set just when the result is false. The
// size is checked before reading, so a file over the limit is never loaded.
bool StoredShowResults::Read(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = "The file " + path + " cannot be read.";
        return false;
    }
    if (size > QVDataFolder::MaxTableBytes()) {
        why = "The file " + path + " is too large to show.";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file whose size could be read may still refuse to open. The stream then has its fail bit
    // set without end of file, and that is reported here instead of an empty text.
    if (!in.good() && !in.eof()) {
        why = "The file " + path + " cannot be read.";
        return false;
    }
    return true;
}

} // namespace notepanel
