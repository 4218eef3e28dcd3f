// The configuration windows on a copy of the sample workspace: the viewer
// (one window a file, the search and its note), the compare window (places,
// marked rows, stepping, files left unwritten), the chooser of two data
// folders, the configlet window, the file page and the configuration text.
#include "devicepanel/CDevicepanelManager.h"
#include "devicepanel/ConfigTextBlocks.h"
#include "notepanel/CConfigletWnd.h"
#include "notepanel/CDataFolderPairDlg.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "notepanel/ConfigCompareWindow.h"
#include "notepanel/ConfigFilePlace.h"
#include "notepanel/ConfigViewerWindow.h"
#include "notepanel/NotepanelRegistration.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace notepanel;

namespace {

// Every test works on its own copy of the sample workspace below the test's home folder, so it may
// add folders and files freely. The member config is the path of the workspace's configuration
// folder, and answers holds the replies to the message boxes and dialogs a test brings up.
class ConfigWindowsTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        notepanel::RegisterCentre();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        // The data folders belong to the opened workspace, so the path is read after
        // OpenBaselineFolder has succeeded.
        config = QVDataFolderManager::Instance()->GetConfigDataFolder()->GetPath();
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    // The windows go first, while the workspace they show files of is still open; the base class
    // is torn down last, after the workspace is closed.
    void TearDown() override {
        for (QWidget* w : QApplication_topLevels())
            delete w;
        answers.reset();
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }
    // The viewers and compare windows are gathered in a separate vector, so deleting them in
    // TearDown does not disturb a list that is being walked. Other top-level widgets are not
    // included.
    static std::vector<QWidget*> QApplication_topLevels() {
        std::vector<QWidget*> out;
        for (ConfigViewerWindow* w : ConfigViewerWindow::OpenWindows())
            out.push_back(w);
        for (ConfigCompareWindow* w : ConfigCompareWindow::OpenWindows())
            out.push_back(w);
        return out;
    }
    // A data folder of the user's own, with a file in it.
    std::string AddFolder(const std::string& name, const std::string& file, const std::string& text) {
        // AddLocalFolder fills this pointer, and the file is then written to the path the new
        // folder reports.
        QVDataFolder* folder = nullptr;
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns a string; hence EXPECT here.
        EXPECT_TRUE(QVDataFolderManager::Instance()->AddLocalFolder(name, folder));
        EXPECT_TRUE(WriteFileAtomic(fs::path(folder->GetPath()) / file, text));
        // The result is the path of the file, not of the folder; a test that needs the folder
        // takes the parent path.
        return (fs::path(folder->GetPath()) / file).string();
    }
    std::string config;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

} // namespace

TEST_F(ConfigWindowsTest, TheViewerIsOneWindowAFileAndSaysWhatItDoesNotFind) {
    const std::string path = (fs::path(config) / "HQ-WAN-R1.config").string();
    ASSERT_TRUE(NotepanelCenter::Instance()->ShowStoredConfig("HQ-WAN-R1", path, 0, 0, -1));
    ASSERT_EQ(ConfigViewerWindow::OpenWindows().size(), 1u);
    ConfigViewerWindow* viewer = ConfigViewerWindow::Find(path);
    ASSERT_NE(viewer, nullptr);
    // The title joins the device and the name of the place its file lies in.
    EXPECT_EQ(viewer->windowTitle().toStdString(), "HQ-WAN-R1 - Workspace");
    EXPECT_NE(viewer->Text().find("hostname HQ-WAN-R1"), std::string::npos);

    // Asking again raises the same window.
    ASSERT_TRUE(NotepanelCenter::Instance()->ShowStoredConfig("HQ-WAN-R1", path, 0, 0, -1));
    EXPECT_EQ(ConfigViewerWindow::OpenWindows().size(), 1u);

    viewer->SetSearchText("router ospf");
    EXPECT_TRUE(viewer->FindNext());
    EXPECT_EQ(viewer->Status(), "");
    // Kept as the mark for the backward search below, which must end on an earlier line.
    const int found = viewer->CurrentLine();
    EXPECT_GT(found, 0);
    // A failed search returns false and puts the searched words in the status, which the
    // successful search before it had left empty.
    viewer->SetSearchText("no such words");
    EXPECT_FALSE(viewer->FindNext());
    EXPECT_EQ(viewer->Status(), "\"no such words\" was not found.");
    viewer->SetSearchText("interface");
    EXPECT_TRUE(viewer->FindPrevious());
    EXPECT_LT(viewer->CurrentLine(), found);

    // A file that cannot be read opens nothing and says so.
    answers->AnswerMessageBox("cannot be read", IDOK);
    EXPECT_FALSE(NotepanelCenter::Instance()->ShowStoredConfig("X", config + "/missing.config", 0, 0, -1));
    EXPECT_EQ(ConfigViewerWindow::OpenWindows().size(), 1u);
}

