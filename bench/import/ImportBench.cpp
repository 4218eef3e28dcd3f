// Importing a generated network of 5,000 routers (the grid of the path
// benchmark: 100 x 50 routers, each with its LAN and point-to-point links to
// its east and south neighbours) from saved configurations and route tables:
// the time and peak memory of the import beside the time to only read the
// same files, then saving the workspace, opening it again and saving it
// unchanged.
#include "corelib/AtomicFile.h"
#include "devstock/NetworkImport.h"
#include "topostore/WorkspaceDb.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCols = 100;
constexpr int kRows = 50;

std::string Name(int x, int y) {
    return "R" + std::to_string(x) + "-" + std::to_string(y);
}

std::string Dotted(unsigned v) {
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 255) + "." +
           std::to_string((v >> 8) & 255) + "." + std::to_string(v & 255);
}

// The address of a router's end of the link towards a neighbour, as the path
// benchmark numbers them: one /30 per link, in link order.
struct Links {
    std::vector<std::vector<std::pair<std::string, std::string>>> ifs; // per router: (name, address)
    Links() : ifs(kCols * kRows) {
        unsigned link = (172u << 24) | (16u << 16);
        const auto connect = [&](int a, char da, int b, char db) {
            ifs[static_cast<std::size_t>(a)].push_back(
                {std::string("GigabitEthernet0/") + da, Dotted(link + 1)});
            ifs[static_cast<std::size_t>(b)].push_back(
                {std::string("GigabitEthernet0/") + db, Dotted(link + 2)});
            link += 4;
        };
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                if (x + 1 < kCols)
                    connect(x * kRows + y, 'E', (x + 1) * kRows + y, 'W');
                if (y + 1 < kRows)
                    connect(x * kRows + y, 'S', x * kRows + y + 1, 'N');
            }
    }
};

void Write(const fs::path& dir) {
    const Links links;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int i = x * kRows + y;
            std::ostringstream cfg;
            cfg << "hostname " << Name(x, y) << "\n!\ninterface Vlan1\n ip address 10." << x << "." << y
                << ".1 255.255.255.0\n!\n";
            for (const auto& [ifName, ip] : links.ifs[static_cast<std::size_t>(i)])
                cfg << "interface " << ifName << "\n ip address " << ip << " 255.255.255.252\n!\n";
            std::ofstream(dir / (Name(x, y) + ".config")) << cfg.str();
            std::ostringstream rt;
            rt << Name(x, y)
               << "#show ip route\nCodes: C - connected, O - OSPF\n\nGateway of last resort is not set\n\n";
            rt << "C        10." << x << "." << y << ".0/24 is directly connected, Vlan1\n";
            for (int ox = 0; ox < kCols; ++ox)
                if (ox != x)
                    rt << "O        10." << ox << ".0.0/16 [110/" << std::abs(ox - x) + 1
                       << "] via 172.16.0.1, 00:10:00, GigabitEthernet0/" << (ox > x ? 'E' : 'W') << "\n";
            std::ofstream(dir / (Name(x, y) + ".route.txt")) << rt.str();
        }
}

double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

long PeakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("import-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "in");
    Write(root / "in");
    ::sync(); // the engineer's files are on disk before anything is measured
    const auto files = NetworkImport::CollectFiles({root / "in"});

    // The floor: only reading the files.
    auto t = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes += text.size();
    }
    const double readMs = Ms(t);
    // The second floor: reading them and writing them into a folder, as the
    // import keeps the tables in the workspace's data folder.
    t = std::chrono::steady_clock::now();
    fs::create_directories(root / "copy");
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteFileAtomicNoSync(root / "copy" / f.filename(), text);
    }
    SyncFileSystemOf(root / "copy");
    const double copyMs = Ms(t);
    fs::remove_all(root / "copy");
    ::sync();
    const long peakBefore = PeakMb();

    GlobalDevstock current, result;
    t = std::chrono::steady_clock::now();
    const ImportReport report =
        NetworkImport::Import(current, files, QVDataFolder((root / "data").string(), "Current"), result, {});
    const double importMs = Ms(t);
    const long peakAfter = PeakMb();

    std::string error;
    auto db = WorkspaceDb::Open((root / WorkspaceDb::kFileName).string(), true, error);
    t = std::chrono::steady_clock::now();
    const bool saved = db && db->SaveTopology(result);
    const double saveMs = Ms(t);
    db.reset();
    t = std::chrono::steady_clock::now();
    auto again = WorkspaceDb::Open((root / WorkspaceDb::kFileName).string(), false, error);
    GlobalDevstock back;
    const bool loaded = again && again->LoadTopology(back);
    const double openMs = Ms(t);
    // Saving what was opened writes no row: only changes are written.
    t = std::chrono::steady_clock::now();
    const bool resaved = loaded && again->SaveTopology(back);
    const double resaveMs = Ms(t);

    std::printf("import: %zu files (%.1f MB) of %d routers\n", files.size(), bytes / 1e6, kCols * kRows);
    std::printf("  read the files only                 %9.1f ms\n", readMs);
    std::printf("  read them and copy them to a folder %9.1f ms\n", copyMs);
    std::printf("  import (parse, merge, links, store) %9.1f ms   %zu devices, %zu links, %zu problems\n",
                importMs, result.DeviceCount(), result.GetLinks().size(), report.problems.size());
    std::printf("  save into the workspace             %9.1f ms   %s\n", saveMs,
                saved ? "ok" : error.c_str());
    std::printf("  open the workspace again            %9.1f ms   %zu devices %s\n", openMs,
                back.DeviceCount(), loaded ? "" : error.c_str());
    std::printf("  save it again unchanged             %9.1f ms   %s\n", resaveMs, resaved ? "ok" : "failed");
    std::printf("  peak memory                         %9ld MB (%ld MB before the import)\n", peakAfter,
                peakBefore);
    std::printf("  import / reading the files:            %.1f\n", importMs / readMs);
    std::printf("  import / reading and copying them:     %.1f\n", importMs / copyMs);
    fs::remove_all(root);
    return report.problems.empty() && saved && loaded && resaved ? 0 : 1;
}
