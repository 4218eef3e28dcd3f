// The context operations on configuration files on a copy of the sample
// workspace: the refusals of a replacement and what a replacement and a
// removal leave in the configuration data folder and the topology.
#include "centres/ContextHelper.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Runs the configuration-file operations of CContextHelper on a copy of the sample workspace and
// checks what they leave on disk, in the open topology and in message boxes. The fixture opens the
// copy, keeps one device's stored file as the reference text and starts recording box texts; the
// tests then work on that device or, for the import, on new ones. A test that needs other answers
// to dialogs replaces the recorder before it runs a command.
constexpr const char* kHost = "HQ-WAN-R1";

class ContextHelperConfigFilesTest : public testsupport::GuiTest {
protected:
    // The base class comes first because the copy goes below its home folder. A failed ASSERT ends
    // this method and skips the test body, but TearDown still runs, so it can meet an answers
    // pointer that is still null.
    void SetUp() override {
        GuiTest::SetUp();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        config = QVDataFolderManager::Instance()->GetConfigDataFolder()->GetPath();
        stored = fs::path(config) / (std::string(kHost) + ".config");
        // Read before a test can touch it: a refused or failed replacement has to leave exactly
        // this text behind.
        ASSERT_TRUE(ReadWholeFile(stored, original));
        answers = std::make_unique<testsupport::ModalAnswerers>();
        answers->RecordMessageBoxes(boxes);
    }
    void TearDown() override {
        answers.reset();
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = HomeFolder() + "/" + name;
        EXPECT_TRUE(WriteFileAtomic(path, text));
        return path;
    }
    // Names in the configuration folder that are left-over temporary files.
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> out;
        // The iterator leaves out the entries . and .., so a leading dot marks a hidden file, and
        // a name is never empty, which keeps front() defined.
        for (const auto& entry : fs::directory_iterator(config))
            if (entry.path().filename().string().front() == '.')
                out.push_back(entry.path().filename().string());
        return out;
    }
    std::string config;
    fs::path stored;
    std::string original;
    // Filled by answers for as long as that lives. Members are destroyed in reverse order, so this
    // has to stay declared before answers.
    std::vector<std::string> boxes;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

} // namespace

TEST_F(ContextHelperConfigFilesTest, AReplacementIsRefusedWithItsReasonAndChangesNothing) {
    const std::string other = Write("other.config", "hostname HQ-WAN-R2\n!\n");
    // Differs from kHost in letter case only and is still refused: the host name must match
    // exactly.
    const std::string lower = Write("lower.config", "hostname hq-wan-r1\n!\n");
    const std::string none = Write("none.config", "!\ninterface Loopback0\n");
    struct Case {
        const char* what;
        const char* path;
        std::string told;
    } cases[] = {
        {"no path", nullptr, CContextHelper::kEmptyNewPath},
        {"an empty path", "", CContextHelper::kEmptyNewPath},
        {"a bare file name", "HQ-WAN-R1.config", CContextHelper::kInvalidNewPath},
        {"a file without a host name", none.c_str(), CContextHelper::kHostNotConfigured},
        {"another device's file", other.c_str(), CContextHelper::kHostDiffers},
        {"the host in other letter case", lower.c_str(), CContextHelper::kHostDiffers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        EXPECT_FALSE(CContextHelper::ReplaceConfigFile(kHost, 1000, c.path));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.told);
        std::string now;
        ASSERT_TRUE(ReadWholeFile(stored, now));
        EXPECT_EQ(now, original);
    }
}

