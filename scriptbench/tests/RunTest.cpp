// The studio centre and the Run Procedure dialog driving real runs of run
// task 0: Python procedures on workspace devices, their logs and pages on
// disk, and the output pane filling in; the selection and Define Node dialogs
// that pick what runs.
#include "TestEnv.h"
#include "corelib/TaggedRecords.h"

#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgDefineProcNode.h"
#include "scriptbench/CDlgFindProcedure.h"
#include "scriptbench/CDlgProcedureInput.h"
#include "scriptbench/CDlgRunProcedure.h"
#include "scriptbench/CProcedureMultiSelectDlg.h"
#include "scriptbench/CProcedureOutputPaneDlg.h"
#include "scriptbench/CProcedureSelectDlg.h"
#include "scriptbench/RecentProcedureStore.h"
#include "scriptbench/RunProcedureModel.h"
#include "scriptbench/ScriptbenchCenterImpl.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/CConf.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"
#include "scriptbench/CCatTreeCtrl.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESName.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPESRunParam.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "topostore/Topostore.h"

#include <algorithm>
#include <set>
#include <tuple>

#include <QPixmap>
#include <QWidget>
#include <map>

namespace fs = std::filesystem;
using namespace scriptbench;

namespace {

const char* kCheck = "import pylib_init\n"
                     "def QVMain(dev:CDevice, label:str='seen'):\n"
                     "    WriteSumLog('%s %s at %s' % (label, dev.GetName(), dev.GetManageIP()))\n"
                     "    if dev.GetName() == 'dist-2':\n"
                     "        WriteSumLog('uplink down', 0)\n"
                     "    dev.WriteNote('%s by the check' % label)\n";

// Sleeps 400 times for 10 ms, so one call takes at least 4 seconds. That leaves time for a test to
// act while the run is still going, before it asks for the stop.
const char* kSlow = "import pylib_init\nimport time\n"
                    "def QVMain(dev:CDevice):\n"
                    "    for i in range(400):\n"
                    "        time.sleep(0.01)\n";

// The cast is unchecked. It relies on the singleton being this implementation, which the first
// test of the fixture proves with a dynamic_cast.
ScriptbenchCenterImpl* Centre() {
    return static_cast<ScriptbenchCenterImpl*>(ScriptbenchCenter::Instance());
}

// Replaces the stored list of device procedures with these locations, all of them checked, and
// saves it. Call it before RunProcedures, because the run dialog takes its first rows from that
// list. A failed save ends this helper with a recorded failure but does not stop the calling test.
void Recent(const std::vector<QVPESLocation>& locations) {
    RecentProcedureStore store;
    std::vector<RecentProcedureEntry> entries;
    for (const auto& l : locations)
        entries.push_back({l, true});
    store.SetEntries(enumQVPESParamTypeDevice, entries);
    ASSERT_TRUE(store.Save());
}

// The result's pages are written on its own thread and may still be growing
// when the run's end is told (the pane reads them again once they are): a
// test that reads a page file waits for the writer to catch up first.
::testing::AssertionResult PagesWritten(PESTaskResult* result) {
    return testsupport::PumpUntil([&] { return result->IsHtmlWritten(); }, 60000, "the result's pages");
}

// The values are raw owning pointers. The tests hand the vector to RunProcedures or SetTargetList,
// which take the values over and leave null entries behind, so a test must not delete them or read
// them afterwards.
std::vector<QVPESRunParamTypeDataBase*> Devices(std::initializer_list<const char*> names) {
    std::vector<QVPESRunParamTypeDataBase*> v;
    for (const char* n : names)
        v.push_back(new studiotest::TestDevice(n));
    return v;
}

// Expands every catalog of the selection's tree and checks the procedures of
// those names; returns the labels of all it offers. (The library holds what
// the other tests of the process wrote too.)
std::vector<std::string> CheckNamed(win32::ModalContext& ctx, const std::set<std::string>& names) {
    auto* pick = static_cast<CProcedureMultiSelectDlg*>(static_cast<CDialog*>(ctx.Object()));
    CCatTreeCtrl& tree = pick->Tree();
    // The items are listed before anything is expanded, so the loop below asks for them a second
    // time to see the procedures that expanding brought in.
    for (HTREEITEM item : tree.AllItems(tree.GetRootItem()))
        if (tree.KindOf(item) == CCatTreeCtrl::kCatalog)
            tree.Expand(item, TVE_EXPAND);
    std::vector<std::string> offered;
    for (HTREEITEM item : tree.AllItems(tree.GetRootItem()))
        if (tree.EntryOf(item)) {
            // The label is recorded whether or not it is one of the wanted names. This lets a
            // caller check that a procedure was not offered, as well as that one was.
            offered.push_back(tree.GetItemText(item).str());
            if (names.count(offered.back()))
                tree.SetCheck(item, TRUE);
        }
    return offered;
}

} // namespace

