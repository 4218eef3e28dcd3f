// The show-command list without a run: the check-box cell's groups and order
// in the report, and the outputs of a result stored in a data folder where
// the folder's own lookup finds them, with nothing taken from outside the
// result folder.
#include "TestEnv.h"

#include "scriptbench/CMessageRecordItemCheck.h"
#include "scriptbench/ShowCommandResults.h"

#include "netprims/DataFolder.h"
#include "taskcore/PESLogEntity.h"

#include "mfc/CDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

namespace fs = std::filesystem;
using namespace scriptbench;

namespace {

// Follows show-command entries through what the list does with them: ticking and grouping in a
// report, storing their outputs in a data folder, and copying their commands as text. ReportHost
// is just a parent window for the report, and Entity builds entries by hand, so no procedure has
// to run. SubmitToDataFolder takes file names relative to a result folder and copies the usable
// outputs into a QVDataFolder, where the tests look them up again by device and command. The
// clipboard is passed in as a function, which lets a test decide whether the copy succeeds.
class ReportHost : public CDialog {
public:
    ReportHost() : CDialog(0, nullptr) {}
    CString GetDialogClassName() const override { return "ReportHost"; }
};

// The file name is relative to the result folder. Entries of the default kind 11 can be stored by
// the submit test; the one entry given kind 5 is expected to be skipped although its file exists.
PESCommandEntity Entity(const std::string& device, const std::string& command, const std::string& file,
                        int kind = 11) {
    PESCommandEntity e;
    e.device = device;
    e.command = command;
    e.dataFile = file;
    e.kind = kind;
    return e;
}

} // namespace

class ShowCommandListTest : public studiotest::StudioTest {};

TEST_F(ShowCommandListTest, TheCheckColumnGroupsAndSortsByTheTick) {
    // The program's string table gives these their texts (the roads read them).
    AfxRegisterString(IDS_GROUP_CHECKED_TRUE, "Ticked");
    AfxRegisterString(IDS_GROUP_CHECKED_FALSE, "Not ticked");
    ReportHost host;
    ASSERT_TRUE(host.Create(0, nullptr));
    CXTPReportControl report;
    ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &host, 6759));
    report.AddColumn(new CXTPReportColumn(0, "Hostname", 100));
    report.AddColumn(new CXTPReportColumn(1, "Select", 40));
    // Ticked: b and d; added in the order a, b, c, d.
    for (const char* name : {"a", "b", "c", "d"}) {
        auto* record = new CXTPReportRecord;
        record->AddItem(new CXTPReportRecordItemText(name));
        // The tick must be the second item, because items and columns are matched by index and the
        // Select column is number 1.
        CXTPReportRecordItem* tick = record->AddItem(new CMessageRecordItemCheck);
        EXPECT_TRUE(tick->GetHasCheckbox());
        EXPECT_FALSE(tick->IsChecked()) << "made unchecked";
        tick->SetChecked(name[0] == 'b' || name[0] == 'd');
        report.AddRecord(record);
    }
    // Reads the report's rows and not its records, so the list follows sorting and grouping. A
    // group row yields its caption, built from the column's caption and the registered text, such
    // as "Select: Ticked".
    auto texts = [&report] {
        std::vector<std::string> out;
        for (int i = 0; i < report.GetRows()->GetCount(); ++i)
            out.push_back(report.GetRowText(report.GetRows()->GetAt(i), 0).str());
        return out;
    };
    CXTPReportColumn* select = report.GetColumns()->GetAt(1);
    const std::string checked = "Select: Ticked", unchecked = "Select: Not ticked";

    report.GetColumns()->SetSortColumn(select, TRUE);
    report.Populate();
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "c", "b", "d"})) << "unticked rows first";
    report.GetColumns()->SetSortColumn(select, FALSE);
    report.Populate();
    // Descending order swaps the two halves but does not reverse the names inside them: rows with
    // equal ticks keep the order in which they were added, so b still comes before d.
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "d", "a", "c"}));

    // The sort column is cleared first, so the order seen below comes from the grouping alone.
    report.GetColumns()->SetSortColumn(nullptr, TRUE);
    report.GetColumns()->GetGroupsOrder()->Add(select);
    report.Populate();
    EXPECT_EQ(texts(), (std::vector<std::string>{unchecked, "a", "c", checked, "b", "d"}));

    // A tick in the widget reaches the cell: c joins the ticked group.
    auto* tree = qobject_cast<QTreeWidget*>(report.GetWidget());
    ASSERT_NE(tree, nullptr);
    // Top-level item 0 is the "Not ticked" group with children a and c, so child 1 is c. The name
    // is checked before the tick is changed, in case the layout differs.
    QTreeWidgetItem* c = tree->topLevelItem(0)->child(1);
    ASSERT_EQ(c->text(0).toStdString(), "c");
    c->setCheckState(1, Qt::Checked);
    // Records keep the order of adding whatever the rows show, so c is record 2. Its cell has
    // changed already, before Populate; the row moves to the other group only with the Populate
    // that follows.
    EXPECT_TRUE(report.GetRecords()->GetAt(2)->GetItem(1)->IsChecked());
    report.Populate();
    EXPECT_EQ(texts(), (std::vector<std::string>{unchecked, "a", checked, "b", "c", "d"}));
    host.DestroyWindow();
}