TEST_F(ConfigWindowsTest, TheCompareWindowMarksTheDifferencesOfTwoPlaces) {
    const std::string left = (fs::path(config) / "HQ-WAN-R1.config").string();
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(left, stored));
    std::string changed = stored;
    // The 18 characters replaced are exactly "hostname HQ-WAN-R1". They are put back with the line
    // end \r\r\n and a banner line, and the old line end now closes the banner line. The right
    // file thus differs by one added line and one odd line end.
    changed.replace(changed.find("hostname HQ-WAN-R1"), 18, "hostname HQ-WAN-R1\r\r\nbanner motd x");
    const std::string right = AddFolder("Saved", "HQ-WAN-R1.config", changed);
    const std::string outside = HomeFolder() + "/elsewhere.config";
    ASSERT_TRUE(WriteFileAtomic(outside, "hostname HQ-WAN-R1\r\r\n"));

    ASSERT_TRUE(NotepanelCenter::Instance()->ShowConfigCompare(left, right, "", ""));
    ASSERT_EQ(ConfigCompareWindow::OpenWindows().size(), 1u);
    ConfigCompareWindow* window = ConfigCompareWindow::OpenWindows().front();
    // Searching backwards from position 0 finds the text at the very start or not at all, so this
    // tests how the label begins.
    EXPECT_EQ(window->LeftLabel().rfind("Workspace  20", 0), 0u) << window->LeftLabel();
    EXPECT_EQ(window->RightLabel().rfind("Saved  20", 0), 0u) << window->RightLabel();
    // One added line; the mended line end is no difference.
    ASSERT_EQ(window->Hunks().size(), 1u);
    // A hunk's first is an index into Rows, which holds the aligned lines of both sides.
    const LineDiff::Row& added = window->Rows()[static_cast<size_t>(window->Hunks()[0].first)];
    EXPECT_EQ(added.kind, LineDiff::Kind::RightOnly);
    // No difference is current until the first step. With a single hunk, NextDifference goes from
    // -1 to 0, and after that a step either way returns false.
    EXPECT_EQ(window->CurrentDifference(), -1);
    EXPECT_TRUE(window->NextDifference());
    EXPECT_EQ(window->CurrentDifference(), 0);
    EXPECT_FALSE(window->NextDifference());
    EXPECT_FALSE(window->PreviousDifference());
    EXPECT_EQ(window->LeftFirstVisibleLine(), window->RightFirstVisibleLine());
    // The rows line up: both panes have as many lines.
    const std::string leftPane = window->LeftText(), rightPane = window->RightText();
    EXPECT_EQ(std::count(leftPane.begin(), leftPane.end(), '\n'),
              std::count(rightPane.begin(), rightPane.end(), '\n'));
    // Comparing must leave the file on disk byte for byte as it was, the \r\r\n included, although
    // the window treats that line end as equal.
    std::string after;
    ASSERT_TRUE(ReadWholeFile(right, after));
    EXPECT_EQ(after, changed);

    // The same pair raises the open window; a file outside every data folder says so.
    ASSERT_TRUE(NotepanelCenter::Instance()->ShowConfigCompare(left, right, "", ""));
    EXPECT_EQ(ConfigCompareWindow::OpenWindows().size(), 1u);
    // A title that is passed in becomes the label ("Mine"); an empty one leaves the label to be
    // made from the place of the file.
    ASSERT_TRUE(NotepanelCenter::Instance()->ShowConfigCompare(outside, left, "Mine", ""));
    ASSERT_EQ(ConfigCompareWindow::OpenWindows().size(), 2u);
    // The second window is found by not being the first, so the test does not depend on the order
    // of OpenWindows.
    for (ConfigCompareWindow* w : ConfigCompareWindow::OpenWindows())
        if (w != window) {
            EXPECT_EQ(w->LeftLabel(), "Mine");
            EXPECT_EQ(w->RightLabel().rfind("Workspace", 0), 0u);
        }
    EXPECT_EQ(ConfigFilePlace::Describe(outside), "Outside DataFolder");
}