// The centre, run task 0, the temporary result and the current devstock belong to the process and
// not to one test. The fixture therefore clears the run task on both sides of a test and drops the
// others afterwards, so that no test starts with another's run or windows.
class RunTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        studiotest::UseThreeDevices();
        // A procedure still queued in task 0 from an earlier test would otherwise be part of this
        // test's run.
        QVPyPGlobalSet::Instance()->GetQVPESRunManager()->GetRunTask(0)->ClearAll();
    }
    // The order matters. The pane and the dialog are reached through the centre, so they go before
    // the centre is destroyed. The pane shows the temporary result, so that result is closed after
    // the pane is gone. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        // The centre leaves its windows to their owners; here the test is the owner.
        Centre()->DestroyOutputPane();
        // For a test that never opened the dialog this may be a null pointer, and deleting null
        // does nothing.
        delete Centre()->RunDialog();
        ScriptbenchCenter::Destroy();
        QVPyPGlobalSet::Instance()->GetQVPESRunManager()->GetRunTask(0)->ClearAll();
        PESResultManager::Instance()->CloseTempTaskResult(CDlgRunProcedure::kTempResultName);
        SetCurrentGlobalDevstock(nullptr);
        StudioTest::TearDown();
    }
};

TEST_F(RunTest, CentreIsTheModhubImplementationAndMakesTheStudioFrameOnce) {
    ASSERT_NE(dynamic_cast<ScriptbenchCenterImpl*>(ScriptbenchCenter::Instance()), nullptr);
    CWnd* frame = Centre()->GetStudioFrame(nullptr);
    ASSERT_NE(frame, nullptr);
    // A second request while the frame is open must give back the same window.
    EXPECT_EQ(Centre()->GetStudioFrame(nullptr), frame);
    auto* studio = dynamic_cast<CDPEditMainFrame*>(frame);
    ASSERT_NE(studio, nullptr);
    EXPECT_NE(studio->GetPaneManager().FindPane(kPaneCatalog), nullptr);
    ASSERT_NE(studio->GetPaneManager().FindPane(kPaneSyntax), nullptr);
    // The syntax pane has to exist from the start, though hidden. This is why finding it is
    // asserted first and its closed state is checked separately.
    EXPECT_TRUE(studio->GetPaneManager().FindPane(kPaneSyntax)->IsClosed());

    frame->SendMessage(WM_CLOSE);
    // Lets the messages that follow the close be handled before the manager is asked whether it
    // still has a frame.
    testsupport::PumpEvents(20);
    EXPECT_EQ(StudioDocManager::Instance()->FrameIfAny(), nullptr);
    CWnd* again = Centre()->GetStudioFrame(nullptr);
    ASSERT_NE(again, nullptr) << "a closed studio is made again";
    // TearDown does not close the studio frame, so the test closes the second one itself.
    again->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
}

