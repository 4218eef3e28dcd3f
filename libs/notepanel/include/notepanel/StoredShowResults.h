// The show-command output a data folder holds for its devices: the tables the
// import and the benchmark keep ("<host>.route.txt", the configuration…) and
// the output of any other command ("<host>.show/<command>.txt"). The results
// window lists and shows them; nothing here is read from a device.
#pragma once

#include <string>
#include <vector>

namespace notepanel {

struct StoredOutput {
    std::string device;
    std::string title; // the table's title or the command
    std::string path;
};

class StoredShowResults {
public:
    // The stored outputs of a device in the folder: its tables in their
    // fixed order, then its commands' outputs by name.
    static std::vector<StoredOutput> OfDevice(const std::string& folder, const std::string& host);
    // The devices of the folder that have stored output, by name.
    static std::vector<std::string> DevicesIn(const std::string& folder);
    // The output of one command of a device: the table the command prints,
    // else the command's own file; an empty path when the folder has none.
    static StoredOutput OfCommand(const std::string& folder, const std::string& host,
                                  const std::string& command);
    // The file's text, at most the data folders' limit of a table
    // (QVDataFolder::MaxTableBytes); false with a reason in why otherwise.
    static bool Read(const std::string& path, std::string& text, std::string& why);
};

} // namespace notepanel