TEST_F(ContextHelperConfigFilesTest, AReplacementPutsTheNewFileInPlaceAndReadsTheDeviceAgain) {
    const std::string text = original + "interface Loopback77\n ip address 10.77.77.1 255.255.255.255\n!\n";
    // Neither the folder nor the .txt ending matches the stored file: the host name inside
    // decides, and the text lands under HQ-WAN-R1.config.
    const std::string path = Write("new/HQ-WAN-R1.txt", text);
    ASSERT_TRUE(CContextHelper::ReplaceConfigFile(kHost, 1000, path.c_str()));
    EXPECT_TRUE(boxes.empty());
    std::string now;
    ASSERT_TRUE(ReadWholeFile(stored, now));
    EXPECT_EQ(now, text);
    EXPECT_TRUE(TemporaryFiles().empty());
    ASSERT_NE(GetCurrentGlobalDevstock(false), nullptr);
    // The file on disk alone would not show this; the interface is found only when the topology
    // has taken in the new text.
    EXPECT_TRUE(GetCurrentGlobalDevstock(false)->FindInterface(kHost, "Loopback77").has_value());
}

TEST_F(ContextHelperConfigFilesTest, AWriteThatFailsKeepsTheOldFile) {
    // A file size limit below the new file's size makes its write fail.
    std::string text = original;
    // 256 * 1024 is 262144 bytes on top of the original, well over the limit of 64 * 1024 = 65536
    // set below.
    text += std::string(256 * 1024, '!');
    // Written before the limit is lowered, as this file would run into it too.
    const std::string path = Write("big/HQ-WAN-R1.config", text);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write return an error that the code can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    // Only the soft limit goes down. The hard one stays, so the process may raise it again without
    // special rights.
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const bool replaced = CContextHelper::ReplaceConfigFile(kHost, 1000, path.c_str());
    // Limit and handler are put back before the results are checked, since both hold for the whole
    // process and a failed ASSERT would leave the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The configuration file of HQ-WAN-R1 cannot be written into the workspace.");
    std::string now;
    ASSERT_TRUE(ReadWholeFile(stored, now));
    EXPECT_EQ(now, original);
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(ContextHelperConfigFilesTest, RemovingADeviceTakesItAndItsFilesOutOnlyWhenConfirmed) {
    answers.reset();
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox(CContextHelper::kConfirmRemove, IDNO);
    CContextHelper::ExecuteDeviceCommand(34769, kHost, 1000, 0);
    EXPECT_TRUE(GetCurrentGlobalDevstock(false)->HasDevice(kHost));
    EXPECT_TRUE(fs::exists(stored));

    answers->AnswerMessageBox(CContextHelper::kConfirmRemove, IDYES);
    EXPECT_TRUE(CContextHelper::RemoveDevices(kHost, 0, true));
    EXPECT_FALSE(GetCurrentGlobalDevstock(false)->HasDevice(kHost));
    // rfind with start 0 returns 0 only for a name that begins with the prefix. The dot at its end
    // keeps a name such as HQ-WAN-R10.config from counting as this device's.
    for (const auto& entry : fs::directory_iterator(config))
        EXPECT_NE(entry.path().filename().string().rfind(std::string(kHost) + ".", 0), 0u) << entry.path();
    // Its neighbours keep their files.
    EXPECT_TRUE(fs::exists(fs::path(config) / "HQ-WAN-R2.config"));
    EXPECT_TRUE(GetCurrentGlobalDevstock(false)->HasDevice("HQ-WAN-R2"));
    EXPECT_FALSE(CContextHelper::RemoveDevices(nullptr, 0, true));
}

TEST_F(ContextHelperConfigFilesTest, ChangingTheTypeTakesTheMenusEntry) {
    // Ties command 95 to type 1001. The command below passes 1000, so the new type has to come
    // from this entry.
    CContextHelper::SetChangeTypeEntry(95, 1001);
    CContextHelper::ExecuteDeviceCommand(95, kHost, 1000, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(GetCurrentGlobalDevstock(false)->GetDeviceType(kHost), 1001);
    // An entry the menu never listed has no type: refused with the reason.
    CContextHelper::ExecuteDeviceCommand(96, kHost, 1001, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The new device type is not known.");
    EXPECT_EQ(GetCurrentGlobalDevstock(false)->GetDeviceType(kHost), 1001);
}

// Each configuration-file command of the device menu reaches its operation:
// the viewer, the retrieval offer, the folder chooser, the live retrieval,
// the file dialog of the import and the removal's question.
TEST_F(ContextHelperConfigFilesTest, TheDispatchersFileCommandsReachTheirOperations) {
    answers.reset();
    answers = std::make_unique<testsupport::ModalAnswerers>();
    // Handles whichever modal comes up: its text is kept, a message box gets No and another dialog
    // Cancel, so the removal is declined.
    answers->Add([this](win32::ModalContext& modal) {
        boxes.push_back(modal.Text());
        modal.End(modal.Kind() == win32::ModalKind::MessageBox ? IDNO : IDCANCEL);
        return true;
    });
    outside::ResetNotAvailableNotices();
    struct Case {
        unsigned id;
        std::string call; // recorded stand-in call, "" for none
        std::string told; // part of the first modal's text, "" for none
    } cases[] = {
        {33052, "NotepanelCenter::ShowStoredConfig HQ-WAN-R1", NotepanelCenter::kViewConfig},
        {33053, "", "was not retrieved yet"},
        {33054, "ShowcmdpanelCenter::SelectDataFolderPair ", ShowcmdpanelCenter::kChooseFolders},
        {33055, "SlapanelCenter::RetrieveDeviceConfig HQ-WAN-R1", SlapanelCenter::kLiveRetrieval},
        {33058, "", ""},
        {34769, "", CContextHelper::kConfirmRemove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        outside::ClearCalls();
        boxes.clear();
        // The file dialog of 33058 is checked by this count and not by a text, so the number seen
        // before the command is needed.
        const std::size_t seen = answers->Seen().size();
        CContextHelper::ExecuteDeviceCommand(c.id, kHost, 1000, 0);
        if (!c.call.empty())
            EXPECT_TRUE(outside::WasCalled(c.call));
        if (!c.told.empty()) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes[0].find(c.told), std::string::npos) << boxes[0];
        }
        if (c.id == 33058)
            EXPECT_GT(answers->Seen().size(), seen); // the file dialog, cancelled
    }
    EXPECT_TRUE(GetCurrentGlobalDevstock(false)->HasDevice(kHost));
}

// A comparison asked for a file preselects the file's data folder.
TEST_F(ContextHelperConfigFilesTest, ACompareOfAFileStartsOnItsFolder) {
    answers->AnswerMessageBox(ShowcmdpanelCenter::kChooseFolders, IDOK);
    outside::ClearCalls();
    const std::string live = QVDataFolderManager::Instance()->GetLiveDataFolder()->GetPath();
    const std::string file = live + "/HQ-WAN-R1.config";
    CContextHelper::CompareDeviceConfigFiles(kHost, 1000, 0, file.c_str());
    EXPECT_TRUE(outside::WasCalled("ShowcmdpanelCenter::SelectDataFolderPair " + live));
}

TEST_F(ContextHelperConfigFilesTest, ImportingFromAFolderAddsTheDevicesNamedThere) {
    // The folder is tried without and with its closing slash. Each round has its own host, NEW-R1
    // and then NEW-R2, so the second cannot pass on what the first one imported.
    for (const std::string folder : {HomeFolder() + "/import", HomeFolder() + "/import/"}) {
        SCOPED_TRACE(folder);
        const std::string host = folder.back() == '/' ? "NEW-R2" : "NEW-R1";
        ASSERT_TRUE(WriteFileAtomic(HomeFolder() + "/import/" + host + ".config",
                                    "hostname " + host +
                                        "\n!\ninterface Loopback0\n ip address 10.99.0.1 "
                                        "255.255.255.255\n!\n"));
        // NOT-THERE has no file in the folder: it is passed over without a message and must not
        // become a device.
        CContextHelper::ImportConfigFilesFromFolder({{host, 1000}, {"NOT-THERE", 1000}}, folder);
        EXPECT_TRUE(GetCurrentGlobalDevstock(false)->HasDevice(host));
        EXPECT_TRUE(fs::exists(fs::path(config) / (host + ".config")));
        EXPECT_FALSE(GetCurrentGlobalDevstock(false)->HasDevice("NOT-THERE"));
    }
    EXPECT_TRUE(boxes.empty());
}
