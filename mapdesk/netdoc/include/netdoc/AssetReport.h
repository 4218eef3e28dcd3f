// The asset report: an inventory of the workspace's network devices in
// three CSV files of a folder the engineer picks ("Device Information",
// "Device Interface Information", "Switch Port Information"). A worker
// thread writes them behind a progress dialog that can be cancelled. The
// files are written under staging names and take their own names only when
// the whole report was written, so a cancelled or failed run leaves the
// folder as it was; a file that grows past the rows an older spreadsheet
// takes continues in numbered files ("Device Interface Information2.csv").
#pragma once

#include "netdoc/AssetReportRows.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CWnd;
class GlobalDevstock;
class QVDataFolder;

namespace netdoc {

class AssetReportWriter;
class CThreadProgressDlg;

inline constexpr const char* kAssetNoDevice =
    "There is no device in the current workspace, please add devices to the current workspace.";
inline constexpr const char* kAssetSelectFolder = "Select a folder";
inline constexpr const char* kAssetFilesOpen = "The Asset Report has been opened already, please close them!";
inline constexpr const char* kAssetExists =
    "The Asset Report already exists in the folder, would you like to overwrite it?";
inline constexpr const char* kAssetWarning = "Warning";
inline constexpr const char* kAssetBuilding = "Building Asset Report...";
inline constexpr const char* kAssetOpenFolder =
    "3 report files are exported to the specified folder, would you like to open the folder now?";
// Said when a report file could not be written; the path follows.
inline constexpr const char* kAssetWriteFailed = "The Asset Report could not be written to ";

inline constexpr const char* kAssetDeviceFile = "Device Information";
inline constexpr const char* kAssetInterfaceFile = "Device Interface Information";
inline constexpr const char* kAssetSwitchPortFile = "Switch Port Information";

// What the worker is handed: the folder, the dialog's stop flag, the writer
// and the dialog; the topology and the stored data it reads.
struct AssetReportContext {
    std::string folder;
    const std::atomic<bool>* stop = nullptr;
    AssetReportWriter* writer = nullptr;
    CThreadProgressDlg* progress = nullptr;
    std::shared_ptr<const GlobalDevstock> topology;
    std::shared_ptr<const QVDataFolder> data; // the stored configurations and show output; may be null
};

class AssetReportWriter {
public:
    // Data rows a file takes before the report continues in the next file.
    static constexpr int kRowsPerFile = 65527;

    explicit AssetReportWriter(int rowsPerFile = kRowsPerFile);
    ~AssetReportWriter();

    // The whole interactive run; parent (may be null) owns the dialogs.
    void Run(CWnd* parent);
    // Start procedure of the progress dialog.
    static unsigned ThreadProc(void* context);
    // Writes the report into the context's folder under staging names;
    // true when every file was written whole. Stops between devices once
    // the stop flag is set; after a stop or a failure nothing is left.
    bool BuildFiles(AssetReportContext& context);
    // Gives the files written their names; false (with the failure noted)
    // when one cannot take it. DiscardFiles removes them instead, as the
    // writer's end does with files neither taken nor discarded.
    bool CommitFiles();
    void DiscardFiles();
    // The report files the folder holds now that cannot be opened for
    // writing (after a warning); true stops the run.
    static bool AreFilesOpen(CWnd* parent, const std::string& folder);
    // False when the folder holds report files and the engineer keeps them.
    static bool ConfirmOverwrite(CWnd* parent, const std::string& folder);
    // The path of a report file in the folder: "<folder>/<name>.csv", or for
    // number 2 and up "<folder>/<name><number>.csv".
    static std::string ReportPath(const std::string& folder, const std::string& name, int number = 1);
    // The folder chosen last (for the process).
    static std::string& LastFolder();

    bool Failed() const { return m_failed != 0; }
    const std::vector<std::string>& FailedFiles() const { return m_failedFiles; }

private:
    class ReportFile;
    bool WriteDevice(const AssetReportContext& context, const TopoDevice& device, ReportFile& devices,
                     ReportFile& interfaces, ReportFile& ports);

    void Fail(const std::string& path);

    int m_rowsPerFile;
    std::vector<std::unique_ptr<ReportFile>> m_files;
    int m_failed = 0;
    std::vector<std::string> m_failedFiles;
};

} // namespace netdoc
