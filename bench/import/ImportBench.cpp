// Importing generated networks of routers (a grid 100 routers wide, each
// with its LAN, point-to-point links to its east and south neighbours, a
// route table of about a hundred routes and its CDP neighbours) from saved
// configurations and show output, and compiling the path tables from what
// was imported. Each size runs in a process of its own, so that its peak
// memory is its own. Beside it in the same run: the floor (reading every
// file with fread) and a plain Python script parsing the same files.
// Targets: import plus compile of 5,000 routers within 3 times the floor,
// the time per router flat from 1,000 to 10,000 routers, peak memory within
// 3 times the files' size.
#include "corelib/AtomicFile.h"
#include "devstock/NetworkImport.h"
#include "pathpanel/PathEngine.h"
#include "pathpanel/RouteSource.h"
#include "topostore/WorkspaceDb.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// x is also the second octet of each router's LAN address, so this cannot grow past 256. The sizes
// in main are rows times this: 10, 50 and 100 rows.
constexpr int kCols = 100;
constexpr double kFloorTarget = 3.0;
constexpr double kMemoryTarget = 3.0;
constexpr double kFlatTarget = 1.5; // time per router at 10,000 against 1,000
// A lower limit, unlike the targets above: the script must take at least this many times as long
// as import and compile together.
constexpr double kScriptTarget = 10.0;

std::string Name(int x, int y) {
    return "R" + std::to_string(x) + "-" + std::to_string(y);
}

std::string Dotted(unsigned v) {
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 255) + "." +
           std::to_string((v >> 8) & 255) + "." + std::to_string(v & 255);
}

// One end of a link as its own router sees it: its interface and address, then the router,
// interface and address at the other end.
struct Port {
    std::string name, ip, peer, peerPort, peerIp;
};

// One /30 per link, in link order.
std::vector<std::vector<Port>> Links(int rows) {
    // A flat table indexed by x * rows + y. Write looks its routers up with the same formula, so
    // the two must change together.
    std::vector<std::vector<Port>> ifs(static_cast<std::size_t>(kCols * rows));
    unsigned link = (172u << 24) | (16u << 16);
    const auto connect = [&](int ax, int ay, char da, int bx, int by, char db) {
        const std::string a = std::string("GigabitEthernet0/") + da,
                          b = std::string("GigabitEthernet0/") + db;
        ifs[static_cast<std::size_t>(ax * rows + ay)].push_back(
            {a, Dotted(link + 1), Name(bx, by), b, Dotted(link + 2)});
        ifs[static_cast<std::size_t>(bx * rows + by)].push_back(
            {b, Dotted(link + 2), Name(ax, ay), a, Dotted(link + 1)});
        // A /30 spans four addresses, so the second link starts at 172.16.0.4.
        link += 4;
    };
    // Each link is made once, from its western or northern end, and the grid does not wrap round.
    // Ten rows give 99 * 10 + 100 * 9 = 1,890 links. Every router gets at least one port, which
    // Write relies on when it takes ports.front().
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows; ++y) {
            if (x + 1 < kCols)
                connect(x, y, 'E', x + 1, y, 'W');
            if (y + 1 < rows)
                connect(x, y, 'S', x, y + 1, 'N');
        }
    return ifs;
}

// Writes two files per router, the configuration and a session with both show outputs, so 5,000
// routers make 10,000 files.
void Write(const fs::path& dir, int rows) {
    const auto links = Links(rows);
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows; ++y) {
            const auto& ports = links[static_cast<std::size_t>(x * rows + y)];
            std::ostringstream cfg;
            cfg << "hostname " << Name(x, y) << "\n!\ninterface Vlan1\n ip address 10." << x << "." << y % 256
                << ".1 255.255.255.0\n!\n";
            for (const Port& p : ports)
                cfg << "interface " << p.name << "\n ip address " << p.ip << " 255.255.255.252\n!\n";
            // The unnamed stream is flushed and closed at the end of the statement, so no
            // descriptors pile up over thousands of files.
            std::ofstream(dir / (Name(x, y) + ".config")) << cfg.str();
            std::ostringstream rt;
            rt << Name(x, y)
               << "#show ip route\nCodes: C - connected, O - OSPF\n\nGateway of last resort is not set\n\n";
            rt << "C        10." << x << "." << y % 256 << ".0/24 is directly connected, Vlan1\n";
            // One OSPF route for every other column, 99 in all, with a metric that grows with the
            // distance: from column 3 to column 10 it is 7 + 1 = 8. All of them leave by the
            // router's first port, whichever way the column lies.
            for (int ox = 0; ox < kCols; ++ox)
                if (ox != x)
                    rt << "O        10." << ox << ".0.0/16 [110/" << std::abs(ox - x) + 1 << "] via "
                       << ports.front().peerIp << ", 00:10:00, " << ports.front().name << "\n";
            rt << Name(x, y) << "#show cdp neighbors detail\n";
            for (const Port& p : ports)
                rt << "-------------------------\nDevice ID: " << p.peer
                   << "\nEntry address(es):\n  IP address: " << p.peerIp
                   << "\nPlatform: cisco ISR4331,  Capabilities: Router\nInterface: " << p.name
                   << ",  Port ID (outgoing port): " << p.peerPort << "\n";
            std::ofstream(dir / (Name(x, y) + "-session.txt")) << rt.str();
        }
}

