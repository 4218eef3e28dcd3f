// The map tip: hovering makes no preview on the caller's thread (a cache hit
// shows at once, a miss is made on the tip's worker), only the newest
// request is made, and the tip's zones and placement.
#include "mapfiles/mapbrowser/CDlgMapTip.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"
#include "mapfiles/mapbrowser/MapTipRules.h"
#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/TipPreviewWorker.h"

#include "testsupport/GuiTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using mapbrowser::MapTipRules;
using mapbrowser::TipZone;
namespace tip = mapbrowser::tip;

QImage Picture(QColor colour, QSize size = QSize(120, 60)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Records where and for what it was asked; answers a picture.
struct RecordingSource {
    struct Call {
        std::string path;
        std::thread::id thread;
    };
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();

    TipPreviewWorker::Source Source() const {
        return [mutex = mutex, calls = calls](const std::string& path, int, QSize, const std::atomic<bool>&) {
            std::lock_guard<std::mutex> lock(*mutex);
            calls->push_back({path, std::this_thread::get_id()});
            return TipPreview{Picture(Qt::red), nullptr};
        };
    }
    std::vector<Call> Calls() const {
        std::lock_guard<std::mutex> lock(*mutex);
        return *calls;
    }
};

class MapTipTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_map = MakeFile("Sample Network.map", 1024);
    }
    std::string MakeFile(const std::string& name, size_t bytes) {
        const std::string path = QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    }
    static const QLabel* PictureOf(const CDlgMapTip& tip) {
        CWnd* picture = tip.GetDlgItem(tip::IDC_PICTURE);
        return picture ? qobject_cast<const QLabel*>(picture->GetWidget()) : nullptr;
    }
    static bool ShowsPicture(const CDlgMapTip& tip) {
        const QLabel* label = PictureOf(tip);
        return label && !label->pixmap().isNull();
    }
    QTemporaryDir m_dir;
    std::string m_map;
};

TEST_F(MapTipTest, AMissIsMadeOnTheWorkerAndAHitShowsAtOnceWithoutARequest) {
    RecordingSource source;
    auto cache = std::make_shared<PreviewCache>();
    CDlgMapTip tip;
    tip.SetPreviewSource(source.Source());
    tip.SetPreviewCache(cache);
    ASSERT_TRUE(tip.Create(nullptr));

    tip.ShowTip(m_map);
    EXPECT_EQ(tip.GetShownPath(), m_map);
    EXPECT_TRUE(tip.IsShowPending());
    EXPECT_EQ(tip.GetDlgItem(tip::IDC_DETAILS)->GetWindowText().str(), "File: " + m_map);
    EXPECT_EQ(tip.GetDlgItem(tip::IDC_SIZE)->GetWindowText().str(), "Size: 2 KB");
    EXPECT_EQ(tip.GetDlgItem(tip::IDC_MODIFIED)->GetWindowText().str().rfind("Last modified: 20", 0), 0u);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ShowsPicture(tip); }, 3000, "the worker's preview"));
    const std::vector<RecordingSource::Call> calls = source.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, m_map);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id()) << "the preview was made on the hovering thread";
    // What the worker made is kept for the next time.
    EXPECT_TRUE(cache->Get(m_map).has_value());

    // A cached preview: shown before any event runs, and nothing is asked.
    const std::string other = MakeFile("HQ Campus.map", 10);
    cache->Put(other, Picture(Qt::blue, QSize(2000, 1000)));
    tip.ShowTip(other);
    ASSERT_TRUE(ShowsPicture(tip));
    // Never larger than the picture, its proportions kept.
    const QSize shown = PictureOf(tip)->pixmap().size();
    EXPECT_LE(shown.width(), PictureOf(tip)->width());
    EXPECT_EQ(shown.width(), 2 * shown.height());
    testsupport::PumpEvents(200);
    EXPECT_EQ(source.Calls().size(), 1u);

    tip.CancelPendingShow();
    EXPECT_FALSE(tip.IsShowPending());
}

TEST_F(MapTipTest, OnlyThePreviewOfTheFileShownNowIsShown) {
    // The first file's preview is held until the tip shows another file.
    auto release = std::make_shared<std::atomic<bool>>(false);
    CDlgMapTip tip;
    tip.SetPreviewSource([release](const std::string& path, int, QSize, const std::atomic<bool>&) {
        const bool slow = path.find("slow") != std::string::npos;
        while (slow && !*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return TipPreview{Picture(slow ? Qt::red : Qt::green), nullptr};
    });
    tip.SetPreviewCache(std::make_shared<PreviewCache>());
    ASSERT_TRUE(tip.Create(nullptr));
    const std::string slow = MakeFile("slow.map", 1);
    const std::string empty = MakeFile("empty.map", 0);
    tip.ShowTip(slow);
    tip.ShowTip(empty);
    EXPECT_EQ(tip.GetDlgItem(tip::IDC_SIZE)->GetWindowText().str(), "Size: 1 KB");
    *release = true;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ShowsPicture(tip); }, 3000, "the shown file's preview"));
    testsupport::PumpEvents(200);
    EXPECT_EQ(tip.GetShownPath(), empty);
    EXPECT_EQ(PictureOf(tip)->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
}

