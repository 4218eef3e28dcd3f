// The pages of a map package: open, insert, rename, delete, save and reopen,
// and the packages and pages that are refused.
#include "chartroom/MapPages.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/MapPackage.h"
#include "canvas/MapPageXml.h"

#include "corelib/QVLastError.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <functional>
#include <unistd.h>

using namespace chartroom;
using canvas::CNetMap;
namespace fs = std::filesystem;

namespace {

std::string LastError() {
    return QVLastError::Instance()->GetLastErrorText();
}

// mkdtemp fills in the XXXXXX inside p and returns a pointer into that same buffer, so the path
// has to copy the text before p goes out of scope. Each call makes a new folder, which keeps tests
// that run side by side apart; the caller removes it.
fs::path TempDir() {
    std::string p = (fs::temp_directory_path() / "mappages-XXXXXX").string();
    return ::mkdtemp(p.data());
}

// Raises the modified flag itself instead of counting on AddComponent to do so. The failed-write
// test relies on it to have a pending change for SavePages.
void AddRouter(CNetMap& map, const std::string& name, int x, int y) {
    auto d = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
    d->SetName(name);
    d->SetRect(QRect(x, y, 40, 40));
    map.AddComponent(std::move(d));
    map.SetModified(true);
}

// A two-page package: "Core" (two routers and a link) and "Edge".
fs::path MakePackage(const fs::path& dir, const std::string& name = "Net") {
    // The file takes its name from the parameter while the pages are "Core" and "Edge" whatever it
    // is. Passing "Core" therefore gives a package with a page of its own name, which the
    // SaveMapAs test needs; "Net" gives one without.
    MapPages pages;
    const fs::path pkg = dir / (name + ".map");
    EXPECT_TRUE(pages.CreateNew(pkg));
    EXPECT_TRUE(pages.RenamePage(0, "Core"));
    CNetMap* core = pages.GetPage(0);
    AddRouter(*core, "R1", 100, 100);
    AddRouter(*core, "R2", 300, 100);
    auto link = std::make_unique<canvas::CCompLink>();
    link->SetEnd(0, "R1", "Gi0/0");
    link->SetEnd(1, "R2", "Gi0/1");
    core->AddComponent(std::move(link));
    const std::string edge = "Edge";
    CNetMap* page = pages.InsertPage(canvas::kMapL2, &edge, false);
    EXPECT_NE(page, nullptr);
    AddRouter(*page, "SW1", 50, 50);
    // The local MapPages ends with this function, so the pages must be on disk by now: callers get
    // only the path and open the package afresh.
    EXPECT_TRUE(pages.SavePages(true)) << LastError();
    return pkg;
}

// Entry names go into the archive exactly as given, "../" included, so the tests can build
// packages that MapPages itself would not write.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, data] : entries) {
        // The last argument of zip_source_buffer, 1, hands buf to libzip, which releases it with
        // free; hence malloc and not new or the string's own memory. libzip reads the data only in
        // zip_close, so the buffer must outlive this loop. The extra byte keeps the request above
        // zero for an empty entry and is not written.
        char* buf = static_cast<char*>(malloc(data.size() + 1));
        memcpy(buf, data.data(), data.size());
        zip_file_add(z, name.c_str(), zip_source_buffer(z, buf, data.size(), 1), 0);
    }
    zip_close(z);
}

} // namespace

TEST(MapPages, SaveReopenGivesTheSameModel) {
    const fs::path dir = TempDir();
    const fs::path pkg = MakePackage(dir);
    MapPages first;
    ASSERT_TRUE(first.OpenPackage(pkg)) << LastError();
    // Both objects hold the same package open at once, so each must unpack into a folder of its
    // own; sharing one would let either overwrite the other's page files.
    MapPages second;
    ASSERT_TRUE(second.OpenPackage(pkg));
    ASSERT_EQ(first.GetPageCount(), 2);
    EXPECT_NE(first.GetMapPath().GetUnZipPath(), second.GetMapPath().GetUnZipPath());
    // Comparing the written XML covers whatever the page format stores, without a check for each
    // property.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(canvas::MapPageXml::Write(*first.GetPage(i)),
                  canvas::MapPageXml::Write(*second.GetPage(i)));
    // The page is stored as "Core"; finding it as "core" shows that the lookup ignores case.
    const int core = first.FindPage("core");
    ASSERT_GE(core, 0);
    const CNetMap& map = *first.GetPage(core);
    EXPECT_NE(map.GetMapCompFinder().FindDevice("R2"), nullptr);
    EXPECT_NE(map.GetMapCompFinder().FindLink("R1", "Gi0/0", "R2", "Gi0/1"), nullptr);
    EXPECT_EQ(first.GetPage(first.FindPage("Edge"))->GetNetMapType(), canvas::kMapL2);
    EXPECT_FALSE(first.IsModified());
    // Pages load in id order; the first is current and master.
    EXPECT_LT(first.GetPage(0)->GetId(), first.GetPage(1)->GetId());
    EXPECT_EQ(first.GetCurrentPage(), 0);
    EXPECT_EQ(first.GetPageTabText(0), "$    " + first.GetPage(0)->GetName());
    // False here means there was nothing to write, so a false result from SavePages does not by
    // itself mean an error.
    EXPECT_FALSE(first.SavePages(true)) << "nothing changed, nothing written";
    fs::remove_all(dir);
}

