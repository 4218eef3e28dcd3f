// Digs a map's own preview picture out of the map: the picture a page keeps
// beside it ("<page>/Image/<page>.png") of the map's first page. A package is
// unpacked into a fresh folder under the user's Temp folder, which the caller
// deletes when done, whatever the outcome.
#pragma once

#include <filesystem>
#include <string>

class CDigAssistant {
public:
    static constexpr const char* kFolderPrefix = "preview-";

    // map: a ".map" package or a page file (".dgraph", ".l2map"). On success
    // image is the picture's path and error stays empty; otherwise error
    // says why. Returns the folder the package was unpacked into (empty for
    // a page file, which is read where it lies, and when no folder could be
    // made). The last argument is kept for callers' sake.
    static std::string DigDGraph2(const std::string& map, std::string& image, std::string& error, int flags);
    // The first page of the pages under an unpacked package (the page with
    // the lowest id, as a map window shows it first); empty when none reads.
    static std::filesystem::path FirstPage(const std::filesystem::path& unzipFolder);
    // The picture a page keeps beside its file.
    static std::filesystem::path PagePicture(const std::filesystem::path& pageFile);
};
