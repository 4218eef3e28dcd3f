// The island file: which devices a simulation run covers, grouped in
// network topology islands, where the workspace lies and where the
// simulated route tables go. A plain text file in the user's own folder,
// written by the dialog and read by the simulator.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace simrunner {

struct Island {
    std::string name;
    int size = 0;                     // the devices of the group, known or not
    std::vector<std::string> devices; // those the workspace topology knows
};

struct IslandFile {
    std::string baseline;   // the workspace's root folder
    std::string simulation; // the folder that receives the simulated tables
    std::vector<Island> islands;
};

// An island of a device group: every member counts in its size, only those
// known (to the workspace topology) are listed, in the group's order.
Island IslandOf(const std::string& name, const std::vector<std::string>& members,
                const std::function<bool(const std::string&)>& known);

// The longest line the file holds for a name (key, "=" and value).
inline constexpr size_t kMaxNameLine = 99;

// The file's text, each line ended by a line feed. An island name too long
// for its line is shortened; a device whose line would be too long is left
// out (it still counts in the island's size).
std::string IslandFileText(const IslandFile& file);
// Reads the text back; false with a reason when it is not an island file.
bool ParseIslandFile(const std::string& text, IslandFile& out, std::string& error);

// Where the dialog keeps the island file of a workspace: inside the user's
// folder under "UserData/Temp", named by the workspace's name made into one
// plain file-name component.
std::filesystem::path IslandFilePath(const std::filesystem::path& userFolder,
                                     const std::string& baselineName);

} // namespace simrunner
