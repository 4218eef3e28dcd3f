// The Python shell's plain parts: the command history that Up and Down walk,
// and the running options as the dialog shows and writes them and as the
// shell's runner context reads them.
#include "TestEnv.h"

#include "scriptbench/CDlgShellRunningOptions.h"
#include "scriptbench/CShellView.h"
#include "scriptbench/CommandHistory.h"
#include "scriptbench/IDLEAssistant.h"
#include "scriptbench/ShellRunSettings.h"

#include "corelib/CConf.h"
#include "dataport/QVDataFolderManager.h"

namespace fs = std::filesystem;
using namespace scriptbench;

// Tests run from the smallest shell parts up to a live interpreter: a bounded history, a page
// count, the options dialog, then statements run on a worker thread. In the options tests values
// travel through a file: OK in the dialog writes it, and a ShellRunnerContext reads it back when
// asked. ShellOptionsTest therefore points the system folder into the test's own home before a
// dialog or context is used, and puts the variable back afterwards. The interpreter test shares
// one ShellChannel between the test, which submits lines and collects output, and the queued
// IDLEAssistant.
TEST(CommandHistory, WalksNewestFirstAndDropsTheOldestBeyondTheLimit) {
    CommandHistory history(2);
    EXPECT_EQ(history.Older(), "") << "an empty history leaves the line as it is";
    EXPECT_EQ(history.Newer(), "");
    history.Record("a");
    history.Record("");
    history.Record("b");
    history.Record("c");
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_EQ(history.Older(), "c");
    EXPECT_EQ(history.Older(), "b");
    EXPECT_EQ(history.Older(), "") << "a went when c came";
    // The step that returned "" still moved the cursor, past the oldest entry. That is why "b"
    // comes again here; had the cursor stayed on "b", this call would give "c". The newest end
    // works the same way, with "" as the position beyond it.
    EXPECT_EQ(history.Newer(), "b");
    EXPECT_EQ(history.Newer(), "c");
    EXPECT_EQ(history.Newer(), "");
    history.Record("d");
    EXPECT_EQ(history.Older(), "d") << "a new entry puts the cursor back before the newest";
}

// With room for 50 rows a page takes 49 lines: 49 lines need one page, 50 need two, and 99 need
// three because 2 * 49 = 98 leaves one over. An empty shell still counts as one page.
TEST(ShellPrint, EachPageHoldsOneRowLessThanFits) {
    EXPECT_EQ(CShellView::PrintPageCount(0, 50), 1);
    EXPECT_EQ(CShellView::PrintPageCount(49, 50), 1);
    EXPECT_EQ(CShellView::PrintPageCount(50, 50), 2);
    EXPECT_EQ(CShellView::PrintPageCount(99, 50), 3);
}

namespace {

// The options live in the system configuration folder: each test has its own.
class ShellOptionsTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        const char* system = std::getenv("MAPDESK_SYSTEM_DIR");
        // The text is copied at once because the pointer from getenv may no longer hold once
        // setenv has run. An unset variable and an empty one both become "", so TearDown removes
        // the variable in either case.
        savedSystem = system ? system : "";
        fs::create_directories(fs::path(HomeFolder()) / "system" / "conf");
        setenv("MAPDESK_SYSTEM_DIR", (fs::path(HomeFolder()) / "system").c_str(), 1);
        // This makes the data set "Lab" that a later test looks up in the folder combo, so it has
        // to exist before a dialog is opened.
        fs::create_directories(Workspace() / "DataSet" / "Lab" / "Data");
        // The manager is a single instance that outlives the test. It is reset after the folders
        // and the variable are in place, and once more in TearDown after the variable is restored,
        // so that neither side works with the other's folders.
        QVDataFolderManager::Instance()->Reset();
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    void TearDown() override {
        answers.reset();
        if (savedSystem.empty())
            unsetenv("MAPDESK_SYSTEM_DIR");
        else
            setenv("MAPDESK_SYSTEM_DIR", savedSystem.c_str(), 1);
        QVDataFolderManager::Instance()->Reset();
        StudioTest::TearDown();
    }
    // Opens the dialog; fill sees it initialised and ends it.
    int RunDialog(std::function<void(win32::ModalContext&, CDlgShellRunningOptions&)> fill) {
        // The answer must be registered before DoModal, which does not return until the dialog has
        // ended; fill runs inside that call. A fill that presses neither OK nor Cancel would leave
        // the dialog open.
        answers->AnswerDialog("CDlgShellRunningOptions", [fill](win32::ModalContext& modal) {
            fill(modal, *static_cast<CDlgShellRunningOptions*>(static_cast<CDialog*>(modal.Object())));
        });
        CDlgShellRunningOptions dlg;
        return static_cast<int>(dlg.DoModal());
    }
    std::string savedSystem;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

// Compares the whole display text and returns the first match, or -1 when the name is not offered.
// Callers check for -1 before they select, since SetCurSel(-1) would clear the selection instead
// of failing.
int IndexOf(CComboBoxDataFolder& combo, const std::string& name) {
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        if (text.str() == name)
            return i;
    }
    return -1;
}

} // namespace

