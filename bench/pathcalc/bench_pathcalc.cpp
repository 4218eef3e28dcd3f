// The path benchmark: generated networks of 1,000 and 5,000 routers written
// as the devices' configuration, route and ARP text, imported the way an
// engineer's files are, compiled into the path engine and traced for 200
// address pairs; the same files and pairs walked by the plain Python walker
// beside it (walker.py). Both must give the same hops and ends for every
// pair and branch; the ratios of their speeds are printed with the targets.
#include "GenNetwork.h"
#include "devstock/NetworkImport.h"
#include "pathpanel/PathEngine.h"
#include "pathpanel/RouteSource.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kMinSeconds = 1.5; // each timed loop runs at least this long
// The printed target text ">= 10x" in RunSize is a separate literal and has to change along with
// this value.
constexpr double kTarget = 10.0;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The rate covers all the repeated runs, while branches and hops are totals over one pass of the
// pairs.
struct Timing {
    double perSecond = 0;
    size_t branches = 0;
    size_t hops = 0;
};

// Repeats whole passes over the pairs until the minimum time is up, at least one. The clock is
// read only after a full pass, so runs times pairs is exactly the work done in the elapsed time.
// The result objects are reused between passes, and the counts come from what the last pass left
// in them.
Timing Trace(const PathEngine& engine, const std::vector<std::pair<IpAddress, IpAddress>>& pairs, int cap,
             std::vector<PathResult>& results) {
    PathOptions o;
    o.maxBranches = cap;
    results.resize(pairs.size());
    size_t runs = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        for (size_t i = 0; i < pairs.size(); ++i)
            engine.Discover(pairs[i].first, pairs[i].second, o, results[i]);
        ++runs;
        elapsed = Seconds(start);
    } while (elapsed < kMinSeconds);
    Timing t;
    t.perSecond = static_cast<double>(runs * pairs.size()) / elapsed;
    for (const PathResult& r : results) {
        t.branches += r.branches.size();
        t.hops += r.hops.size();
    }
    return t;
}

// Writes one line per branch: pair index, end and hops, parted by tabs. A hop is device, incoming
// interface, outgoing interface and next hop, with an empty last field when there is no next hop.
// RunSize compares these lines as plain text with the walker's, so any change of format must be
// made on both sides.
void WriteBranches(const PathEngine& e, const std::vector<PathResult>& results, const fs::path& file) {
    std::ofstream out(file);
    for (size_t i = 0; i < results.size(); ++i)
        for (const PathBranch& b : results[i].branches) {
            out << i << '\t' << PathEndName(b.end) << '\t';
            bool first = true;
            for (const PathHop& h : results[i].Hops(b)) {
                out << (first ? "" : " ") << e.DeviceName(h.device) << ',' << e.InterfaceName(h.inInterface)
                    << ',' << e.InterfaceName(h.outInterface) << ','
                    << (h.nextHop ? IpAddress(h.nextHop).textForm() : "");
                first = false;
            }
            out << '\n';
        }
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

double JsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    // The 3 stands for two quotes and the colon: for the key load_s the number is read from 9
    // characters after the match. A missing key gives 0, as does text that is no number.
    return at == std::string::npos ? 0.0 : std::atof(json.c_str() + at + key.size() + 3);
}

std::string Rate(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%12.0f", v);
    return b;
}

