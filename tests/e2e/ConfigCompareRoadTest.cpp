// A device's configuration compared with an older copy in the running
// program: "Compare with..." starts on the newest other copy of the file,
// the headers say when each copy was captured,
// a large file with many changes shows each of them, the external diff
// program gets the folders' names and a missing one is told, and a file
// that is not text is shown whole.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "dataport/QVDataFolderManager.h"
#include "devicedata/CPropertyBar.h"
#include "notepanel/CDataFolderPairDlg.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "notepanel/ConfigCompareWindow.h"
#include "notepanel/ConfigFilePlace.h"
#include "notepanel/ConfigViewerWindow.h"

#include "mapcommands/DeviceContextMenu.h"
#include "mfc/AfxCtrls.h"

#include <QPushButton>

#include <chrono>
#include <ctime>

using namespace maproad;
using namespace mapcommands;

namespace {

constexpr int kChanged = 150;

class ConfigCompareRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        for (notepanel::ConfigCompareWindow* w : notepanel::ConfigCompareWindow::OpenWindows())
            w->close();
        for (notepanel::ConfigViewerWindow* w : notepanel::ConfigViewerWindow::OpenWindows())
            w->close();
        CGlobalSet::GetConf().SetValue("MapDesk", "DiffProgram", "");
        MapRoadTest::TearDown();
    }
    fs::path Workspace() const { return fs::path(CBaseline::Instance()->GetFolder()); }
    fs::path StoredFile(const std::string& host) const {
        return Workspace() / "Config" / "Current" / (host + ".config");
    }
    fs::path DataSetFile(const std::string& set, const std::string& host) const {
        return Workspace() / "DataSet" / set / "Data" / (host + ".config");
    }
    // HQ-DIST1 grown to 20,000 lines in the workspace, and copies of it: in
    // "Last Week" with 150 lines changed far apart, in a folder "Older"
    // written a week before.
    fs::path olderFile; // HQ-DIST1's copy in "Older"
    void MakeCopies() {
        std::string text = ReadBytes(StoredFile("HQ-DIST1"));
        std::vector<std::string> lines;
        for (int i = 0; lines.size() < 20000; ++i) {
            lines.push_back("interface Vlan" + std::to_string(i));
            lines.push_back(" ip address 10.20." + std::to_string(i / 250) + "." + std::to_string(i % 250) +
                            " 255.255.255.0");
            lines.push_back(" no shutdown");
            lines.push_back("!");
        }
        std::string grown = text, copy = text;
        for (size_t i = 0; i < lines.size(); ++i) {
            grown += lines[i] + "\n";
            copy += (i % 100 == 1 && i / 100 < kChanged ? lines[i] + " secondary" : lines[i]) + "\n";
        }
        std::ofstream(StoredFile("HQ-DIST1"), std::ios::binary) << grown;
        fs::create_directories(DataSetFile("Last Week", "HQ-DIST1").parent_path());
        std::ofstream(DataSetFile("Last Week", "HQ-DIST1"), std::ios::binary) << copy;
        QVDataFolder* older = nullptr;
        ASSERT_TRUE(QVDataFolderManager::Instance()->AddLocalFolder("Older", older));
        olderFile = fs::path(older->GetPath()) / "HQ-DIST1.config";
        std::ofstream(olderFile, std::ios::binary) << copy;
        fs::last_write_time(olderFile, fs::last_write_time(olderFile) - std::chrono::hours(24 * 7));
    }
    void RightClickDevice(OpenMap& m, const char* name, int command) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        ASSERT_NE(dev, nullptr);
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        const QPoint c = dev->Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(c);
        answers->ChooseMenuItem(command);
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
    }
    static void Press(QWidget* in, const char* text) {
        for (QPushButton* button : in->findChildren<QPushButton*>())
            if (button->text() == text)
                QTest::mouseClick(button, Qt::LeftButton);
        testsupport::PumpEvents(10);
    }
    // Answers the chooser with OK as it starts, noting what its second list shows.
    void AcceptChooser(std::string& second) {
        answers->AnswerDialog("CDataFolderPairDlg", [&second](win32::ModalContext& c) {
            auto* dialog = static_cast<CDataFolderPairDlg*>(static_cast<CDialog*>(c.Object()));
            auto* list = dynamic_cast<CComboBox*>(dialog->GetDlgItem(CDataFolderPairDlg::IDC_SECOND));
            CString text;
            if (list != nullptr && list->GetCurSel() >= 0)
                list->GetLBText(list->GetCurSel(), text);
            second = text.GetString();
            c.Press(IDOK);
        });
    }
};

} // namespace

