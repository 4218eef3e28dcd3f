// The map index: what a search finds over packages on disk, and how the
// index follows the packages as they change.
#include "findindex/FindindexCenterImpl.h"
#include "findindex/FtsQuery.h"
#include "findindex/MapIndexer.h"

#include "canvas/MapPackage.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace findindex;

namespace {

// Writes real packages into a temporary folder, lets a MapIndexer read them and checks through
// MapFullSearcher what a query finds. SetUp writes two packages and fills the setup but starts no
// indexer; a test calls Build, which waits until the worker is idle, before it relies on Find. A
// test that changes the disk afterwards has to queue work and wait again. The tests of the query
// expression and of the preview names need no running indexer.
struct Page {
    std::string name;
    std::vector<std::string> devices;
    std::string note;
};

// Writes a package of pages in the program's page format.
void WritePackage(const fs::path& package, const std::vector<Page>& pages) {
    QTemporaryDir work;
    const fs::path folder = fs::path(work.path().toStdString()) / canvas::MapPackage::kPagesFolder;
    fs::create_directories(folder);
    // One counter numbers the page, its devices and its note and runs on over the pages, so no id
    // repeats within a package: the first page ends in 101, its first device in 102.
    int id = 0x100;
    for (const Page& page : pages) {
        // The stream closes at the end of each round, so every page file is complete before Zip
        // reads the folder.
        std::ofstream out(folder / (page.name + ".dgraph"));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetMap version=\"1\" id=\"01000000000000"
            << std::hex << ++id << "\" name=\"" << page.name
            << "\" type=\"1\" width=\"600\" height=\"400\">\n";
        int x = 20;
        for (const std::string& device : page.devices) {
            // std::hex stays set on the stream, so x needs std::dec: without it the second
            // device's 140 would be written as 8c.
            out << "<Device id=\"01000000000000" << std::hex << ++id << "\" name=\"" << device << "\" x=\""
                << std::dec << x << "\" y=\"60\" w=\"40\" h=\"40\" type=\"1000\"/>\n";
            x += 120;
        }
        if (!page.note.empty())
            out << "<Text id=\"01000000000000" << std::hex << ++id
                << "\" name=\"Map Note\" x=\"10\" y=\"200\" w=\"300\" h=\"40\" type=\"65\" color=\"#000000\">"
                << page.note << "</Text>\n";
        out << "</NetMap>\n";
    }
    // Zip has to run before work goes out of scope, which deletes the folder. A failed assertion
    // ends only this helper; the calling test goes on.
    ASSERT_TRUE(canvas::MapPackage::Zip(work.path().toStdString(), package));
}

class MapIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path().toStdString();
        maps = root / "Maps";
        fs::create_directories(maps);
        core = maps / "Core.map";
        branch = maps / "Sites" / "Branch.map";
        fs::create_directories(branch.parent_path());
        // The expected hits rest on this spread: CORE-R1 is on both pages of Core, EDGE-SW2 is in
        // both packages, and FW-9 is on Detail alone.
        WritePackage(core, {{"Overview", {"CORE-R1", "EDGE-SW2"}, "Rack 7 in building North"},
                            {"Detail", {"CORE-R1", "FW-9"}, ""}});
        WritePackage(branch, {{"Branch", {"BR-R1", "EDGE-SW2"}, "bravo near the river"}});
        setup.indexFolder = root / "IndexDB";
        setup.mapFolders = {maps};
        // Only CORE-R1 gets extra words, under an upper-case key as PageSearchText looks it up;
        // the other devices can be found by their names alone.
        setup.devices = {{"CORE-R1", "core-r1.example 10.9.8.7 192.168.50.1"}};
    }
    void Build() {
        indexer = std::make_unique<MapIndexer>(setup);
        ASSERT_TRUE(indexer->Start());
        ASSERT_TRUE(indexer->WaitUntilIdle(20000));
    }
    // "<package stem>/<page>" of each hit, best first.
    std::vector<std::string> Find(const std::string& query, bool* ran = nullptr) {
        MapFullSearcher searcher(indexer->GetDatabaseFile(), nullptr);
        searcher.SetQuery(query);
        searcher.SetCategories({kCategoryDrawing, kCategoryMap});
        const bool ok = searcher.Search(kOutputMaps);
        // An empty list can mean no hits or a search that failed; ran tells the two apart.
        if (ran)
            *ran = ok;
        std::vector<std::string> hits;
        const QVOutput& out = searcher.GetOutput(kOutputMaps);
        for (size_t i = 0; i < out.GetCount(); ++i)
            hits.push_back(fs::path(out.GetOutputItem(i)->GetFieldValue(kFieldFullPath)).stem().string() +
                           "/" + out.GetOutputItem(i)->GetFieldValue(kFieldPageName));
        return hits;
    }

    QTemporaryDir dir;
    fs::path root, maps, core, branch;
    IndexerSetup setup;
    std::unique_ptr<MapIndexer> indexer;
};