double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls within a process,
// so a second size run in the same process would start from the first one's peak.
long PeakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The floor: every file read whole with fread.
double FreadMs(const std::vector<fs::path>& files, std::size_t& bytes) {
    const auto t = std::chrono::steady_clock::now();
    // Reset here because RunSize calls this twice with the same variable; the total would
    // otherwise be doubled.
    bytes = 0;
    // One buffer serves all files, so it soon reaches the largest size and stops allocating.
    std::string text;
    for (const fs::path& f : files) {
        std::FILE* in = std::fopen(f.c_str(), "rb");
        if (!in)
            continue;
        text.resize(fs::file_size(f));
        bytes += std::fread(text.data(), 1, text.size(), in);
        std::fclose(in);
    }
    return Ms(t);
}

// What the data folder's format costs by itself: files of the sizes the
// import wrote, created and written one by one into an empty folder of the
// same file system, then one sync of it (as the import does).
void WriteFloorMs(const fs::path& data, const fs::path& scratch, double& writeMs, double& syncMs) {
    // Only the names and sizes of the files directly in the folder are taken; subfolders are not
    // entered.
    std::vector<std::pair<std::string, std::size_t>> tables;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data, ec))
        if (e.is_regular_file())
            tables.emplace_back(e.path().filename().string(), static_cast<std::size_t>(e.file_size()));
    fs::create_directories(scratch);
    ::sync();
    // Files above 1 MB are written in several pieces from this one block, so producing the content
    // costs nothing while the clock runs.
    const std::string text(1 << 20, 'x');
    auto t = std::chrono::steady_clock::now();
    for (const auto& [name, size] : tables) {
        // O_EXCL makes an existing file fail, so what is timed is always a creation, never an
        // overwrite.
        const int fd = ::open((scratch / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        // A write may take fewer bytes than it was offered, so the loop goes on with what is left
        // and gives up on an error.
        for (std::size_t left = size; left > 0;) {
            const ssize_t n = ::write(fd, text.data(), std::min(left, text.size()));
            if (n <= 0)
                break;
            left -= static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    writeMs = Ms(t);
    t = std::chrono::steady_clock::now();
    // syncfs flushes the whole file system and not just this folder. That is why a sync ran before
    // the clock started: earlier unwritten data would be charged to these files.
    if (const int fd = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    syncMs = Ms(t);
}

// Returns the number the script prints first, taken as milliseconds, so starting the interpreter
// counts only if the script counts it itself. IMPORT_PEER has to be a string literal, since it is
// joined to its neighbours at compile time. The result is -1 if the script fails or prints
// nothing.
double ScriptMs(const fs::path& in) {
    const std::string cmd = "python3 '" IMPORT_PEER "' '" + in.string() + "'";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        if (pclose(p) != 0)
            return -1;
    }
    return out.empty() ? -1 : std::atof(out.c_str());
}

// Crosses the pipe in RunChild as raw bytes, so it may hold plain values only. A string or vector
// member would arrive as a pointer into the child's memory.
struct Figures {
    double floorMs = 0, importMs = 0, compileMs = 0, scriptMs = 0;
    double writeFloorMs = 0, syncFloorMs = 0; // the table files alone: created and written, then synced
    double filesMb = 0;
    double peakMb = 0, peakBeforeMb = 0;
    int routers = 0;
    bool ok = false;
};

// One size, in this process; the workspace is saved and opened again at the main size.
Figures RunSize(int rows, bool withWorkspace) {
    Figures out;
    out.routers = kCols * rows;
    // The process id keeps the folders of separate runs apart; a forked child has an id of its
    // own.
    const fs::path root = fs::temp_directory_path() / ("import-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "in");
    Write(root / "in", rows);
    ::sync(); // the engineer's files are on disk before anything is measured
    // Collected before the clock starts, so finding the files is part of neither the floor nor the
    // import.
    const auto files = NetworkImport::CollectFiles({root / "in"});
    std::size_t bytes = 0;
    FreadMs(files, bytes); // warm the page cache as the import will find it
    out.floorMs = FreadMs(files, bytes);
    out.filesMb = bytes / 1048576.0;
    // Taken after the files were generated and read, so the mark already includes that work. The
    // later difference is only what import and compile push it beyond.
    out.peakBeforeMb = static_cast<double>(PeakMb());

    GlobalDevstock current, result;
    const QVDataFolder folder((root / "data").string(), "Current");
    auto t = std::chrono::steady_clock::now();
    const ImportReport report = NetworkImport::Import(current, files, folder, result, {});
    out.importMs = Ms(t);
    t = std::chrono::steady_clock::now();
    // Reads from the folder the import was given for its data, so the compile can only follow the
    // import. Setting up this source counts as compile time.
    DataFolderRouteSource tables(folder);
    const auto engine = PathEngine::Compile(result, tables);
    out.compileMs = Ms(t);
    // Read before the write floor and the workspace run, whose memory would otherwise count as the
    // import's.
    out.peakMb = static_cast<double>(PeakMb());
    // A fast run counts only if it was complete: no problems reported, an engine built and one
    // device for each generated router.
    out.ok =
        report.problems.empty() && engine && result.DeviceCount() == static_cast<std::size_t>(out.routers);
    WriteFloorMs(root / "data", root / "write-floor", out.writeFloorMs, out.syncFloorMs);
    std::printf(
        "  %5d routers: %zu files, %.1f MB; %zu devices, %zu links, %zu problems, %zu routes compiled\n",
        out.routers, files.size(), out.filesMb, result.DeviceCount(), result.GetLinks().size(),
        report.problems.size(), engine ? engine->GetStats().routes : 0);

    if (withWorkspace) {
        std::string error;
        auto db = WorkspaceDb::Open((root / WorkspaceDb::kFileName).string(), true, error);
        t = std::chrono::steady_clock::now();
        const bool saved = db && db->SaveTopology(result);
        const double saveMs = Ms(t);
        // Lets go of the first database before the same file is opened again. It falls between the
        // two timings and is part of neither.
        db.reset();
        t = std::chrono::steady_clock::now();
        auto again = WorkspaceDb::Open((root / WorkspaceDb::kFileName).string(), false, error);
        GlobalDevstock back;
        const bool loaded = again && again->LoadTopology(back);
        const double openMs = Ms(t);
        std::printf("         save into the workspace %.1f ms %s; open it again %.1f ms (%zu devices)\n",
                    saveMs, saved ? "ok" : error.c_str(), openMs, back.DeviceCount());
        out.ok = out.ok && saved && loaded;
        // The script parses the same input files, so it has to run before the folder is removed
        // below.
        out.scriptMs = ScriptMs(root / "in");
    }
    fs::remove_all(root);
    return out;
}

// Runs one size in a child process and reads its figures back.
bool RunChild(int rows, bool withWorkspace, Figures& out) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return false;
    // Text still in the buffer would be copied by the fork and printed by both processes.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFd[0]);
        const Figures f = RunSize(rows, withWorkspace);
        // Needed because _exit does not flush stdio, and the size's printed lines would be lost
        // when stdout is not a terminal.
        std::fflush(stdout);
        (void)!::write(pipeFd[1], &f, sizeof f);
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    // The parent has closed its own write end, so a child that dies early gives end of file here
    // instead of a wait without end. The read comes up short then, and the size counts as not run.
    const bool got = ::read(pipeFd[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Says only that the figures arrived and the child ended normally. Whether the run itself was
    // good is in out.ok.
    return got && WIFEXITED(status);
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv) {
    // "import_bench 5000": that size alone, in this process (for a profiler).
    if (argc > 1) {
        const int routers = std::atoi(argv[1]);
        // atoi gives 0 for text that is no number, which is refused here too. 5050 is refused
        // because it leaves half a row; 5000 becomes 50 rows.
        if (routers < kCols || routers % kCols != 0) {
            std::printf("usage: import_bench [routers, a multiple of %d]\n", kCols);
            return 2;
        }
        const Figures f = RunSize(routers / kCols, false);
        std::printf("  floor %.1f ms, import %.1f ms, compile %.1f ms: %.1f times the floor; "
                    "peak memory added %.1f MB, %.1f times the files; the table files alone %.1f + %.1f ms "
                    "(write, sync)\n",
                    f.floorMs, f.importMs, f.compileMs, (f.importMs + f.compileMs) / f.floorMs,
                    f.peakMb - f.peakBeforeMb, (f.peakMb - f.peakBeforeMb) / f.filesMb, f.writeFloorMs,
                    f.syncFloorMs);
        return f.ok ? 0 : 1;
    }
    std::printf("import: saved configurations, route tables and CDP neighbours of generated routers\n");
    Figures small, main, large;
    // The sizes run one after another, and the first failure skips the rest. Only the middle one
    // also does the workspace and the script, so scriptMs stays 0 in the other two.
    if (!RunChild(10, false, small) || !RunChild(50, true, main) || !RunChild(100, false, large)) {
        std::printf("import: a size did not run\n");
        return 1;
    }
    std::printf("\n  %-34s %10s %10s %10s\n", "", "1,000", "5,000", "10,000");
    const auto row = [&](const char* what, double a, double b, double c) {
        std::printf("  %-34s %10.1f %10.1f %10.1f\n", what, a, b, c);
    };
    row("floor: fread every file (ms)", small.floorMs, main.floorMs, large.floorMs);
    row("import (ms)", small.importMs, main.importMs, large.importMs);
    row("compile the path tables (ms)", small.compileMs, main.compileMs, large.compileMs);
    row("  beside: write the table files (ms)", small.writeFloorMs, main.writeFloorMs, large.writeFloorMs);
    row("  beside: one sync of them (ms)", small.syncFloorMs, main.syncFloorMs, large.syncFloorMs);
    // Import and compile are taken together, as in the floor target.
    const auto perRouter = [](const Figures& f) { return (f.importMs + f.compileMs) / f.routers; };
    row("import + compile per router (ms)", perRouter(small), perRouter(main), perRouter(large));
    row("peak memory added (MB)", small.peakMb - small.peakBeforeMb, main.peakMb - main.peakBeforeMb,
        large.peakMb - large.peakBeforeMb);
    row("files (MB)", small.filesMb, main.filesMb, large.filesMb);

    const double floorRatio = (main.importMs + main.compileMs) / main.floorMs;
    const double memRatio = (main.peakMb - main.peakBeforeMb) / main.filesMb;
    // 1.0 means that the cost grows in step with the number of routers. If 1,000 took 100 ms and
    // 10,000 took 1,200 ms, this would be 0.12 / 0.1 = 1.2, within the target.
    const double flat = perRouter(large) / perRouter(small);
    std::printf("\n  import + compile / floor at 5,000:   %6.1f   target <= %.0f   %s\n", floorRatio,
                kFloorTarget, Verdict(floorRatio <= kFloorTarget));
    std::printf("  per router, 10,000 / 1,000:          %6.2f   target <= %.1f   %s\n", flat, kFlatTarget,
                Verdict(flat <= kFlatTarget));
    std::printf("  peak memory / files at 5,000:        %6.1f   target <= %.0f   %s\n", memRatio,
                kMemoryTarget, Verdict(memRatio <= kMemoryTarget));
    std::printf("  the table files alone / floor:       %6.1f   (written one by one, then synced; the "
                "data folder's format)\n",
                (main.writeFloorMs + main.syncFloorMs) / main.floorMs);
    // ScriptMs gives -1 on failure, so a missing interpreter or script costs this line only and
    // not the exit status.
    if (main.scriptMs > 0) {
        const double script = main.scriptMs / (main.importMs + main.compileMs);
        std::printf("  Python script / import + compile:    %6.1f   target >= %.0f   %s  (script %.0f ms)\n",
                    script, kScriptTarget, Verdict(script >= kScriptTarget), main.scriptMs);
    } else {
        std::printf("  the Python script did not run\n");
    }
    // The status tells whether the runs were complete. A missed target is printed but still exits
    // with 0.
    return small.ok && main.ok && large.ok ? 0 : 1;
}
