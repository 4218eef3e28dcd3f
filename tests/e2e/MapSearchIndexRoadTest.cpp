// The full-text index of the workspace's maps through the real start-up:
// the maps of the workspace are indexed once it is open, and a saved map is
// found with what it holds now, whoever wrote the package: the map's own
// window, the map update run or a page of it in a hidden frame.
#include "MapRoad.h"

#include "maps/HiddenMapFrame.h"
#include "mapupdate/MapUpdateTask.h"

#include "benchbase/Baseline.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "findindex/FindindexCenter.h"
#include "topostore/Topostore.h"

#include <QImage>

using namespace maproad;

namespace {

struct Hit {
    std::string fullPath, pageName, preview;
};

class MapSearchIndexRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // The sample map kept in the workspace's own map folder, seen from
        // the next start-up on.
        ASSERT_NE(CBaseline::Instance(), nullptr);
        maps = CBaseline::Instance()->GetFileSystem()->GetDocumentFolder(1);
        Quit(IDNO);
        fs::create_directories(maps);
        kept = maps / "Sample Network.map";
        fs::copy_file(package, kept, fs::copy_options::overwrite_existing);
        Start();
    }
    // The hits of the searcher a map search uses.
    std::vector<Hit> Search(const std::string& query) {
        std::vector<Hit> hits;
        IFullSearcher* searcher = FindindexCenter::Instance()->CreateSearcher();
        EXPECT_NE(searcher, nullptr);
        {
            FullSearchSessionGuard guard(searcher);
            guard.SetFlag(true);
            if (searcher) {
                searcher->SetQuery(query);
                searcher->SetCategories({findindex::kCategoryDrawing, findindex::kCategoryMap});
                EXPECT_TRUE(searcher->Search(findindex::kOutputMaps));
                const QVOutput& out = searcher->GetOutput(findindex::kOutputMaps);
                for (size_t i = 0; i < out.GetCount(); ++i)
                    hits.push_back({out.GetOutputItem(i)->GetFieldValue(findindex::kFieldFullPath),
                                    out.GetOutputItem(i)->GetFieldValue(findindex::kFieldPageName),
                                    out.GetOutputItem(i)->GetFieldValue(findindex::kFieldPreviewImage)});
            }
        }
        FindindexCenter::Instance()->ReleaseSearcher(searcher);
        return hits;
    }
    static const Hit* PageOf(const std::vector<Hit>& hits, const fs::path& package, const std::string& page) {
        for (const Hit& hit : hits)
            if (fs::path(hit.fullPath) == package && hit.pageName == page)
                return &hit;
        return nullptr;
    }

    fs::path maps, kept;
};

TEST_F(MapSearchIndexRoadTest, TheWorkspaceMapsAreIndexedWithTheirPreviews) {
    FindindexCenter* index = FindindexCenter::Instance();
    ASSERT_TRUE(testsupport::PumpUntil([index] { return index->IsIndexing(); }, 5000, "indexing"));
    ASSERT_TRUE(index->WaitUntilIdle(30000));
    const fs::path folder = maps.parent_path() / "IndexDB";
    EXPECT_TRUE(fs::exists(folder / "IndexStatics.ini"));

    const std::vector<Hit> hits = Search(" HQ-WAN-R1");
    const Hit* overview = PageOf(hits, kept, "Overview");
    ASSERT_NE(overview, nullptr) << hits.size() << " hits";
    EXPECT_EQ(fs::path(overview->preview).parent_path().parent_path(), folder);
    QImage preview(QString::fromStdString(overview->preview));
    ASSERT_FALSE(preview.isNull()) << overview->preview;
    EXPECT_GT(preview.width(), 100);
    EXPECT_EQ(PageOf(Search(" NO-SUCH-DEVICE"), kept, "Overview"), nullptr);

    // Closing the workspace ends the index's work; without a workspace
    // there is nothing to search.
    ASSERT_TRUE(QVRootImpl::Instance()->CloseCurrentBaseline());
    EXPECT_FALSE(index->IsIndexing());
    EXPECT_EQ(index->CreateSearcher(), nullptr);
}