// The cases pin the rules: blanks and quotes end a term, a quoted run stays one phrase even when
// its quote is never closed, and the terms are joined with OR. Operators such as OR or NEAR(
// become quoted words. A term of punctuation alone is dropped, so "( ) * \"\" ^" gives an empty
// expression.
TEST(FtsQueryTest, EveryTermBecomesAQuotedPhrase) {
    const struct {
        const char* text;
        const char* expression;
    } cases[] = {
        {" HQ-WAN-R1  BR-CORE1", "\"HQ-WAN-R1\" OR \"BR-CORE1\""},
        {"\"building North\" R1", "\"building North\" OR \"R1\""},
        {"\"a\" OR b*", "\"a\" OR \"OR\" OR \"b*\""},
        {"NEAR( x", "\"NEAR(\" OR \"x\""},
        {"\"unclosed phrase", "\"unclosed phrase\""},
        {"ab\"cd ef", "\"ab\" OR \"cd ef\""},
        {"( ) * \"\" ^", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildMatchExpression(c.text), c.expression) << c.text;
}

TEST_F(MapIndexTest, QueriesFindThePagesThatHoldTheirWords) {
    Build();
    // Terms are alternatives, so "NOSUCH AND FW-9" hits Detail through FW-9 alone. A phrase keeps
    // its word order, which is why "North building" finds nothing. The star is no prefix operator,
    // so "brav*" misses "bravo", while "NEAR(" finds the word "near" in Branch's note.
    const struct {
        const char* query;
        std::vector<std::string> hits; // best first where `ordered`
        bool ordered;
    } cases[] = {
        {"CORE-R1", {"Core/Overview", "Core/Detail"}, false},
        {"core-r1", {"Core/Overview", "Core/Detail"}, false},
        {"NOSUCH-DEVICE", {}, false},
        {"\"building North\"", {"Core/Overview"}, false},
        {"\"North building\"", {}, false},
        // What the workspace knows of a device: its addresses and host name.
        {"10.9.8.7", {"Core/Overview", "Core/Detail"}, false},
        {"core-r1.example", {"Core/Overview", "Core/Detail"}, false},
        // Any name is a hit; a page holding more of them ranks first.
        {" BR-R1 EDGE-SW2", {"Branch/Branch", "Core/Overview"}, true},
        {" FW-9 CORE-R1 EDGE-SW2", {"Core/Overview", "Core/Detail", "Branch/Branch"}, false},
        // Query syntax in the text is plain words.
        {"brav*", {}, false},
        {"\"a\" OR b*", {}, false},
        {"NEAR(", {"Branch/Branch"}, false},
        {"NOSUCH AND FW-9", {"Core/Detail"}, false},
        {"FW-9 NOT CORE-R1", {"Core/Overview", "Core/Detail"}, false},
    };
    for (const auto& c : cases) {
        bool ran = false;
        std::vector<std::string> hits = Find(c.query, &ran);
        // A rejected expression would also leave hits empty, so the cases that expect none prove
        // something only together with this check.
        EXPECT_TRUE(ran) << c.query;
        if (c.ordered) {
            EXPECT_EQ(hits, c.hits) << c.query;
        } else {
            // Multisets ignore the rank but still count: a page returned twice fails the case.
            EXPECT_EQ(std::multiset<std::string>(hits.begin(), hits.end()),
                      std::multiset<std::string>(c.hits.begin(), c.hits.end()))
                << c.query;
        }
    }
}

TEST_F(MapIndexTest, HitsCarryThePackagePageAndAnExistingPreview) {
    Build();
    MapFullSearcher searcher(indexer->GetDatabaseFile(), nullptr);
    searcher.SetQuery("FW-9");
    searcher.SetCategories({kCategoryMap});
    ASSERT_TRUE(searcher.Search(kOutputMaps));
    ASSERT_EQ(searcher.GetOutput(kOutputMaps).GetCount(), 1u);
    const QVOutputItem& hit = *searcher.GetOutput(kOutputMaps).GetOutputItem(0);
    EXPECT_EQ(hit.GetFieldValue(kFieldFullPath), core.string());
    EXPECT_EQ(hit.GetFieldValue(kFieldPageName), "Detail");
    EXPECT_EQ(hit.GetFieldValue(kFieldPageIndex), "0"); // "Detail" sorts before "Overview"
    const fs::path preview = hit.GetFieldValue(kFieldPreviewImage);
    // The preview has to lie directly in the preview folder, not in a subfolder of it.
    EXPECT_EQ(preview.parent_path(), setup.indexFolder / MapIndexer::kPreviewFolder);
    QImage picture(QString::fromStdString(preview.string()));
    ASSERT_FALSE(picture.isNull()) << preview;
    EXPECT_LE(std::max(picture.width(), picture.height()), MapIndexer::kPreviewSide);
    // A fully transparent corner would mean that nothing was painted there.
    EXPECT_NE(picture.pixelColor(0, 0), QColor(Qt::transparent));

    // Drawings are not indexed; an asked-for kind other than maps gets nothing.
    searcher.SetCategories({kCategoryDrawing});
    EXPECT_TRUE(searcher.Search(kOutputMaps));
    EXPECT_EQ(searcher.GetOutput(kOutputMaps).GetCount(), 0u);
    // Unlike a category without entries, which runs and finds nothing, an output number past
    // kOutputMaps makes the search itself fail.
    EXPECT_FALSE(searcher.Search(kOutputMaps + 1));
}

TEST_F(MapIndexTest, TheIndexFollowsPackagesDeletedAndSavedAgain) {
    Build();
    ASSERT_EQ(Find("BR-R1").size(), 1u);
    // Index 0 is Branch's only page. The check that the file exists now gives the later check that
    // it is gone its meaning.
    const std::string branchPreview = MapIndexer::PreviewPath(setup.indexFolder, branch.string(), 0).string();
    ASSERT_TRUE(fs::exists(branchPreview));

    // A new pass drops a package gone from disk and reads one saved anew.
    fs::remove(branch);
    WritePackage(core, {{"Overview", {"CORE-R1", "NEW-R7"}, ""}});
    // Moves the write time two seconds on, so the rewritten package differs from the indexed one
    // even where file times are coarse and both writes fall into the same tick.
    fs::last_write_time(core, fs::last_write_time(core) + std::chrono::seconds(2));
    indexer->QueueFullPass();
    ASSERT_TRUE(indexer->WaitUntilIdle(20000));
    EXPECT_TRUE(Find("BR-R1").empty());
    EXPECT_FALSE(fs::exists(branchPreview));
    EXPECT_EQ(Find("NEW-R7"), std::vector<std::string>{"Core/Overview"});
    EXPECT_TRUE(Find("FW-9").empty()) << "the page that went with the old package stays indexed";
    // Core had two pages and now has one, so the preview of page index 1 has to go along with its
    // text.
    EXPECT_FALSE(fs::exists(MapIndexer::PreviewPath(setup.indexFolder, core.string(), 1)));

    // One package read at once, also outside the map folders; a later pass
    // keeps it while it exists.
    const fs::path elsewhere = root / "Elsewhere.map";
    WritePackage(elsewhere, {{"Lab", {"LAB-SW1"}, ""}});
    indexer->SetDevices({{"LAB-SW1", "LAB-SW1 172.31.4.4"}});
    indexer->QueuePackage(elsewhere);
    ASSERT_TRUE(indexer->WaitUntilIdle(20000));
    EXPECT_EQ(Find("LAB-SW1"), std::vector<std::string>{"Elsewhere/Lab"});
    EXPECT_EQ(Find("172.31.4.4"), std::vector<std::string>{"Elsewhere/Lab"})
        << "read with the devices given last";
    indexer->QueueFullPass();
    ASSERT_TRUE(indexer->WaitUntilIdle(20000));
    EXPECT_EQ(Find("LAB-SW1").size(), 1u);

    // A restarted indexer reads only what changed, and the index survives it.
    indexer->Stop();
    indexer.reset();
    Build();
    EXPECT_EQ(Find("NEW-R7").size(), 1u);
}

// Stopping in the middle of a pass ends the worker at once; a new start reads
// what was left.
TEST_F(MapIndexTest, AStopInTheMiddleOfAPassLeavesNothingRunning) {
    // Enough packages to make it likely that Stop comes while the pass still runs; the
    // expectations hold either way.
    constexpr int kPackages = 40;
    for (int i = 0; i < kPackages; ++i)
        WritePackage(maps / ("Bulk" + std::to_string(i) + ".map"), {{"P", {"BULK-SW"}, ""}});
    indexer = std::make_unique<MapIndexer>(setup);
    ASSERT_TRUE(indexer->Start());
    indexer->Stop();
    EXPECT_FALSE(indexer->IsRunning());
    EXPECT_TRUE(indexer->WaitUntilIdle(5000)) << "previews of a stopped indexer are dropped";
    indexer.reset();
    Build();
    // Each bulk package has one page, so the count shows that the second start read what was left
    // and indexed no package twice.
    EXPECT_EQ(Find("BULK-SW").size(), static_cast<size_t>(kPackages));
}

TEST_F(MapIndexTest, PreviewNamesStayInsideThePreviewFolder) {
    const fs::path previews = setup.indexFolder / MapIndexer::kPreviewFolder;
    // Paths with parent steps, with either kind of separator, and an empty one. The parent equals
    // the preview folder only if the name made from the package is a single path component.
    for (const std::string package :
         {"/a/../../etc/passwd.map", "x/../../../y.map", "C:\\w\\..\\..\\m.map", ""})
        EXPECT_EQ(MapIndexer::PreviewPath(setup.indexFolder, package, 3).parent_path(), previews) << package;
}

} // namespace
