// Importing an engineer's own configurations and show output into the open
// workspace: the files are read on a worker while a progress window with
// Cancel stays responsive, the result becomes the workspace's topology, and
// the whole report is kept beside the workspace.
#pragma once

#include "devstock/NetworkImport.h"

#include <filesystem>
#include <string>
#include <vector>

class CBaseline;
class QWidget;

class WorkspaceImport {
public:
    static constexpr const char* kReportFile = "Import Report.txt";
    static constexpr const char* kProgressTitle = "Import Configuration Files";
    // What holds the workspace while the files are read, and what the
    // progress says when a close waits for it.
    static constexpr const char* kWorkName = "the import of configuration files";
    static constexpr const char* kCloseWaits =
        "Reading the files... The program closes when the import ends (or is cancelled).";
    // How many problems a closing message lists, and the report window;
    // the file has them all.
    static constexpr std::size_t kProblemsShown = 12;
    static constexpr std::size_t kProblemsListed = 2000;

    // Runs the import of files into the workspace. A cancelled import
    // changes nothing; one whose result cannot be saved keeps the workspace
    // as it was and says so in the report. The report names files by where
    // they stand in `chosenFolder`, when one was chosen.
    static ImportReport Run(CBaseline& workspace, const std::vector<std::filesystem::path>& files,
                            QWidget* parent, const std::filesystem::path& chosenFolder = {});
    // The report file of a workspace.
    static std::filesystem::path ReportPath(const CBaseline& workspace);
    // What the closing message says: the summary and where the whole report is.
    static std::string Summary(const ImportReport& report, const std::filesystem::path& reportFile);
};
