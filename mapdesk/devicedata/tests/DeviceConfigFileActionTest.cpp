// The configuration-file operations of one device on a copy of the sample
// workspace: where the stored and live files are looked up, the messages of
// a missing file, and the comparison asked of the main window with the
// first chosen folder's file on the left.
#include "devicedata/DeviceConfigFileAction.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Plays the chooser of two folders: confirms the folders it was given.
class FolderChooser : public ShowcmdpanelCenter {
public:
    // The first folder is both input and output, so what the caller preselected is kept before a
    // pick can overwrite it. When confirm is off the method returns 0 and leaves both strings as
    // they came in.
    int SelectDataFolderPair(CWnd*, std::string& first, std::string& second, int, int) override {
        shownFirst = first;
        if (!confirm)
            return 0;
        first = pickFirst;
        second = pickSecond;
        return 1;
    }
    bool confirm = true;
    std::string shownFirst, pickFirst, pickSecond;
};

// Takes message 1090 as the main window's receivers would.
class CompareCatcher : public MessageReceiver {
public:
    CompareCatcher() : MessageReceiver(99123) {}
    // The two paths travel as plain C string pointers inside w and l. They are copied into strings
    // at once, so the test can compare them later without relying on the sender's buffers. Other
    // messages return false and leave the count alone.
    bool OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT*) override {
        if (message != DeviceConfigFileAction::kMsgCompareConfigFiles)
            return false;
        left = reinterpret_cast<const char*>(w);
        right = reinterpret_cast<const char*>(l);
        ++count;
        return true;
    }
    std::string left, right;
    int count = 0;
};

// One chooser serves the whole process. The factory hands out its address, so a test can set the
// picks here before the code under test asks for the chooser. Its state therefore outlives a test,
// and SetUp has to put it back.
FolderChooser& Chooser() {
    static FolderChooser chooser;
    return chooser;
}

class DeviceConfigFileActionTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        CModhubBase::SetFactoryFor(ShowcmdpanelCenter::kModhubKey,
                                   ModhubFactory([]() -> CModhubBase* { return &Chooser(); }));
        Chooser().confirm = true;
        Chooser().shownFirst = Chooser().pickFirst = Chooser().pickSecond = "";
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        // The workspace must be open before the folder manager is asked for its folders, because
        // config and live are meant to be the paths inside this fresh copy.
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        config = QVDataFolderManager::Instance()->GetConfigDataFolder()->GetPath();
        live = QVDataFolderManager::Instance()->GetLiveDataFolder()->GetPath();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        answers->RecordMessageBoxes(boxes);
        outside::ResetNotAvailableNotices();
        // A negative result means the receiver was not registered. The dispatcher is given the
        // address of a fixture member, so TearDown has to take it out again before the fixture is
        // destroyed.
        ASSERT_GE(MessageDispatcher::Instance()->Register(&catcher), 0);
    }
    void TearDown() override {
        MessageDispatcher::Instance()->UnRegister(catcher.GetID());
        // The test of both kinds of workspace ends its loop with sharing turned on. The
        // environment is a singleton, so the flag would otherwise carry over into the next test.
        QVEnvironment::Instance()->SetShareWorkspace(false);
        answers.reset();
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }
    std::string config, live;
    std::vector<std::string> boxes;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    CompareCatcher catcher;
};

} // namespace

TEST_F(DeviceConfigFileActionTest, TheStoredFileIsTheWorkspacesOwnInEitherKindOfWorkspace) {
    const fs::path expected = fs::path(config) / "HQ-WAN-R1.config";
    // The expected path is the same in both rounds: turning sharing on must not move the lookup
    // away from the configuration folder of the open workspace.
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared: the baseline folder" : "local: the configuration folder");
        QVEnvironment::Instance()->SetShareWorkspace(shared);
        std::string path = "untouched";
        ASSERT_TRUE(DeviceConfigFileAction("HQ-WAN-R1", 0).GetConfigPath(path));
        EXPECT_EQ(fs::path(path), expected);
    }
    // The starting text shows that a failed lookup clears the path instead of leaving the caller's
    // old value in it.
    std::string path = "untouched";
    EXPECT_FALSE(DeviceConfigFileAction("NO-SUCH-HOST", 0).GetConfigPath(path));
    EXPECT_EQ(path, "");
    // No live copy was retrieved yet.
    EXPECT_FALSE(DeviceConfigFileAction("HQ-WAN-R1", 0).GetLiveConfigPath(path));

    // Only the length of the time is checked, not its value, which depends on the file in the
    // copy.
    EXPECT_EQ(GetDeviceConfigFileTime("HQ-WAN-R1").size(), 19u);
    EXPECT_EQ(GetDeviceConfigFileTime("NO-SUCH-HOST"), "Not in workspace");
    // The device is still known to the workspace here and only its file is gone, yet the text is
    // the same as for an unknown host.
    ASSERT_TRUE(fs::remove(expected));
    EXPECT_EQ(GetDeviceConfigFileTime("HQ-WAN-R1"), "Not in workspace");
}

