// The crash reporter. Install prepares everything a report needs (its file
// path, the program version, the log file to quote) and sets handlers for
// the fatal signals; the handler writes the report with plain write(2) calls
// and then lets the signal take its default course, so the process still
// dies as it would have. The next start picks the report up with
// TakePendingReports and tells the user where it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace crashcatch {

struct ReporterSettings {
    // Where reports go; created when missing.
    std::filesystem::path reportFolder;
    // The version text written at the top of a report.
    std::string programVersion;
    // The log whose last lines a report quotes; may be missing.
    std::filesystem::path logFile;
};

// Sets the handlers of SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL. False
// when the report folder cannot be made or a handler cannot be set.
// Installing again replaces the earlier settings.
bool Install(const ReporterSettings& settings);
// The report file the handler writes to (empty before Install).
std::filesystem::path ReportPath();

// The address of the single-instance handle; a report says whether the
// program held it when it died.
void SetSingleMutex(void* handleAddress);

// True when a log line may carry a password, a community string or a key:
// such lines are never copied into a report.
bool LineMayHoldSecret(const char* line, std::size_t length);

// The reports of earlier runs that nobody has been told of yet, oldest
// first; each is returned once.
std::vector<std::filesystem::path> TakePendingReports(const std::filesystem::path& reportFolder);

} // namespace crashcatch
