// What following a note's hyperlink does, decided without a window: which
// addresses open (http, https, mailto only), which attached files and
// show-command folders open (only inside the page's folders, whatever the
// map file names), and the mail-address and file-name forms a link may use.
#include "maps/HyperlinkAction.h"

#include "canvas/CDGraphFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using maps::HyperlinkAction;
using maps::HyperlinkStep;

namespace {

// Gives each test a temporary folder with one page file in it and feeds link parameters to
// HyperlinkAction, which answers with a step saying what would happen. The tests are mostly
// tables: a row becomes parameters through Params, For turns them into a step, and KindName makes
// its kind a word to compare before the target or the refusal is looked at. The attachment and
// show-command tests first lay out real folders, files and symbolic links below root, because the
// answer depends on what is on disk.
class HyperlinkActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/hyperlinkXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The page lies some folders below root, which leaves room in the same temporary tree for
        // things a link must not reach, such as secret.txt and outside.
        page = root / "unzip" / "DGraphs" / "P1.dgraph";
        fs::create_directories(page.parent_path());
        // The unnamed stream is closed at the end of the statement, so the page is on disk before
        // the test body runs.
        std::ofstream(page) << "<DGraph/>";
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the "up" link that
    // points back to root cannot send it round in circles.
    void TearDown() override { fs::remove_all(root); }
    // The parent folders come first because an ofstream does not create them. The content is a
    // mere filler, as the tests compare paths and not what a file holds.
    static void Write(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    // The text goes into the second part of a parameter and the first stays empty. If a key is
    // given twice, the later value wins.
    static canvas::HyperlinkParams Params(std::initializer_list<std::pair<std::string, std::string>> values) {
        canvas::HyperlinkParams params;
        for (const auto& [key, value] : values)
            params[key] = {"", value};
        return params;
    }
    fs::path root;
    fs::path page;
};

// Turns a kind into the word the tables use, so a failure reads "open" against "refuse" and not
// two numbers. Without a default the compiler can warn about a new kind, and until it is added
// here it gives "?", which no row expects.
std::string KindName(HyperlinkStep::Kind kind) {
    switch (kind) {
    case HyperlinkStep::Nothing:
        return "nothing";
    case HyperlinkStep::ShowCommandResult:
        return "result";
    case HyperlinkStep::OneIpTable:
        return "table";
    case HyperlinkStep::Open:
        return "open";
    case HyperlinkStep::Refuse:
        return "refuse";
    }
    return "?";
}

} // namespace

TEST_F(HyperlinkActionTest, AnAddressOpensOnlyAsWebOrMailAddress) {
    struct Case {
        const char* value;
        const char* kind;
        const char* target; // what the opener gets, or the refusal's address
    };
    const Case cases[] = {
        {"http://intranet.example/net/plan", "open", "http://intranet.example/net/plan"},
        {"HTTPS://Intranet.Example", "open", "HTTPS://Intranet.Example"},
        {"noc@example.net", "open", "mailto:noc@example.net"},
        {"mailto:noc@example.net", "open", "mailto:noc@example.net"},
        // "mailto:" later in the text is no prefix.
        {"noc@example.net?cc=mailto:ops@example.net", "open",
         "mailto:noc@example.net?cc=mailto:ops@example.net"},
        {"file:///etc/passwd", "refuse", "file:///etc/passwd"},
        {"javascript:alert(1)", "refuse", "javascript:alert(1)"},
        {"/usr/bin/xterm", "refuse", "/usr/bin/xterm"},
        {"--help", "refuse", "--help"},
        {"-e http://x", "refuse", "-e http://x"},
        {"http://", "refuse", "http://"},
        {"http://in tranet/", "refuse", "http://in tranet/"},
        {"mailto:-oProxy@x", "refuse", "mailto:-oProxy@x"},
        // A mail is addressed and worded, never made to carry a local file.
        {"mailto:noc@example.net?Subject=Outage&body=Core%20down", "open",
         "mailto:noc@example.net?Subject=Outage&body=Core%20down"},
        {"mailto:a@b.c?attach=/etc/passwd", "refuse", "mailto:a@b.c?attach=/etc/passwd"},
        {"a@b.c?subject=x&attachment=~/.ssh/id_rsa", "refuse",
         "mailto:a@b.c?subject=x&attachment=~/.ssh/id_rsa"},
        {"smb://server/share", "refuse", "smb://server/share"},
    };
    for (const Case& c : cases) {
        // Names the link value in a failure, since the checks below are shared by the whole table.
        SCOPED_TRACE(c.value);
        const HyperlinkStep step =
            HyperlinkAction::For(Params({{HyperlinkAction::kKeyAddress, c.value}}), maps::kLinkAddress, page);
        EXPECT_EQ(KindName(step.kind), c.kind);
        // The target column is read in two ways: as the exact target of an opened link, or as text
        // the refusal must contain. The search includes both quotation marks, so a longer address
        // that merely contains the expected one does not pass.
        if (step.kind == HyperlinkStep::Open)
            EXPECT_EQ(step.target, c.target);
        else
            EXPECT_NE(step.refusal.find(std::string("\"") + c.target + "\""), std::string::npos)
                << step.refusal;
    }
    // A refused mail field is told as such, not as a wrong kind of address.
    const HyperlinkStep attach =
        HyperlinkAction::For(Params({{HyperlinkAction::kKeyAddress, "mailto:a@b.c?attach=/etc/passwd"}}),
                             maps::kLinkAddress, page);
    EXPECT_NE(attach.refusal.find("may carry only to, cc, bcc, subject and body"), std::string::npos)
        << attach.refusal;
    // A link without parameters has no address.
    const HyperlinkStep none = HyperlinkAction::For({}, maps::kLinkAddress, page);
    EXPECT_EQ(none.kind, HyperlinkStep::Refuse);
    EXPECT_EQ(none.refusal, HyperlinkAction::kNoAddress);
}