TEST_F(ShellOptionsTest, WithoutStoredOptionsTheDialogShowsFiveMinutesAndTheShellUsesFiveSeconds) {
    ASSERT_FALSE(fs::exists(ShellRunSettings::File()));
    ShellRunnerContext context(nullptr);
    EXPECT_EQ(context.GetLiveCacheSeconds(), 5);
    bool live = false;
    QVDataFolder* liveFolder = QVDataFolderManager::Instance()->GetLiveDataFolder();
    ASSERT_NE(liveFolder, nullptr);
    EXPECT_EQ(context.GetDataFolder(live), liveFolder->GetPath()) << "no stored folder: the live one";
    EXPECT_TRUE(live);

    const int result = RunDialog([](win32::ModalContext& modal, CDlgShellRunningOptions& dlg) {
        EXPECT_EQ(modal.Caption(), "Running Options of Procedure Shell");
        // Five minutes here, five seconds from the context above: with no file present the dialog
        // and the context fall back to different defaults, and only the digit is the same.
        EXPECT_EQ(modal.ItemText(CDlgShellRunningOptions::IDC_MINUTES), "5");
        EXPECT_EQ(modal.Check(CDlgShellRunningOptions::IDC_LIVE), 1);
        CComboBoxDataFolder* combo = static_cast<CComboBoxDataFolder*>(
            dlg.GetDlgItem(static_cast<int>(CDlgShellRunningOptions::IDC_FOLDER)));
        CString shown;
        combo->GetLBText(combo->GetCurSel(), shown);
        EXPECT_EQ(shown.str(), QVDataFolderManager::Instance()->GetLiveDataFolder()->GetDisplayName());
        modal.SetItemText(CDlgShellRunningOptions::IDC_MINUTES, "7");
        modal.Press(CDlgShellRunningOptions::IDC_OK);
    });
    EXPECT_EQ(result, IDOK);
    const ShellRunSet stored = ShellRunSettings::LoadForContext();
    EXPECT_EQ(stored.distanceSecond, 420);
    // The combo shows the folder's display name, but what is stored is its path.
    EXPECT_EQ(stored.dataFolder, liveFolder->GetPath());
    EXPECT_TRUE(stored.live);
    // This is the context made before the dialog opened. It gave 5 then and gives 7 * 60 = 420
    // now, so the seconds are read from the stored options on the call and not kept from
    // construction.
    EXPECT_EQ(context.GetLiveCacheSeconds(), 420);
}

