// The help links: the feedback placeholders, the e-mail link, and which link
// texts of the settings may reach the desktop; the frame's text shortening.
#include "shell/HelpLinks.h"
#include "shell/MainFrm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace shell;

// Checks the text functions behind the help links: filling placeholders in a feedback link,
// building a mail link, deciding which link may be opened, and shortening a text for the frame.
// They are called directly with strings; only the openable-link test needs real files, which its
// fixture creates before and deletes after.
TEST(FeedbackLinkTest, PlaceholdersAreReplacedWhereverTheyOccur) {
    const FeedbackValues v{"Enterprise Edition", "7.1", "QV 7D1-1", "jo"};
    EXPECT_EQ(FillFeedbackLink("https://x.test/fb", v), "https://x.test/fb");
    EXPECT_EQ(FillFeedbackLink("https://x.test/?a={ver}&b={ver}", v), "https://x.test/?a=7.1&b=7.1");
    EXPECT_EQ(FillFeedbackLink("{pd}|{pid}|{lid}", v), "Enterprise Edition|QV 7D1-1|jo");
    EXPECT_EQ(FillFeedbackLink("u={lid}", FeedbackValues{"a", "b", "c", ""}), "u=");
    // The order holds: a value with a later placeholder is filled in too.
    EXPECT_EQ(FillFeedbackLink("{pd}", FeedbackValues{"{ver}", "1.0", "", ""}), "1.0");
}

TEST(EmailLinkTest, BareAddressesBecomeMailAddresses) {
    EXPECT_EQ(EmailLink("help@x.test", "P1"), "mailto:help@x.test (P1)");
    // A link that already has the mailto: prefix must not get a second one.
    EXPECT_EQ(EmailLink("mailto:help@x.test", "P1"), "mailto:help@x.test (P1)");
}

// Builds a small tree with one file inside the system folder and one beside it. The process id in
// the root's name keeps test processes running at the same time out of each other's files.
class OpenableLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("helplinks-" + std::to_string(::getpid()));
        fs::create_directories(root / "system" / "help");
        std::ofstream(root / "system" / "help" / "manual.pdf") << "m";
        std::ofstream(root / "outside.txt") << "o";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(OpenableLinkTest, OnlyWebMailAndInstalledFilesOpen) {
    const fs::path system = root / "system";
    const std::string manual = fs::canonical(system / "help" / "manual.pdf").string();
    struct Case {
        std::string link;
        std::optional<std::string> expected;
    };
    // Web and mail links come back unchanged, capitals included, while file links come back as the
    // resolved path. The refused rows cover blanks, a leading dash, a file outside the system
    // folder by relative and absolute path, a missing file, a folder, other schemes and a web link
    // without a host.
    const Case cases[] = {
        {"https://forum.x.test/board?id=3", "https://forum.x.test/board?id=3"},
        {"HTTP://x.test", "HTTP://x.test"},
        {"mailto:help@x.test (QV 1)", "mailto:help@x.test (QV 1)"},
        {"help/manual.pdf", manual},
        {manual, manual},
        {"file://" + manual, manual},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-h", std::nullopt},
        {"../outside.txt", std::nullopt},
        {(root / "outside.txt").string(), std::nullopt},
        {"help/missing.pdf", std::nullopt},
        {"help", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://x.test/file", std::nullopt},
        {"https://", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenableLink(c.link, system), c.expected) << "link \"" << c.link << "\"";
}

TEST(ShortenTextTest, CutsLongTextsWithoutSplittingCharacters) {
    // The limit counts the dots: 8 leaves 5 bytes of text and 3 for the ellipsis.
    EXPECT_EQ(CMainFrame::ShortenText("0123456789", 8), "01234...");
    // A limit of 3 has no room for text beside the dots, so the text stays whole, as it does for
    // 0.
    EXPECT_EQ(CMainFrame::ShortenText("0123456789", 3), "0123456789");
    EXPECT_EQ(CMainFrame::ShortenText("0123456789", 0), "0123456789");
    EXPECT_EQ(CMainFrame::ShortenText("01234567", 8), "01234567");
    // "ab" then a two-byte character: a cut after three bytes would halve it.
    EXPECT_EQ(CMainFrame::ShortenText("ab\xC3\xA9"
                                      "defgh",
                                      6),
              "ab...");
}
