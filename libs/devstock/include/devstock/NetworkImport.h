// Bringing an engineer's own files into a workspace's topology: saved
// configurations and show output of the main router, switch and firewall
// platforms, in the folder layouts collection tools make (a file per
// device, a file per device and command, a folder per device or per
// command, captured sessions with prompts). Devices are added or updated
// (what the files do not say is kept), typed from their configuration and
// "show version", the tables land in the workspace's data folder, the links
// are derived again, and a report says per file what was read and every
// line that was not understood.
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
    std::string file; // the path inside the imported folder
    int lineNo = 0;   // 0: the whole file
    std::string line;
    std::string reason;
};

// One table a file gave a device.
struct ImportedTable {
    std::string device;
    DeviceTable table = DeviceTable::Config;
    int entries = 0;     // routes, entries, neighbours, interfaces, VLANs; for a configuration its interfaces
    std::string detail;  // what else is worth saying ("C9300-48P, 17.03.04a")
    bool repeat = false; // another output of the device holds it all, and that one was kept
    bool lost = false;   // it could not be written into the workspace's data folder
    bool clash = false;  // a configuration left out for another device's of the same host name
};

// What the import did with one file.
struct ImportedFile {
    std::string path; // inside the imported folder
    std::vector<ImportedTable> tables;
    std::vector<std::string> notRead; // commands of a session the workspace does not read
    std::string skipped;              // why nothing of the file was read; empty when something was
    int problems = 0;                 // lines not understood
};

struct ImportReport {
    std::vector<std::string> added;
    std::vector<std::string> updated;
    std::vector<ImportProblem> problems;
    // What was read but is worth the engineer's look (two devices of one host name).
    std::vector<ImportProblem> notices;
    std::vector<ImportedFile> files; // in the order read
    // Devices whose tables arrived without a configuration, that the
    // workspace does not hold either: their tables are not added.
    std::vector<std::string> withoutDevice;
    int filesRead = 0;
    bool cancelled = false;
    // The result could not be saved into the workspace, which keeps what it had.
    bool notSaved = false;

    // The tables in the workspace now, over every file: not repeats, written,
    // not left out for a clash, of devices added or updated, and only when
    // the result was saved.
    int TableCount() const;
    // Entries of that kind over the tables kept (routes for DeviceTable::Route).
    int EntryCount(DeviceTable table) const;
    // The summary: files, devices, tables and routes kept, tables without a
    // device, files and commands not read.
    std::string Summary() const;
    // The report as the engineer reads it: the summary, what each file gave
    // (at most maxFiles of them) and the lines not understood (at most
    // maxProblems; the counts say how many there are).
    std::string Text(std::size_t maxProblems = SIZE_MAX, std::size_t maxFiles = SIZE_MAX) const;
    // The same without the summary.
    std::string Details(std::size_t maxProblems = SIZE_MAX, std::size_t maxFiles = SIZE_MAX) const;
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
    // The folder the files are named inside in the report and read for
    // device and command names: the deepest folder that holds them all.
    static std::filesystem::path CommonFolder(const std::vector<std::filesystem::path>& files);

    // Reads one file's text into the devices it speaks of (keyed by upper-case
    // name), as the import does: named by the host name of a configuration,
    // the prompt before a table, else the file's own name and folders. What
    // it does not understand goes to report against the file.
    static void ReadFileText(const std::filesystem::path& file, std::string_view text,
                             std::map<std::string, ImportedDevice>& devices, ImportReport& report);

    // Reads the files into `result`: the devices of `current` with their
    // interfaces and ports, updated and joined by those of the files, and
    // the links derived from all of them and the tables of `folder` (where
    // the files' tables are written). Files are named in the report by
    // where they stand inside `chosenFolder` (else the folder they share).
    // `result` is left empty when cancelled.
    static ImportReport Import(const GlobalDevstock& current, const std::vector<std::filesystem::path>& files,
                               const QVDataFolder& folder, GlobalDevstock& result,
                               const Progress& progress = {},
                               const ImportLimits& limits = ImportLimits::FromSettings(),
                               const std::filesystem::path& chosenFolder = {});
};