TEST_F(ConfigCompareRoadTest, CompareWithStartsOnTheNewestCopyAndShowsEveryDifference) {
    MakeCopies();
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    RightClickDevice(m, "HQ-DIST1", ID_DEVICE_CONFIGURATION);
    notepanel::ConfigViewerWindow* viewer =
        notepanel::ConfigViewerWindow::Find(StoredFile("HQ-DIST1").string());
    ASSERT_NE(viewer, nullptr);

    std::string second;
    AcceptChooser(second);
    Press(viewer, "Compare with...");
    EXPECT_EQ(second.rfind("Last Week  (", 0), 0u) << second;
    const auto compares = notepanel::ConfigCompareWindow::OpenWindows();
    ASSERT_EQ(compares.size(), 1u);
    notepanel::ConfigCompareWindow& compare = *compares.front();
    EXPECT_EQ(compare.Summary(), "150 difference(s)");
    EXPECT_EQ(compare.Hunks().size(), static_cast<size_t>(kChanged));
    EXPECT_EQ(compare.LeftLabel().rfind("Workspace  20", 0), 0u) << compare.LeftLabel();
    EXPECT_EQ(compare.RightLabel().rfind("Last Week  20", 0), 0u) << compare.RightLabel();
    // Each difference is the one changed line, paired with its old text.
    for (const notepanel::LineDiff::Hunk& hunk : compare.Hunks()) {
        ASSERT_EQ(hunk.first, hunk.last);
        EXPECT_EQ(compare.Rows()[static_cast<size_t>(hunk.first)].kind, notepanel::LineDiff::Kind::Changed);
    }
    EXPECT_TRUE(compare.NextDifference());
    EXPECT_EQ(compare.Summary(), "Difference 1 of 150");

    // The newest copy, not the first folder listed: once "Older" holds the
    // copy written last, the chooser starts on it.
    compare.close();
    fs::last_write_time(olderFile,
                        fs::last_write_time(DataSetFile("Last Week", "HQ-DIST1")) + std::chrono::hours(1));
    AcceptChooser(second);
    Press(viewer, "Compare with...");
    EXPECT_EQ(second.rfind("Older  (", 0), 0u) << second;
}

// The sample's copies keep the times they were captured at through the
// start-up's copy of the workspace: each header shows its own file's time,
// the current data's and the one of "Last Week" a week before.
TEST_F(ConfigCompareRoadTest, TheHeadersShowWhenEachCopyWasCaptured) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_CONFIGURATION);
    const fs::path current = StoredFile("HQ-WAN-R1"), older = DataSetFile("Last Week", "HQ-WAN-R1");
    notepanel::ConfigViewerWindow* viewer = notepanel::ConfigViewerWindow::Find(current.string());
    ASSERT_NE(viewer, nullptr);
    std::string second;
    AcceptChooser(second);
    Press(viewer, "Compare with...");
    EXPECT_EQ(second.rfind("Last Week  (", 0), 0u) << second;
    const auto compares = notepanel::ConfigCompareWindow::OpenWindows();
    ASSERT_EQ(compares.size(), 1u);
    const notepanel::ConfigCompareWindow& compare = *compares.front();

    // The times the sample gives its folders (captured.txt), in UTC.
    const auto utc = [](int day, int month) {
        std::tm t{};
        t.tm_year = 2026 - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = 9, t.tm_min = 30;
        return std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(timegm(&t)));
    };
    EXPECT_EQ(fs::last_write_time(current), utc(2, 3));
    EXPECT_EQ(fs::last_write_time(older), utc(23, 2));
    const std::string currentTime = notepanel::ConfigFilePlace::FileTime(current.string());
    const std::string olderTime = notepanel::ConfigFilePlace::FileTime(older.string());
    EXPECT_NE(currentTime, olderTime);
    EXPECT_EQ(compare.LeftLabel(), "Workspace  " + currentTime);
    EXPECT_EQ(compare.RightLabel(), "Last Week  " + olderTime);
}

TEST_F(ConfigCompareRoadTest, TheDiffProgramGetsTheFoldersNamesAndAMissingOneIsTold) {
    MakeCopies();
    const fs::path args = fs::path(HomeFolder()) / "diff-args.txt";
    const fs::path program = fs::path(HomeFolder()) / "mydiff.sh";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    CGlobalSet::GetConf().SetValue("MapDesk", "DiffProgram", program.string());

    // From the property pane's file page.
    CPropertyBar& pane = *frame->GetPropertyBar();
    pane.ShowDeviceConfigFile("HQ-DIST1", nullptr, true);
    std::string second;
    AcceptChooser(second);
    Press(pane.GetConfigFileView()->GetWidget(), "Compare with...");
    EXPECT_EQ(second.rfind("Last Week  (", 0), 0u) << second;
    for (int i = 0; i < 500 && !fs::exists(args); ++i)
        testsupport::PumpEvents(2);
    std::vector<std::string> words;
    {
        std::ifstream in(args);
        for (std::string line; std::getline(in, line);)
            words.push_back(line);
    }
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[2].rfind(" in Workspace ", 0), 0u) << words[2];
    EXPECT_EQ(words[5].rfind(" in Last Week ", 0), 0u) << words[5];

    // A program that is not there is said, not only logged.
    CGlobalSet::GetConf().SetValue("MapDesk", "DiffProgram",
                                   (fs::path(HomeFolder()) / "no-such-diff").string());
    std::vector<std::string> told;
    AcceptChooser(second);
    answers->RecordMessageBoxes(told);
    Press(pane.GetConfigFileView()->GetWidget(), "Compare with...");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("could not be started"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("no-such-diff"), std::string::npos) << told[0];
}

TEST_F(ConfigCompareRoadTest, AConfigurationThatIsNotTextIsShownWhole) {
    const std::string bytes = std::string("hostname HQ-WAN-R2\n") + '\0' + "\x01 after the nul\n";
    std::ofstream(StoredFile("HQ-WAN-R2"), std::ios::binary) << bytes;
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    RightClickDevice(m, "HQ-WAN-R2", ID_DEVICE_CONFIGURATION);
    notepanel::ConfigViewerWindow* viewer =
        notepanel::ConfigViewerWindow::Find(StoredFile("HQ-WAN-R2").string());
    ASSERT_NE(viewer, nullptr);
    EXPECT_NE(viewer->Text().find("\xE2\x90\x80\x01 after the nul"), std::string::npos) << viewer->Text();
    EXPECT_EQ(viewer->Status(),
              "The file is not text: each NUL byte in it is shown as \xE2\x90\x80 and each byte "
              "that is no character as \xEF\xBF\xBD.");
    answers->AnswerMessageBox("Save changes", IDNO);
}
