// The full-text index of the workspace's maps through the real start-up:
// the maps of the workspace are indexed once it is open, and a saved map is
// found with what it holds now.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "corelib/QVFileSystem.h"
#include "findindex/FindindexCenter.h"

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

} // namespace
