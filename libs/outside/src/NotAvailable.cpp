// The one notice of a missing module, shown once per feature and command.
#include "outside/NotAvailable.h"

#include "outside/CallLog.h"

#include "win32/MessageBox.h"

#include <mutex>
#include <set>

namespace outside {
namespace {
std::mutex g_mutex;
// Features told, each with the command that reached it.
std::set<std::pair<std::string, unsigned>>& Told() {
    static std::set<std::pair<std::string, unsigned>> told;
    return told;
}
unsigned g_command = 0;
} // namespace

std::string NotAvailableText(const std::string& feature) {
    return feature + " is not available on this platform.";
}

namespace {
bool TellOnce(const std::string& feature, const std::string& text) {
    RecordCall("NotAvailable:" + feature);
    {
        std::lock_guard lock(g_mutex);
        if (!Told().insert({feature, g_command}).second)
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

void SetCommandUnderWay(unsigned command) {
    std::lock_guard lock(g_mutex);
    g_command = command;
}

void ResetNotAvailableNotices() {
    std::lock_guard lock(g_mutex);
    Told().clear();
}

} // namespace outside
