// The vendor-and-model table's CSV export and import and its online update.
// The import reads and checks the file on a worker, the update fetches the
// service's list on a worker; both hand their result to the GUI thread,
// which stores it. The window waits for a running worker before it goes.
#include "devicedata/CVendorModelView.h"

#include "corelib/CsvRecords.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/VendorModelIcons.h"
#include "devicedata/VendorModelIds.h"
#include "devicedata/VendorModelRules.h"

#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVEnvironment.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"

#include "tablekit/DeviceDataService.h"

#include <QPointer>
#include <QProgressDialog>

#include <log4cpp/Category.hh>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devicedata::vendormodel {

namespace {

// Positions in the list control, counted from 0, so the order here has to match the order in which
// the list's columns are set up. BuildCsvLine reads each cell through these names. kColNo is the
// one column it leaves out of the export.
enum {
    kColNo,
    kColOid,
    kColType,
    kColDriver,
    kColVendor,
    kColModel,
    kColIcon,
    kColCpu,
    kColMemory,
    kColAuto
};

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}

// Reverse lookup from a type's display name to its number. The list shows only the name, while the
// CSV needs the number. The first type with an equal name wins, and 0 means no type has it, which
// ExportCells answers with no cells at all.
int TypeNamed(const std::string& name) {
    QVDeviceFactory* f = QVDeviceFactory::Instance();
    for (int type : f->GetSubTypes(-1, true))
        if (const QVDeviceTypeRegister* reg = f->GetRegister(type); reg && reg->GetDisplayName() == name)
            return type;
    return 0;
}

// Handed to ParseUpdateReply as its type test, so update records whose device type has no register
// here are dropped instead of merged.
bool HasRegister(int type) {
    return QVDeviceFactory::Instance()->GetRegister(type) != nullptr;
}

} // namespace

// Builds the line from the texts shown in the list, not from m_records, so the export holds the
// rows as the user sees them. The result is empty when the type name in the row is not known to
// the device factory.
std::string CVendorModelView::BuildCsvLine(int row) const {
    ShownRow shown;
    auto text = [this, row](int col) { return std::string(m_list.GetItemText(row, col).GetString()); };
    shown.oid = text(kColOid);
    shown.typeName = text(kColType);
    shown.driverName = text(kColDriver);
    // The driver's id is not shown as a column of its own. The row's item data points to a string
    // with it, and a row without that pointer exports the driver name alone.
    if (auto* id = reinterpret_cast<const std::string*>(m_list.GetItemData(row)))
        shown.driverId = *id;
    shown.vendor = text(kColVendor);
    shown.model = text(kColModel);
    shown.icon = text(kColIcon);
    shown.cpuOid = text(kColCpu);
    shown.memoryOid = text(kColMemory);
    shown.autoUpdate = text(kColAuto).find("Yes") != std::string::npos;
    const std::vector<std::string> cells = ExportCells(shown, TypeNamed(shown.typeName));
    return cells.empty() ? std::string() : csv::JoinCsvRecord(cells);
}

void CVendorModelView::ExportCsv() {
    CFileDialog save(FALSE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Export (*.csv)|*.csv||",
                     this);
    // The handle is kept before the dialog opens because DoModal runs its own message loop, in
    // which this view can be destroyed. IsWindow then tests the copy, without touching a member of
    // an object that may be gone.
    const HWND self = GetSafeHwnd();
    if (save.DoModal() != IDOK || !IsWindow(self))
        return;
    const std::string path = save.GetPathName().GetString();
    // Binary mode keeps the "\r\n" written below as it is; in text mode Windows would turn it into
    // "\r\r\n". The path text is taken as UTF-8.
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        AfxMessageBox(kExportFailed, MB_OK);
        return;
    }
    out << kCsvHeader << "\r\n";
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        out << BuildCsvLine(row) << "\r\n";
    out.close();
    // Writes are buffered, so a full disk may show only when close() flushes the rest. Testing the
    // stream after the close keeps the success message from appearing over a file that was cut
    // short.
    if (!out) {
        AfxMessageBox(kExportFailed, MB_OK);
        return;
    }
    AfxMessageBox(kExportDone, MB_OK);
}

// Opens the one progress dialog of this view, closing an earlier one first. With both ends of the
// range at 0 it shows a busy bar, until the import sends real numbers; the update never does.
void CVendorModelView::ShowProgress(const char* title, const char* text, bool cancellable) {
    CloseProgress();
    m_progress = new QProgressDialog(QString::fromUtf8(text), cancellable ? QString("Cancel") : QString(), 0,
                                     0, AfxGetMainWnd() ? AfxGetMainWnd()->GetWidget() : nullptr);
    m_progress->setWindowTitle(QString::fromUtf8(title));
    m_progress->setMinimumDuration(0);
    // Reaching the maximum must not hide or reset the dialog: the import's last batch sets the
    // value to the maximum before FinishImport has stored anything. CloseProgress alone takes it
    // down.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Cancel only raises the flag. The worker sees it at its next check and ends by itself, and
    // the finish method then discards the result.
    if (cancellable)
        QObject::connect(m_progress, &QProgressDialog::canceled, m_progress, [this] { m_stop = true; });
    m_progress->show();
}

