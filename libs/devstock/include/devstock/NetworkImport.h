// Bringing an engineer's own files into a workspace's topology: saved
// configurations and show output (route, ARP, MAC, CDP and spanning-tree
// tables), one device per file or one file per device and table, named by
// the file or by the host name and prompt inside. Devices are added or
// updated (what the files do not say is kept), the tables land in the
// workspace's data folder, the links are derived again, and a report says
// what was added and updated and which files and lines were not understood.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "netprims/DeviceConfig.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ImportProblem {
    std::string file;
    int lineNo = 0; // 0: the whole file
    std::string line;
    std::string reason;
};

struct ImportReport {
    std::vector<std::string> added;
    std::vector<std::string> updated;
    std::vector<ImportProblem> problems;
    int filesRead = 0;
    bool cancelled = false;
    // The report as the engineer reads it, with at most maxProblems of the
    // lines not understood (the count says how many there are).
    std::string Text(std::size_t maxProblems = SIZE_MAX) const;
};

// What the files said of one device: its configuration (the last read) and
// its tables, as text.
struct ImportedDevice {
    std::string name; // as first spelt in the files
    std::string config;
    DeviceConfig parsed; // of config
    std::string configFile;
    std::map<DeviceTable, std::string> tables;
};

// How much the import reads: files larger than maxFileBytes are refused (a
// saved table is a few megabytes), and so are the files after the first ones
// that together reach maxTotalBytes, all of which are held in memory.
struct ImportLimits {
    std::uintmax_t maxFileBytes = 64ull << 20;
    std::uintmax_t maxTotalBytes = 1024ull << 20;
    // [Import] MaxFileMB and MaxTotalMB of the user's settings; a value that
    // is not a whole number of megabytes from 1 to 1048576 keeps the default.
    static ImportLimits FromSettings();
};

class NetworkImport {
public:
    // Told before each file; false cancels (nothing is changed then).
    using Progress = std::function<bool(int done, int total)>;

    // The regular files of the folders (searched through) and files given.
    static std::vector<std::filesystem::path> CollectFiles(const std::vector<std::filesystem::path>& paths);

    // Reads one file's text into the devices it speaks of (keyed by upper-case
    // name): named by the host name of a configuration, the prompt before a
    // table, else the file's own name. What it does not understand goes to
    // report against the file and its own line numbers.
    static void ReadFileText(const std::filesystem::path& file, std::string_view text,
                             std::map<std::string, ImportedDevice>& devices, ImportReport& report);

    // Reads the files into `result`: the devices of `current` with their
    // interfaces and ports, updated and joined by those of the files, and
    // the links derived from all of them and the tables of `folder` (where
    // the files' tables are written). `result` is left empty when cancelled.
    static ImportReport Import(const GlobalDevstock& current, const std::vector<std::filesystem::path>& files,
                               const QVDataFolder& folder, GlobalDevstock& result,
                               const Progress& progress = {},
                               const ImportLimits& limits = ImportLimits::FromSettings());
};