// Follows one run from the stored recent list to the files on disk: the dialog's row, the pane's
// rows, the result's loggers, the HTML page, a link clicked on that page and the list saved on
// close. Later checks depend on earlier ones, so the steps that would make the rest meaningless
// are ASSERTs.
TEST_F(RunTest, RunOnTwoDevicesFillsTheOutputPane) {
    const QVPESLocation check = studiotest::WriteProcedure("DeviceCheck", kCheck);
    Recent({check});
    auto values = Devices({"core-1", "dist-2"});
    Centre()->RunProcedures(values);
    EXPECT_EQ(values[0], nullptr) << "the studio owns the values";
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->RowCount(), 1) << "the recent procedures of devices";
    EXPECT_EQ(dlg->RowText(0, 1), "DeviceCheck");
    // The asterisk marks inputs nobody has confirmed yet; it becomes "vInput" after OK in the
    // input dialog. The run is allowed all the same and uses the default label, which is why the
    // page says "seen".
    EXPECT_EQ(dlg->RowText(0, 2), "*Input");

    testsupport::ModalAnswerers answers;
    // The message box comes up while the test is pumping events for the end of the run, so its
    // answer has to be in place before the run starts.
    answers.AnswerMessageBox("Finished running procedure.", IDOK);
    dlg->OnRun();
    ASSERT_TRUE(dlg->IsRunning());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 60000, "the run to end"));
    testsupport::PumpEvents(50);

    CProcedureOutputPaneDlg* pane = Centre()->OutputPane();
    ASSERT_NE(pane, nullptr);
    PESTaskResult* result =
        PESResultManager::Instance()->GetTempTaskResult(CDlgRunProcedure::kTempResultName);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(pane->GetCurrentResult(), result);
    const auto& rows = pane->Catalog().Rows();
    // The catalog has one row per device, in the order the targets were given: core-1 at index 0
    // and dist-2 at index 1. The two passes are added together in a row and do not make rows of
    // their own.
    ASSERT_EQ(rows.size(), 2u);
    // Run twice by default: the error of dist-2 counts in both passes.
    EXPECT_EQ(rows[0].result, "0 Error");
    EXPECT_EQ(rows[1].result, "2 Errors");
    EXPECT_EQ(result->GetAllLogger().size(), 4u) << "two devices, two passes";
    const fs::path root = result->GetResultPath();
    EXPECT_TRUE(fs::exists(root / "index.xml"));
    ASSERT_TRUE(PagesWritten(result));
    const std::string page = studiotest::ReadFile(result->GetHtmlNameByLocation(check, false));
    EXPECT_NE(page.find("seen core-1 at 10.0.0.1"), std::string::npos) << page;
    // Each search starts one character past the last hit, so every occurrence is counted. One
    // device in two passes gives 2; a device and procedure pair written to the page twice would
    // give 4.
    size_t count = 0;
    for (size_t at = page.find("seen core-1 at"); at != std::string::npos;
         at = page.find("seen core-1 at", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << "each pair is on the page once, with both passes";
    EXPECT_NE(page.find("class=\"device_note\""), std::string::npos);
    EXPECT_FALSE(Centre()->IsRunning());

    // The page's note link reaches the map through message 1196.
    struct Receiver : MessageReceiver {
        // The receiver registers itself under 7302 and unregisters in its destructor, so a failed
        // ASSERT that leaves the test early does not leave the dispatcher with a pointer to a dead
        // local object.
        Receiver() : MessageReceiver(7302) { MessageDispatcher::Instance()->Register(this); }
        ~Receiver() override { MessageDispatcher::Instance()->UnRegister(7302); }
        // Claims the map message alone and lets others pass. The text stays empty when the record
        // cannot be read or its entity is not a device note, so the comparison after the click
        // fails in those cases too.
        bool OnMessage(UINT m, WPARAM, LPARAM l, LRESULT*) override {
            if (m == kMsgLogEntityToMap)
                if (auto* r = records::RecordFrom<records::RunLogEntityMessage>(l))
                    if (auto* note = dynamic_cast<PESLogEntityDeviceNote*>(r->entity))
                        text = note->getNote() ? note->getNote() : "";
            return m == kMsgLogEntityToMap;
        }
        std::string text;
    } receiver;
    // Selects the row of core-1 first, so that the page in the view is one that holds a note link
    // to click.
    pane->Catalog().ClickRow(0, 0);
    EXPECT_TRUE(pane->Html().View().ClickElement("device_note"));
    EXPECT_EQ(receiver.text, "seen by the check");

    // Close keeps the list of this workspace.
    dlg->SetRowChecked(0, false);
    // OK closes the dialog and saves its list. The store below is a fresh object that loads from
    // disk, so the unchecked row it finds proves the change was written and not just held in
    // memory.
    dlg->OnOK();
    RecentProcedureStore store;
    ASSERT_TRUE(store.Load());
    ASSERT_NE(store.GetEntries(enumQVPESParamTypeDevice), nullptr);
    EXPECT_FALSE(store.GetEntries(enumQVPESParamTypeDevice)->front().checked);

    // Saves a picture of the filled pane for a person to look at, in the build folder if that
    // variable is set and in the home folder otherwise. Nothing is checked here, and a failed save
    // does not fail the test.
    if (QWidget* w = pane->GetWidget()) {
        w->resize(900, 320);
        w->grab().save(QString::fromStdString(
            (fs::path(getenv("MAPDESK_BUILD_DIR") ? getenv("MAPDESK_BUILD_DIR") : HomeFolder()) /
             "studio-output-pane.png")
                .string()));
    }
}

// Opens the input dialog twice on the same row. Cancel must keep the edited value but leave the
// row marked "*Input"; OK must mark it "vInput". The value from the second visit then has to turn
// up in the page the procedure wrote.
TEST_F(RunTest, InputDialogValuesReachTheRunsEntryFunction) {
    const QVPESLocation check = studiotest::WriteProcedure("DeviceCheck", kCheck);
    Recent({check});
    auto values = Devices({"core-1"});
    Centre()->RunProcedures(values);
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    ASSERT_EQ(dlg->RowCount(), 1);

    testsupport::ModalAnswerers answers;
    // Cancel keeps what was edited but leaves the row unconfirmed.
    answers.AnswerDialog("CDlgProcedureInput", [](win32::ModalContext& ctx) {
        auto* input = static_cast<CDlgProcedureInput*>(ctx.Object());
        CXTPPropertyGridItem* item = input->GetGrid().FindItem(1);
        ASSERT_NE(item, nullptr) << "the general input, numbered from 1 after the target";
        EXPECT_EQ(item->GetCaption().str(), "label");
        EXPECT_EQ(item->GetValue().str(), "seen");
        EXPECT_EQ(input->GetGrid().FindItem(2), nullptr);
        // The edit request (a record naming the item) limits the text editor.
        EXPECT_TRUE(item->OnEditBegins());
        // The editor is created for the edit request, so it is fetched after OnEditBegins, which
        // is also what sets its length limit.
        auto* edit = qobject_cast<QLineEdit*>(item->GetEditorWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxLength(), 64);
        // This call goes to the item directly and not through the line edit, so the editor's own
        // limit cannot shorten the text. The 80 characters must still come out as 64, which shows
        // that the value is limited as well as the editor.
        item->OnValueChanged(std::string(80, 'x').c_str());
        ctx.End(IDCANCEL);
    });
    dlg->EditInputs(0);
    EXPECT_EQ(dlg->RowText(0, 2), "*Input");
    // The device target is not among the row's values, so index 0 is the label, the first general
    // input.
    auto* label = dynamic_cast<QVPESRunParamTypeDataString*>(dlg->Model().Rows()[0]->values[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetValue(), std::string(64, 'x')) << "kept after Cancel, at most 64 characters";
    answers.AnswerDialog("CDlgProcedureInput", [](win32::ModalContext& ctx) {
        auto* input = static_cast<CDlgProcedureInput*>(ctx.Object());
        CXTPPropertyGridItem* item = input->GetGrid().FindItem(1);
        item->OnValueChanged("checked");
        ctx.Press(IDOK);
    });
    dlg->EditInputs(0);
    EXPECT_EQ(dlg->RowText(0, 2), "vInput");

    answers.AnswerMessageBox("Finished running procedure.", IDOK);
    dlg->OnRun();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 60000, "the run to end"));
    PESTaskResult* result =
        PESResultManager::Instance()->GetTempTaskResult(CDlgRunProcedure::kTempResultName);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(PagesWritten(result));
    const std::string page = studiotest::ReadFile(result->GetHtmlNameByLocation(check, false));
    // With the default label the line would begin with "seen", and with the cancelled edit it
    // would begin with 64 x's. Finding "checked" shows that the confirmed value reached the entry
    // function.
    EXPECT_NE(page.find("checked core-1 at 10.0.0.1"), std::string::npos) << page;
}

