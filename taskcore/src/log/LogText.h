// Small text helpers of the run log: HTML escaping of script and network
// texts, OLE dates of entries, and names made safe as one file-name component.
#pragma once

#include <string>

namespace taskcore::logtext {

// Escapes '&', '<' and '>'; with quotes also '"' and '\''.
std::string Escape(const std::string& text, bool quotes = false);
// The current local time as days since 30 December 1899 with the time of day as fraction.
double NowOleDate();
// Local time now in the form "%Y-%m-%d %H:%M:%S".
std::string NowText();
// "%Y-%m-%d %H:%M:%S" (local) as seconds since 1970; 0 when it does not parse.
long long ParseTime(const std::string& text);
// One file-name component: separators, control characters and the names "."
// and ".." cannot survive, so the result never leaves the folder it is put in.
std::string SafeFileName(const std::string& name);
// `path` relative to the folder `root` when it lies inside it (no ".." part);
// empty otherwise, so that a page never links a file outside the result.
std::string RelativeInside(const std::string& path, const std::string& root);
// Writes `data` to a temporary file beside `path` and renames it over `path`:
// a reader sees the old or the new file, never a part. Unlike a saved
// document, a run's log or page is not synced to disk each time.
bool WriteReplacing(const std::string& path, const std::string& data);
// Writes a file that does not exist yet, in place (no temporary file, no
// rename): a new page of a run. False, and nothing changed, when `path` exists.
bool WriteNew(const std::string& path, const std::string& data);
// The same, for a file that is written once: a file already at `path` is
// kept as it is (`kept` is then true) and the call still succeeds.
bool WriteOnce(const std::string& path, const std::string& data, bool& kept);
// Writes `data` into the existing file `path` at `offset`, only when the file
// is `expectedSize` bytes long (nobody else changed it): a page grows by its
// new part instead of being written whole. False when anything differs.
bool WriteAt(const std::string& path, long long offset, const std::string& data, long long expectedSize);
// Adds a trailing '/' unless there is one.
std::string WithSlash(const std::string& folder);

} // namespace taskcore::logtext

#include <utility>
#include <vector>

namespace taskcore::logtext {
// Replaces every placeholder of `values` in one pass over `text`, so that text
// filled in (from scripts or the network) is never taken for a placeholder.
std::string FillTemplate(const std::string& text,
                         const std::vector<std::pair<std::string, std::string>>& values);
} // namespace taskcore::logtext
