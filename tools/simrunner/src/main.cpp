// The route-table simulator the simulation dialog starts: it connects to
// the dialog's pipe (named by its only argument), takes the island file's
// path as the first message, simulates, reports each step as a line and
// "FINISHED" at the end, then waits for "QUIT". A "QUIT" during the run
// stops it between two devices.
#include "simrunner/IslandFile.h"
#include "simrunner/SimulationRun.h"

#include "corelib/AtomicFile.h"
#include "corelib/CNamedPipe.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct Inbox {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<std::string> path;
    std::atomic<bool> quit{false};
};

// Waits until cond holds, the pipe has gone or the time is up.
template <class Cond>
bool WaitFor(Inbox& inbox, const CNamedPipe& pipe, std::chrono::seconds limit, Cond cond) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::unique_lock guard(inbox.lock);
    while (!cond()) {
        if (!pipe.IsConnected() || std::chrono::steady_clock::now() >= until)
            return false;
        inbox.changed.wait_for(guard, std::chrono::milliseconds(100));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: simrunner PIPE\n");
        return 2;
    }
    Inbox inbox;
    CNamedPipe pipe;
    const auto received = [](void* owner, const std::string& message) {
        Inbox& in = *static_cast<Inbox*>(owner);
        std::lock_guard guard(in.lock);
        if (message == "QUIT")
            in.quit = true;
        else if (!in.path)
            in.path = message;
        in.changed.notify_all();
    };
    if (!pipe.Initialize(false, "QUIT", &inbox, received, argv[1])) {
        std::fprintf(stderr, "simrunner: cannot connect to %s\n", argv[1]);
        return 1;
    }
    if (!WaitFor(inbox, pipe, std::chrono::seconds(30), [&] { return inbox.path || inbox.quit; }) ||
        inbox.quit)
        return inbox.quit ? 0 : 1;
    const auto log = [&](const std::string& line) { pipe.Send(line); };
    std::string text, error;
    simrunner::IslandFile file;
    if (!ReadWholeFile(*inbox.path, text)) {
        log("Error: cannot read the island file " + *inbox.path + ".");
    } else if (!simrunner::ParseIslandFile(text, file, error)) {
        log("Error: " + *inbox.path + " is not an island file: " + error + ".");
    } else {
        simrunner::SimulationRun run(log, inbox.quit);
        run.Run(file);
    }
    if (inbox.quit)
        return 0;
    pipe.Send("FINISHED");
    WaitFor(inbox, pipe, std::chrono::seconds(30), [&] { return inbox.quit.load(); });
    return 0;
}
