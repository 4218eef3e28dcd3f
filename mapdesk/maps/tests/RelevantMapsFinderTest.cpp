// The relevant-maps finder's window over hits on disk: what it lists with
// the default checks, the details of the chosen hit, the ends of the list,
// a reference folder that holds none of the hits, and Enter with nothing
// chosen.
#include "mapcommands/finder/CDlgSimilarVisios.h"

#include "corelib/CGlobalSet.h"
#include "testsupport/GuiTest.h"

#include <QImage>
#include <QListWidget>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class RelevantMapsFinderTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        CGlobalSet::Load();
        folder = fs::path(HomeFolder()) / "found";
        fs::create_directories(folder);
        QImage preview(160, 100, QImage::Format_RGB32);
        preview.fill(Qt::darkCyan);
        preview.save(QString::fromStdString((folder / "preview.png").string()));
        for (const char* name : {"first.vsd", "net.map", "second.vsd"}) {
            std::ofstream(folder / name) << std::string(3000, 'x');
            hits.push_back({(folder / name).string(), std::string("Page of ") + name,
                            (folder / "preview.png").string()});
        }
    }
    std::string Text(CDlgSimilarVisios& finder, UINT id) {
        CString text;
        finder.GetDlgItemText(id, text);
        return text.GetString();
    }
    fs::path folder;
    std::vector<MapSearchHit> hits;
};

TEST_F(RelevantMapsFinderTest, ListsDrawingsByDefaultAndWalksThemInOrder) {
    CDlgSimilarVisios finder;
    ASSERT_TRUE(finder.Create(nullptr));
    finder.SearchRelevantMaps(hits);
    // The map is counted but not listed until its check is ticked.
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kCountText),
              "Found 3 most relevant maps (2 Visio maps, 1 Dgraphs)\r\n(Double click to open)");
    ASSERT_EQ(finder.GetListedCount(), 2);
    EXPECT_EQ(finder.GetListedHit(1)->fullPath, hits[2].fullPath);
    EXPECT_EQ(finder.GetCurrentIndex(), 0);
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kDetails), "File: " + hits[0].fullPath + "::Page of first.vsd");
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kSize), "Size: 3 KB");
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kModified).rfind("Last modified: 20", 0), 0u);
    // Previous at the first and Next at the last hit stay where they are.
    finder.SelectPreviousHit();
    EXPECT_EQ(finder.GetCurrentIndex(), 0);
    finder.SelectNextHit();
    finder.SelectNextHit();
    EXPECT_EQ(finder.GetCurrentIndex(), 1);
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kDetails),
              "File: " + hits[2].fullPath + "::Page of second.vsd");
}

TEST_F(RelevantMapsFinderTest, ReferenceFolderWithoutHitsSaysSoAndEnterAsksForAChoice) {
    CGlobalSet::GetConf().SetValue("EmptyBaseline", "RelevanteMapLocation", "/no/such/folder|");
    CDlgSimilarVisios finder;
    ASSERT_TRUE(finder.Create(nullptr));
    finder.SearchRelevantMaps(hits);
    EXPECT_EQ(finder.GetListedCount(), 0);
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kCountText),
              "Found 0 most relevant maps (0 Visio maps, 0 Dgraphs)\r\n(Double click to open)");
    EXPECT_EQ(Text(finder, CDlgSimilarVisios::kDetails), "No matched maps in /no/such/folder/");
    testsupport::ModalAnswerers answers;
    std::vector<std::string> boxes;
    answers.RecordMessageBoxes(boxes);
    finder.OnOK();
    EXPECT_EQ(boxes, std::vector<std::string>{"Please select one item!"});
}

} // namespace
