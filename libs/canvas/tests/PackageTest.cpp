// Map packages: pages travel through the zip and back, and a package that
// would write outside its folder is refused before anything is written.
#include "TestMaps.h"

#include "canvas/MapPackage.h"
#include "corelib/QVLastError.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

using namespace canvas;
using namespace canvas::test;
namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string data;
    // Stores the entry as a symbolic link, with data as its target.
    bool link = false;
};

// Writes the archive with libzip directly, so a test can use entry names of its own choosing. A
// failed ASSERT leaves only this helper, not the test that called it.
void MakeZip(const fs::path& file, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        // The last argument of zip_source_buffer hands the buffer to libzip, which releases it
        // with free, so it must come from malloc. The extra byte avoids a request for zero bytes
        // when an entry is empty.
        char* buf = static_cast<char*>(malloc(e.data.size() + 1));
        memcpy(buf, e.data.data(), e.data.size());
        zip_source_t* src = zip_source_buffer(z, buf, e.data.size(), 1);
        const zip_int64_t idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0) << e.name;
        // Unix file modes sit in the upper 16 bits of the external attributes, hence the shift.
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // libzip reads the buffers and writes the archive only on closing, so errors can still show up
    // here.
    ASSERT_EQ(zip_close(z), 0);
}

// Gives an empty string for a file that cannot be opened.
std::string Read(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Package, PagesAndSideFilesRoundTrip) {
    const fs::path dir = TempDir("pkg");
    const fs::path work = dir / "work";
    CNetMap page;
    BuildTriangle(page);
    page.SetName("Page1");
    page.SetFullName(work / MapPackage::kPagesFolder / "Page1.dgraph");
    ASSERT_TRUE(page.Save());
    fs::create_directories(work / "DGraphs" / "Page1" / "Image");
    std::ofstream(work / "DGraphs" / "Page1" / "Image" / "Page1.png") << "png";
    // A side file saved a while ago keeps its time through the package.
    const auto saved = fs::file_time_type::clock::now() - std::chrono::hours(48);
    // Set after the writing, which would renew the time. Two days back is far enough that a file
    // stamped on extraction would fail the check.
    fs::last_write_time(work / "DGraphs" / "Page1" / "Image" / "Page1.png", saved);
    const fs::path pkg = dir / "Net.map";
    ASSERT_TRUE(MapPackage::Zip(work, pkg)) << QVLastError::Instance()->GetLastErrorText();

    const fs::path out = dir / "out";
    ASSERT_TRUE(MapPackage::Extract(pkg, out)) << QVLastError::Instance()->GetLastErrorText();
    const auto kept = fs::last_write_time(out / "DGraphs" / "Page1" / "Image" / "Page1.png");
    // Zip's classic time field counts in steps of two seconds, so an exact match cannot be
    // expected.
    EXPECT_LT(std::chrono::abs(kept - saved), std::chrono::seconds(3)) << "the file keeps its saved time";
    const auto pages = MapPackage::ListPageFiles(out);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].filename(), "Page1.dgraph");
    EXPECT_EQ(Read(out / "DGraphs" / "Page1" / "Image" / "Page1.png"), "png");
    CNetMap back;
    back.SetFullName(pages[0]);
    ASSERT_TRUE(back.Load());
    EXPECT_NE(back.GetMapCompFinder().FindDevice("R3"), nullptr);
    fs::remove_all(dir);
}

TEST(Package, HostileEntriesRefuseTheWholePackage) {
    const fs::path dir = TempDir("evil");
    // Each package starts with a harmless page and has the refused entry second, so an extraction
    // that checks entries only as it writes them would leave the first file behind.
    const std::vector<std::vector<Entry>> packages = {
        {{"DGraphs/ok.dgraph", "<NetMap/>"}, {"../escaped.txt", "x"}},
        {{"DGraphs/ok.dgraph", "<NetMap/>"}, {"DGraphs/../../escaped.txt", "x"}},
        {{"DGraphs/ok.dgraph", "<NetMap/>"}, {"..\\escaped.txt", "x"}},
        {{"DGraphs/ok.dgraph", "<NetMap/>"}, {"/tmp/escaped.txt", "x"}},
        {{"DGraphs/ok.dgraph", "<NetMap/>"}, {"C:/escaped.txt", "x"}},
        {{"DGraphs/ok.dgraph", "<NetMap/>"}, {"DGraphs/link", "/etc", true}},
    };
    for (size_t i = 0; i < packages.size(); ++i) {
        SCOPED_TRACE(packages[i].back().name);
        const fs::path pkg = dir / ("p" + std::to_string(i) + ".map");
        MakeZip(pkg, packages[i]);
        // The extra folder level keeps a step upwards inside the test's own folder:
        // "../escaped.txt" would land beside "inner", where the check below looks.
        const fs::path out = dir / ("out" + std::to_string(i)) / "inner";
        EXPECT_FALSE(MapPackage::Extract(pkg, out));
        EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find(pkg.string()), std::string::npos)
            << QVLastError::Instance()->GetLastErrorText();
        // Nothing at all was written, not even the harmless page.
        EXPECT_FALSE(fs::exists(out / "DGraphs" / "ok.dgraph"));
        EXPECT_FALSE(fs::exists(out.parent_path() / "escaped.txt"));
    }
    // Two dots inside a name are no step upwards, so a plain search for ".." would refuse too
    // much.
    EXPECT_TRUE(MapPackage::IsSafeEntryName("DGraphs/a..b.dgraph"));
    fs::remove_all(dir);
}

TEST(Package, ExistingLinkInTheFolderIsNotFollowed) {
    const fs::path dir = TempDir("planted");
    const fs::path out = dir / "out";
    const fs::path outside = dir / "outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    // The entry's name is harmless; it is the folder on disk that leads elsewhere. Checking names
    // is therefore not enough, and extraction has to look at what already exists in the target.
    fs::create_directory_symlink(outside, out / "DGraphs");
    const fs::path pkg = dir / "p.map";
    MakeZip(pkg, {{"DGraphs/page.dgraph", "<NetMap/>"}});
    EXPECT_FALSE(MapPackage::Extract(pkg, out));
    EXPECT_FALSE(fs::exists(outside / "page.dgraph"));
    fs::remove_all(dir);
}

TEST(Package, NotAZipIsRefusedAndAFailedZipKeepsTheOldPackage) {
    const fs::path dir = TempDir("nozip");
    const fs::path bogus = dir / "bogus.map";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Extract reads it.
    std::ofstream(bogus) << "plain text";
    EXPECT_FALSE(MapPackage::Extract(bogus, dir / "out"));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("bogus.map"), std::string::npos);

    const fs::path pkg = dir / "keep.map";
    MakeZip(pkg, {{"DGraphs/a.dgraph", "<NetMap/>"}});
    const std::string before = Read(pkg);
    // Both failures, a missing folder here and an empty one below, must come before the existing
    // package is touched.
    EXPECT_FALSE(MapPackage::Zip(dir / "no-such-folder", pkg));
    fs::create_directories(dir / "empty");
    EXPECT_FALSE(MapPackage::Zip(dir / "empty", pkg));
    EXPECT_EQ(Read(pkg), before);
    fs::remove_all(dir);
}
