// Recent-file rules over plain lists, so that the application object only
// moves entries in and out of its list.
#include "shell/RecentFiles.h"

#include <QString>

#include <filesystem>

namespace shell {
namespace {
// Filters recent files by kind, finds the slot of a path and builds the menu entries, without
// touching the application's own list. Extensions are compared in lower case, so "A.VSD" counts as
// ".vsd". Filtering and slot search are separate paths; RecentFileMenuEntries relies on
// RecentFileMenuCaption for its texts.
QString Ext(const std::string& path) {
    return QString::fromStdString(std::filesystem::path(path).extension().string()).toLower();
}
} // namespace

std::vector<std::string> RecentFilesOfKind(const std::vector<std::string>& list, int kind) {
    std::vector<std::string> out;
    for (const auto& path : list) {
        const QString ext = Ext(path);
        // This program's own maps are ".map" packages.
        const bool map = ext == ".map" || ext == ".dgraph" || ext == ".l2map";
        const bool drawing = ext == ".vsd";
        // Kind 0 takes maps and drawings, 1 maps, 2 drawings; other values take nothing.
        const bool wanted = kind == 0 ? (map || drawing) : kind == 1 ? map : kind == 2 && drawing;
        std::error_code ec;
        // The extension is tested first, so the disk is asked only about wanted entries. Files
        // that are gone are left out.
        if (wanted && std::filesystem::exists(path, ec))
            out.push_back(path);
    }
    return out;
}

// The return value tells whether the path could be used, and slot tells where it is: true with -1
// means not listed. A path of 259 bytes is accepted, one of 260 is not.
bool FindRecentFileSlot(const std::vector<std::string>& list, const std::string& path, int& slot) {
    slot = -1;
    if (path.empty() || path.size() >= 260)
        return false;
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    if (ec)
        return false;
    const QString wanted = QString::fromStdString(full.lexically_normal().string());
    for (size_t i = 0; i < list.size(); ++i) {
        const auto entry = std::filesystem::absolute(list[i], ec);
        // An entry that cannot be made absolute is skipped and does not end the search.
        if (!ec &&
            QString::fromStdString(entry.lexically_normal().string()).compare(wanted, Qt::CaseInsensitive) ==
                0) {
            slot = static_cast<int>(i);
            return true;
        }
    }
    return true;
}

// Numbers 1 to 10 get a mnemonic digit: 7 with "R&D.map" gives "&7 R&&D.map", 10 starts with
// "1&0", and 11 has none.
std::string RecentFileMenuCaption(int number, const std::string& title) {
    // An "&" of the title is shown as itself, not as a mnemonic.
    std::string text;
    for (char c : title) {
        text += c;
        if (c == '&')
            text += '&';
    }
    std::string caption;
    if (number >= 1 && number <= 9)
        caption = "&" + std::to_string(number) + " " + text;
    else if (number == 10)
        caption = "1&0 " + text;
    else
        caption = std::to_string(number) + " " + text;
    constexpr size_t kLongest = 51;
    // 48 bytes plus three dots make 51, so a shortened caption keeps within kLongest.
    constexpr size_t kKept = 48;
    if (caption.size() <= kLongest)
        return caption;
    // If a three-byte character fills bytes 47 to 49, the cut moves from 48 to 47 and the caption
    // is 50 bytes long.
    size_t cut = kKept;
    // Never end inside a character: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(caption[cut]) & 0xC0) == 0x80)
        --cut;
    return caption.substr(0, cut) + "...";
}

std::vector<RecentFileMenuEntry> RecentFileMenuEntries(const std::vector<std::string>& list, UINT firstId) {
    std::vector<RecentFileMenuEntry> entries;
    // The first empty entry ends the menu, so numbers and command ids run without gaps: entry 0
    // gets number 1 and firstId.
    for (size_t i = 0; i < list.size() && !list[i].empty(); ++i) {
        std::string title = std::filesystem::path(list[i]).filename().string();
        if (title.size() > 260)
            title.resize(260);
        entries.push_back(
            {firstId + static_cast<UINT>(i), RecentFileMenuCaption(static_cast<int>(i) + 1, title), list[i]});
    }
    return entries;
}

} // namespace shell
