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

inline constexpr const char* kCommandListCopied =
    "The checked Show Command List have been copyed to clipboard completely.";
inline constexpr const char* kCommandListNotCopied =
    "The show command list could not be put on the clipboard.";

// Puts a text on a clipboard; true only when the clipboard holds that text afterwards.
using ClipboardWriter = std::function<bool(const std::string&)>;
// The application's clipboard: emptied, given the text, and read back.
ClipboardWriter SystemClipboard();

struct CopyOutcome {
    bool copied = false;
    const char* message = kCommandListNotCopied; // what the engineer is told
};
// Copies the command list of the entities through `clipboard`; the done text
// only when the clipboard took it.
CopyOutcome CopyCommandList(const std::vector<PESCommandEntity>& entities, const ClipboardWriter& clipboard);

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
