// The relevant-maps finder's rules: which hits it lists, what its count
// line says, where it opens near the screen's edges, the preview's fit and
// the numbers of its details line.
#include "mapcommands/finder/RelevantMapsRules.h"

#include <gtest/gtest.h>

using mapcommands::finder::FormatGroupedNumber;
using mapcommands::finder::RelevantMapsRules;

namespace {

MapSearchHit Hit(const std::string& path) {
    return {path, "Page", ""};
}

} // namespace

TEST(RelevantMapsRules, KindChecksAndReferenceFoldersDecideWhatIsListed) {
    struct Case {
        const char* path;
        std::set<std::string> folders;
        bool visio, dgraph, listed;
    };
    const Case cases[] = {
        // The default checks: drawings only.
        {"/maps/a.vsd", {}, true, false, true},
        {"/maps/a.dgraph", {}, true, false, false},
        {"/maps/a.map", {}, true, false, false},
        // Maps once Dgraph is ticked, whatever the case of the extension;
        // this program's packages are maps too.
        {"/maps/a.DGRAPH", {}, false, true, true},
        {"/maps/a.l2map", {}, false, true, true},
        {"/maps/Sample Network.map", {}, false, true, true},
        {"/maps/a.vsd", {}, false, true, false},
        // Other files never.
        {"/maps/a.txt", {}, true, true, false},
        {"/maps/a", {}, true, true, false},
        // A reference folder anywhere in the path, case ignored; with or
        // without its trailing separator.
        {"/home/eng/Site/Maps/a.vsd", {"/site/maps"}, true, false, true},
        {"/home/eng/Site/Maps/a.vsd", {"/site/maps/"}, true, false, true},
        {"C:\\Work\\Maps\\a.vsd", {"work\\maps\\"}, true, false, true},
        // A folder name that is only the start of another one does not match.
        {"/home/eng/Site/Maps2/a.vsd", {"/site/maps"}, true, false, false},
        {"/home/eng/other/a.vsd", {"/site/maps", "/nowhere"}, true, false, false},
        {"/home/eng/other/a.vsd", {"/site/maps", "/eng/other"}, true, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelevantMapsRules::PassesFilters(Hit(c.path), c.folders, c.visio, c.dgraph), c.listed)
            << c.path << " visio " << c.visio << " dgraph " << c.dgraph;
}

TEST(RelevantMapsRules, CountLineCountsDrawingsAndMapsInTheFoldersWhateverTheChecks) {
    const std::vector<MapSearchHit> hits = {Hit("/a/one.vsd"),      Hit("/a/two.VSD"),  Hit("/a/net.map"),
                                            Hit("/b/three.dgraph"), Hit("/b/l2.l2map"), Hit("/b/notes.txt")};
    EXPECT_EQ(RelevantMapsRules::FoundCountText(hits, {}),
              "Found 5 most relevant maps (2 Visio maps, 3 Dgraphs)\r\n(Double click to open)");
    EXPECT_EQ(RelevantMapsRules::FoundCountText(hits, {"/b"}),
              "Found 2 most relevant maps (0 Visio maps, 2 Dgraphs)\r\n(Double click to open)");
    EXPECT_EQ(RelevantMapsRules::FoundCountText({}, {}),
              "Found 0 most relevant maps (0 Visio maps, 0 Dgraphs)\r\n(Double click to open)");
}

TEST(RelevantMapsRules, ReferenceFoldersAreStoredJoinedAndCutAtTheLimit) {
    const std::set<std::string> folders = {"/b/maps/", "/a/maps/"};
    const std::string stored = RelevantMapsRules::JoinFolders(folders);
    EXPECT_EQ(stored, "/a/maps/|/b/maps/|");
    EXPECT_EQ(RelevantMapsRules::ParseFolders(stored), folders);
    EXPECT_EQ(RelevantMapsRules::ParseFolders("||/x/||"), (std::set<std::string>{"/x/"}));
    EXPECT_TRUE(RelevantMapsRules::ParseFolders("").empty());
    // 1023 characters are kept: the second folder loses its last letter.
    const std::string first(1000, 'a');
    const std::string second = "/" + std::string(21, 'b') + "c";
    const std::set<std::string> cut = RelevantMapsRules::ParseFolders(first + "|" + second + "|");
    EXPECT_EQ(cut, (std::set<std::string>{first, "/" + std::string(21, 'b')}));
    EXPECT_EQ(RelevantMapsRules::WithSeparator("/a/maps"), "/a/maps/");
    EXPECT_EQ(RelevantMapsRules::WithSeparator("C:\\maps"), "C:\\maps\\");
}

TEST(RelevantMapsRules, FinderOpensAtThePointAndStaysOnTheScreen) {
    const RECT screen{0, 0, 1400, 900};
    const RECT window{0, 0, 600, 400};
    struct Case {
        POINT at;
        RECT placed;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100, 700, 500}},
        // Past the right edge: to the left of the point.
        {{1000, 100}, {400, 100, 1000, 500}},
        // Past the bottom: above the point.
        {{100, 700}, {100, 300, 700, 700}},
        {{1300, 800}, {700, 400, 1300, 800}},
        {{900, 100}, {300, 100, 900, 500}},
    };
    for (const Case& c : cases) {
        const RECT r = RelevantMapsRules::PlaceAt(window, c.at, screen);
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<LONG>{c.placed.left, c.placed.top, c.placed.right, c.placed.bottom}))
            << c.at.x << "," << c.at.y;
    }
    // Neither side fits: never past the left or top edge.
    const RECT big{0, 0, 1000, 700};
    const RECT r = RelevantMapsRules::PlaceAt(big, POINT{600, 500}, screen);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 1000, 700}));
}

TEST(RelevantMapsRules, PreviewKeepsProportionsAndIsNeverEnlarged) {
    struct Case {
        int imageCx, imageCy, boxCx, boxCy, cx, cy;
    };
    const Case cases[] = {
        {800, 400, 400, 300, 400, 200}, // wide: the width fills
        {400, 800, 400, 300, 150, 300}, // tall: the height fills
        {100, 50, 400, 300, 100, 50},   // small: as it is
    };
    for (const Case& c : cases) {
        int cx = 0, cy = 0;
        ASSERT_TRUE(RelevantMapsRules::FitPreview(c.imageCx, c.imageCy, c.boxCx, c.boxCy, cx, cy));
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
    int cx = 7, cy = 7;
    EXPECT_FALSE(RelevantMapsRules::FitPreview(0, 50, 400, 300, cx, cy));
    EXPECT_EQ(cx, 7);
}

TEST(RelevantMapsRules, SizesAreWholeKilobytesInGroupedDigits) {
    const std::pair<std::int64_t, const char*> numbers[] = {{0, "0"},          {999, "999"},
                                                            {1000, "1,000"},   {1234567, "1,234,567"},
                                                            {-1234, "-1,234"}, {100000, "100,000"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(FormatGroupedNumber(value), text) << value;
    EXPECT_EQ(RelevantMapsRules::SizeText(0), "Size: 1 KB");
    EXPECT_EQ(RelevantMapsRules::SizeText(1023), "Size: 1 KB");
    EXPECT_EQ(RelevantMapsRules::SizeText(1024), "Size: 2 KB");
    EXPECT_EQ(RelevantMapsRules::SizeText(1048576), "Size: 1,025 KB");
}