// Uses the slow procedure on three devices so that the run is surely in progress when new targets
// are offered and when the stop is asked for.
TEST_F(RunTest, NothingCheckedRefusesAndStopEndsTheRun) {
    const QVPESLocation slow = studiotest::WriteProcedure("Slow", kSlow);
    Recent({slow});
    auto values = Devices({"core-1", "dist-2", "edge-3"});
    Centre()->RunProcedures(values);
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    ASSERT_EQ(dlg->RowCount(), 1);

    testsupport::ModalAnswerers answers;
    dlg->SetRowChecked(0, false);
    answers.AnswerMessageBox("Failed to run procedure.", IDOK);
    dlg->OnRun();
    EXPECT_FALSE(dlg->IsRunning());
    ASSERT_EQ(answers.Seen().size(), 1u);

    dlg->SetRowChecked(0, true);
    // This box appears last, once the run has been stopped, though its answer is given first. The
    // refusal answered further down comes up in between.
    answers.AnswerMessageBox("Finished running procedure.", IDOK);
    dlg->OnRun();
    ASSERT_TRUE(dlg->IsRunning());
    // Targets offered during a run are refused and freed.
    answers.AnswerMessageBox("The procedure is running, please try later.", IDOK);
    // Refused values are still taken from the caller: SetTargetList returns false and nulls the
    // entries, so the caller has nothing to free in either case.
    auto more = Devices({"edge-3"});
    EXPECT_FALSE(dlg->SetTargetList(more));
    EXPECT_EQ(more[0], nullptr);

    // The same button handler starts and stops. It was called above to start the run, and because
    // the run is now in progress this call ends it.
    dlg->OnRun(); // Stop
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 60000, "the stopped run to end"));
    // Three boxes in all: the failure with nothing checked, the refusal of new targets, and the
    // finish. A stopped run reports its end with the same text as a complete one.
    EXPECT_EQ(answers.Seen().size(), 3u) << ::testing::PrintToString(answers.Seen());
    EXPECT_FALSE(QVPyPGlobalSet::Instance()->GetQVPESRunManager()->IsRunning());
}

TEST_F(RunTest, PaneDestroyedDuringARunLeavesNoLockAndNoDanglingWindow) {
    const QVPESLocation check = studiotest::WriteProcedure("DeviceCheck", kCheck);
    Recent({check});
    auto values = Devices({"core-1", "dist-2", "edge-3"});
    Centre()->RunProcedures(values);
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    testsupport::ModalAnswerers answers;
    answers.AnswerMessageBox("Finished running procedure.", IDOK);
    dlg->OnRun();
    ASSERT_TRUE(dlg->IsRunning());
    // The dialog, and not the pane, drives the run, so the run has to reach its end and show its
    // message with the pane gone.
    Centre()->DestroyOutputPane();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 60000, "the run to end"));
    // The next run replaces the temporary result: it must not wait for a lock.
    answers.AnswerMessageBox("Finished running procedure.", IDOK);
    // Besides replacing the result, this run has to make a new pane. The checks below expect one
    // with a row for each of the three devices.
    dlg->OnRun();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 60000, "the second run to end"));
    ASSERT_NE(Centre()->OutputPane(), nullptr);
    EXPECT_EQ(Centre()->OutputPane()->Catalog().Rows().size(), 3u);
}

