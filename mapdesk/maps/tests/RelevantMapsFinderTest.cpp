// The relevant-maps finder's window over hits on disk: what it lists with
// the default checks, the details of the chosen hit, the ends of the list,
// a reference folder that holds none of the hits, Enter with nothing
// chosen, and the bands that move the captionless window.
#include "mapcommands/finder/CDlgSimilarVisios.h"

#include "corelib/CGlobalSet.h"
#include "testsupport/GuiTest.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>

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

// The left button pressed at a point of the finder, moved by delta and
// released, as the window system hands it to the control under the point.
void DragFinder(QWidget* window, QPoint at, QPoint delta) {
    QWidget* under = window->childAt(at) ? window->childAt(at) : window;
    const QPoint global = window->mapToGlobal(at);
    auto send = [under](QEvent::Type type, QPoint g, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(under->mapFromGlobal(g)), QPointF(g), Qt::LeftButton, held, {});
        QApplication::sendEvent(under, &e);
    };
    send(QEvent::MouseButtonPress, global, Qt::LeftButton);
    send(QEvent::MouseMove, global + delta / 2, Qt::LeftButton);
    send(QEvent::MouseMove, global + delta, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, global + delta, Qt::NoButton);
}

// The cursor the finder shows at a point of its own (the hover reaches the
// window through the control under it).
Qt::CursorShape CursorAt(QWidget* window, QPoint at) {
    QWidget* under = window->childAt(at) ? window->childAt(at) : window;
    QMouseEvent e(QEvent::MouseMove, QPointF(under->mapFrom(window, at)), QPointF(window->mapToGlobal(at)),
                  Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(under, &e);
    return under->cursor().shape();
}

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

TEST_F(RelevantMapsFinderTest, BandsAboveThePreviewAndUnderTheLowerLineMoveTheWindow) {
    CDlgSimilarVisios finder;
    ASSERT_TRUE(finder.Create(nullptr));
    finder.SearchRelevantMaps(hits);
    finder.ShowAt(CPoint(100, 80));
    QWidget* window = finder.GetWidget();
    auto centre = [&finder, window](UINT id) {
        QWidget* control = finder.GetDlgItem(id)->GetWidget();
        return control->mapTo(window, control->rect().center());
    };
    struct Case {
        const char* where;
        QPoint at;
        bool moves;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {"the count text in the top band", centre(CDlgSimilarVisios::kCountText), true, Qt::SizeAllCursor},
        {"the folder link in the top band", centre(CDlgSimilarVisios::kFolderLink), false,
         Qt::PointingHandCursor},
        {"the preview", centre(CDlgSimilarVisios::kPreview), false, Qt::PointingHandCursor},
        {"the size text in the bottom band", centre(CDlgSimilarVisios::kSize), true, Qt::SizeAllCursor},
        {"the details line in the bottom band", centre(CDlgSimilarVisios::kDetails), false, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorAt(window, c.at), c.cursor) << c.where;
        const QPoint before = window->pos();
        DragFinder(window, c.at, QPoint(40, 25));
        EXPECT_EQ(window->pos(), c.moves ? before + QPoint(40, 25) : before) << c.where;
    }
}

} // namespace