TEST(MapPages, InsertRenameDeleteKeepFilesInStep) {
    const fs::path dir = TempDir();
    MapPages pages;
    ASSERT_TRUE(pages.OpenPackage(MakePackage(dir)));
    // With no name given the page gets a generated one. Neither "Core" nor "Edge" has the form of
    // a numbered page, so counting starts at Page1. The new page goes after indexes 0 and 1 and
    // becomes current.
    CNetMap* added = pages.InsertPage(canvas::kMapL3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "Page1");
    EXPECT_EQ(pages.GetCurrentPage(), 2);
    // The page file is there straight after the insert, before any SavePages call.
    EXPECT_TRUE(fs::exists(added->GetFullName()));
    EXPECT_EQ(added->GetFullName().extension(), ".dgraph");

    const int idx = pages.FindPage("Page1");
    // Gives the page a folder beside its file, so that the rename and the delete below have one to
    // move and remove.
    fs::create_directories(canvas::CDGraphFileSystem(added->GetFullName()).GetSub_ImageFolder());
    // Copied before the rename, because GetFullName gives the new path afterwards.
    const fs::path oldFile = added->GetFullName();
    // "edge" differs from the existing "Edge" only in case and still counts as taken. The refusal
    // leaves the page as Page1, and the next rename starts from there.
    EXPECT_FALSE(pages.RenamePage(idx, "edge"));
    EXPECT_EQ(LastError(), "The name of page exist, please enter an other name.");
    ASSERT_TRUE(pages.RenamePage(idx, " West "));
    EXPECT_EQ(added->GetName(), "West");
    EXPECT_FALSE(fs::exists(oldFile));
    EXPECT_TRUE(fs::exists(added->GetFullName()));
    EXPECT_TRUE(fs::is_directory(canvas::CDGraphFileSystem(added->GetFullName()).GetSub_ImageFolder(false)));

    // Taken while the page still exists; added must not be used once DeletePage has run.
    const fs::path westFile = added->GetFullName();
    ASSERT_TRUE(pages.DeletePage(idx));
    EXPECT_FALSE(fs::exists(westFile));
    EXPECT_FALSE(fs::exists(canvas::CDGraphFileSystem(westFile).GetMapFolder(false)));
    // Two pages are left at this point and page 0 is the master, so this delete also has to hand
    // the master role to the survivor, which moves to index 0.
    ASSERT_TRUE(pages.DeletePage(0));
    EXPECT_EQ(pages.GetPageCount(), 1);
    EXPECT_TRUE(pages.IsMasterPage(0)) << "the master page moved on";
    EXPECT_FALSE(pages.DeletePage(0));
    EXPECT_EQ(LastError(), MapPages::kLastPageRefused);
    EXPECT_EQ(pages.GetPageCount(), 1);
    fs::remove_all(dir);
}