// Checks the filter first without a dialog, for map, device and link targets, and then through the
// dialog opened with no target. Note takes no device or other target, so it is offered there and
// DeviceCheck is not.
TEST_F(RunTest, AddMoreOffersWhatTheTargetsTakeAndAddsEachProcedureOnce) {
    const QVPESLocation check = studiotest::WriteProcedure("DeviceCheck", kCheck);
    const QVPESLocation note = studiotest::WriteProcedure(
        "Note", "import pylib_init\ndef QVMain(text:str='done', times:int=2):\n    WriteLog(text)\n");
    // A map offers its own kind and what it holds, "none" too; a device only devices.
    for (const auto& [target, checkOffered, noteOffered] :
         {std::tuple{enumQVPESParamTypeMap, true, true}, std::tuple{enumQVPESParamTypeDevice, true, false},
          std::tuple{enumQVPESParamTypeLink, false, false}}) {
        RunProcedureModel model;
        model.SetTargetType(target);
        CCatTreeCtrl tree;
        // The tree gets its filter from the model, the same pairing of target type and accepted
        // types for which the table above gives the expected answers. A link target accepts
        // neither procedure.
        tree.targetFilter = model.GetAcceptedTypes();
        EXPECT_EQ(tree.PassesFilter(check), checkOffered) << target;
        EXPECT_EQ(tree.PassesFilter(note), noteOffered) << target;
    }
    Centre()->RunOnTarget(nullptr);
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Model().GetTargetType(), 0);

    testsupport::ModalAnswerers answers;
    std::vector<std::string> offered;
    // Used for both visits to the selection dialog. The labels are written afresh each time, and
    // Note is checked again on the second visit to show that the model drops the duplicate.
    auto pickAll = [&](win32::ModalContext& ctx) {
        offered = CheckNamed(ctx, {"Note"});
        ctx.Press(IDOK);
    };
    answers.AnswerDialog("CProcedureMultiSelectDlg", pickAll);
    dlg->OnAddMore();
    // Compares with exactly 1, so a procedure listed twice in the tree fails just as a missing one
    // does.
    auto has = [&](const char* name) { return std::count(offered.begin(), offered.end(), name) == 1; };
    EXPECT_TRUE(has("Note"));
    EXPECT_FALSE(has("DeviceCheck")) << "a procedure of devices is not offered without targets";
    ASSERT_EQ(dlg->RowCount(), 1);
    EXPECT_EQ(dlg->RowText(0, 2), "*Input");
    ASSERT_EQ(dlg->Model().Rows()[0]->values.size(), 2u);
    // The second input is "times:int=2", so it has to arrive as an integer value that already
    // holds the default from the script.
    EXPECT_EQ(dynamic_cast<QVPESRunParamTypeDataInt*>(dlg->Model().Rows()[0]->values[1].get())->GetValue(),
              2);

    answers.AnswerDialog("CProcedureMultiSelectDlg", pickAll);
    dlg->OnAddMore();
    EXPECT_EQ(dlg->RowCount(), 1) << "the same procedure chosen again is one row";
    EXPECT_EQ(dlg->Model().Rows()[0]->location, note);

    // The list's menu: Deselect All.
    answers.ChooseMenuItem(CDlgRunProcedure::ID_DESELECTALL);
    dlg->OnRClickReport();
    EXPECT_FALSE(dlg->Model().Rows()[0]->checked);
}

TEST_F(RunTest, RunOptionsDialogShowsTheDefaultsAndWritesThem) {
    Centre()->RunOnTarget(nullptr);
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    testsupport::ModalAnswerers answers;
    std::map<int, int> checks;
    std::string minutes;
    bool secondLiveEnabled = true;
    // The controls can be read while the dialog is open, so their states are copied out here and
    // checked after it has closed. OK is pressed without a change, so what gets written is the
    // defaults.
    answers.AnswerDialog("CRunOptions", [&](win32::ModalContext& ctx) {
        for (int id : {571, 572, 573, 574, 139, 1130, 1131, 268})
            checks[id] = ctx.Check(id);
        minutes = ctx.ItemText(1435);
        auto* options = static_cast<CDialog*>(ctx.Object());
        secondLiveEnabled = options->GetDlgItem(573)->IsWindowEnabled();
        ctx.Press(IDOK);
    });
    dlg->OnOptions();
    EXPECT_EQ(checks[571], 1) << "first run: Retrieve Live";
    EXPECT_EQ(checks[572], 0);
    EXPECT_EQ(checks[574], 1) << "the baseline folder is read from the cache";
    EXPECT_FALSE(secondLiveEnabled);
    EXPECT_EQ(checks[139], 1) << "Slow(one by one) without a stored RunOrder";
    EXPECT_EQ(checks[268], 1);
    EXPECT_EQ(minutes, "5");
    // Reads the settings back from the file. The fallbacks of -1 and an empty string differ from
    // the expected values, so a key that was never written fails the test and cannot pass as a
    // default.
    CConf conf((fs::path(HomeFolder()) / "canvas.ini").string());
    EXPECT_EQ(conf.GetIntValue("Procedure", "RunOrder", -1), 1);
    EXPECT_EQ(conf.GetIntValue("Procedure", "UseCache2", -1), 1);
    EXPECT_EQ(conf.GetStringValue("Procedure", "DataFolder2", ""),
              (Workspace() / "Config" / "Current").string());
}