TEST_F(ShellOptionsTest, TheBaselineForcesCachedDataAndCancelWritesNothing) {
    RunDialog([](win32::ModalContext& modal, CDlgShellRunningOptions& dlg) {
        auto* combo = static_cast<CComboBoxDataFolder*>(
            dlg.GetDlgItem(static_cast<int>(CDlgShellRunningOptions::IDC_FOLDER)));
        ASSERT_GE(IndexOf(*combo, "Baseline"), 0);
        ASSERT_GE(IndexOf(*combo, "Lab"), 0) << "the workspace's data sets are offered";
        combo->SetCurSel(IndexOf(*combo, "Baseline"));
        // SetCurSel sends no selection-change notice, so the handler is called by hand; without it
        // the live and cache buttons would keep their earlier state.
        dlg.OnFolderChanged();
        EXPECT_EQ(modal.Check(CDlgShellRunningOptions::IDC_CACHE), 1);
        EXPECT_FALSE(dlg.GetDlgItem(static_cast<int>(CDlgShellRunningOptions::IDC_LIVE))->IsWindowEnabled());
        combo->SetCurSel(IndexOf(*combo, "Lab"));
        dlg.OnFolderChanged();
        EXPECT_TRUE(dlg.GetDlgItem(static_cast<int>(CDlgShellRunningOptions::IDC_LIVE))->IsWindowEnabled());
        // Leaves the dialog with a changed folder, and next a changed minute entry, so that Cancel
        // really has something to throw away.
        combo->SetCurSel(IndexOf(*combo, "Baseline"));
        dlg.OnFolderChanged();
        modal.SetItemText(CDlgShellRunningOptions::IDC_MINUTES, "2");
        modal.Press(CDlgShellRunningOptions::IDC_CANCEL);
    });
    EXPECT_FALSE(fs::exists(ShellRunSettings::File())) << "Cancel writes nothing";

    RunDialog([](win32::ModalContext& modal, CDlgShellRunningOptions& dlg) {
        auto* combo = static_cast<CComboBoxDataFolder*>(
            dlg.GetDlgItem(static_cast<int>(CDlgShellRunningOptions::IDC_FOLDER)));
        combo->SetCurSel(IndexOf(*combo, "Baseline"));
        dlg.OnFolderChanged();
        modal.SetItemText(CDlgShellRunningOptions::IDC_MINUTES, "x");
        modal.Press(CDlgShellRunningOptions::IDC_OK);
    });
    ShellRunnerContext context(nullptr);
    // Starts as the opposite of the expected value, which shows that GetDataFolder sets it.
    bool live = true;
    EXPECT_EQ(context.GetDataFolder(live),
              QVDataFolderManager::Instance()->GetBaselineDataFolder()->GetPath());
    EXPECT_FALSE(live);
    EXPECT_EQ(context.GetLiveCacheSeconds(), 0) << "a minute entry that is no number is stored as 0";

    // A folder the workspace does not know falls back to the live folder.
    CConf(ShellRunSettings::File().string()).SetValue("ShellRunSet", "DataFolder", "/nowhere");
    EXPECT_EQ(context.GetDataFolder(live), QVDataFolderManager::Instance()->GetLiveDataFolder()->GetPath());
}

namespace {
// Waits until the shown output ends with what is expected (the interpreter
// runs on its own thread); everything shown is collected in `shown`.
bool OutputEndsWith(ShellChannel& channel, std::string& shown, const std::string& end) {
    return testsupport::PumpUntil(
        [&] {
            // Output arrives in pieces, so each is appended and the ending is compared with the
            // whole text; a prompt split over two pieces still matches. The size test comes first
            // because the unsigned subtraction would wrap if shown were shorter than end.
            shown += channel.TakeOutput();
            return shown.size() >= end.size() &&
                   shown.compare(shown.size() - end.size(), end.size(), end) == 0;
        },
        20000, "output ending in " + end);
}
} // namespace

TEST(ShellInterpreter, AnswersAtThePromptAndStopsARunningStatementWhenClosing) {
    auto channel = std::make_shared<ShellChannel>();
    std::unique_ptr<workpool::Workpool> pool(workpool::CreateWorkpool(true, 1));
    pool->Queue(new IDLEAssistant(channel, nullptr, false));
    pool->Start(1);
    std::string shown;
    ASSERT_TRUE(OutputEndsWith(*channel, shown, ">>> "));
    EXPECT_EQ(shown, ">>> ") << "no banner when asked for none";
    // The line is sent with its prompt in front, as it stands in the shell window, and still
    // prints just "a": the prompt is not run as Python.
    channel->SubmitInput(">>> print('a', end='')");
    ASSERT_TRUE(OutputEndsWith(*channel, shown, "a>>> "))
        << "text without a line end is followed by the prompt";
    // Lines entered faster than the interpreter takes them wait their turn.
    for (const char* line : {"if True:", "    print(6*7)", "    "})
        channel->SubmitInput(line);
    // The line of blanks closes the block. Three submitted lines give one 42 and one new prompt,
    // with no continuation prompt in the output.
    ASSERT_TRUE(OutputEndsWith(*channel, shown, "a>>> 42\n>>> "));
    channel->SubmitInput("exec('while True: pass')");
    // The loop never ends by itself, so this wait has to time out; it shows that the statement is
    // still busy before it is interrupted.
    EXPECT_FALSE(channel->WaitForTaskEnded(300));
    // Closing is set before the wake-up and the interrupt, so the flag is already there when the
    // assistant gets control back. The other way round it could return to the prompt and wait for
    // another line.
    channel->SetClosing(true);
    channel->SignalInput();
    InterruptShellStatement(*channel);
    EXPECT_TRUE(channel->WaitForTaskEnded(20000)) << "the running statement stopped";
    pool->Stop(false, 5000);
}