TEST(MapPages, ActivatingAnUnknownPageKeepsTheCurrentOne) {
    const fs::path dir = TempDir();
    MapPages pages;
    ASSERT_TRUE(pages.OpenPackage(MakePackage(dir)));
    ASSERT_TRUE(pages.ActivatePageByName("EDGE"));
    const int edge = pages.GetCurrentPage();
    EXPECT_EQ(pages.GetActiveNetMap()->GetName(), "Edge");
    EXPECT_FALSE(pages.ActivatePageByName("Nowhere"));
    // The package has two pages, so index 7 is out of range; the call must fail without touching
    // the current page.
    EXPECT_FALSE(pages.ActivatePage(7));
    EXPECT_EQ(pages.GetCurrentPage(), edge);
    pages.SetMasterPage(edge);
    EXPECT_TRUE(pages.IsMasterPage(edge));
    // With two pages, 1 - edge is the index of the other one: setting a master has to clear the
    // former.
    EXPECT_FALSE(pages.IsMasterPage(1 - edge));
    EXPECT_TRUE(pages.GetActiveNetMap()->IsMaster());
    // Unlike ActivatePage, an index out of range is not ignored here: the old master loses its
    // role and no page takes it.
    pages.SetMasterPage(9);
    EXPECT_FALSE(pages.IsMasterPage(edge)) << "out of range leaves no master";
    fs::remove_all(dir);
}

TEST(MapPages, RefusedPackagesLoadNothingAndNameTheFile) {
    const fs::path dir = TempDir();
    // An empty map written out is a valid page, so each refusal comes from the other entry in the
    // archive and not from A.dgraph.
    const std::string good = canvas::MapPageXml::Write(CNetMap());
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* named; // a text the message must hold
    } cases[] = {
        {"climbs out", {{"DGraphs/A.dgraph", good}, {"../evil.txt", "x"}}, ".map"},
        {"bad page",
         {{"DGraphs/A.dgraph", good}, {"DGraphs/B.dgraph", "<NetMap><Device/></NetMap>"}},
         "B.dgraph"},
        {"no pages", {{"readme.txt", "x"}}, ".map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's title becomes the file name, which gives each case its own package in the
        // shared folder.
        const fs::path pkg = dir / (std::string(c.what) + ".map");
        WriteZip(pkg, c.entries);
        MapPages pages;
        EXPECT_FALSE(pages.OpenPackage(pkg));
        EXPECT_NE(LastError().find(c.named), std::string::npos) << LastError();
        // Opening is all or nothing: in the "bad page" case A.dgraph is readable, yet it must not
        // stay behind when B.dgraph fails.
        EXPECT_EQ(pages.GetPageCount(), 0);
        EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    }
    MapPages missing;
    EXPECT_FALSE(missing.OpenPackage(dir / "none.map"));
    EXPECT_EQ(LastError(), (dir / "none.map").string() + " was not found.");
    fs::remove_all(dir);
}

TEST(MapPages, SaveMapAsWritesTheNewPackageBeforeDroppingTheOld) {
    const fs::path dir = TempDir();
    const fs::path pkg = MakePackage(dir, "Core");
    // A side file named after the package, which has to go when the old package does. The unnamed
    // stream is closed at the end of this statement, so the file is complete before the package is
    // opened.
    std::ofstream(pkg.string() + "_timestamp.cache") << "t";
    MapPages pages;
    ASSERT_TRUE(pages.OpenPackage(pkg));
    // The results are 0 when the name is the present one, 1 on success and -1 on failure.
    EXPECT_EQ(pages.SaveMapAs("Core"), 0);
    ASSERT_EQ(pages.SaveMapAs("Backbone"), 1) << LastError();
    EXPECT_FALSE(fs::exists(pkg));
    EXPECT_FALSE(fs::exists(pkg.string() + "_timestamp.cache"));
    EXPECT_EQ(pages.GetMapPath().GetZipPath(), dir / "Backbone.map");
    MapPages again;
    ASSERT_TRUE(again.OpenPackage(dir / "Backbone.map"));
    // The page named after the package is renamed with it: "Core" in Core.map became "Backbone" in
    // Backbone.map.
    EXPECT_GE(again.FindPage("Backbone"), 0);

    // A name whose package cannot be written (a folder is in the way): the
    // save fails and the old package stays.
    fs::create_directories(dir / "Elsewhere.map" / "busy");
    EXPECT_EQ(pages.SaveMapAs("Elsewhere"), -1);
    EXPECT_TRUE(fs::exists(dir / "Backbone.map"));
    EXPECT_EQ(pages.GetMapPath().GetZipPath(), dir / "Backbone.map");
    // The page name must be back in step with the old package too, not left at "Elsewhere" after
    // the failed write.
    EXPECT_GE(pages.FindPage("Backbone"), 0);
    EXPECT_LT(pages.FindPage("Elsewhere"), 0);
    // A package none of whose pages carries its name renames nothing.
    MapPages other;
    ASSERT_TRUE(other.OpenPackage(MakePackage(dir, "Net")));
    // Net.map holds only "Core" and "Edge". The result is 1 although the old file stays, so
    // callers cannot take 1 as proof that the package has moved.
    EXPECT_EQ(other.SaveMapAs("Renamed"), 1);
    EXPECT_TRUE(fs::exists(dir / "Net.map"));
    fs::remove_all(dir);
}