TEST_F(MapSearchIndexRoadTest, ASavedMapIsFoundWithItsNewDevice) {
    FindindexCenter* index = FindindexCenter::Instance();
    ASSERT_TRUE(testsupport::PumpUntil([index] { return index->IsIndexing(); }, 5000, "indexing"));
    ASSERT_TRUE(index->WaitUntilIdle(30000));
    ASSERT_EQ(PageOf(Search(" LAB-NEW-R9"), kept, "Overview"), nullptr);

    OpenMap m = Open(kept);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_EQ(m.Map()->GetName(), "Overview");
    CCompDevice* added = m.Map()->AddDeviceComponent(QRect(900, 600, 40, 40), canvas::kTypeRouter);
    ASSERT_NE(added, nullptr);
    added->SetName("LAB-NEW-R9");
    m.Map()->SetModified(true);
    Command(CTopologyView::kCmdSaveMap);
    ASSERT_FALSE(m.doc->IsModified());

    ASSERT_TRUE(index->WaitUntilIdle(30000));
    const std::vector<Hit> hits = Search(" LAB-NEW-R9");
    const Hit* hit = PageOf(hits, kept, "Overview");
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(fs::exists(hit->preview)) << hit->preview;
    // The devices it had before are still found on it.
    EXPECT_NE(PageOf(Search(" HQ-WAN-R1"), kept, "Overview"), nullptr);
}

// A package written by something else than its map window is re-read at
// once, not at the next full pass.
TEST_F(MapSearchIndexRoadTest, APackageWrittenWithoutItsWindowIsFoundWithWhatItHoldsNow) {
    FindindexCenter* index = FindindexCenter::Instance();
    ASSERT_TRUE(testsupport::PumpUntil([index] { return index->IsIndexing(); }, 5000, "indexing"));
    ASSERT_TRUE(index->WaitUntilIdle(30000));
    // The map update run: the workspace knows an address of the router that
    // the page's text did not hold when it was indexed.
    const auto updateRun = [this](const std::string& address) {
        TopoInterface added;
        added.deviceName = "HQ-WAN-R1";
        added.name = "Loopback99";
        added.ip = *IpLocation::parse(address + "/32");
        ASSERT_TRUE(GetCurrentGlobalDevstock()->AddInterface(added));
        mapupdate::MapUpdateTask run;
        run.SetItems({{kept.string(), false}});
        ASSERT_TRUE(run.Run(false));
    };
    // A page of the package opened in a hidden frame gains a device and its
    // document is saved.
    const auto hiddenSave = [this](const std::string& name) {
        CFrameWnd* hidden = nullptr;
        CTopologyBaseView* view = nullptr;
        ASSERT_TRUE(maps::OpenInHiddenFrame(kept.string(), false, hidden, view));
        CNetMap* page = view->GetNetMap();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetName(), "Overview");
        CCompDevice* device = page->AddDeviceComponent(QRect(900, 600, 40, 40), canvas::kTypeRouter);
        ASSERT_NE(device, nullptr);
        device->SetName(name);
        page->SetModified(true);
        auto* doc = dynamic_cast<CTopologyDoc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->SaveAction());
        maps::CloseHiddenFrame(hidden);
    };
    struct Case {
        const char* what;
        const char* word; // on the page only once the package was written again
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"the map update run", "10.199.88.77", updateRun},
        {"a page saved in a hidden frame", "LAB-HIDDEN-R7", hiddenSave},
    };
    for (const Case& c : cases) {
        const std::string query = std::string(" ") + c.word;
        ASSERT_EQ(PageOf(Search(query), kept, "Overview"), nullptr) << c.what;
        c.write(c.word);
        ASSERT_FALSE(HasFatalFailure()) << c.what;
        ASSERT_TRUE(index->WaitUntilIdle(30000)) << c.what;
        EXPECT_NE(PageOf(Search(query), kept, "Overview"), nullptr) << c.what;
        EXPECT_NE(PageOf(Search(" HQ-WAN-R1"), kept, "Overview"), nullptr) << c.what;
    }
}

} // namespace