TEST_F(DeviceConfigFileActionTest, AMissingFileIsToldAndALiveCopyIsOfferedForRetrieval) {
    ASSERT_TRUE(fs::remove(fs::path(config) / "HQ-WAN-R1.config"));
    EXPECT_FALSE(DeviceConfigFileAction("HQ-WAN-R1", 0).ViewConfig());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], DeviceConfigFileAction::kNoConfigFile);
    // A device the workspace does not know opens nothing and says nothing.
    EXPECT_FALSE(DeviceConfigFileAction("NO-SUCH-HOST", 0).ViewConfig());
    // The count is still one, so the box seen is the one from the known device above.
    EXPECT_EQ(boxes.size(), 1u);

    // The old answerers are destroyed before new ones are made. A plain assignment would build the
    // new object first, and two would be alive at once. The new object has no recorder and answers
    // boxes by their text instead.
    answers.reset();
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox("was not retrieved yet", IDNO);
    // The call log is emptied so that the checks below see only calls made from here on.
    outside::ClearCalls();
    EXPECT_FALSE(DeviceConfigFileAction("HQ-WAN-R1", 1000).ViewLiveConfig());
    EXPECT_FALSE(outside::WasCalled("SlapanelCenter::RetrieveDeviceConfig HQ-WAN-R1"));
    // Agreeing leads to a second box, the notice that live retrieval is not available, so two
    // answers are queued. The method still returns true, since the retrieval was asked for.
    answers->AnswerMessageBox("was not retrieved yet", IDYES);
    answers->AnswerMessageBox(outside::NotAvailableText(SlapanelCenter::kLiveRetrieval), IDOK);
    EXPECT_TRUE(DeviceConfigFileAction("HQ-WAN-R1", 1000).ViewLiveConfig());
    EXPECT_TRUE(outside::WasCalled("SlapanelCenter::RetrieveDeviceConfig HQ-WAN-R1"));
}

TEST_F(DeviceConfigFileActionTest, TheComparisonNamesTheSecondFolderFirstAndSendsTheFirstFileOnTheLeft) {
    QVDataFolder* saved = nullptr;
    // The new folder starts without a file for this device, which makes it the missing side in the
    // first comparison.
    ASSERT_TRUE(QVDataFolderManager::Instance()->AddLocalFolder("Saved", saved));
    FolderChooser& chooser = Chooser();
    chooser.pickFirst = live;
    chooser.pickSecond = saved->GetPath();

    // Neither folder holds the file: only the second is named.
    const std::string preselected = live;
    EXPECT_FALSE(DeviceConfigFileAction("HQ-WAN-R1", 0).CompareConfigs(&preselected));
    EXPECT_EQ(chooser.shownFirst, live);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The configuration file of HQ-WAN-R1 in Saved does not exist.");
    // With the file now in Saved, the second folder passes and the first is found lacking.
    // Together with the box before, this shows that the second folder is checked first and that
    // one box is shown per attempt.
    ASSERT_TRUE(WriteFileAtomic(fs::path(saved->GetPath()) / "HQ-WAN-R1.config", "hostname HQ-WAN-R1\n"));
    EXPECT_FALSE(DeviceConfigFileAction("HQ-WAN-R1", 0).CompareConfigs(nullptr));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "The configuration file of HQ-WAN-R1 in Live does not exist.");
    EXPECT_EQ(catcher.count, 0);

    // The sample's own configuration folder holds the file, so both sides exist and the message is
    // sent.
    chooser.pickFirst = config;
    EXPECT_TRUE(DeviceConfigFileAction("HQ-WAN-R1", 0).CompareConfigs(nullptr));
    // Without a preselected folder the chooser starts empty; the Live folder picked in the call
    // before is not carried over.
    EXPECT_EQ(chooser.shownFirst, "");
    ASSERT_EQ(catcher.count, 1);
    // Comparing as paths rather than as text keeps a doubled separator from failing the check.
    EXPECT_EQ(fs::path(catcher.left), fs::path(config) / "HQ-WAN-R1.config");
    EXPECT_EQ(fs::path(catcher.right), fs::path(saved->GetPath()) / "HQ-WAN-R1.config");

    // A cancelled chooser asks for nothing.
    chooser.confirm = false;
    // Both files still exist and the picks are unchanged, so the cancel alone stops the message.
    // The box count shows that no error is reported for it either.
    EXPECT_FALSE(DeviceConfigFileAction("HQ-WAN-R1", 0).CompareConfigs(nullptr));
    EXPECT_EQ(catcher.count, 1);
    EXPECT_EQ(boxes.size(), 2u);
}