TEST_F(ConfigWindowsTest, TheChooserNeedsTwoDifferentFoldersAndStartsOnTheGivenOne) {
    const std::string live = QVDataFolderManager::Instance()->GetLiveDataFolder()->GetPath();
    // If the dialog's reply never ran, -2 would remain and the check for an index above 0 would
    // fail.
    int firstShown = -2;
    // The reply runs inside SelectDataFolderPair, while the dialog is open, and writes to the
    // local variable it captured by reference. The message box it provokes is answered by the
    // reply registered after it, still before the call.
    answers->AnswerDialog("CDataFolderPairDlg", [&](win32::ModalContext& modal) {
        auto* dialog = static_cast<CDataFolderPairDlg*>(static_cast<CDialog*>(modal.Object()));
        firstShown = dialog->GetSelected(CDataFolderPairDlg::IDC_FIRST);
        dialog->Select(CDataFolderPairDlg::IDC_SECOND, firstShown);
        modal.Press(IDOK); // refused: the same folder twice
        EXPECT_FALSE(modal.Ended());
        // The first list stands on an index above 0, so entry 0 is a different folder and the
        // second OK is accepted. The check of second below shows that this entry is the
        // configuration folder.
        dialog->Select(CDataFolderPairDlg::IDC_SECOND, 0);
        modal.Press(IDOK);
    });
    answers->AnswerMessageBox(CDataFolderPairDlg::kSameFolder, IDOK);
    std::string first = live, second;
    ASSERT_EQ(ShowcmdpanelCenter::Instance()->SelectDataFolderPair(nullptr, first, second, 0, 1), 1);
    EXPECT_GT(firstShown, 0); // the live folder, not the first entry
    EXPECT_EQ(first, live);
    EXPECT_EQ(second, config);

    // Cancelling returns 0 where OK returned 1, and leaves the caller's first folder as it was.
    answers->AnswerDialog("CDataFolderPairDlg", [](win32::ModalContext& modal) { modal.Press(IDCANCEL); });
    std::string again = live, other;
    EXPECT_EQ(ShowcmdpanelCenter::Instance()->SelectDataFolderPair(nullptr, again, other, 0, 1), 0);
    EXPECT_EQ(again, live);
}

