// The program's file types. On this platform registering them writes a
// desktop entry and one MIME package per type into the user's data folder,
// the form the desktop reads; a type that is not to be registered has its
// package removed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

struct FileTypeRow {
    std::string extension; // ".map"
    std::string progId;    // "QuorvaneKe.Map"
    int iconGroup = 0;
    bool registered = true;
};

// The rows for an edition: ".l2map" and ".xmap" only outside run model 3.
// templateExtension/templateProgId are the map template's own (skipped when
// they repeat the ".map" row's extension and ProgID).
std::vector<FileTypeRow> FileTypeTable(int runModel, const std::string& templateExtension = {},
                                       const std::string& templateProgId = {});

// "<MAPDESK_HOME>/share" when MAPDESK_HOME is set, else the XDG data home.
std::filesystem::path DesktopDataFolder();

// Writes the MIME packages and the desktop entry under dataFolder for the
// program at programPath. False when a file could not be written.
bool RegisterFileTypes(const std::vector<FileTypeRow>& rows, const std::filesystem::path& programPath,
                       const std::filesystem::path& dataFolder = DesktopDataFolder());

// The MIME type a ProgID is registered as ("application/x-quorvaneke-map").
std::string MimeTypeOf(const std::string& progId);

} // namespace shell
