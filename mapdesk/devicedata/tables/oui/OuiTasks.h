// The OUI table's two long jobs, each on a worker thread under a progress
// dialog with Cancel: fetching the update service's list and reading an
// import file. The worker only fetches and reads; what it found is checked
// and stored by the window's thread once the dialog has ended, so the store
// is never used from two threads and nothing is stored after a failure or
// a cancel.
#pragma once

#include "OuiRules.h"

#include "mfc/CWnd.h"

#include <atomic>
#include <functional>
#include <string>

namespace devicedata::oui {

// What a job hands back to the window.
struct TaskResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;
    ParsedOuis parsed;
};

// Fetches the service's OUI list and reads it (on the worker).
TaskResult FetchOuiList(const std::atomic<bool>& stop, bool plainHttpConfirmed);
// Reads an import file (on the worker).
TaskResult ReadOuiFile(const std::string& path);

// Runs a job under the progress dialog; the result once it has ended.
TaskResult RunOuiTask(const std::string& title, std::function<TaskResult(const std::atomic<bool>&)> job,
                      CWnd* parent);

} // namespace devicedata::oui
