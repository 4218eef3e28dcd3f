// Pages, packages and XML documents that once crashed or overran their
// readers: each must now load cleanly or be refused with a message that
// names the file.
#include "Regressions.h"

#include "canvas/CNetMap.h"
#include "canvas/MapLimits.h"
#include "canvas/MapPackage.h"
#include "canvas/MapPageXml.h"
#include "canvas/MapRenderer.h"
#include "canvas/MapViewport.h"
#include "corelib/CMarkup.h"
#include "corelib/QVLastError.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Tests read this straight after the call they check, both to search the text and to print it when
// an assertion fails.
std::string LastError() {
    return QVLastError::Instance()->GetLastErrorText();
}

TEST(MapsRegressions, EveryPageLoadsAndDrawsOrIsRefusedByName) {
    const auto files = fuzzregress::RegressionFiles("mappage");
    // RegressionFiles swallows a folder error and returns an empty list, so without this check a
    // wrong MAPDESK_SOURCE_DIR would let the loop pass without reading a single page.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        canvas::CNetMap map;
        // The full path is passed as the page's name, which is what lets a refusal be searched for
        // it below.
        if (!canvas::MapPageXml::Read(fuzzregress::ReadAll(file), map, false, file.string())) {
            EXPECT_NE(LastError().find(file.string()), std::string::npos) << LastError();
            EXPECT_TRUE(map.GetComponentList().empty()) << "a refused page is not half loaded";
            continue;
        }
        // No pixel is compared: drawing on screen and for print only has to get through whatever
        // the page holds.
        QImage picture(64, 48, QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            canvas::MapRenderer::Draw(painter, map, canvas::MapViewport(), picture.rect(), nullptr);
            canvas::MapRenderer::DrawPrintPage(painter, map, QRectF(picture.rect()));
        }
        // The result is dropped on purpose; the search only has to return, at a point inside the
        // small picture.
        map.HitTest(QPoint(20, 20));
        // The first writing is compared with the second, not with the file, whose own layout may
        // differ from what Write produces.
        const std::string written = canvas::MapPageXml::Write(map);
        canvas::CNetMap again;
        ASSERT_TRUE(canvas::MapPageXml::Read(written, again, false, "again")) << LastError();
        EXPECT_EQ(canvas::MapPageXml::Write(again), written);
    }
}

// The codes of texts, labels, links, sites and switch ports are refused as
// device types; a program that builds a device with one gets an unknown
// device, never an object that other code takes for a text or a link.
TEST(MapsRegressions, ObjectCodesAreNoDeviceTypes) {
    for (std::uint16_t code : {canvas::kTypeText, canvas::kTypeLabel, canvas::kTypeLink, canvas::kTypeMapNote,
                               canvas::kTypeSite, canvas::kTypeRichText, canvas::kTypeSwitchPort}) {
        SCOPED_TRACE(code);
        // Position and size are ordinary, so the type is what gets refused, and the message check
        // below confirms that reason.
        const std::string xml =
            "<NetMap version=\"1\" type=\"1\"><Device name=\"d\" x=\"10\" y=\"10\" w=\"40\" "
            "h=\"40\" type=\"" +
            std::to_string(code) + "\"/></NetMap>";
        canvas::CNetMap map;
        EXPECT_FALSE(canvas::MapPageXml::Read(xml, map, false, "p.dgraph"));
        EXPECT_NE(LastError().find("not a device type"), std::string::npos) << LastError();
        // Building the device directly goes round the reader, so the constructor has to replace
        // the code by itself.
        EXPECT_EQ(canvas::CCompDevice(code).GetType(), canvas::kTypeUnknownDevice);
    }
    // The counterpart: a real device type is kept, and the switch port's own class still carries
    // the code that a device may not have.
    EXPECT_EQ(canvas::CCompDevice(canvas::kTypeFirewall).GetType(), canvas::kTypeFirewall);
    EXPECT_EQ(canvas::CCompSwitchPort().GetType(), canvas::kTypeSwitchPort);
}

