// The rules of the recent-file list that other parts ask about: which
// entries are maps or drawings, and which slot holds a path.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The entries that exist on disk, in list order: kind 1 maps (".dgraph",
// ".l2map"; plain ".map" files are not listed), kind 2 drawings (".vsd"),
// kind 0 both.
std::vector<std::string> RecentFilesOfKind(const std::vector<std::string>& list, int kind);

// The slot whose full path equals path without regard to case, or -1. False
// (slot -1) for a path that is empty, 260 characters or longer, or cannot be
// made a full path.
bool FindRecentFileSlot(const std::vector<std::string>& list, const std::string& path, int& slot);

} // namespace shell