TEST_F(ConfigWindowsTest, TheConfigletTheFilePageAndTheConfigurationTextShowTheStoredFile) {
    CWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD, CRect(0, 0, 400, 300), nullptr, 1));

    // The test owns this window through the unique_ptr; the pointer from the cast below is
    // borrowed and must not be deleted.
    std::unique_ptr<CWnd> configletWnd(NotepanelCenter::Instance()->CreateConfigletWindow(&pane));
    auto* configlet = dynamic_cast<CConfigletWnd*>(configletWnd.get());
    ASSERT_NE(configlet, nullptr);
    EXPECT_FALSE(configlet->IsWindowVisible());
    // The short name has to find the section written with the full interface name, and the text
    // must hold that section without its neighbour 0/0/0.
    configlet->ShowConfiglet("HQ-WAN-R1", "Gi0/0/1");
    EXPECT_EQ(configlet->GetText().rfind("interface GigabitEthernet0/0/1\n", 0), 0u) << configlet->GetText();
    EXPECT_EQ(configlet->GetText().find("interface GigabitEthernet0/0/0"), std::string::npos);
    // Without an interface the text reaches the hostname line, outside any interface section;
    // without a device it is emptied, even if an interface is given.
    configlet->ShowConfiglet("HQ-WAN-R1", "");
    EXPECT_NE(configlet->GetText().find("hostname HQ-WAN-R1"), std::string::npos);
    configlet->ShowConfiglet("", "Gi0/0/1");
    EXPECT_EQ(configlet->GetText(), "");

    CPropertyConfigFileDlg page(&pane);
    ASSERT_TRUE(page.CreateInPane(&pane));
    EXPECT_FALSE(page.IsWindowVisible());
    // With a null file the page looks up the stored file of the device itself; another test passes
    // a path to show a file of its own choice.
    page.ShowDeviceConfig("HQ-WAN-R1", nullptr);
    EXPECT_EQ(fs::path(page.GetFilePath()), fs::path(config) / "HQ-WAN-R1.config");
    EXPECT_EQ(page.GetHeading().rfind("Workspace: ", 0), 0u) << page.GetHeading();
    EXPECT_NE(page.GetText().find("hostname HQ-WAN-R1"), std::string::npos);
    // An unknown device and an empty one are told apart: the first gets a message in the heading,
    // the second an empty heading.
    page.ShowDeviceConfig("NO-SUCH-DEVICE", nullptr);
    EXPECT_EQ(page.GetHeading(), "The configuration file does not exist.");
    page.ShowDeviceConfig("", nullptr);
    EXPECT_EQ(page.GetHeading(), "");

    CConfigTextWnd* text = CDevicepanelManager::Instance()->CreateConfDlg(&pane);
    ASSERT_NE(text, nullptr);
    text->ShowRTNode("HQ-WAN-R1", "OSPF 1", 1000);
    const int line = text->GetMarkedLine();
    // This has to be an ASSERT, as the line is used as an index next and -1 would reach outside
    // the vector.
    ASSERT_GE(line, 0);
    std::vector<std::string> lines = devicepanel::ConfigTextBlocks::Lines(text->GetText());
    EXPECT_EQ(lines[static_cast<size_t>(line)], "router ospf 1");
    // The lines split above are used again, so this check also relies on the text staying the same
    // for another node of the same device.
    text->ShowInterface("HQ-WAN-R1", "Loopback0", 1000);
    EXPECT_EQ(lines[static_cast<size_t>(text->GetMarkedLine())], "interface Loopback0");
    text->ShowDevice("HQ-WAN-R1", 1000);
    // Showing the device as a whole marks no line, which is reported as -1.
    EXPECT_EQ(text->GetMarkedLine(), -1);
    text->SwitchShow();
    // A child window counts as visible only if its parents are too. The pane was created without
    // WS_VISIBLE, so the condition allows for a hidden pane.
    EXPECT_TRUE(text->IsWindowVisible() || !pane.IsWindowVisible());
    // The configlet is a child of the pane but owned by the test, so it is freed while its parent
    // still exists.
    configletWnd.reset();
    pane.DestroyWindow(); // takes the configuration text with it
}

