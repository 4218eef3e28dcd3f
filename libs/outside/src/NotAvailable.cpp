// The one notice of a missing module, shown once per feature and act of the
// engineer (a press of a key or a button, a command given, a menu item chosen).
#include "outside/NotAvailable.h"

#include "outside/CallLog.h"

#include "win32/MessageBox.h"

#include <mutex>
#include <set>

namespace outside {
namespace {
std::mutex g_mutex;

// What has been told, and whether the engineer's act is under way. Within
// one act (a press of a key or a button, a command given, a menu item
// chosen) a feature is told once, so a command that sends others on says it
// once and the next act says it again. What reaches a missing module with no
// act under way (a module's message, a timer) is told once per run. Pressing
// OK on a notice is no new act of its own.
struct Notices {
    std::set<std::string> toldInAct;
    std::set<std::string> toldUnasked;
    int boxesUp = 0;
    bool commandUnderWay = false;
    bool inputUnderWay = false;
};

Notices& State() {
    static Notices notices;
    return notices;
}

void BeginActLocked(Notices& n) {
    if (n.boxesUp > 0)
        return;
    n.toldInAct.clear();
}
} // namespace

std::string NotAvailableText(const std::string& feature) {
    return feature + " is not available on this platform.";
}

namespace {
bool TellOnce(const std::string& feature, const std::string& text) {
    RecordCall("NotAvailable:" + feature);
    {
        std::lock_guard lock(g_mutex);
        Notices& n = State();
        const bool asked = n.commandUnderWay || n.inputUnderWay;
        if (!(asked ? n.toldInAct : n.toldUnasked).insert(feature).second)
            return false;
        ++n.boxesUp;
    }
    MessageBox(nullptr, text.c_str(), "Quorvane Ke Mapdesk", MB_OK | MB_ICONINFORMATION);
    std::lock_guard lock(g_mutex);
    --State().boxesUp;
    return false;
}
} // namespace

bool TellNotAvailable(const std::string& feature) {
    return TellOnce(feature, NotAvailableText(feature));
}

std::string NotYetText(const std::string& feature) {
    return feature + " is not in this version of Mapdesk yet.";
}

bool TellNotYet(const std::string& feature) {
    return TellOnce(feature, NotYetText(feature));
}

void BeginAct() {
    std::lock_guard lock(g_mutex);
    Notices& n = State();
    if (n.boxesUp > 0)
        return;
    BeginActLocked(n);
    n.inputUnderWay = true;
}

bool EndAct() {
    std::lock_guard lock(g_mutex);
    Notices& n = State();
    if (n.boxesUp > 0)
        return false;
    n.inputUnderWay = false;
    return true;
}

void SetCommandUnderWay(unsigned command) {
    std::lock_guard lock(g_mutex);
    Notices& n = State();
    if (command != 0)
        BeginActLocked(n);
    n.commandUnderWay = command != 0;
}

void ResetNotAvailableNotices() {
    std::lock_guard lock(g_mutex);
    Notices& n = State();
    n.toldInAct.clear();
    n.toldUnasked.clear();
}

} // namespace outside
