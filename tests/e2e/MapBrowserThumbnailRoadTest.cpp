// The map browser's thumbnails through the real start-up: the sample's maps
// get theirs while the index is still being built and once it is done; a
// folder of 200 maps is listed at once and its thumbnails arrive one by one;
// a switch to details waits only for the map in hand; closing the window
// while thumbnails load ends the loader first, and nothing arrives after it
// nor stays behind in the user's Temp folder.
#include "MapBrowserRoad.h"

#include "mapfiles/mapbrowser/CDlgMapTip.h"
#include "mapfiles/mapbrowser/PreviewCache.h"

#include "chartroom/CDigAssistant.h"
#include "findindex/FindindexCenter.h"

#include <chrono>

using namespace mapbrowserroad;

namespace {

using Clock = std::chrono::steady_clock;

class MapBrowserThumbnailRoadTest : public MapBrowserRoadTest {
protected:
    // The preview folders left in the user's Temp folder.
    static int LeftoverPreviewFolders() {
        int count = 0;
        std::error_code ec;
        for (fs::directory_iterator it(QVFileSystem::GetTempFolder(), ec), end; !ec && it != end;
             it.increment(ec))
            count += it->path().filename().string().rfind(CDigAssistant::kFolderPrefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // A folder of n copies of the sample network under new names.
    fs::path ManyMaps(int n) {
        const fs::path folder = MapsFolder().parent_path() / "ManyMaps";
        fs::create_directories(folder);
        for (int i = 0; i < n; ++i)
            fs::copy_file(MapsFolder() / "Sample Network.map",
                          folder / ("Network " + std::to_string(1000 + i) + ".map"));
        return folder;
    }
    // The slot of a listed item: the loader's frame around it.
    QImage SlotOf(const std::string& name) const {
        for (int row = 0; row < List()->GetItemCount(); ++row)
            if (List()->GetItemText(row, 0).toStdString() == name)
                return List()->GetImage(List()->GetItemImage(row));
        return {};
    }
};

TEST_F(MapBrowserThumbnailRoadTest, TheSampleMapsGetTheirThumbnailsBeforeAndAfterTheIndexIsBuilt) {
    ASSERT_NE(OpenBrowser(), nullptr);
    ASSERT_EQ(CThumbnailVisioMapView::GetViewMode(), 2);
    ASSERT_EQ(List()->GetItemCount(), 3);
    for (const char* when : {"while the index may still be built", "with the index's previews"}) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(WaitThumbnails(3, 10000));
        for (const char* name : {"Sample Network.map", "HQ Campus.map", "Branch Access.map"}) {
            SCOPED_TRACE(name);
            const QImage slot = SlotOf(name);
            ASSERT_EQ(slot.size(), QSize(96, 98));
            EXPECT_EQ(slot.pixelColor(0, 0), QColor(192, 192, 192));
            EXPECT_EQ(slot.pixelColor(95, 97), QColor(192, 192, 192));
            // The tip takes its preview from the cache, at its own size.
            const std::optional<QImage> tip = View()->GetPreviewCache()->Get((MapsFolder() / name).string());
            ASSERT_TRUE(tip.has_value());
            EXPECT_LE(tip->width(), CDlgMapTip::GetPreviewSize().width());
            EXPECT_LE(tip->height(), CDlgMapTip::GetPreviewSize().height());
            EXPECT_GT(tip->width(), 96);
        }
        ASSERT_TRUE(FindindexCenter::Instance()->WaitUntilIdle(20000));
        // Built, the index has a picture of each map's first page, found by
        // the path the browser lists it under.
        for (const MapFileEntry& entry : View()->GetEntries()) {
            std::string image;
            EXPECT_TRUE(CThumbnailVisioMapView::FindPreviewImage(entry.FullPath(), 2, image)) << entry.name;
            EXPECT_TRUE(fs::is_regular_file(image)) << image;
        }
        View()->ShowFolder(View()->GetShownFolder(), true); // F5's refill
        EXPECT_EQ(ThumbnailsArrived(), 0) << "a refill starts from the placeholders";
    }
    EXPECT_EQ(LeftoverPreviewFolders(), 0);
}

TEST_F(MapBrowserThumbnailRoadTest, TwoHundredMapsAreListedAtOnceAndTheirThumbnailsArriveOneByOne) {
    ASSERT_NE(OpenBrowser(), nullptr);
    const fs::path folder = ManyMaps(200);
    View()->ShowFolder(folder.string(), false);
    // Listed in full before any thumbnail: the placeholders come first.
    ASSERT_EQ(List()->GetItemCount(), 200);
    EXPECT_EQ(ThumbnailsArrived(), 0);
    EXPECT_TRUE(View()->IsThumbnailLoaderRunning());
    std::set<int> seen;
    for (const auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end;) {
        testsupport::PumpEvents(5);
        const int arrived = ThumbnailsArrived();
        seen.insert(arrived);
        if (arrived == 200)
            break;
    }
    EXPECT_EQ(ThumbnailsArrived(), 200);
    // Seen part-way more than a few times: they came one by one, not at the end.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0 && n < 200; }), 3);
    EXPECT_EQ(LeftoverPreviewFolders(), 0);

    // Details at once while thumbnails load: only the map in hand is finished.
    View()->ShowFolder(folder.string(), true);
    testsupport::PumpEvents(20);
    ASSERT_TRUE(View()->IsThumbnailLoaderRunning());
    const auto begun = Clock::now();
    ViewCommand(mapbrowser::ID_VIEW_DETAILS);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count(), 1000);
    EXPECT_FALSE(View()->IsThumbnailLoaderRunning());
    EXPECT_EQ(List()->GetMode(), 4);
    EXPECT_EQ(List()->GetItemCount(), 200);
    EXPECT_EQ(LeftoverPreviewFolders(), 0);
    ViewCommand(mapbrowser::ID_VIEW_SMALLICON);
}

TEST_F(MapBrowserThumbnailRoadTest, ClosingTheWindowWhileThumbnailsLoadEndsTheLoaderFirst) {
    ASSERT_NE(OpenBrowser(), nullptr);
    const fs::path folder = ManyMaps(200);
    View()->ShowFolder(folder.string(), false);
    testsupport::PumpEvents(20);
    ASSERT_TRUE(View()->IsThumbnailLoaderRunning());
    ASSERT_LT(ThumbnailsArrived(), 200);
    // What the view gives the tip outlives it: it shows whether anything is
    // delivered after the window went.
    const std::shared_ptr<PreviewCache> cache = View()->GetPreviewCache();
    Browser()->SendMessage(WM_CLOSE);
    const size_t kept = cache->Size();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->GetThumbnailWnd() == nullptr; }, 3000,
                                       "the browser window gone"));
    testsupport::PumpEvents(1000);
    EXPECT_EQ(cache->Size(), kept);
    EXPECT_EQ(LeftoverPreviewFolders(), 0);
    // A new window starts afresh.
    ASSERT_NE(OpenBrowser(), nullptr);
    EXPECT_TRUE(WaitThumbnails(3, 10000));
}

} // namespace
