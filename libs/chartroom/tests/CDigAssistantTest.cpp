// A map's own preview picture: the first page's picture out of a package
// unpacked under the user's Temp folder, or beside a page file; every way
// that finds none says why.
#include "chartroom/CDigAssistant.h"

#include "canvas/MapPackage.h"
#include "corelib/QVFileSystem.h"
#include "coretest/TestFolders.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;

namespace {

// Writes name.dgraph and, if asked, its picture at name/Image/name.png beside it. The id goes into
// the page's root element, where it settles which page is first. A failed ASSERT here leaves this
// helper but does not stop the calling test.
void WritePage(const fs::path& folder, const std::string& name, const char* id, bool picture) {
    coretest::WriteFile(
        folder / (name + ".dgraph"),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetMap version=\"1\" id=\"") + id +
            "\" name=\"" + name + "\" type=\"1\" status=\"5\" width=\"100\" height=\"100\"/>\n");
    if (picture) {
        fs::create_directories(folder / name / "Image");
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString((folder / name / "Image" / (name + ".png")).string())));
    }
}

// Taken before and after a call, two of these sets show what the call left in Temp. Anything else
// created there in between would be counted too.
std::set<fs::path> TempEntries() {
    return coretest::FolderEntries(QVFileSystem::GetTempFolder());
}

} // namespace

TEST(CDigAssistant, DigsTheFirstPagesPictureOrSaysWhyNot) {
    const fs::path work = coretest::MakeTempFolder("dig");
    ASSERT_FALSE(work.empty());
    // "Zeta" has the lower id: it is the first page although it sorts last.
    struct Case {
        const char* name;
        bool zetaPicture;
        bool alphaPicture;
        bool package; // else a page file on its own
        bool found;
    };
    // The second row is the telling one: a picture on Alpha must not stand in for the missing one
    // on Zeta, the first page.
    const Case cases[] = {
        {"first page has a picture", true, false, true, true},
        {"only a later page has one", false, true, true, false},
        {"no picture at all", false, false, true, false},
        {"page file with its picture", true, false, false, true},
        {"page file without", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = coretest::MakeTempFolder("dig-source");
        const fs::path pages = source / canvas::MapPackage::kPagesFolder;
        WritePage(pages, "Zeta", "0100000000000001", c.zetaPicture);
        WritePage(pages, "Alpha", "0100000000000009", c.alphaPicture);
        fs::path map = pages / "Zeta.dgraph";
        if (c.package) {
            map = work / (std::string(c.name) + ".map");
            ASSERT_TRUE(canvas::MapPackage::Zip(source, map));
        }
        // The snapshot comes after the source folder and the package are made, so that the set-up
        // does not count as the call's work.
        const std::set<fs::path> before = TempEntries();
        // Both outputs start with old text to show that the call overwrites them: success must
        // clear the error, and failure must empty the image path.
        std::string image = "stale", error = "stale";
        const std::string folder = CDigAssistant::DigDGraph2(map.string(), image, error, 0);
        EXPECT_EQ(error.empty(), c.found) << error;
        if (c.found) {
            EXPECT_FALSE(QImage(QString::fromStdString(image)).isNull()) << image;
            EXPECT_EQ(fs::path(image).filename(), "Zeta.png");
        } else {
            EXPECT_TRUE(image.empty());
        }
        std::set<fs::path> made = TempEntries();
        for (const fs::path& old : before)
            made.erase(old);
        if (c.package) {
            // The one folder made is the one handed back, below Temp, and
            // the picture lies in it.
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(fs::path(folder), *made.begin());
            if (c.found) {
                // A match at position 0 means the picture's path begins with the folder handed
                // back.
                EXPECT_EQ(image.rfind(folder, 0), 0u);
            }
            // The caller deletes the unpacked folder, also when no picture was found in it.
            QVFileSystem::DeleteFolder(folder);
        } else {
            // A page file needs no unpacking, so there is no folder for the caller to delete.
            EXPECT_TRUE(folder.empty());
            EXPECT_TRUE(made.empty());
        }
    }
}

// The two failures differ in what they leave. A file that is no archive still hands back a folder,
// which the caller must delete; a path that does not exist hands back none.
TEST(CDigAssistant, AMissingOrBrokenPackageGivesAnErrorAndOnlyAFolderToDelete) {
    const fs::path work = coretest::MakeTempFolder("dig-broken");
    coretest::WriteFile(work / "broken.map", "this is not a zip archive");
    std::string image, error;
    std::string folder = CDigAssistant::DigDGraph2((work / "broken.map").string(), image, error, 0);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(image.empty());
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(QVFileSystem::DeleteFolder(folder));

    folder = CDigAssistant::DigDGraph2((work / "gone.map").string(), image, error, 0);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(folder.empty());
}