TEST(MapsRegressions, CoordinatesOutsideTheRangeAreRefused) {
    // The limit of 10000000 is inclusive and holds for both signs; the next three cases exceed it
    // by one in x, y or w. The last x is 2^32 + 10, which would pass as 10 if it were cut to 32
    // bits before the range check.
    struct Case {
        const char* element;
        bool ok;
    } cases[] = {
        {R"(<Device name="d" x="10000000" y="-10000000" w="10000000" h="40"/>)", true},
        {R"(<Device name="d" x="10000001" y="0" w="40" h="40"/>)", false},
        {R"(<Device name="d" x="0" y="-10000001" w="40" h="40"/>)", false},
        {R"(<Site name="s" x="0" y="0" w="10000001" h="40"/>)", false},
        {R"(<Text name="t" x="4294967306" y="0" w="40" h="40" type="52"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        canvas::CNetMap map;
        const std::string xml = std::string("<NetMap version=\"1\" type=\"1\">") + c.element + "</NetMap>";
        EXPECT_EQ(canvas::MapPageXml::Read(xml, map, false, "p.dgraph"), c.ok) << LastError();
    }
}

class PackageRegressions : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable string and
        // holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "fuzzregress-maps-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only after success: if mkdtemp fails, TearDown gets an empty path and removes
        // nothing.
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(PackageRegressions, EveryPackageOpensOrIsRefusedByName) {
    const auto files = fuzzregress::RegressionFiles("mappackage");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Each package unpacks into a folder of its own name, so pages of one are not listed with
        // another's.
        const fs::path unzip = m_dir / file.filename();
        if (!canvas::MapPackage::Extract(file, unzip)) {
            EXPECT_NE(LastError().find(file.string()), std::string::npos) << LastError();
            continue;
        }
        for (const fs::path& page : canvas::MapPackage::ListPageFiles(unzip)) {
            canvas::CNetMap map;
            // Load takes its file from the name set here. Its result is ignored, since a page in a
            // package that opens may still be refused.
            map.SetFullName(page);
            map.Load();
        }
    }
}

// A package is held to the limits it is given before anything is written.
TEST_F(PackageRegressions, LimitsRefuseBeforeWriting) {
    const fs::path folder = m_dir / "pages" / "DGraphs";
    fs::create_directories(folder);
    // Each page is 3000 spaces plus 21 characters, so 3021 bytes, and the three make 9063. Each
    // stream is a temporary that closes at the end of its statement, so the pages are complete
    // before they are zipped.
    for (const char* name : {"A.dgraph", "B.dgraph", "C.dgraph"})
        std::ofstream(folder / name) << std::string(3000, ' ') << "<NetMap version=\"1\"/>";
    const fs::path package = m_dir / "three.map";
    ASSERT_TRUE(canvas::MapPackage::Zip(m_dir / "pages", package)) << LastError();

    // A null fault means the package must open. Otherwise one limit at a time is too small: 2000
    // is below one page's 3021 bytes, 8000 holds two pages (6042) but not three (9063), and 2
    // entries are fewer than the three pages.
    struct Case {
        std::uint64_t entry, total, entries;
        const char* fault;
    } cases[] = {
        {1 << 20, 1 << 20, 100, nullptr},
        {2000, 1 << 20, 100, "would expand to more than"},
        {1 << 20, 8000, 100, "its entries would expand to more than"},
        {1 << 20, 1 << 20, 2, "more than 2 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault ? c.fault : "fits");
        canvas::MapLimits limits;
        limits.maxEntryBytes = c.entry;
        limits.maxPackageBytes = c.total;
        limits.maxEntries = c.entries;
        const fs::path unzip = m_dir / "unzip";
        std::error_code ec;
        // The folder is shared by all cases, so pages unpacked by the fitting first case must go,
        // or the check for A.dgraph would fail in the later ones.
        fs::remove_all(unzip, ec);
        EXPECT_EQ(canvas::MapPackage::Extract(package, unzip, limits), c.fault == nullptr) << LastError();
        if (c.fault) {
            EXPECT_NE(LastError().find(c.fault), std::string::npos) << LastError();
            EXPECT_NE(LastError().find(package.string()), std::string::npos) << LastError();
            // With the total of 8000 the first page alone would fit, so its absence shows that a
            // refusal leaves no partial result.
            EXPECT_FALSE(fs::exists(unzip / "DGraphs" / "A.dgraph"));
        } else {
            EXPECT_EQ(canvas::MapPackage::ListPageFiles(unzip).size(), 3u);
        }
    }
}

TEST(MarkupRegressions, EveryDocumentParsesAndWalksOrIsRefused) {
    const auto files = fuzzregress::RegressionFiles("markup");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        CMarkup x;
        if (!x.SetDoc(fuzzregress::ReadAll(file))) {
            // SetDoc is given only the text, so unlike pages and packages the message cannot be
            // expected to name the file.
            EXPECT_FALSE(x.GetError().empty());
            continue;
        }
        // Walks the tree without recursion; depth counts the elements entered and not yet left.
        // For <a><b/></a> it enters a and b (depth 2), two failed searches climb back to 0, and
        // the third, at the top, ends the loop.
        int depth = 0;
        for (;;) {
            if (x.FindElem()) {
                x.GetData();
                x.IntoElem();
                ++depth;
            } else if (depth-- > 0) {
                x.OutOfElem();
            } else {
                break;
            }
        }
        CMarkup again;
        // After the walk the document must still give text that parses again; the two texts are
        // not compared.
        EXPECT_TRUE(again.SetDoc(x.GetDoc())) << again.GetError();
    }
}

} // namespace
