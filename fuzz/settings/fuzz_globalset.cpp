// The user's global settings (CGlobalSet) over any "canvas.ini": every getter
// reads it, and each setter changes its own keys and no other.
// Seeds: resources/conf, fuzz/regressions/conf.
#include "Snapshot.h"

#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace fuzzsettings;

namespace {

// Set once by Setup, then read by every run to find the settings file that it overwrites.
fs::path g_user;

// Builds a folder tree named after the process id, so that fuzzers running side by side do not
// overwrite each other's settings, and points the environment at it.
void Setup() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path root = base / ("fuzz_globalset." + std::to_string(::getpid()));
    g_user = root / "home";
    fs::create_directories(g_user);
    fs::create_directories(root / "system" / "conf");
    // The installation's defaults underneath, when the source tree is at hand.
    const char* source = std::getenv("MAPDESK_SOURCE_DIR");
    const fs::path fix = fs::path(source ? source : ".") / "resources" / "conf" / "fix_Canvas.ini";
    // The error code keeps a failed copy from throwing; it is ignored, so the run goes on without
    // the defaults.
    std::error_code ec;
    fs::copy_file(fix, root / "system" / "conf" / "fix_Canvas.ini", fs::copy_options::overwrite_existing, ec);
    ::setenv("MAPDESK_HOME", g_user.c_str(), 1);
    ::setenv("MAPDESK_SYSTEM_DIR", (root / "system").c_str(), 1);
}

// The values are dropped, as only a crash counts here. A getter may itself rewrite the file, so
// this has to run before the snapshot that the setter is measured against.
void ReadEverything() {
    CGlobalSet::GetSvrIP();
    CGlobalSet::GetServPort();
    CGlobalSet::GetIsHttps();
    CGlobalSet::GetTimeout();
    CGlobalSet::GetCurUser();
    CGlobalSet::GetLastUserName();
    CGlobalSet::IsFirstUse();
    CGlobalSet::GetHttpProxy(); // seals a password typed in by hand
    CGlobalSet::GetTutorial();
    CGlobalSet::GetStartedDoc();
    CGlobalSet::GetManual();
    CGlobalSet::GetFeedback();
    CGlobalSet::GetOnlineUrl();
    CGlobalSet::GetEmailInfo();
    CGlobalSet::GetQuorvaneForum();
    CGlobalSet::GetMapdeskMutexName();
    CGlobalSet::GetOpenVisioBy();
    CGlobalSet::GetCheckUpdateOption();
    CGlobalSet::GetTypeCalMethod();
    CGlobalSet::GetSimpleRunCount();
}

} // namespace

// libFuzzer calls this once before the first input, so both environment variables are in place
// before any settings are read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path file = g_user / CGlobalSet::kUserFileName;
    if (!WriteFileAtomicNoSync(file, text))
        std::abort();
    // A fresh look at the file: its time stamp may not have moved since the last input.
    CGlobalSet::Load();
    ReadEverything();

    // Taken after the getters: a password sealed by GetHttpProxy would otherwise look like a
    // change made by the setter.
    const Settings before = Snapshot(file);
    // The text's own hash picks the setter, so a kept input runs the same one when replayed with
    // the same standard library.
    const std::size_t h = std::hash<std::string>()(text);
    bool ok = true;
    // The keys the chosen setter may touch, in lower case because Snapshot lowers section and key
    // names before they are compared.
    std::vector<std::pair<std::string, std::string>> mine;
    switch (h % 6) {
    case 0:
        ok = CGlobalSet::SetSvrIP("192.0.2.1");
        mine = {{"appliance", "ipaddr"}};
        break;
    case 1:
        ok = CGlobalSet::SetServPort(static_cast<int>(h >> 8) % 65536);
        mine = {{"appliance", "port"}};
        break;
    case 2:
        ok = CGlobalSet::SetCurUser("\"quoted user\"");
        mine = {{"global", "curuser"}};
        break;
    case 3:
        ok = CGlobalSet::AddSimpleRunCount();
        mine = {{"global", "simpleruncount"}};
        break;
    case 4:
        // One call stores the whole proxy, so five keys are allowed to change together.
        ok = CGlobalSet::SetHttpProxy(CHttpProxy(2, "proxy.example", 3128, " user ", "secret"));
        mine = {{"internetoption", "mode"},
                {"internetoption", "proxyaddress"},
                {"internetoption", "proxyport"},
                {"internetoption", "proxyuser"},
                {"internetoption", "proxypwd"}};
        break;
    // Takes the remaining remainder, 5.
    default:
        ok = CGlobalSet::SetFirstUse(false);
        mine = {{"global", "firstuse"}};
        break;
    }
    // Setup created the folder, so a refusal is treated as a finding whatever the input held.
    if (!ok) {
        std::fprintf(stderr, "a setter failed on a writable folder\n");
        std::abort();
    }
    // A key outside the list may not appear, vanish or take another value. The listed keys are not
    // compared, so a setter that writes the value already there passes too.
    if (!OnlyChanged(before, Snapshot(file), mine)) {
        std::fprintf(stderr, "a setter changed settings other than its own (case %zu)\n", h % 6);
        std::abort();
    }
    return 0;
}
