// The rules of the recent-file list that other parts ask about: which
// entries are maps or drawings, and which slot holds a path.
#pragma once

#include "win32/Win32Types.h"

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

// One entry of the system menu's recent-file list.
struct RecentFileMenuEntry {
    UINT id;
    std::string caption; // the numbered file title
    std::string tooltip; // the full path
};
// The caption of the entry numbered `number` (from 1): the number as the
// entry's mnemonic, then the title; a caption longer than 51 bytes keeps its
// first 48 (fewer rather than split a character) and ends in "...".
std::string RecentFileMenuCaption(int number, const std::string& title);
// The entries for the list, in list order, until its first empty entry;
// entry i has the command id firstId + i.
std::vector<RecentFileMenuEntry> RecentFileMenuEntries(const std::vector<std::string>& list, UINT firstId);

} // namespace shell
