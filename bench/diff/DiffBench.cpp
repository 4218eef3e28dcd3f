// The line difference of the compare window beside `diff -U0` on the same
// generated configuration files, timed in the same run: read both files,
// split them into lines and compare them, against the tool doing the same
// with its output thrown away. Prints each time, the ratio and its target.
#include "notepanel/ConfigFilePlace.h"
#include "notepanel/LineDiff.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using notepanel::LineDiff;

namespace {

constexpr const char* kDiffTool = "/usr/bin/diff";
// The compare may take at most this many times the tool's time.
constexpr double kTarget = 2.0;
constexpr int kRounds = 5;

struct Size {
    int lines;
    int changes;
};

// A configuration-like file: interface blocks with repeated lines ("!",
// " no shutdown") and distinct ones, and a copy with changes spread over it.
void Generate(const Size& size, const fs::path& left, const fs::path& right) {
    std::mt19937 random(static_cast<unsigned>(size.lines + size.changes));
    std::vector<std::string> lines;
    for (int i = 0; lines.size() < static_cast<size_t>(size.lines); ++i) {
        lines.push_back("interface GigabitEthernet0/" + std::to_string(i));
        lines.push_back(" description uplink " + std::to_string(i));
        lines.push_back(" ip address 10." + std::to_string(i / 250) + "." + std::to_string(i % 250) +
                        ".1 255.255.255.0");
        lines.push_back(" no shutdown");
        lines.push_back("!");
    }
    lines.resize(static_cast<size_t>(size.lines));
    std::vector<int> what(lines.size(), -1);
    for (int c = 0; c < size.changes; ++c)
        what[random() % lines.size()] = c % 3;
    std::ofstream l(left, std::ios::binary), r(right, std::ios::binary);
    for (size_t i = 0; i < lines.size(); ++i) {
        l << lines[i] << '\n';
        if (what[i] == 0)
            r << lines[i] << " changed\n";
        else if (what[i] == 1)
            r << lines[i] << '\n' << " added " << i << '\n';
        else if (what[i] == -1)
            r << lines[i] << '\n';
    }
}

double Millis(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The best of a few rounds of the compare: read, split, compare, hunks.
double CompareMs(const fs::path& left, const fs::path& right, size_t& hunks) {
    double best = 1e18;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::string a, b;
        notepanel::ConfigFilePlace::ReadText(left.string(), a);
        notepanel::ConfigFilePlace::ReadText(right.string(), b);
        hunks = LineDiff::Hunks(LineDiff::Compare(LineDiff::SplitLines(a), LineDiff::SplitLines(b))).size();
        best = std::min(best, Millis(start));
    }
    return best;
}

// The best of a few rounds of the tool, its output to /dev/null.
double ToolMs(const fs::path& left, const fs::path& right) {
    double best = 1e18;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string l = left.string(), r = right.string();
    for (int round = 0; round < kRounds; ++round) {
        char* argv[] = {const_cast<char*>(kDiffTool), const_cast<char*>("-U0"), const_cast<char*>(l.c_str()),
                        const_cast<char*>(r.c_str()), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, kDiffTool, &actions, nullptr, argv, environ) != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        best = std::min(best, Millis(start));
    }
    posix_spawn_file_actions_destroy(&actions);
    return best;
}

} // namespace

int main() {
    if (!fs::exists(kDiffTool)) {
        std::printf("bench_diff: no %s to compare with\n", kDiffTool);
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("bench-diff-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const Size sizes[] = {{20000, 20}, {20000, 150}, {100000, 1000}, {100000, 10000}};
    std::printf("diff: the compare window's line difference beside %s -U0 (best of %d, ms)\n\n", kDiffTool,
                kRounds);
    std::printf("  %-24s %10s %10s %8s %8s %8s\n", "lines / changes", "compare", "diff", "ratio", "target",
                "");
    bool all = true;
    for (const Size& size : sizes) {
        const fs::path left = folder / "left.config", right = folder / "right.config";
        Generate(size, left, right);
        size_t hunks = 0;
        const double ours = CompareMs(left, right, hunks);
        const double tool = ToolMs(left, right);
        const double ratio = ours / tool;
        const bool met = tool > 0 && ratio <= kTarget;
        all = all && met;
        char what[40];
        std::snprintf(what, sizeof what, "%d / %d", size.lines, size.changes);
        std::printf("  %-24s %10.2f %10.2f %7.2fx %7.1fx %8s  (%zu differences)\n", what, ours, tool, ratio,
                    kTarget, met ? "met" : "MISSED", hunks);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::printf("\n  every size within %.1fx the tool: %s\n", kTarget, all ? "met" : "MISSED");
    return 0;
}
