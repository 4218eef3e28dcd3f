// Where a listed file's preview comes from: the index's picture of its
// lowest page, else the map's own picture, else its first page to draw;
// no temporary folder is left on any way. The tip's cache of previews.
#include "mapfiles/mapbrowser/MapPreviewSource.h"
#include "mapfiles/mapbrowser/PreviewCache.h"

#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "chartroom/CDigAssistant.h"
#include "corelib/QVFileSystem.h"
#include "coretest/TestFolders.h"
#include "findindex/FindindexCenter.h"
#include "testsupport/GuiTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

class MapPreviewSourceTest : public testsupport::GuiTest {};

// Inside the test's own user folder, which goes with the test.
fs::path MakeTempFolder(const std::string& prefix) {
    // mkdtemp writes the chosen name over the six X's in place, so the text must be writable, and
    // it holds the real folder name afterwards. On failure an empty path is returned.
    std::string pattern = (QVFileSystem::GetCurrentUserFolder() / (prefix + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void WriteFile(const fs::path& file, const std::string& text) {
    // Opening a stream does not create folders, so they have to be there first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

using Hit = std::map<std::string, std::string>;

// A searcher that answers with the hits it was given.
class FakeSearcher : public IFullSearcher {
public:
    explicit FakeSearcher(std::vector<Hit> hits) : m_hits(std::move(hits)) {}
    void SetQuery(const std::string& text) override { query = text; }
    void SetCategories(const std::vector<int>& c) override { categories = c; }
    bool Search(int kind) override {
        // Cleared first, so a second search does not pile its hits on the first. The hits are
        // given whatever the query was; sorting out those of other files is left to the code under
        // test. A search for any output other than maps reports failure.
        m_output.Clear();
        for (const Hit& hit : m_hits)
            m_output.Add(QVOutputItem(hit));
        return kind == findindex::kOutputMaps;
    }
    const QVOutput& GetOutput(int) const override { return m_output; }
    // Kept the other way round from the argument, so a search whose scope was never closed is seen
    // as true. It starts false, so a lookup that never opens a scope passes too.
    void SetScopeEnded(bool ended) override { inScope = !ended; }
    void SetFlag(bool) override {}
    std::string query;
    std::vector<int> categories;
    bool inScope = false;

private:
    std::vector<Hit> m_hits;
    QVOutput m_output;
};

// Lends out the fake and counts how often it is given back. The functions from Get hold a pointer
// to this object, so it must outlive them.
struct Searchers {
    std::unique_ptr<FakeSearcher> searcher;
    int released = 0;
    MapPreviewSource::Searchers Get() {
        return {[this] { return searcher.get(); },
                [this](IFullSearcher* s) {
                    // What comes back must be what was lent, and that includes null when there is
                    // no searcher.
                    EXPECT_EQ(s, searcher.get());
                    ++released;
                }};
    }
};

// An index hit is a set of texts by field name, so the page number is stored as text and has to be
// turned back into a number to find the lowest.
Hit MakeHit(const std::string& path, int page, const std::string& image) {
    return {{findindex::kFieldFullPath, path},
            {findindex::kFieldPageIndex, std::to_string(page)},
            {findindex::kFieldPreviewImage, image}};
}

void WritePicture(const fs::path& file, QSize size, QColor colour) {
    fs::create_directories(file.parent_path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A failed ASSERT leaves just this helper, not the calling test. The format follows the file's
    // ending; with .png no colour is lost, so later checks can compare pixels exactly.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

// A package of two pages ("Zeta" first by id); its first page has a picture
// when asked.
fs::path MakePackage(const fs::path& folder, const std::string& name, bool picture) {
    // The page order is told apart from the alphabet: by name Alpha would be first, but Zeta has
    // the lower id. A preview that shows Zeta therefore proves that the id decides.
    const fs::path source = MakeTempFolder("preview-source");
    const fs::path pages = source / canvas::MapPackage::kPagesFolder;
    for (const auto& [page, id] : {std::pair{"Zeta", "0100000000000001"}, {"Alpha", "0100000000000009"}})
        WriteFile(pages / (std::string(page) + ".dgraph"),
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetMap version=\"1\" id=\"") +
                      id + "\" name=\"" + page +
                      "\" type=\"1\" status=\"5\" width=\"300\" height=\"200\"/>\n");
    // A page's picture lies beside its page file, in <page>/Image/<page>.png. Its size and colour
    // are unlike the other test pictures, so the checks can tell where a preview came from.
    if (picture)
        WritePicture(pages / "Zeta" / "Image" / "Zeta.png", {30, 20}, Qt::red);
    const fs::path package = folder / name;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(canvas::MapPackage::Zip(source, package));
    // With the source gone, a preview can come from nowhere but the package itself.
    QVFileSystem::DeleteFolder(source);
    return package;
}

// Taken before and after a call, the two sets show whether an unpacking folder was left behind.
std::set<fs::path> TempEntries() {
    return coretest::FolderEntries(QVFileSystem::GetTempFolder());
}

TEST_F(MapPreviewSourceTest, TheIndexPictureIsThatOfTheFilesLowestPageFirstFound) {
    const std::string path = "/maps/Sample Network.map";
    struct Case {
        const char* name;
        int kind;
        std::vector<Hit> hits;
        bool found;
        std::string image;
    };
    // The lowest page wins in whatever order the hits come, and on a tie the earlier hit stays.
    // Hits are matched by full path: the copy's page 0 is lower than page 2 but belongs to another
    // file. Kind 0 finds nothing even though a fitting hit is there.
    const Case cases[] = {
        {"page 3 and page 1", 2, {MakeHit(path, 3, "p3.png"), MakeHit(path, 1, "p1.png")}, true, "p1.png"},
        {"two hits for page 1",
         2,
         {MakeHit(path, 1, "first.png"), MakeHit(path, 1, "second.png")},
         true,
         "first.png"},
        {"other files pass, case is ignored",
         3,
         {MakeHit("/maps/Sample Network copy.map", 0, "other.png"),
          MakeHit("/MAPS/sample network.MAP", 2, "p2.png")},
         true,
         "p2.png"},
        {"a drawing", 1, {MakeHit(path, 0, "d.png")}, true, "d.png"},
        {"no hit", 2, {}, false, ""},
        {"not a map or drawing", 0, {MakeHit(path, 0, "x.png")}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Searchers searchers;
        searchers.searcher = std::make_unique<FakeSearcher>(c.hits);
        std::string image;
        EXPECT_EQ(MapPreviewSource::FindPreviewImage(path, c.kind, image, searchers.Get()), c.found);
        EXPECT_EQ(image, c.image);
        // The searcher is given back exactly once on each way out, including the one where the
        // kind rules out a result.
        EXPECT_EQ(searchers.released, 1);
        EXPECT_FALSE(searchers.searcher->inScope);
        if (c.kind != 0) {
            // The query is the bare file name in quotes, so the name with its blank is searched as
            // one phrase. As files in other folders can share that name, the hits still have to be
            // compared by path.
            EXPECT_EQ(searchers.searcher->query, "\"Sample Network.map\"");
            EXPECT_EQ(searchers.searcher->categories,
                      std::vector<int>{c.kind == 1 ? findindex::kCategoryDrawing : findindex::kCategoryMap});
        }
    }
    // Without a searcher nothing is found, and the nothing is handed back.
    Searchers none;
    std::string image;
    EXPECT_FALSE(MapPreviewSource::FindPreviewImage(path, 2, image, none.Get()));
    EXPECT_EQ(none.released, 1);
}

TEST_F(MapPreviewSourceTest, MakeFallsFromTheIndexToTheMapsPictureToItsFirstPageAndLeavesNoFolder) {
    const fs::path work = MakeTempFolder("preview-maps");
    const fs::path indexed = work / "index" / "page0.png";
    // Larger than the 200 by 200 asked for, so it has to shrink: 200 / 400 = 0.5, giving 200 by
    // 150 with its shape kept. The pictures of 30 by 20 and 40 by 10 already fit and are not
    // enlarged.
    WritePicture(indexed, {400, 300}, Qt::blue);
    const fs::path withPicture = MakePackage(work, "With Picture.map", true);
    const fs::path without = MakePackage(work, "Without.map", false);
    WriteFile(work / "Broken.map", "not a zip archive");
    WriteFile(work / "Drawing.vsd", "drawing");
    // Page files on their own, read where they lie.
    const fs::path loose = work / "loose";
    WriteFile(loose / "Zeta.dgraph", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetMap version=\"1\" "
                                     "id=\"0100000000000001\" name=\"Zeta\" type=\"1\" status=\"5\"/>\n");
    // The copy is still named "Zeta" inside, but its picture is stored under "Pictured". Finding
    // it shows that the lookup goes by the file's name and not by the name in the page.
    fs::copy_file(loose / "Zeta.dgraph", loose / "Pictured.dgraph");
    WritePicture(loose / "Pictured" / "Image" / "Pictured.png", {40, 10}, Qt::green);
    WriteFile(loose / "Broken.l2map", "not a page");
    enum What { Nothing, Image, Page };
    struct Case {
        const char* name;
        fs::path file;
        int kind;
        std::string indexImage; // empty: no hit
        What what;
        QSize size;
        QColor colour;
    };
    // Blue means the index, red the package and green the loose page file. The case with gone.png
    // has a hit whose picture is missing; that must lead on to the map's own picture and not end
    // the search.
    const Case cases[] = {
        {"index picture", without, 2, indexed.string(), Image, {200, 150}, Qt::blue},
        {"index picture gone: the map's own",
         withPicture,
         2,
         (work / "gone.png").string(),
         Image,
         {30, 20},
         Qt::red},
        {"no index hit: the map's own", withPicture, 2, "", Image, {30, 20}, Qt::red},
        {"no picture: the first page to draw", without, 2, "", Page, {}, {}},
        {"a package that does not open", work / "Broken.map", 2, "", Nothing, {}, {}},
        {"a drawing without an index picture", work / "Drawing.vsd", 1, "", Nothing, {}, {}},
        {"a page file's own picture", loose / "Pictured.dgraph", 2, "", Image, {40, 10}, Qt::green},
        {"a page file without one: itself to draw", loose / "Zeta.dgraph", 2, "", Page, {}, {}},
        {"a page file that does not read", loose / "Broken.l2map", 3, "", Nothing, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Searchers searchers;
        searchers.searcher = std::make_unique<FakeSearcher>(
            c.indexImage.empty() ? std::vector<Hit>{}
                                 : std::vector<Hit>{MakeHit(c.file.string(), 0, c.indexImage)});
        // Taken anew for each case and after the packages are built, so a difference can only come
        // from the call to Make.
        const std::set<fs::path> before = TempEntries();
        const PreviewResult made =
            MapPreviewSource::Make(c.file.string(), c.kind, {200, 200}, nullptr, searchers.Get());
        EXPECT_EQ(TempEntries(), before);
        // Checks both results each time: a picture and a page never come together, and for Nothing
        // both must be missing.
        EXPECT_EQ(made.image.isNull(), c.what != Image);
        EXPECT_EQ(made.pageToDraw != nullptr, c.what == Page);
        if (c.what == Image) {
            EXPECT_EQ(made.image.size(), c.size);
            // The middle pixel is far from the edges, where scaling could blend colours.
            EXPECT_EQ(made.image.pixelColor(made.image.width() / 2, made.image.height() / 2), c.colour);
        }
        // The checks above do not stop the test, so the pointer is tested again before use. Zeta
        // is right for the package, having the lower id, and for the loose file, being its sole
        // page.
        if (made.pageToDraw) {
            EXPECT_EQ(made.pageToDraw->GetName(), "Zeta");
        }
    }
    // A stop asked for ends the work without a result and without a folder.
    Searchers searchers;
    searchers.searcher = std::make_unique<FakeSearcher>(std::vector<Hit>{});
    // Set before the work starts. The same file without a stop gives a page to draw, as the cases
    // above show, so the empty result is due to the stop.
    const std::atomic<bool> stop{true};
    const std::set<fs::path> before = TempEntries();
    EXPECT_TRUE(MapPreviewSource::Make(without.string(), 2, {200, 200}, &stop, searchers.Get()).Empty());
    EXPECT_EQ(TempEntries(), before);
}

TEST_F(MapPreviewSourceTest, TheSlotIsWhiteWithTheThumbnailStretchedAndAGreyFrame) {
    // Twice as wide as high, while the slot is nearly square, so the red reaching all the inner
    // corners tested shows that the shape is not kept.
    QImage thumbnail(10, 5, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    const QImage slot = MapPreviewSource::MakeSlot(thumbnail, {96, 98});
    ASSERT_EQ(slot.size(), QSize(96, 98));
    // The frame is one pixel wide: it takes columns 0 and 95 and rows 0 and 97, which leaves 94 by
    // 96 for the thumbnail, from (1, 1) to (94, 96).
    for (const QPoint& edge : {QPoint(0, 0), QPoint(95, 50), QPoint(40, 97)})
        EXPECT_EQ(slot.pixelColor(edge), QColor(192, 192, 192)) << edge.x() << "," << edge.y();
    for (const QPoint& inside : {QPoint(1, 1), QPoint(48, 49), QPoint(94, 96)})
        EXPECT_EQ(slot.pixelColor(inside), QColor(Qt::red)) << inside.x() << "," << inside.y();
}

TEST_F(MapPreviewSourceTest, TheCacheKeepsTheRecentlyUsedAndMissesAChangedFile) {
    const fs::path work = MakeTempFolder("preview-cache");
    const std::string a = (work / "a.map").string(), b = (work / "b.map").string(),
                      c = (work / "c.map").string();
    for (const std::string& file : {a, b, c})
        WriteFile(file, "x");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Room for two previews, so the third Put below has to drop one.
    PreviewCache cache(2);
    cache.Put(a, image);
    cache.Put(b, image);
    ASSERT_TRUE(cache.Get(a).has_value()); // a is now the more recent
    // The reading of a just before this made b the one unused for longest, so b goes. Were the
    // order of adding to decide, a would be lost instead.
    cache.Put(c, image);
    EXPECT_TRUE(cache.Get(a).has_value());
    EXPECT_FALSE(cache.Get(b).has_value());
    EXPECT_TRUE(cache.Get(c).has_value());
    // A file written since its preview was made misses.
    fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(5));
    // The time is moved by hand because writing the file again at once could leave the same time
    // stamp, and the old preview would then still match.
    EXPECT_FALSE(cache.Get(a).has_value());
    // Nothing is kept for a file that is not there.
    cache.Put((work / "gone.map").string(), image);
    // A missing file has no write time to compare with, so Put must pass over it quietly and the
    // reading must miss.
    EXPECT_FALSE(cache.Get((work / "gone.map").string()).has_value());
}

} // namespace