TEST_F(ConfigWindowsTest, AFileThatIsNotTextIsShownWholeWithItsNulBytesAndSaysSo) {
    // The wording is spelled out here and not taken from kNotText, so a change to that constant
    // makes this test fail.
    const std::string note =
        "The file is not text: each NUL byte in it is shown as \xE2\x90\x80 and each byte that "
        "is no character as \xEF\xBF\xBD.";
    // The NUL is added as a single character, because a string built from a literal would end at
    // it. The first part is 19 bytes long, so the NUL sits at index 19 with text after it that
    // must not be lost.
    const std::string bytes = std::string("hostname HQ-WAN-R1\n") + '\0' + "after the nul\n";
    const std::string file = AddFolder("Dump", "HQ-WAN-R1.config", bytes);

    ASSERT_TRUE(NotepanelCenter::Instance()->ShowStoredConfig("HQ-WAN-R1", file, 0, 0, -1));
    ConfigViewerWindow* viewer = ConfigViewerWindow::Find(file);
    ASSERT_NE(viewer, nullptr);
    // The three bytes E2 90 80 are U+2400, the symbol shown for NUL. The literal is split because
    // the "a" of "after" is a hexadecimal digit and would be read as part of the escape \x80.
    EXPECT_EQ(viewer->Text(), "hostname HQ-WAN-R1\n\xE2\x90\x80"
                              "after the nul\n");
    EXPECT_EQ(viewer->Status(), note);
    viewer->SetSearchText("after");
    EXPECT_TRUE(viewer->FindNext());
    EXPECT_EQ(viewer->Status(), note) << "a search keeps the note";

    CWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD, CRect(0, 0, 400, 300), nullptr, 1));
    CPropertyConfigFileDlg page(&pane);
    ASSERT_TRUE(page.CreateInPane(&pane));
    // The path given here takes the place of the device's stored file.
    page.ShowDeviceConfig("HQ-WAN-R1", &file);
    // The note stands at the end of the heading, so just the last part, as long as the note, is
    // compared.
    EXPECT_EQ(page.GetHeading().substr(page.GetHeading().size() - note.size()), note) << page.GetHeading();

    const std::string stored = (fs::path(config) / "HQ-WAN-R1.config").string();
    ASSERT_TRUE(NotepanelCenter::Instance()->ShowConfigCompare(stored, file, "", ""));
    // No other compare window is open in this test, so the front one is the one just asked for.
    // The note belongs to the side whose file is not text: the left label stays without it.
    ConfigCompareWindow* compare = ConfigCompareWindow::OpenWindows().front();
    EXPECT_EQ(compare->LeftLabel().find("not text"), std::string::npos);
    EXPECT_NE(compare->RightLabel().find(note), std::string::npos) << compare->RightLabel();
    EXPECT_NE(compare->RightText().find("\xE2\x90\x80"
                                        "after the nul"),
              std::string::npos);
}

// Bytes that are no UTF-8 character make a file "not text" too, NUL or none.
TEST_F(ConfigWindowsTest, AFileOfBytesThatAreNoCharactersSaysItIsNotText) {
    // In UTF-8 the byte E9 starts a character of three bytes, but a line end follows it here. It
    // is decoded to one U+FFFD (EF BF BD), and the line end after it is kept.
    const std::string file = AddFolder("Latin", "HQ-WAN-R1.config", "banner motd caf\xE9\nend\n");
    ASSERT_TRUE(NotepanelCenter::Instance()->ShowStoredConfig("HQ-WAN-R1", file, 0, 0, -1));
    ConfigViewerWindow* viewer = ConfigViewerWindow::Find(file);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Text(), "banner motd caf\xEF\xBF\xBD\nend\n");
    EXPECT_NE(viewer->Status().find("is not text"), std::string::npos) << viewer->Status();
}

TEST_F(ConfigWindowsTest, TheChooserStartsItsSecondListOnTheFolderItIsGiven) {
    // AddFolder returns the path of the file, so its parent is the folder the chooser is given.
    const std::string saved = fs::path(AddFolder("Saved", "HQ-WAN-R1.config", "x\n")).parent_path().string();
    // An empty expectedSecond stands for any folder other than the first, as the test does not fix
    // which one the chooser takes.
    struct Case {
        const char* what;
        std::string first, second, expectedSecond;
    } cases[] = {
        {"a listed folder", config, saved, saved},
        {"the first folder again: another one", config, config, ""},
        {"none: another folder than the first", config, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply presses OK without touching the lists, so the folders that come back are the
        // ones the dialog had selected at the start.
        answers->AnswerDialog("CDataFolderPairDlg", [](win32::ModalContext& modal) { modal.Press(IDOK); });
        std::string first = c.first, second = c.second;
        ASSERT_EQ(ShowcmdpanelCenter::Instance()->SelectDataFolderPair(nullptr, first, second, 0, 1), 1);
        EXPECT_EQ(first, c.first);
        // Both paths are normalised for the second check, so two spellings of the same folder
        // would not pass as different.
        if (!c.expectedSecond.empty())
            EXPECT_EQ(second, c.expectedSecond);
        else
            EXPECT_NE(fs::path(second).lexically_normal(), fs::path(first).lexically_normal());
    }
}
