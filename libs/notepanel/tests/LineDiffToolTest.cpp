// The line difference against the system's diff tool: generated pairs of
// files, up to 100,000 lines with up to 10,000 changes, must give the very
// hunks that `diff -U0` prints, so that a compare in the program and one in
// a terminal count and place the same differences.
#include "notepanel/LineDiff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using notepanel::LineDiff;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kDiffTool = "/usr/bin/diff";

// How a generated pair is made: the left file's lines, then changes spread
// over it (a changed line, an added line or a removed line, in turn).
struct Pair {
    const char* what;
    int lines;
    int changes;
    // Lines drawn from a few repeated texts (as configurations repeat "!"
    // and " no shutdown") instead of all distinct.
    int repeatedKinds;
    unsigned seed;
};

Lines Left(const Pair& p, std::mt19937& random) {
    Lines out;
    out.reserve(static_cast<size_t>(p.lines));
    for (int i = 0; i < p.lines; ++i) {
        if (p.repeatedKinds > 0)
            out.push_back("line " + std::to_string(random() % static_cast<unsigned>(p.repeatedKinds)));
        else
            out.push_back("interface Gi0/" + std::to_string(i));
    }
    return out;
}

Lines Right(const Pair& p, const Lines& left, std::mt19937& random) {
    std::vector<int> what(left.size(), -1); // -1 kept, 0 changed, 1 line added after, 2 removed
    for (int c = 0; c < p.changes && !left.empty(); ++c)
        what[random() % left.size()] = c % 3;
    Lines out;
    int fresh = 0;
    const auto made = [&] {
        return p.repeatedKinds > 0 ? "line " + std::to_string(random() % (p.repeatedKinds + 2u))
                                   : "new " + std::to_string(fresh++);
    };
    for (size_t i = 0; i < left.size(); ++i) {
        switch (what[i]) {
        case 0:
            out.push_back(made());
            break;
        case 1:
            out.push_back(left[i]);
            out.push_back(made());
            break;
        case 2:
            break;
        default:
            out.push_back(left[i]);
        }
    }
    return out;
}

void Write(const std::filesystem::path& file, const Lines& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines)
        out << line << '\n';
}

// The range of a side as the unified format writes it.
std::string Range(int before, int count) {
    const int start = count == 0 ? before : before + 1;
    return count == 1 ? std::to_string(start) : std::to_string(start) + "," + std::to_string(count);
}

// The "@@ -a,b +c,d @@" lines of the rows' hunks.
std::vector<std::string> OurHunks(const std::vector<LineDiff::Row>& rows) {
    std::vector<std::string> out;
    int leftBefore = 0, rightBefore = 0;
    size_t i = 0;
    while (i < rows.size()) {
        if (rows[i].kind == LineDiff::Kind::Same) {
            ++leftBefore;
            ++rightBefore;
            ++i;
            continue;
        }
        int left = 0, right = 0;
        for (; i < rows.size() && rows[i].kind != LineDiff::Kind::Same; ++i) {
            left += rows[i].left >= 0;
            right += rows[i].right >= 0;
        }
        out.push_back("@@ -" + Range(leftBefore, left) + " +" + Range(rightBefore, right) + " @@");
        leftBefore += left;
        rightBefore += right;
    }
    return out;
}

std::vector<std::string> ToolHunks(const std::filesystem::path& left, const std::filesystem::path& right) {
    const std::string command =
        std::string(kDiffTool) + " -U0 '" + left.string() + "' '" + right.string() + "'";
    std::vector<std::string> out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        if (line.rfind("@@ ", 0) == 0) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            out.push_back(line);
        }
    }
    ::pclose(pipe);
    return out;
}

class LineDiffToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDiffTool))
            GTEST_SKIP() << "no " << kDiffTool;
        m_folder = std::filesystem::temp_directory_path() / ("linediff-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(LineDiffToolTest, HunksEqualTheDiffToolsOnGeneratedPairs) {
    const Pair pairs[] = {
        {"20 changes in 1,000 distinct lines", 1000, 20, 0, 1},
        {"150 changes in 20,000 lines (more than the old search could keep)", 20000, 150, 0, 2},
        {"10,000 changes in 100,000 lines", 100000, 10000, 0, 3},
        {"500 changes among 20,000 repeated lines", 20000, 500, 4, 4},
        {"10,000 changes among 100,000 lines of 50 texts", 100000, 10000, 50, 5},
        {"every second line changed among three texts", 2000, 1000, 3, 6},
        {"a file against nearly nothing in common", 3000, 3000, 0, 7},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        std::mt19937 random(p.seed);
        const Lines left = Left(p, random);
        const Lines right = Right(p, left, random);
        Write(m_folder / "left", left);
        Write(m_folder / "right", right);
        const std::vector<std::string> expected = ToolHunks(m_folder / "left", m_folder / "right");
        ASSERT_FALSE(expected.empty());
        const std::vector<std::string> ours = OurHunks(LineDiff::Compare(left, right));
        ASSERT_EQ(ours.size(), expected.size());
        size_t firstDifferent = 0;
        while (firstDifferent < ours.size() && ours[firstDifferent] == expected[firstDifferent])
            ++firstDifferent;
        EXPECT_EQ(firstDifferent, ours.size()) << "first different hunk: ours " << ours[firstDifferent]
                                               << ", the tool's " << expected[firstDifferent];
    }
}

TEST_F(LineDiffToolTest, SmallPairsOfFewTextsEqualTheDiffTool) {
    // Many short pairs over two or three texts: the placements that only the
    // sliding of runs decides.
    std::mt19937 random(11);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Lines left, right;
        const unsigned kinds = 2 + trial % 2;
        for (unsigned i = random() % 12; i > 0; --i)
            left.push_back(std::string(1, static_cast<char>('a' + random() % kinds)));
        for (unsigned i = random() % 12; i > 0; --i)
            right.push_back(std::string(1, static_cast<char>('a' + random() % kinds)));
        Write(m_folder / "left", left);
        Write(m_folder / "right", right);
        EXPECT_EQ(OurHunks(LineDiff::Compare(left, right)), ToolHunks(m_folder / "left", m_folder / "right"));
    }
}
