// What the show-command list does without its window: the retrieval time as
// the list shows it, the command list that is copied, the outputs stored in a
// data folder, and the mark an imported result carries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PESCommandEntity;
class QVDataFolder;

namespace scriptbench {

// Local time as "%Y:%m:%d %H:%M"; empty when the time cannot be converted.
std::string FormatRetrieved(std::int64_t seconds);

// The commands, each followed by "\r\n", in the given order.
std::string CommandListText(const std::vector<PESCommandEntity>& entities);

// Stores one command's output in a data folder, where the folder's lookup of
// that device's command (QVDataFolder::FindShowCommandResult) finds it.
bool StoreShowCommandOutput(const QVDataFolder& folder, const std::string& host, const std::string& command,
                            const std::string& text);

struct SubmitOutcome {
    int stored = 0;  // outputs written into the folder
    int skipped = 0; // not a show command, no file, an empty file
    int failed = 0;  // read but not written
    bool cancelled = false;
};

// Stores the outputs of the show-command entities (kind 11) of a result in a
// data folder, in the given order. An entity's file is taken only from inside
// the result folder. `progress` is told each ordinal (1, 2, ...) before its
// entity and stops the walk by returning false.
SubmitOutcome SubmitToDataFolder(const std::vector<PESCommandEntity>& entities,
                                 const std::string& resultFolder, const QVDataFolder& folder,
                                 const std::function<bool(int)>& progress);

// A result that came from an archive carries a mark in its folder; its
// outputs reach the baseline only when the engineer says so.
bool MarkImportedResult(const std::string& resultFolder, const std::string& archive);
bool IsImportedResult(const std::string& resultFolder);

} // namespace scriptbench