// Runs attachments against a real folder tree, where a name can look harmless and still lead out
// of the page's folders through a symbolic link.
TEST_F(HyperlinkActionTest, AnAttachmentOpensOnlyInsideThePagesFolders) {
    const canvas::CDGraphFileSystem files(page);
    Write(files.GetSub_ExtDocFolder(true) / "rack.pdf");
    Write(files.GetExtDocFolder(true) / "core.NET");
    Write(files.GetSub_ExtDocFolder(true) / "docs" / "cabling.map");
    Write(root / "secret.txt");
    // Both links have names inside the attachment folder and targets outside it. "up/secret.txt"
    // contains no "..", so a check of the path text alone would let it through; the links have to
    // be resolved first.
    fs::create_symlink(root / "secret.txt", files.GetSub_ExtDocFolder(true) / "escape");
    fs::create_directory_symlink(root, files.GetSub_ExtDocFolder(true) / "up");
    struct Case {
        // "1" looks in the folder from GetSub_ExtDocFolder and "0" in the one from
        // GetExtDocFolder. A link without the value is treated like "1", as the second row shows.
        const char* mapOrPage; // null: not given
        std::string file;
        const char* kind;
        fs::path opened;
    };
    // "docs/../rack.pdf" is refused although it would end at a file that exists inside the folder.
    // In the last row rack.pdf exists, but in the other folder, and the search does not fall back
    // to it.
    const Case cases[] = {
        {"1", "rack.pdf", "open", files.GetSub_ExtDocFolder(false) / "rack.pdf"},
        {nullptr, "rack.pdf", "open", files.GetSub_ExtDocFolder(false) / "rack.pdf"},
        // A ".net" file opens as any other file, by its path.
        {"0", "core.NET", "open", files.GetExtDocFolder(false) / "core.NET"},
        {"1", "docs/cabling.map", "open", files.GetSub_ExtDocFolder(false) / "docs" / "cabling.map"},
        {"1", "../../../../secret.txt", "refuse", {}},
        {"1", "docs/../rack.pdf", "refuse", {}},
        {"1", (root / "secret.txt").string(), "refuse", {}},
        {"1", "escape", "refuse", {}},
        {"1", "up/secret.txt", "refuse", {}},
        {"1", "", "refuse", {}},
        {"1", "missing.pdf", "refuse", {}},
        {"0", "rack.pdf", "refuse", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mapOrPage ? c.mapOrPage : "-") + " " + c.file);
        canvas::HyperlinkParams params = Params({{HyperlinkAction::kKeyAttachment, c.file}});
        // The key is left out altogether for a null, so that row tests an absent parameter and not
        // an empty one.
        if (c.mapOrPage)
            params[HyperlinkAction::kKeyMapOrPage] = {"", c.mapOrPage};
        const HyperlinkStep step = HyperlinkAction::For(params, maps::kLinkAttachment, page);
        ASSERT_EQ(KindName(step.kind), c.kind) << step.refusal;
        // Both sides have their symbolic links resolved, so the comparison also holds where the
        // temporary folder is itself reached through one.
        if (step.kind == HyperlinkStep::Open)
            EXPECT_EQ(fs::path(step.target), fs::weakly_canonical(c.opened));
        else
            EXPECT_FALSE(step.refusal.empty());
    }
    // A missing folder of attachments is made.
    fs::remove_all(files.GetExtDocFolder(false));
    // The returned step is dropped, since no file "a" exists; what counts is that asking for it
    // brings the removed folder back.
    HyperlinkAction::For(
        Params({{HyperlinkAction::kKeyMapOrPage, "0"}, {HyperlinkAction::kKeyAttachment, "a"}}),
        maps::kLinkAttachment, page);
    EXPECT_TRUE(fs::is_directory(files.GetExtDocFolder(false)));
}