TEST(TipPreviewWorkerTest, TheNewestRequestReplacesAQueuedOneAndNothingArrivesAfterTheWorkerIsGone) {
    std::mutex mutex;
    std::vector<std::string> made;
    std::atomic<bool> release{false};
    std::vector<std::string> delivered;
    auto worker = std::make_unique<TipPreviewWorker>(
        [&](const std::string& path, int, QSize, const std::atomic<bool>&) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard<std::mutex> lock(mutex);
            made.push_back(path);
            return TipPreview{Picture(Qt::gray), nullptr};
        },
        [&](const std::string& path, const TipPreview&) { delivered.push_back(path); });
    worker->Request("a", 2, QSize(10, 10));
    worker->Request("b", 2, QSize(10, 10));
    worker->Request("c", 2, QSize(10, 10));
    release = true;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !delivered.empty(); }, 3000, "a preview"));
    testsupport::PumpEvents(100);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // "a" may have been taken before "b" and "c" came (and is then given
        // up); "b" never runs: "c" replaced it in the queue.
        EXPECT_EQ(std::count(made.begin(), made.end(), "b"), 0);
        EXPECT_EQ(made.back(), "c");
    }
    EXPECT_EQ(delivered, std::vector<std::string>{"c"});

    // A result posted but not yet delivered when the worker goes is dropped.
    worker->Request("d", 2, QSize(10, 10));
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return made.back() == "d";
        },
        3000, "d made"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    worker.reset();
    testsupport::PumpEvents(100);
    EXPECT_EQ(delivered, std::vector<std::string>{"c"});
}

TEST(MapTipRulesTest, ZonesOfTheTip) {
    const QRect picture(7, 11, 451, 273);
    const QRect line(3, 289, 462, 2);
    const QRect details(4, 292, 238, 16);
    struct Case {
        QPoint point;
        TipZone zone;
    } const cases[] = {
        {{100, 100}, TipZone::Picture}, {{7, 11}, TipZone::Picture},  {{100, 5}, TipZone::Drag},
        {{3, 286}, TipZone::Plain},     {{100, 290}, TipZone::Plain}, {{300, 295}, TipZone::Drag},
        {{100, 300}, TipZone::Details}, {{2, 200}, TipZone::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapTipRules::ZoneAt(c.point, picture, line, details), c.zone)
            << c.point.x() << "," << c.point.y();
}

TEST(MapTipRulesTest, PlacementFlipsAtTheRightAndBottomEdgesAndNeverPastTheLeftOrTop) {
    const QRect tip(0, 0, 400, 300);
    const QRect screen(0, 0, 1400, 900);
    struct Case {
        QPoint point;
        QPoint topLeft;
    } const cases[] = {
        {{100, 100}, {100, 100}},  // room: top-left at the point
        {{1200, 100}, {800, 100}}, // past the right edge: to the left
        {{100, 800}, {100, 500}},  // past the bottom: above
        {{1300, 850}, {900, 550}}, // both
        {{1200, 250}, {800, 250}},
    };
    for (const Case& c : cases) {
        const QRect placed = MapTipRules::PlaceAt(tip, c.point, screen);
        EXPECT_EQ(placed.topLeft(), c.topLeft) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(placed.size(), tip.size());
    }
    // A screen narrower than the tip: clamped to the left and top edges.
    EXPECT_EQ(MapTipRules::PlaceAt(tip, QPoint(300, 200), QRect(0, 0, 350, 250)).topLeft(), QPoint(0, 0));
}

TEST_F(MapTipTest, ShowAtOpensToTheLeftAndAboveNearTheScreensCorner) {
    CDlgMapTip tip;
    tip.SetPreviewSource({});
    ASSERT_TRUE(tip.Create(nullptr));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* w = tip.GetWidget();
    const QSize size = w->frameGeometry().size();
    tip.ShowAt(CPoint(screen.right() - 5, screen.bottom() - 5));
    testsupport::PumpEvents(10);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(screen.left() + screen.width() - 5 - 1 - size.width(),
                                                   screen.top() + screen.height() - 5 - 1 - size.height()));
}

TEST(MapTipRulesTest, KindsAndTexts) {
    EXPECT_TRUE(MapTipRules::IsDrawing("C:/maps/A.VSD"));
    EXPECT_FALSE(MapTipRules::IsDrawing("a.vsdx"));
    EXPECT_EQ(MapTipRules::PreviewKind("x.L2MAP"), 3);
    EXPECT_EQ(MapTipRules::PreviewKind("x.map"), 2);
    EXPECT_EQ(MapTipRules::PreviewKind("x.Dgraph"), 2);
    EXPECT_EQ(MapTipRules::SizeLine(5'000'000), "Size: 4,883 KB");
    EXPECT_EQ(MapTipRules::FileLine("/m/a 100%.map"), "File: /m/a 100%.map");
}

} // namespace