// A group is offered beside the procedures of its kind of target; its row
// loads the group with the inputs of its module, runs the module on the
// devices, and stays in the recent list when the dialog is closed.
TEST_F(RunTest, AProcedureGroupIsPickedRunAndKeptInTheRecentList) {
    const QVPESLocation check = studiotest::WriteProcedure("DeviceCheck", kCheck);
    // Starts as a copy of the procedure's location and changes just the name and the type, so the
    // group is stored beside the procedure it calls.
    QVPESLocation groupLocation = check;
    groupLocation.SetName(QVPESName("CheckGroup"));
    groupLocation.SetType(enumQVPESTypeComponent);
    QVPESComponent group;
    group.SetInputs({QVPESRunParam("dev", enumQVPESParamTypeDevice, "", "")});
    QVPESComponentNode node(1);
    QVPESLocation call = check;
    node.SetLocation(call);
    // Argument values are expressions of the generated script. Here dev is the name of the group's
    // own input and passes the device on, while 'grouped' carries its own quotes and is a string
    // literal.
    node.UpsertParam(QVPESComponentNodeParam("dev", "dev"));
    node.UpsertParam(QVPESComponentNodeParam("label", "'grouped'"));
    group.UpsertNode(node);
    ASSERT_TRUE(group.Save(groupLocation)) << QVLastError::Instance()->GetLastErrorText();

    auto values = Devices({"core-1", "dist-2"});
    Centre()->RunProcedures(values);
    CDlgRunProcedure* dlg = Centre()->RunDialog();
    ASSERT_NE(dlg, nullptr);
    testsupport::ModalAnswerers answers;
    std::vector<std::string> offered;
    answers.AnswerDialog("CProcedureMultiSelectDlg", [&](win32::ModalContext& ctx) {
        offered = CheckNamed(ctx, {"CheckGroup", "DeviceCheck"});
        ctx.Press(IDOK);
    });
    dlg->OnAddMore();
    for (const char* name : {"CheckGroup", "DeviceCheck"})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), name), 1) << name;
    // Beside the installation's proposal, which this library does not hold.
    ASSERT_EQ(dlg->RowCount(), 3);
    const auto& rows = dlg->Model().Rows();
    // Rows are looked up by location, since the order in which the picked procedures and the
    // proposal are listed is not what this test is about.
    const auto groupRow =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->location == groupLocation; });
    ASSERT_NE(groupRow, rows.end());
    ASSERT_NE(dynamic_cast<QVPESComponent*>((*groupRow)->procedure.get()), nullptr);
    EXPECT_EQ((*groupRow)->procedure->GetTargetType(), enumQVPESParamTypeDevice);
    // Leaves the group as the one checked row. Otherwise DeviceCheck would run as well.
    for (const auto& r : rows)
        r->checked = r->location == groupLocation;
    // The run reads the checks from the report.
    for (int i = 0; i < dlg->RowCount(); ++i)
        dlg->SetRowChecked(i, rows[static_cast<size_t>(i)]->checked);

    answers.AnswerMessageBox("Finished running procedure.", IDOK);
    dlg->OnRun();
    ASSERT_TRUE(dlg->IsRunning());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 60000, "the run to end"));
    PESTaskResult* result =
        PESResultManager::Instance()->GetTempTaskResult(CDlgRunProcedure::kTempResultName);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(PagesWritten(result));
    const std::string page = studiotest::ReadFile(result->GetHtmlNameByLocation(groupLocation, false));
    // The label must be "grouped" and not the default "seen", which shows that the group's
    // argument got through to its module. Both devices are looked for, as the group runs once per
    // target.
    EXPECT_NE(page.find("grouped core-1 at 10.0.0.1"), std::string::npos) << page;
    EXPECT_NE(page.find("grouped dist-2 at"), std::string::npos) << page;

    dlg->OnOK();
    RecentProcedureStore store;
    ASSERT_TRUE(store.Load());
    const auto* kept = store.GetEntries(enumQVPESParamTypeDevice);
    ASSERT_NE(kept, nullptr);
    // The dialog showed three rows and the saved list has two: the installation's proposal is not
    // among those kept.
    ASSERT_EQ(kept->size(), 2u) << "the group's row is kept with the procedure's";
    EXPECT_TRUE(std::any_of(kept->begin(), kept->end(), [&](const RecentProcedureEntry& e) {
        return e.location == groupLocation && e.checked;
    }));
}