// Checks three outcomes for a result folder: found below the map data, absent from it, or named so
// that it leads elsewhere.
TEST_F(HyperlinkActionTest, AShowCommandLinkFindsItsFolderInTheMapDataOnly) {
    const fs::path data = canvas::CDGraphFileSystem(page).GetMapDataFolder(true);
    // Stored under the file-name form of "R1/run 2" only.
    fs::create_directories(data / "R1%2Frun 2");
    fs::create_directories(data / "plain");
    // This folder exists, so the two rows that point to it cannot be refused merely because
    // nothing is there.
    fs::create_directories(root / "outside");
    struct Case {
        std::string folder;
        const char* kind;
        fs::path target;
    };
    // "R1/run 2" cannot be one folder name because of its slash, so it is looked up as "R1%2Frun
    // 2", and a link that already holds that form reaches the same folder. A plain name that is
    // not stored gives "nothing" and no refusal.
    const Case cases[] = {
        {"plain", "result", data / "plain"},           {"R1/run 2", "result", data / "R1%2Frun 2"},
        {"R1%2Frun 2", "result", data / "R1%2Frun 2"}, {"not-stored", "nothing", {}},
        {"../../../../outside", "refuse", {}},         {(root / "outside").string(), "refuse", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const HyperlinkStep step =
            HyperlinkAction::For(Params({{HyperlinkAction::kKeyMapFolder, c.folder},
                                         {HyperlinkAction::kKeyDevice, "R1"},
                                         {HyperlinkAction::kKeyCommand, "show version"},
                                         {HyperlinkAction::kKeyTime, "12:00"}}),
                                 maps::kLinkShowResult, page);
        ASSERT_EQ(KindName(step.kind), c.kind) << step.refusal;
        if (step.kind == HyperlinkStep::ShowCommandResult) {
            EXPECT_EQ(fs::path(step.target), fs::weakly_canonical(c.target));
            // Device, command and time must come through unchanged; joining them checks all three
            // in one comparison.
            EXPECT_EQ(step.device + "|" + step.command + "|" + step.time, "R1|show version|12:00");
        }
    }
    // A note's own show-command fields: its folder below the map data too.
    EXPECT_EQ(HyperlinkAction::ForShowCommand(page, "plain", "R1", "show arp", "").target,
              fs::weakly_canonical(data / "plain").string());
    EXPECT_EQ(HyperlinkAction::ForShowCommand(page, "../../..", "R1", "show arp", "").kind,
              HyperlinkStep::Refuse);
}

// The subnet is handed on as written, to be used by whoever opens the table.
TEST_F(HyperlinkActionTest, OtherKindsAskTheirModuleOrDoNothing) {
    const HyperlinkStep table = HyperlinkAction::For(Params({{HyperlinkAction::kKeySubnet, "10.1.2.0/24"}}),
                                                     maps::kLinkOneIpTable, page);
    EXPECT_EQ(table.kind, HyperlinkStep::OneIpTable);
    EXPECT_EQ(table.target, "10.1.2.0/24");
    // The parameters hold an address that would open under kLinkAddress, so "nothing" here proves
    // that the kind number decides and not the parameters that happen to be present.
    for (int kind : {-1, 3, 5, 13, 99})
        EXPECT_EQ(
            HyperlinkAction::For(Params({{HyperlinkAction::kKeyAddress, "http://a.example"}}), kind, page)
                .kind,
            HyperlinkStep::Nothing)
            << kind;
}
