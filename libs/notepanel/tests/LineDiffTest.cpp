// The line difference as side-by-side rows and their hunks, and the blocks
// of a configuration text that the property pane points at.
#include "notepanel/LineDiff.h"
#include "devicepanel/ConfigTextBlocks.h"

#include <gtest/gtest.h>

using notepanel::LineDiff;
using K = LineDiff::Kind;
using Rows = std::vector<LineDiff::Row>;

namespace {
// The braces hold two iterators over the literals. Those cannot convert to strings themselves, so
// the vector takes its range constructor and makes one string from each literal.
std::vector<std::string> L(std::initializer_list<const char*> lines) {
    return {lines.begin(), lines.end()};
}
} // namespace

// Between equal lines, the unmatched lines of both sides are paired in order as Changed, and what
// one side has left over becomes one-sided rows. For a b c d against a x d, b pairs with x as (1,
// 1), c stays alone as (2, -1), and d is Same at (3, 2). The moved line shows that the longer
// common run b c is kept rather than the single a.
TEST(LineDiffTest, RowsPairEqualChangedAndOneSidedLines) {
    struct Case {
        const char* what;
        std::vector<std::string> left, right;
        // Each row is a kind, a left index and a right index, counted from 0; -1 stands for the
        // side that has no line.
        Rows rows;
    } cases[] = {
        {"both empty", {}, {}, {}},
        {"equal", L({"a", "b"}), L({"a", "b"}), {{K::Same, 0, 0}, {K::Same, 1, 1}}},
        {"left empty", {}, L({"a", "b"}), {{K::RightOnly, -1, 0}, {K::RightOnly, -1, 1}}},
        {"right empty", L({"a"}), {}, {{K::LeftOnly, 0, -1}}},
        {"one line changed",
         L({"a", "b", "c"}),
         L({"a", "x", "c"}),
         {{K::Same, 0, 0}, {K::Changed, 1, 1}, {K::Same, 2, 2}}},
        {"a line added in the middle",
         L({"a", "c"}),
         L({"a", "b", "c"}),
         {{K::Same, 0, 0}, {K::RightOnly, -1, 1}, {K::Same, 1, 2}}},
        {"a line removed at the end", L({"a", "b"}), L({"a"}), {{K::Same, 0, 0}, {K::LeftOnly, 1, -1}}},
        {"two removed, one added: one change and one removal",
         L({"a", "b", "c", "d"}),
         L({"a", "x", "d"}),
         {{K::Same, 0, 0}, {K::Changed, 1, 1}, {K::LeftOnly, 2, -1}, {K::Same, 3, 2}}},
        {"a moved line is one removal and one addition",
         L({"a", "b", "c"}),
         L({"b", "c", "a"}),
         {{K::LeftOnly, 0, -1}, {K::Same, 1, 0}, {K::Same, 2, 1}, {K::RightOnly, -1, 2}}},
        {"nothing in common",
         L({"a", "b"}),
         L({"x", "y", "z"}),
         {{K::Changed, 0, 0}, {K::Changed, 1, 1}, {K::RightOnly, -1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineDiff::Compare(c.left, c.right), c.rows);
    }
}

TEST(LineDiffTest, HunksGatherNeighbouringDifferences) {
    const Rows rows =
        LineDiff::Compare(L({"a", "b", "c", "d", "e", "f"}), L({"a", "B", "C", "d", "e", "F", "g"}));
    // A hunk is its first and last row, both inclusive, counted in rows and not in lines of either
    // file. Rows 1 and 2 are the changed b and c; row 5 is the changed f and row 6 the added g, so
    // one hunk may mix kinds. The equal rows 3 and 4 keep the two apart.
    const std::vector<LineDiff::Hunk> expected = {{1, 2}, {5, 6}};
    EXPECT_EQ(LineDiff::Hunks(rows), expected);
    EXPECT_TRUE(LineDiff::Hunks(LineDiff::Compare(L({"a"}), L({"a"}))).empty());
}

TEST(LineDiffTest, LineEndsAreNotDifferences) {
    EXPECT_EQ(LineDiff::SplitLines("a\r\r\nb\r\nc\nd"), L({"a", "b", "c", "d"}));
    // An empty line in the middle counts as a line, but the final line end does not start another
    // one.
    EXPECT_EQ(LineDiff::SplitLines("a\n\nb\n"), L({"a", "", "b"}));
    const Rows rows =
        LineDiff::Compare(LineDiff::SplitLines("x\r\r\ny\r\r\n"), LineDiff::SplitLines("x\ny\n"));
    EXPECT_TRUE(LineDiff::Hunks(rows).empty());
}

TEST(LineDiffTest, LongFilesWithFewDifferencesKeepTheirEqualLines) {
    std::vector<std::string> left, right;
    for (int i = 0; i < 20000; ++i) {
        left.push_back("line " + std::to_string(i));
        right.push_back(i % 5000 == 7 ? "changed" : "line " + std::to_string(i));
    }
    const Rows rows = LineDiff::Compare(left, right);
    // A changed line must fill one row; split into a removal and an addition, the four would make
    // 20004 rows. Pairing everything as changed would also give 20000 rows, so the hunk count is
    // checked as well.
    ASSERT_EQ(rows.size(), 20000u);
    EXPECT_EQ(LineDiff::Hunks(rows).size(), 4u);
}

namespace {
using devicepanel::ConfigBlock;
using devicepanel::ConfigTextBlocks;

// The numbers at the right are the indices, from 0, that the expected blocks below use; a line
// inserted here shifts all those after it.
const char* kConfig = "hostname R1\n"                              // 0
                      "!\n"                                        // 1
                      "interface GigabitEthernet0/1\n"             // 2
                      " ip address 10.0.0.1 255.255.255.0\n"       // 3
                      " ip access-group 10 in\n"                   // 4
                      "!\n"                                        // 5
                      "interface Loopback0\n"                      // 6
                      " ip address 1.1.1.1 255.255.255.255\n"      // 7
                      "router ospf 1\n"                            // 8
                      " network 10.0.0.0 0.0.0.255 area 0\n"       // 9
                      "router bgp 65000\n"                         // 10
                      " neighbor 10.0.0.2 remote-as 65001\n"       // 11
                      "!\n"                                        // 12
                      "ip route 0.0.0.0 0.0.0.0 10.0.0.254\n"      // 13
                      "access-list 10 permit 10.0.0.0 0.0.0.255\n" // 14
                      "access-list 10 deny any\n"                  // 15
                      "ip access-list extended WEB\n"              // 16
                      " permit tcp any any eq 80\n"                // 17
                      "!\n"                                        // 18
                      "access-list 110 permit ip any any\n";       // 19
} // namespace

TEST(ConfigTextBlocksTest, FindsAccessListsRouteSectionsAndInterfaces) {
    const std::vector<std::string> lines = ConfigTextBlocks::Lines(kConfig);
    using Blocks = std::vector<ConfigBlock>;
    struct Case {
        const char* what;
        // Interface returns a single block, so it is wrapped in braces to fit this type. A missing
        // interface gives one default block, written {{}}, whereas a missing list or table gives
        // no blocks, written {}.
        Blocks found;
        Blocks expected;
    } cases[] = {
        {"every access list", ConfigTextBlocks::AccessLists(lines), {{14, 14}, {15, 15}, {16, 17}, {19, 19}}},
        {"a numbered list", ConfigTextBlocks::AccessList(lines, "10"), {{14, 14}, {15, 15}}},
        {"a named list, any letter case", ConfigTextBlocks::AccessList(lines, "web"), {{16, 17}}},
        {"a list the file lacks", ConfigTextBlocks::AccessList(lines, "11"), {}},
        {"routing sections", ConfigTextBlocks::RouteSections(lines), {{8, 9}, {10, 11}, {13, 13}}},
        {"a protocol", ConfigTextBlocks::RouteTable(lines, "OSPF"), {{8, 9}}},
        {"a protocol and process", ConfigTextBlocks::RouteTable(lines, "BGP 65000"), {{10, 11}}},
        {"another process", ConfigTextBlocks::RouteTable(lines, "ospf 2"), {}},
        {"static routes", ConfigTextBlocks::RouteTable(lines, "Static"), {{13, 13}}},
        {"an interface by its short name", {ConfigTextBlocks::Interface(lines, "Gi0/1")}, {{2, 4}}},
        {"an interface up to the next top-level line",
         {ConfigTextBlocks::Interface(lines, "loopback0")},
         {{6, 7}}},
        {"an interface the file lacks", {ConfigTextBlocks::Interface(lines, "Serial0/0")}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.found, c.expected);
    }
    EXPECT_EQ(ConfigTextBlocks::FirstLine(ConfigTextBlocks::AccessLists(lines)), 14);
    EXPECT_EQ(ConfigTextBlocks::FirstLine({}), -1);
    // What the workspace pane lists under a device: each list and table once,
    // named as the configuration writes them.
    EXPECT_EQ(ConfigTextBlocks::AccessListNames(lines), (std::vector<std::string>{"10", "WEB", "110"}));
    // The static routes have no router line to take a name from, so their table is called static.
    EXPECT_EQ(ConfigTextBlocks::RouteTableNames(lines),
              (std::vector<std::string>{"ospf 1", "bgp 65000", "static"}));
}