// Deletion is left to the event loop, since the dialog may still be handling an event of its own.
// Clearing the pointer at once makes progress updates that are still queued do nothing.
void CVendorModelView::CloseProgress() {
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

// Blocks the calling thread until the worker has returned. m_stop stays true afterwards, so a
// FinishImport or FinishUpdate that is still queued ends without storing or showing anything; the
// next start clears the flag.
void CVendorModelView::StopWorker() {
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

// Runs on the GUI thread up to the start of the worker, which reads the file, turns its rows into
// records and leaves them under m_resultLock. FinishImport, queued through the relay object, does
// the rest on the GUI thread.
void CVendorModelView::ImportCsv() {
    if (Refuse(true))
        return;
    if (m_importRunning || m_updateRunning) {
        // One progress dialog: a second import only brings it forward.
        if (m_progress) {
            m_progress->raise();
            m_progress->activateWindow();
        }
        return;
    }
    CFileDialog open(TRUE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Import (*.csv)|*.csv||",
                     this);
    const HWND self = GetSafeHwnd();
    if (open.DoModal() != IDOK || !IsWindow(self))
        return;
    const std::string path = open.GetPathName().GetString();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec)) {
        AfxMessageBox(kNoFile, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A std::thread that is still joinable must not be assigned to, as that ends the program. The
    // running flags are both false here, so at most a finished thread is waiting to be joined.
    if (m_worker.joinable())
        m_worker.join();
    m_importPath = path;
    // Cleared before the thread starts. A flag left over from an earlier stop would end the new
    // import at its first check.
    m_stop = false;
    m_importRunning = true;
    ShowProgress(kProgressTitle, kImporting, true);
    // The row count is read here because the list is a window of the GUI thread; the worker gets
    // only the number.
    const int tableRows = m_list.GetItemCount();
    QPointer<QObject> relay(m_relay);
    m_worker = std::thread([this, relay, tableRows, path] {
        Log().info("CVendorModelView::ImportProc, thread id is:%zu",
                   std::hash<std::thread::id>()(std::this_thread::get_id()));
        std::vector<std::vector<std::string>> rows;
        std::string error;
        std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
        if (!in)
            error = "the file cannot be opened";
        std::vector<std::string> cells;
        int line = 1;
        size_t columns = 0;
        // The flag is checked before each record, so a cancel takes effect within one record even
        // in a long file.
        while (error.empty() && !m_stop && csv::ReadCsvRecord(in, cells, &line)) {
            // The first record alone decides the column count that is tested below; it has to be
            // at least four.
            if (rows.empty())
                columns = cells.size();
            rows.push_back(cells);
        }
        std::vector<SVendorModel> records;
        if (error.empty() && !m_stop && columns > 3) {
            const int total = tableRows + static_cast<int>(rows.size());
            // Rows are converted 200 at a time so that cancel and the progress bar get a turn
            // between batches. With 50 rows in the table and 450 in the file, the batches hold
            // 200, 200 and 50 rows and the bar goes to 250, 450 and 500 of 500.
            for (size_t i = 0; i < rows.size() && !m_stop; i += 200) {
                const auto end = rows.begin() + static_cast<std::ptrdiff_t>(std::min(i + 200, rows.size()));
                const std::vector<std::vector<std::string>> chunk(
                    rows.begin() + static_cast<std::ptrdiff_t>(i), end);
                const std::vector<SVendorModel> part = ImportRecords(chunk, nullptr);
                records.insert(records.end(), part.begin(), part.end());
                const int done = tableRows + static_cast<int>(i + chunk.size());
                // Widgets may be touched only on the GUI thread, so the numbers are queued to it.
                // The dialog can be closed before the call runs, hence the test of m_progress
                // inside.
                QMetaObject::invokeMethod(
                    m_relay,
                    [this, done, total] {
                        if (m_progress) {
                            m_progress->setRange(0, total);
                            m_progress->setValue(done);
                        }
                    },
                    Qt::QueuedConnection);
            }
        } else if (error.empty() && !m_stop) {
            error = "it has three columns or fewer";
        }
        {
            std::lock_guard lock(m_resultLock);
            m_importRecords = std::move(records);
            m_workerError = error;
        }
        Log().info("CVendorModelView::ImportProc exit, thread id is:%zu",
                   std::hash<std::thread::id>()(std::this_thread::get_id()));
        // Queued as the worker's last step, after the results are in place, so the join in
        // FinishImport has next to nothing to wait for. No call is queued once the relay object is
        // gone.
        if (relay)
            QMetaObject::invokeMethod(
                relay, [this] { FinishImport(); }, Qt::QueuedConnection);
    });
}

// The GUI half of the import. It joins the worker, takes the results out of the shared fields, and
// only then decides between dropping them, reporting an error and merging.
void CVendorModelView::FinishImport() {
    if (m_worker.joinable())
        m_worker.join();
    CloseProgress();
    std::vector<SVendorModel> records;
    std::string error;
    {
        std::lock_guard lock(m_resultLock);
        records.swap(m_importRecords);
        error = m_workerError;
    }
    // Reads and clears the flag in one step. A cancel that comes after the worker has finished but
    // before this line still counts, and nothing is merged.
    const bool stopped = m_stop.exchange(false);
    m_importRunning = false;
    if (stopped)
        return;
    if (!error.empty()) {
        char text[600];
        std::snprintf(text, sizeof text, kImportUnreadable, error.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<SVendorModel> added, changed;
    const bool stored = KOMPlus::Instance()->MergeVendorModels(records, added, changed);
    // Looks at what was merged, not at the return value: records reported as added or changed are
    // shown even when storing failed, and the failure is reported after that.
    if (!added.empty() || !changed.empty())
        ReloadList();
    if (!stored)
        AfxMessageBox(kImportStoreFailed, MB_OK | MB_ICONERROR);
}

// Follows the same path as ImportCsv, with the same worker, stop flag and dialog, so the two can
// never run at once. The user has to accept the service connection before anything starts.
void CVendorModelView::OnCheckUpdate() {
    if (Refuse(true))
        return;
    if (m_importRunning || m_updateRunning) {
        if (m_progress)
            m_progress->raise();
        return;
    }
    if (!ConfirmServiceTransport(this))
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_stop = false;
    m_updateRunning = true;
    ShowProgress(kProgressTitle, kChecking, true);
    QPointer<QObject> relay(m_relay);
    m_worker = std::thread([this, relay] {
        // The fetch gets the address of m_stop so that it can watch for a cancel while it waits
        // for the service.
        const ServiceReply reply = FetchDeviceData(8, &m_stop, true);
        {
            std::lock_guard lock(m_resultLock);
            m_updateOk = reply.ok;
            m_updateBody = reply.body;
            m_workerError = reply.error;
        }
        if (relay)
            QMetaObject::invokeMethod(
                relay, [this] { FinishUpdate(); }, Qt::QueuedConnection);
    });
}

// Joins the worker and takes its reply on the GUI thread, then parses, merges and reports. A
// cancelled update ends without a message.
void CVendorModelView::FinishUpdate() {
    if (m_worker.joinable())
        m_worker.join();
    CloseProgress();
    bool ok = false;
    std::string body, error;
    {
        std::lock_guard lock(m_resultLock);
        ok = m_updateOk;
        body.swap(m_updateBody);
        error = m_workerError;
    }
    const bool stopped = m_stop.exchange(false);
    m_updateRunning = false;
    if (stopped)
        return;
    // Nothing is merged after a failed fetch or from a reply that does not check.
    std::vector<SVendorModel> fetched;
    // Parsing is tried only after a successful fetch. The error text therefore comes from the
    // fetch or from the parser, whichever failed.
    if (ok && !ParseUpdateReply(body, &HasRegister, fetched, error))
        ok = false;
    if (!ok) {
        Log().warn("vendor model update: %s", error.c_str());
        AfxMessageBox((std::string(kUpdateFailedText) + (error.empty() ? "" : "\n" + error)).c_str(), MB_OK);
        return;
    }
    std::vector<SVendorModel> added, changed;
    const bool stored = KOMPlus::Instance()->MergeVendorModels(fetched, added, changed);
    // New and altered definitions are counted together; 3 added and 2 changed are reported as 5.
    const int count = static_cast<int>(added.size() + changed.size());
    if (count > 0)
        ReloadList();
    if (!stored) {
        AfxMessageBox(kImportStoreFailed, MB_OK | MB_ICONERROR);
    } else if (count > 0) {
        char text[256];
        std::snprintf(text, sizeof text, kUpdatedCount, count);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(kUpdateCompleted, MB_OK);
        // The rows are built again by a new selection of the first type.
        if (HTREEITEM root = m_tree.GetRootItem()) {
            HTREEITEM first = m_tree.GetChildItem(root);
            // Selecting the item that is already selected is no change and would rebuild nothing,
            // so the root is taken when the first type is the current one or when there are no
            // types.
            m_tree.SelectItem(first && first != m_tree.GetSelectedItem() ? first : root);
        }
    }
}

// Ties the form's id to its document, frame and view classes. The icon source is installed here
// too, so maps can draw these pictures without waiting for the table window to open.
void RegisterVendorModelTable(const SetTableClasses& set) {
    set(IDD_VENDOR_MODEL_FORM, RUNTIME_CLASS(CVendorModelDoc), RUNTIME_CLASS(CVendorModelFrame),
        RUNTIME_CLASS(CVendorModelView));
    InstallDeviceIcons();
}

} // namespace devicedata::vendormodel