// A judge made through the Define Node dialog: its condition and the values
// typed into the grid reach the node, and the group it joins generates a
// module that tests the condition.
TEST_F(RunTest, DefineNodeMakesAJudgeWithItsConditionAndArguments) {
    const QVPESLocation note =
        studiotest::WriteProcedure("Note", "import pylib_init\ndef QVMain(text:str='done', times:int=2):\n   "
                                           " WriteLog(text)\n    return times\n");
    QVPESComponentNode node(1);
    node.SetLocation(note);
    CDlgDefineProcNode dlg(nullptr);
    // The second argument asks for a judge, which is what gives the dialog its If-Else caption
    // below.
    dlg.Preset(node, true);
    testsupport::ModalAnswerers answers;
    std::string caption;
    answers.AnswerDialog("CDlgDefineProcNode", [&](win32::ModalContext& ctx) {
        caption = ctx.Caption();
        ctx.SetItemText(CDlgDefineProcNode::IDC_EXPRESSION, "Result > 2");
        auto* define = static_cast<CDlgDefineProcNode*>(static_cast<CDialog*>(ctx.Object()));
        // The text is typed without quotes. The dialog turns it into a script literal, adding the
        // quotes and escaping the apostrophe, so it's up becomes 'it\'s up'. The number 5 is
        // written without quotes.
        define->GetGrid().FindItem(1u)->SetValue("it's up");
        static_cast<CXTPPropertyGridItemNumber*>(define->GetGrid().FindItem(2u))->SetNumber(5);
        ctx.Press(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, "Define If-Else Node");
    EXPECT_EQ(dlg.GetExpression(), "Result > 2");
    const std::set<QVPESComponentNodeParam> expected{QVPESComponentNodeParam("text", "'it\\'s up'"),
                                                     QVPESComponentNodeParam("times", "5")};
    // The count is checked before the lookup, so that a missing argument is noticed; the loop by
    // itself would pass on an empty set.
    ASSERT_EQ(dlg.GetParams().size(), 2u);
    for (const QVPESComponentNodeParam& p : dlg.GetParams())
        EXPECT_EQ(p.GetVal(), expected.find(p)->GetVal()) << p.GetName();

    // The dialog's results are read from the dialog and copied into the node by its caller: type,
    // expression and arguments. Without these steps the group would generate a call from the node
    // as it was before.
    node.SetType(enumQVPESComponentNodeCondition);
    node.SetExpression(dlg.GetExpression());
    for (const QVPESComponentNodeParam& p : dlg.GetParams())
        node.UpsertParam(p);
    QVPESComponent group;
    group.UpsertNode(node);
    std::string script;
    ASSERT_TRUE(group.BuildScriptText(script)) << QVLastError::Instance()->GetLastErrorText();
    EXPECT_NE(script.find("Note(text='it\\'s up',times=5)"), std::string::npos) << script;
    // A judge keeps what its procedure returned for the condition to test.
    EXPECT_NE(script.find("Checks_Note_Ret=quorvane"), std::string::npos) << script;
}

// Define Node keeps what it cannot show: a stored expression given to a
// number input (a group input's name) is shown as text and written back as it
// stands; the arguments of inputs the grid does not show survive an OK; and a
// judge whose procedure was deleted may be given another one.
TEST_F(RunTest, DefineNodeKeepsStoredArgumentsItCannotShowAndFreesAJudgeOfADeletedProcedure) {
    const QVPESLocation note =
        studiotest::WriteProcedure("Note", "import pylib_init\ndef QVMain(text:str='done', times:int=2):\n   "
                                           " WriteLog(text)\n    return times\n");
    QVPESComponentNode node(1);
    node.SetLocation(note);
    // Three kinds of stored argument: a plain string literal, a name where the input is a number,
    // and an argument for an input that Note does not have.
    const std::set<QVPESComponentNodeParam> stored{QVPESComponentNodeParam("text", "'hi'"),
                                                   QVPESComponentNodeParam("times", "count"),
                                                   QVPESComponentNodeParam("gone", "1")};
    for (const QVPESComponentNodeParam& p : stored)
        node.UpsertParam(p);
    // Opens a new dialog on the same unchanged node and presses OK without touching the grid.
    // Whatever differs between the stored and the returned arguments is therefore the dialog's own
    // doing.
    auto defineWithoutEdits = [&](bool& chooseEnabled, std::string& timesShown) {
        CDlgDefineProcNode dlg(nullptr);
        dlg.Preset(node, true);
        testsupport::ModalAnswerers answers;
        answers.AnswerDialog("CDlgDefineProcNode", [&](win32::ModalContext& ctx) {
            auto* define = static_cast<CDlgDefineProcNode*>(static_cast<CDialog*>(ctx.Object()));
            chooseEnabled = define->GetDlgItem(CDlgDefineProcNode::IDC_CHOOSE)->IsWindowEnabled() != FALSE;
            CXTPPropertyGridItem* times = define->GetGrid().FindItem("times");
            // The marker keeps an input that is missing from the grid apart from one that is shown
            // with an empty value.
            timesShown = times ? times->GetValue().str() : "(no item)";
            ctx.Press(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        std::map<std::string, std::string> params;
        for (const QVPESComponentNodeParam& p : dlg.GetParams())
            params[p.GetName()] = p.GetVal();
        return params;
    };
    const std::map<std::string, std::string> expected{{"text", "'hi'"}, {"times", "count"}, {"gone", "1"}};
    bool chooseEnabled = true;
    std::string timesShown;
    EXPECT_EQ(defineWithoutEdits(chooseEnabled, timesShown), expected);
    EXPECT_EQ(timesShown, "count");
    EXPECT_FALSE(chooseEnabled) << "a judge keeps a procedure that exists";

    // The procedure deleted: the grid is empty, OK keeps every argument and
    // the judge may be given another procedure.
    for (const std::string& file : note.GetAllFiles())
        fs::remove(file);
    // If a file were left behind, the second visit would repeat the first and say nothing about a
    // deleted procedure.
    ASSERT_FALSE(fs::exists(note.GetFilePath()));
    EXPECT_EQ(defineWithoutEdits(chooseEnabled, timesShown), expected);
    EXPECT_EQ(timesShown, "(no item)");
    EXPECT_TRUE(chooseEnabled);
}

// The single selection: the tree without groups when asked, OK on a catalog
// refused, and Find with and without Match Case, moving on from the selection.
TEST_F(RunTest, SingleSelectionListsTheTreeAndFindMovesFromTheSelection) {
    const QVPESLocation note =
        studiotest::WriteProcedure("Note", "import pylib_init\ndef QVMain(text:str):\n    pass\n");
    const QVPESLocation second =
        studiotest::WriteProcedure("NoteTwo", "import pylib_init\ndef QVMain(text:str):\n    pass\n");
    studiotest::WriteProcedure("Ainote", "import pylib_init\ndef QVMain(text:str):\n    pass\n");
    QVPESLocation groupLocation = note;
    groupLocation.SetName(QVPESName("NoteGroup"));
    groupLocation.SetType(enumQVPESTypeComponent);
    QVPESComponent group;
    ASSERT_TRUE(group.Save(groupLocation)) << QVLastError::Instance()->GetLastErrorText();

    // The false leaves groups out of the tree. NoteGroup is saved above so that there is a group
    // that could have been listed.
    CProcedureSelectDlg select(nullptr, false);
    select.SetPreset(second);
    testsupport::ModalAnswerers answers;
    std::vector<std::string> labels;
    std::string presetSelected, refused;
    std::vector<std::string> found;
    answers.AnswerDialog("CProcedureSelectDlg", [&](win32::ModalContext& ctx) {
        auto* dlg = static_cast<CProcedureSelectDlg*>(static_cast<CDialog*>(ctx.Object()));
        CCatTreeCtrl& tree = dlg->Tree();
        presetSelected = tree.GetItemText(tree.GetSelectedItem()).str();
        for (HTREEITEM item : tree.AllItems(tree.GetRootItem()))
            if (tree.EntryOf(item))
                labels.push_back(tree.GetItemText(item).str());
        // OK on a catalog stays open.
        tree.SelectItem(tree.GetRootItem());
        // This answer is set from inside the answer to the selection dialog, because the box comes
        // up on top of that dialog during the OK press that follows.
        answers.AnswerMessageBox("Please select a Procedure", IDOK);
        ctx.Press(IDOK);
        refused = ctx.Ended() ? "closed" : "open";
        ctx.Press(CProcedureSelectDlg::IDC_FIND);
        CDlgFindProcedure* find = dlg->FindDialog();
        ASSERT_NE(find, nullptr);
        // Does one search as a user would: fills in the text, sets Match Case and clicks the find
        // dialog's OK. It then records where the selection stands, as a procedure's name or, on a
        // catalog, the item's label.
        auto next = [&](const char* text, bool matchCase) {
            find->SetDlgItemText(CDlgFindProcedure::IDC_FIND_WHAT, text);
            static_cast<CButton*>(find->GetDlgItem(CDlgFindProcedure::IDC_MATCH_CASE))->SetCheck(matchCase);
            find->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            HTREEITEM at = tree.GetSelectedItem();
            found.push_back(tree.EntryOf(at) ? tree.EntryOf(at)->name : tree.GetItemText(at).str());
        };
        // Each case-sensitive step finds another procedure than an
        // insensitive one would ("Ainote" comes first without the case).
        next("Note", true);
        // The first search starts at the root and stops at Note, passing over Ainote, whose "note"
        // is in lower case. Without the case this one moves on from Note to NoteTwo, which shows
        // that a search does not stay on the item already selected.
        next("NOTE", false);
        next("note", true); // no match: the selection stays
        // Of the three procedures just NoteTwo contains this text, and it is already selected, so
        // the selection ends where it was. OK is then accepted, because a procedure and not a
        // catalog is selected.
        next("NoteT", true);
        ctx.Press(IDOK);
    });
    ASSERT_EQ(select.DoModal(), IDOK);
    EXPECT_EQ(presetSelected, "NoteTwo");
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Note"), 1);
    // The search steps rely on Ainote being listed ahead of Note. If Ainote were missing, its find
    // would give the end of the list and this would fail too.
    ASSERT_LT(std::find(labels.begin(), labels.end(), "Ainote"),
              std::find(labels.begin(), labels.end(), "Note"));
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "NoteGroup"), 0) << "groups are not listed";
    EXPECT_EQ(refused, "open");
    EXPECT_EQ(found, (std::vector<std::string>{"Note", "NoteTwo", "NoteTwo", "NoteTwo"}));
    EXPECT_EQ(select.GetChosen(), second);
    EXPECT_EQ(select.GetChosenName(), "NoteTwo");
}
