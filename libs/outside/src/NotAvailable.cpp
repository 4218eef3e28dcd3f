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
// Features told since the engineer's last act: what one act reaches twice
// (a command that sends others on) says it once; the next act says it again.
std::set<std::string>& Told() {
    static std::set<std::string> told;
    return told;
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
        if (!Told().insert(feature).second)
            return false;
    }
    MessageBox(nullptr, text.c_str(), "Quorvane Ke Mapdesk", MB_OK | MB_ICONINFORMATION);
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
    Told().clear();
}

void SetCommandUnderWay(unsigned command) {
    if (command != 0)
        BeginAct();
}

void ResetNotAvailableNotices() {
    std::lock_guard lock(g_mutex);
    Told().clear();
}

} // namespace outside
