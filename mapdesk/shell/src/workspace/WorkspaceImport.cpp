// The workspace import on a worker thread, with its progress window.
#include "shell/WorkspaceImport.h"

#include "shell/LongWorkWait.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceUse.h"
#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>

#include <atomic>
#include <thread>

namespace fs = std::filesystem;

fs::path WorkspaceImport::ReportPath(const CBaseline& workspace) {
    return workspace.GetFolder() / kReportFile;
}

ImportReport WorkspaceImport::Run(CBaseline& workspace, const std::vector<fs::path>& files, QWidget* parent,
                                  const fs::path& chosenFolder) {
    // Until the result is applied the workspace is not to be released: a
    // close that comes meanwhile waits for the import (LongWorkWait).
    const WorkspaceUse inUse(kWorkName);
    // The topology the worker reads stays alive whatever the window does.
    const std::shared_ptr<GlobalDevstock> current = workspace.GetGNIShared();
    const QVDataFolder folder(workspace.GetFileSystem()->GetConfigFileFolder().string(), "Current");
    GlobalDevstock empty;
    GlobalDevstock result;
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    ImportReport report;

    QProgressDialog progress("Reading the files...", "Cancel", 0, static_cast<int>(files.size()), parent);
    progress.setWindowTitle(kProgressTitle);
    // Nothing else of the program takes input while the files are read.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    progress.show();

    // The worker only reads the workspace's topology and writes the result;
    // the GUI thread keeps drawing the progress until it ends.
    std::thread worker([&] {
        report = NetworkImport::Import(
            current ? *current : empty, files, folder, result,
            [&](int n, int) {
                done = n;
                return !cancel.load();
            },
            ImportLimits::FromSettings(), chosenFolder);
        finished = true;
    });
    bool toldWaiting = false;
    while (!finished) {
        progress.setValue(done);
        if (!toldWaiting && shell::LongWorkWait::AnyWaiting()) {
            progress.setLabelText(kCloseWaits);
            toldWaiting = true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        if (!finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    progress.close();

    if (report.cancelled)
        return report;
    if (!workspace.ApplyTopology(result)) {
        // The data folder already holds the files' configurations and
        // tables: those of devices the workspace knew replaced their old ones.
        std::string reason =
            "the imported devices could not be saved into the workspace; it keeps the devices "
            "it had, but its data folder holds the configurations and tables the files gave";
        if (!report.updated.empty())
            reason += ", in place of the old ones of " + std::to_string(report.updated.size()) +
                      (report.updated.size() == 1 ? " device" : " devices");
        report.problems.insert(report.problems.begin(), {workspace.GetName(), 0, {}, reason});
        // Nothing was added or updated then, whatever the files held.
        report.notSaved = true;
        report.added.clear();
        report.updated.clear();
    }
    WriteFileAtomic(ReportPath(workspace), report.Text());
    return report;
}

std::string WorkspaceImport::Summary(const ImportReport& report, const fs::path& reportFile) {
    if (report.cancelled)
        return report.Summary();
    return report.Summary() + "The whole report is in " + reportFile.string() + ".";
}
