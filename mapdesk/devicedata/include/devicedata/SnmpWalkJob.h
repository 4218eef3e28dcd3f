// What the SNMP walk tool does, without its window: the checks on the
// engineer's fields, the SNMP target they give, the walk itself (blocking,
// for a worker thread) and the result file. SnmpWalkRun runs one walk on a
// worker thread and posts the dialog a message when it ends.
#pragma once

#include "devicedata/SnmpWalkIds.h"

#include "iptools/Snmp.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace devicedata::snmpwalk {

// The dialog's fields as the engineer left them.
struct WalkForm {
    std::string address;
    std::string mib = kDefaultMib;
    std::string community; // secret
    int versionIndex = 0;  // 0: SNMPv1, 1: SNMPv2c
    std::string outputFile;
};

// The fields a new dialog starts from: the community and port of the user
// settings ([snmp] in canvas.ini over fix_Canvas.ini) and the output file in
// the home folder.
WalkForm DefaultForm();
int SettingsPort();

// Empty when the form may be walked; otherwise the message to show.
std::string CheckForm(const WalkForm& form);
iptools::SnmpTarget MakeTarget(const WalkForm& form, int port);

// The answers by OID text, in ascending order of that text.
using WalkResults = std::map<std::string, std::string>;

struct WalkOutcome {
    iptools::SnmpResult result;
    WalkResults results;
};
// The walk of the form's MIB subtree; blocks for as long as the agent takes.
WalkOutcome RunWalk(const WalkForm& form, int port, const std::atomic<bool>* cancel);

// Writes every result as its OID on one line and its value on the next,
// replacing the file. False, with error saying why, when it cannot; an
// existing file is then left as it was.
bool WriteWalkFile(const std::string& path, const WalkResults& results, std::string& error);

// One walk at a time on a worker thread. The worker keeps its outcome in a
// state it shares with the run and posts `message` to `window` when done;
// a run that goes away cancels the walk and leaves the state to the worker.
class SnmpWalkRun {
public:
    SnmpWalkRun() = default;
    ~SnmpWalkRun();
    SnmpWalkRun(const SnmpWalkRun&) = delete;
    SnmpWalkRun& operator=(const SnmpWalkRun&) = delete;

    // False while a walk runs.
    bool Start(const WalkForm& form, int port, HWND window, UINT message);
    bool IsRunning() const;
    void Cancel();
    // The outcome of the walk that ended (once; later calls give none).
    std::unique_ptr<WalkOutcome> TakeOutcome();

private:
    struct State {
        std::mutex lock;
        std::unique_ptr<WalkOutcome> outcome;
        std::atomic<bool> running{false};
        std::atomic<bool> cancel{false};
    };
    std::shared_ptr<State> m_state;
};

} // namespace devicedata::snmpwalk
