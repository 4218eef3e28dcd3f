// The plain rules of a map update run: where the progress bar stands, how
// far each page moves it, the write test of a folder, the topology type a
// shared map's folder gives it and the name of its Visio drawing.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>

namespace mapupdate {

// The progress range of a run of `items` maps (10 before the first map,
// 100 per map, 10 after the last).
int RunRange(size_t items);
// The position when map `index` (from 0) is done.
int PositionAfterMap(size_t index);
// How far one page of a map of `pages` pages moves the bar: a map moves it
// by 100, or by 20 when the export takes the rest; the remainder is dropped.
int PageAdvance(bool exportToVisio, size_t pages);

// Whether a folder can be written: a write-test folder with a name of its own
// is made in it and removed again, so a folder left behind by an earlier
// test does not make the answer false.
bool CanWriteFolder(const std::filesystem::path& folder);
// Whether the package file can be replaced: its folder can be written and
// the file itself, when it exists, is writable by this process.
bool CanReplaceFile(const std::filesystem::path& file);

// The topology type of the first page of a shared map by the folder it lies
// in under the workspace's shared-map folder: 3 sites, 1 device lists, 2 link
// groups; 0 when the path says nothing (the type stays as it is).
int MapTypeByLocation(const std::string& mapPath, const std::string& shareMapFolder);

// The export folder without trailing separators.
std::string TrimFolder(const std::string& folder);
// The Visio drawing of a map: the trimmed folder, one separator, the map
// file's name without extension, the local time " %Y-%m-%d %H-%M-%S" and ".vsd".
std::string VisioTargetFile(const std::string& folder, const std::string& mapFile, std::time_t when);

} // namespace mapupdate