// One network size; false when the engine and the walker disagree.
bool RunSize(int routers, const fs::path& root) {
    // The steps depend on each other through files in root: the generated text is imported into
    // data, the engine is compiled from that, and the walker reads the generated text and
    // pairs.txt itself.
    const fs::path in = root / "in", data = root / "data";
    auto t = Clock::now();
    const std::vector<pathbench::Pair> pairs = pathbench::WriteNetwork(routers, in);
    const double writeS = Seconds(t);
    {
        // The inner block closes the stream, so the pairs are on disk before the walker opens the
        // file.
        std::ofstream p(root / "pairs.txt");
        for (const auto& x : pairs)
            p << x.src << ' ' << x.dst << '\n';
    }

    // Through the import an engineer's files take.
    t = Clock::now();
    GlobalDevstock current, topo;
    const QVDataFolder folder(data.string(), "Current");
    const ImportReport report =
        NetworkImport::Import(current, NetworkImport::CollectFiles({in}), folder, topo);
    const double importS = Seconds(t);
    t = Clock::now();
    // The route source is set up on the same folder the import was given, so the import has to be
    // finished first.
    DataFolderRouteSource tables(folder);
    const auto engine = PathEngine::Compile(topo, tables);
    const double compileS = Seconds(t);
    const PathEngine::Stats& st = engine->GetStats();

    std::vector<std::pair<IpAddress, IpAddress>> addrs;
    for (const auto& x : pairs)
        addrs.emplace_back(IpAddress(x.src), IpAddress(x.dst));
    std::vector<PathResult> results;
    const Timing primary = Trace(*engine, addrs, 1, results);
    // This must be the last trace before WriteBranches: both calls fill the same results, and the
    // comparison needs all branches, not the single one per pair of the call above.
    const Timing every = Trace(*engine, addrs, 256, results);
    WriteBranches(*engine, results, root / "engine.txt");

    // The walker over the same files and pairs.
    const std::string cmd = "python3 '" PATHCALC_WALKER "' '" + in.string() + "' '" +
                            (root / "pairs.txt").string() + "' '" + (root / "walker.txt").string() + "' " +
                            std::to_string(kMinSeconds);
    std::string json;
    // Reads the walker's output up to its end, then takes the exit status. A status other than 0
    // discards what was read, so figures from a failed run are not reported.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            json += buf;
        if (pclose(p) != 0)
            json.clear();
    }
    if (json.empty()) {
        std::printf("pathcalc: the Python walker did not run (%s)\n", cmd.c_str());
        return false;
    }
    const double pyPrimary = JsonNumber(json, "primary_per_s");
    const double pyAll = JsonNumber(json, "all_per_s");

    // Every pair and branch alike.
    const auto mine = Lines(root / "engine.txt"), theirs = Lines(root / "walker.txt");
    size_t differ = 0;
    std::string firstDiff;
    // Runs to the end of the longer list. A line that one side lacks counts as a difference, so a
    // missing or short file cannot pass as equal.
    for (size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const std::string a = i < mine.size() ? mine[i] : "(none)",
                          b = i < theirs.size() ? theirs[i] : "(none)";
        // The counter goes up only for differing lines, and only the first of them is kept for the
        // report.
        if (a != b && differ++ == 0)
            firstDiff = "    engine: " + a + "\n    walker: " + b + "\n";
    }
    std::map<std::string, int> ends;
    for (const std::string& l : mine) {
        // Cuts out the field between the first two tabs, the name of the end, to count how often
        // each occurs. The map prints them in alphabetical order.
        const auto tab1 = l.find('\t'), tab2 = l.find('\t', tab1 + 1);
        ++ends[l.substr(tab1 + 1, tab2 - tab1 - 1)];
    }

    std::printf("\n%d routers, %zu pairs\n", routers, pairs.size());
    std::printf(
        "  files written %.1f s; imported %.1f s (%zu devices, %zu lines not understood); compiled %.2f s\n",
        writeS, importS, topo.DeviceCount(), report.problems.size(), compileS);
    std::printf("  engine: %zu routes under %zu prefixes, %zu next hops; walker loaded in %.1f s\n",
                st.routes, st.prefixes, st.nextHops, JsonNumber(json, "load_s"));
    std::printf("  %-22s %12s %12s %8s %8s\n", "one thread", "engine", "walker", "ratio", "target");
    const auto row = [](const char* what, double mineRate, double theirRate) {
        // A walker rate of 0 gives a ratio of 0 and prints as missed instead of dividing by zero.
        // A missed target does not affect the result of RunSize.
        const double ratio = theirRate > 0 ? mineRate / theirRate : 0;
        std::printf("  %-22s %s %s %7.1fx %7s  %s\n", what, Rate(mineRate).c_str(), Rate(theirRate).c_str(),
                    ratio, ">= 10x", ratio >= kTarget ? "met" : "MISSED");
    };
    row("primary paths/s", primary.perSecond, pyPrimary);
    row("all-branch traces/s", every.perSecond, pyAll);
    std::printf("  primary paths: %.1f hops on average\n", static_cast<double>(primary.hops) / pairs.size());
    std::printf("  branches: %zu of all pairs (walker %d);", every.branches,
                static_cast<int>(JsonNumber(json, "branches")));
    for (const auto& [end, count] : ends)
        std::printf(" %s %d,", end.c_str(), count);
    std::printf("\n  hops and ends: %s\n", differ == 0 ? "the same for every pair and branch"
                                                       : (std::to_string(differ) + " lines differ").c_str());
    if (differ)
        std::printf("%s", firstDiff.c_str());
    // The line count is checked against the traced branches as well, because two files that are
    // both empty or cut short alike would otherwise count as agreement.
    return differ == 0 && mine.size() == every.branches;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {1000, 5000};
    // Any arguments replace the default sizes.
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
    }
    // The process number in the name keeps runs at the same time out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("pathcalc-bench-" + std::to_string(::getpid()));
    bool same = true;
    std::printf("pathcalc: the path engine against a plain Python hop-by-hop walker\n");
    for (int n : sizes) {
        // Each size starts from an empty folder, so files of the previous network are not imported
        // into the next.
        fs::remove_all(root);
        fs::create_directories(root);
        // RunSize stands first in the expression so that it still runs after an earlier size has
        // failed; the other way round, the short circuit would skip it.
        same = RunSize(n, root) && same;
    }
    fs::remove_all(root);
    return same ? 0 : 1;
}
