/*
 * Does the slow part of the OUI table's download and import and packs the outcome into a
 * TaskResult. Each job stops at the first failure with a sentence in error; otherwise it copies ok
 * and error from the parser, so a reply or file that arrives but does not parse also counts as
 * failed. RunOuiTask wraps such a job in a modal dialog and returns what it produced.
 */
#include "OuiTasks.h"

#include "devicedata/OuiIds.h"
#include "tablekit/CTableTaskDlg.h"
#include "tablekit/DeviceDataService.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace devicedata::oui {

TaskResult FetchOuiList(const std::atomic<bool>& stop, bool plainHttpConfirmed) {
    TaskResult out;
    const ServiceReply reply = FetchDeviceData(kServiceType, &stop, plainHttpConfirmed);
    if (!reply.ok) {
        out.error = reply.error;
        return out;
    }
    out.parsed = ParseServiceReply(reply.body);
    out.ok = out.parsed.ok;
    out.error = out.parsed.error;
    return out;
}

TaskResult ReadOuiFile(const std::string& path) {
    TaskResult out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "the file " + path + " cannot be read.";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        out.error = "the file " + path + " cannot be read.";
        return out;
    }
    out.parsed = ParseImportFile(text.str());
    out.ok = out.parsed.ok;
    out.error = out.parsed.error;
    return out;
}

TaskResult RunOuiTask(const std::string& title, std::function<TaskResult(const std::atomic<bool>&)> job,
                      CWnd* parent) {
    // Shared with the job's lambda, so the result stays alive as long as either side holds it.
    auto result = std::make_shared<TaskResult>();
    CTableTaskDlg dlg(
        title, [job, result](const std::atomic<bool>& stop) { *result = job(stop); }, parent);
    dlg.DoModal();
    // A cancel wins over whatever the job wrote, even a complete list.
    if (dlg.WasCancelled()) {
        TaskResult cancelled;
        cancelled.cancelled = true;
        cancelled.error = "it was cancelled.";
        return cancelled;
    }
    return *result;
}

} // namespace devicedata::oui