TEST(MapPages, NeedSaveDialogFollowsTheFirstSave) {
    const fs::path dir = TempDir();
    MapPages pages;
    ASSERT_TRUE(pages.CreateNew(dir / "New.map"));
    // The package has a path from CreateNew on, but the dialog is wanted until the first
    // successful save.
    EXPECT_TRUE(pages.NeedSaveDialog());
    ASSERT_TRUE(pages.SavePages(true));
    EXPECT_FALSE(pages.NeedSaveDialog());
    EXPECT_TRUE(fs::exists(dir / "New.map"));
    fs::remove_all(dir);
}

// Page insert, delete and rename change the package even though no page is
// modified: they count as changes, reach the package on the next save, and
// the listener hears each of them.
TEST(MapPages, PageStructureChangesAreChangesUntilThePackageIsWritten) {
    const fs::path dir = TempDir();
    const fs::path pkg = MakePackage(dir);
    struct Case {
        const char* name;
        std::function<bool(MapPages&)> change;
        // Run on a second MapPages that reads the saved file, so it tests what reached the package
        // and not what the first object remembers.
        std::function<bool(MapPages&)> holds;
    } cases[] = {
        {"insert", [](MapPages& p) { return p.InsertPage(canvas::kMapL3) != nullptr; },
         [](MapPages& p) { return p.GetPageCount() == 3; }},
        {"delete", [](MapPages& p) { return p.DeletePage(1); },
         [](MapPages& p) { return p.GetPageCount() == 1; }},
        {"rename", [](MapPages& p) { return p.RenamePage(1, "Access"); },
         [](MapPages& p) { return p.FindPage("Access") == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites pkg with a fresh two-page package; otherwise the page inserted by
        // the first case would upset the counts and indexes of the next ones.
        fs::copy_file(MakePackage(dir, std::string("Copy") + c.name), pkg,
                      fs::copy_options::overwrite_existing);
        MapPages pages;
        ASSERT_TRUE(pages.OpenPackage(pkg)) << LastError();
        EXPECT_FALSE(pages.HasChanges()) << "a package just opened has no changes";
        EXPECT_FALSE(pages.NeedSaveDialog()) << "it has a file to go back to";
        int heard = 0;
        pages.SetChangeListener([&] { ++heard; });
        ASSERT_TRUE(c.change(pages)) << LastError();
        EXPECT_TRUE(pages.HasChanges());
        // Only that the listener is called matters; one change may notify more than once.
        EXPECT_GT(heard, 0);
        ASSERT_TRUE(pages.SavePages(true)) << LastError();
        EXPECT_FALSE(pages.HasChanges());

        MapPages reopened;
        ASSERT_TRUE(reopened.OpenPackage(pkg)) << LastError();
        EXPECT_TRUE(c.holds(reopened));
    }
}

// A package that cannot be written leaves the map changed and the old
// package as it was.
TEST(MapPages, AFailedZipKeepsTheChangesAndTheOldPackage) {
    const fs::path dir = TempDir();
    const fs::path pkg = MakePackage(dir);
    MapPages pages;
    ASSERT_TRUE(pages.OpenPackage(pkg)) << LastError();
    AddRouter(*pages.GetPage(0), "R9", 500, 500);
    std::ifstream before(pkg, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    // The package goes through a temporary file beside it; a folder there
    // makes the write fail.
    const fs::path blocker = pkg.string() + ".tmp" + std::to_string(::getpid());
    // The inner "x" keeps the folder from being empty, so a plain remove or a rename over it
    // cannot clear the way.
    fs::create_directories(blocker / "x");
    EXPECT_FALSE(pages.SavePages(true));
    EXPECT_FALSE(LastError().empty());
    EXPECT_TRUE(pages.HasChanges()) << "the change is not in the package yet";
    std::ifstream after(pkg, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
    fs::remove_all(blocker);
    // With the folder gone the same save succeeds without a new edit, because the failed attempt
    // kept the change pending.
    EXPECT_TRUE(pages.SavePages(true)) << LastError();
    EXPECT_FALSE(pages.HasChanges());
}
