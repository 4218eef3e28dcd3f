// The thumbnail loader with a fake source: what reaches the GUI thread and
// when, how promptly a stop ends the worker, and that a stopped run or a
// gone loader delivers nothing.
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

#include "canvas/CNetMap.h"
#include "testsupport/GuiTest.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
const QSize kThumb(96, 98);
const QSize kTip(269, 157);

class ThumbnailLoaderTest : public testsupport::GuiTest {};

// A preview source that counts its calls and takes its time.
struct FakeSource {
    std::atomic<int> calls{0};
    std::atomic<int> inside{0};
    std::chrono::milliseconds delay{0};
    std::function<PreviewResult(const ThumbnailWork&)> make = [](const ThumbnailWork&) {
        PreviewResult r;
        r.image = QImage(400, 200, QImage::Format_RGB32);
        r.image.fill(Qt::red);
        return r;
    };
    ThumbnailLoader::Source Source() {
        return [this](const ThumbnailWork& work, QSize, const std::atomic<bool>&) {
            ++inside;
            ++calls;
            std::this_thread::sleep_for(delay);
            PreviewResult r = make(work);
            --inside;
            return r;
        };
    }
};

std::vector<ThumbnailWork> Work(int n) {
    std::vector<ThumbnailWork> work;
    for (int i = 0; i < n; ++i)
        work.push_back({i, "/maps/" + std::to_string(i) + ".map", 2});
    return work;
}

// Waits without running the GUI thread's events.
bool WaitFor(const std::function<bool()>& cond, int ms = 3000) {
    for (const auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) {
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
}

TEST_F(ThumbnailLoaderTest, DeliversEachPreviewOnTheGuiThreadInSlotOrderWithinItsSizes) {
    struct Case {
        int image;
        QSize source; // empty: no preview, the slot keeps its placeholder
        QSize thumbnail;
        QSize tip;
    };
    const Case cases[] = {
        {0, {400, 200}, {96, 48}, {269, 134}}, // larger: both shrink
        {2, {}, {}, {}},
        {3, {50, 20}, {96, 38}, {50, 20}}, // smaller: the tip's is never enlarged
        {7, {100, 300}, {32, 98}, {52, 157}},
    };
    std::mutex lock;
    std::vector<QSize> asked;
    FakeSource source;
    source.make = [&](const ThumbnailWork& work) {
        PreviewResult r;
        for (const Case& c : cases)
            if (c.image == work.image && !c.source.isEmpty()) {
                r.image = QImage(c.source, QImage::Format_RGB32);
                r.image.fill(Qt::blue);
            }
        return r;
    };
    ThumbnailLoader::Source inner = source.Source();
    ThumbnailLoader loader(
        [&](const ThumbnailWork& work, QSize max, const std::atomic<bool>& stop) {
            {
                const std::lock_guard guard(lock);
                asked.push_back(max);
            }
            return inner(work, max, stop);
        },
        nullptr);
    std::vector<ThumbnailWork> work;
    for (const Case& c : cases)
        work.push_back({c.image, "/maps/m" + std::to_string(c.image) + ".map", 2});
    struct Delivered {
        int image;
        QSize thumbnail, tip;
        bool onGuiThread;
    };
    std::vector<Delivered> delivered;
    loader.Start(work, kThumb, kTip, [&](int image, const QImage& thumbnail, const QImage& tip) {
        delivered.push_back(
            {image, thumbnail.size(), tip.size(), QThread::currentThread() == qApp->thread()});
    });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return delivered.size() == 3 && !loader.IsRunning(); }, 5000,
                                       "three previews and the worker's end"));
    testsupport::PumpEvents(50);
    ASSERT_EQ(delivered.size(), 3u);
    size_t n = 0;
    for (const Case& c : cases) {
        if (c.source.isEmpty())
            continue;
        SCOPED_TRACE(c.image);
        EXPECT_EQ(delivered[n].image, c.image);
        EXPECT_EQ(delivered[n].thumbnail, c.thumbnail);
        EXPECT_EQ(delivered[n].tip, c.tip);
        EXPECT_TRUE(delivered[n].onGuiThread);
        ++n;
    }
    // The source is asked for room for both sizes.
    for (const QSize& max : asked)
        EXPECT_EQ(max, QSize(269, 157));
    // A loader that ended by itself stops at once.
    EXPECT_TRUE(loader.Stop());
}