TEST_F(ShowCommandListTest, SubmittedOutputsAreFoundInTheFolderAndNothingComesFromOutside) {
    const fs::path result = fs::path(HomeFolder()) / "result";
    studiotest::WriteFile(result / "first" / "showcommand" / "r1_ver.txt", "IOS 15.2\n");
    studiotest::WriteFile(result / "first" / "showcommand" / "r1_empty.txt", "");
    studiotest::WriteFile(result / "first" / "config" / "r1.config", "hostname r1\n");
    // This file really exists one level above the result folder, so the entry that names it can be
    // refused only for its place, not for being missing.
    studiotest::WriteFile(fs::path(HomeFolder()) / "secret.txt", "not the result's");
    const fs::path baseline = fs::path(HomeFolder()) / "baseline";
    fs::create_directories(baseline);
    QVDataFolder folder(baseline.string(), "Baseline");

    // Only the first and last entries can be stored. Those between are, in order, an empty output,
    // an entry of another kind, a path that leaves the result folder and a missing file. The last
    // entry has a slash in its device name and a pipe in its command, and shares its source file
    // with the first.
    const std::vector<PESCommandEntity> entities{
        Entity("r1", "show version", "first/showcommand/r1_ver.txt"),
        Entity("r1", "show clock", "first/showcommand/r1_empty.txt"),
        Entity("r1", "show running-config", "first/config/r1.config", 5),
        Entity("r2", "show users", "../secret.txt"),
        Entity("r2", "show ip int br", "first/showcommand/missing.txt"),
        Entity("core/1", "show inventory | i PID", "first/showcommand/r1_ver.txt"),
    };
    std::vector<int> told;
    const SubmitOutcome outcome = SubmitToDataFolder(entities, result.string() + "/", folder, [&](int n) {
        told.push_back(n);
        return true;
    });
    // The callback gets a running number for each entry, skipped ones included. The counts add up
    // the same way: 2 stored + 4 skipped + 0 failed = 6.
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(outcome.stored, 2);
    EXPECT_EQ(outcome.skipped, 4);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(studiotest::ReadFile(folder.FindShowCommandResult("r1", "show version")), "IOS 15.2\n");
    // The lookup takes the original device and command, so storing and finding have to turn
    // "core/1" and the pipe into the same file name.
    EXPECT_EQ(studiotest::ReadFile(folder.FindShowCommandResult("core/1", "show inventory | i PID")),
              "IOS 15.2\n");
    for (const char* command : {"show clock", "show running-config"})
        EXPECT_EQ(folder.FindShowCommandResult("r1", command), "") << command;
    EXPECT_EQ(folder.FindShowCommandResult("r2", "show users"), "");
    // Every file written lies inside the folder.
    for (const auto& entry : fs::recursive_directory_iterator(baseline))
        EXPECT_EQ(fs::relative(entry.path(), baseline).begin()->string().find(".."), std::string::npos);

    // Stopped after the first: only that one is written.
    const fs::path other = fs::path(HomeFolder()) / "other";
    fs::create_directories(other);
    QVDataFolder second(other.string(), "Other");
    // The callback accepts 1 and refuses 2, which ends the work. The last entry, stored in the
    // full pass above, is not reached, so the count is 1 and not 2.
    const SubmitOutcome stopped =
        SubmitToDataFolder(entities, result.string() + "/", second, [](int n) { return n < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.stored, 1);

    // A folder that cannot take the file: counted as failed, not as stored.
    const fs::path blocked = fs::path(HomeFolder()) / "blocked";
    studiotest::WriteFile(blocked, "a file where the folder should be");
    QVDataFolder unwritable(blocked.string(), "Blocked");
    // A null callback is allowed: the entry is still attempted, and its failure is counted.
    const SubmitOutcome failed =
        SubmitToDataFolder({entities[0]}, result.string() + "/", unwritable, nullptr);
    EXPECT_EQ(failed.stored, 0);
    EXPECT_EQ(failed.failed, 1);

    // Only the command goes into the text, so an entry whose file was refused above is listed all
    // the same. Each command ends with CR LF, the last one too.
    EXPECT_EQ(CommandListText({entities[0], entities[3]}), "show version\r\nshow users\r\n");
    // Only the length, 16 characters, is compared, so the test does not depend on the date and
    // hour that time 0 has in the local time zone.
    EXPECT_EQ(FormatRetrieved(0).size(), std::string("1970:01:01 00:00").size());
}

TEST_F(ShowCommandListTest, ACopyIsReportedDoneOnlyWhenTheClipboardTookTheList) {
    const std::vector<PESCommandEntity> checked{Entity("r1", "show version", ""),
                                                Entity("r2", "show clock", "")};
    std::string offered;
    // The flag is captured by value because the returned writer is used after this call has ended;
    // offered is captured by reference so that the test sees the text handed over.
    auto clipboardAnswering = [&offered](bool takes) {
        return ClipboardWriter([&offered, takes](const std::string& text) {
            offered = text;
            return takes;
        });
    };
    const CopyOutcome refused = CopyCommandList(checked, clipboardAnswering(false));
    // The full list was offered even though the writer refused it: the writer's answer, not the
    // building of the text, decides what is reported.
    EXPECT_EQ(offered, "show version\r\nshow clock\r\n");
    EXPECT_FALSE(refused.copied);
    EXPECT_STREQ(refused.message, "The show command list could not be put on the clipboard.");
    EXPECT_FALSE(CopyCommandList(checked, nullptr).copied) << "no clipboard at all";

    const CopyOutcome taken = CopyCommandList(checked, clipboardAnswering(true));
    EXPECT_TRUE(taken.copied);
    EXPECT_STREQ(taken.message, "The checked Show Command List have been copyed to clipboard completely.");

    // The application's clipboard holds the list afterwards and says so.
    EXPECT_TRUE(CopyCommandList(checked, SystemClipboard()).copied);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "show version\r\nshow clock\r\n");
}