TEST_F(ThumbnailLoaderTest, StopReturnsWithinOneEntryAndJoinsTheWorker) {
    FakeSource source;
    source.delay = std::chrono::milliseconds(150);
    ThumbnailLoader loader(source.Source(), nullptr);
    int delivered = 0;
    loader.Start(Work(20), kThumb, kTip, [&](int, const QImage&, const QImage&) { ++delivered; });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return source.calls >= 2; }, 3000, "two entries begun"));
    const auto begun = Clock::now();
    EXPECT_TRUE(loader.Stop());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun);
    // Only the entry in hand is finished, and the worker is gone when Stop
    // returns: nothing is in the source any more, and nothing starts.
    EXPECT_LT(took.count(), 450);
    EXPECT_EQ(source.inside, 0);
    EXPECT_FALSE(loader.IsRunning());
    const int calls = source.calls;
    testsupport::PumpEvents(400);
    EXPECT_EQ(source.calls, calls);
    EXPECT_LT(calls, 20);
}

TEST_F(ThumbnailLoaderTest, AStoppedRunAndAGoneLoaderDeliverNothing) {
    FakeSource source;
    // The worker posts what fits the queue and waits; those results are in
    // the GUI thread's queue when the run ends.
    const auto queueResults = [&](ThumbnailLoader& loader, int& count) {
        source.calls = 0;
        loader.Start(Work(10), kThumb, kTip, [&count](int, const QImage&, const QImage&) { ++count; });
        return WaitFor([&] { return source.calls == ThumbnailLoader::kMaxPending; });
    };
    {
        SCOPED_TRACE("stopped");
        ThumbnailLoader loader(source.Source(), nullptr);
        int count = 0;
        ASSERT_TRUE(queueResults(loader, count));
        EXPECT_TRUE(loader.Stop());
        testsupport::PumpEvents(200);
        EXPECT_EQ(count, 0);
    }
    {
        SCOPED_TRACE("restarted: the old run's results are not the new run's");
        ThumbnailLoader loader(source.Source(), nullptr);
        int old = 0, fresh = 0;
        ASSERT_TRUE(queueResults(loader, old));
        loader.Start(Work(5), kThumb, kTip, [&fresh](int, const QImage&, const QImage&) { ++fresh; });
        EXPECT_TRUE(testsupport::PumpUntil([&] { return fresh == 5; }, 3000, "the new run's five"));
        testsupport::PumpEvents(100);
        EXPECT_EQ(old, 0);
        EXPECT_EQ(fresh, 5);
    }
    {
        SCOPED_TRACE("gone");
        int count = 0;
        {
            ThumbnailLoader loader(source.Source(), nullptr);
            ASSERT_TRUE(queueResults(loader, count));
        }
        testsupport::PumpEvents(200);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(ThumbnailLoaderTest, PagesWithoutAPictureAreDrawnOnTheGuiThreadAFewAtATime) {
    FakeSource source;
    source.make = [](const ThumbnailWork&) {
        PreviewResult r;
        r.pageToDraw = std::make_shared<canvas::CNetMap>();
        return r;
    };
    std::vector<bool> drawnOnGuiThread;
    ThumbnailLoader loader(source.Source(), [&](const canvas::CNetMap&, QSize max) {
        drawnOnGuiThread.push_back(QThread::currentThread() == qApp->thread());
        QImage picture(max, QImage::Format_RGB32);
        picture.fill(Qt::green);
        return picture;
    });
    int delivered = 0;
    loader.Start(Work(6), kThumb, kTip, [&](int, const QImage& thumbnail, const QImage&) {
        EXPECT_EQ(thumbnail.pixelColor(10, 10), QColor(Qt::green));
        ++delivered;
    });
    // While the GUI thread is busy elsewhere the worker runs only so far
    // ahead: the window is never handed a heap of pages to draw at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(source.calls, ThumbnailLoader::kMaxPending);
    EXPECT_TRUE(drawnOnGuiThread.empty());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return delivered == 6; }, 3000, "six pages drawn"));
    EXPECT_EQ(drawnOnGuiThread, std::vector<bool>(6, true));
}

} // namespace
