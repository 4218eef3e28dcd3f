// A device's configuration file in the running program: viewed from the
// device's menu, compared with the copy in another data folder, replaced
// from the property pane and removed with the device, each with what it
// does to the workspace's files.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"
#include "benchbase/Baseline.h"
#include "centres/MessageRecords.h"
#include "devicedata/CPropertyBar.h"
#include "notepanel/CDataFolderPairDlg.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "notepanel/ConfigCompareWindow.h"
#include "notepanel/ConfigViewerWindow.h"
#include "topostore/Topostore.h"

#include "mapcommands/DeviceContextMenu.h"
#include "mfc/AfxCtrls.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace maproad;
using namespace propertypane;
using namespace mapcommands;
using centres::DeviceMenuRequest;

namespace {

// Drives the running program as a user would and checks the result twice: in the windows and in
// the files under the workspace folder. Answers for menus, file pickers and message boxes are
// lodged in `answers` before the action that raises them, and events are pumped after it, so the
// checks see the finished state. The first test goes from the device's menu to the viewer and on
// to the comparison. The second works on one stored file throughout, so its stages depend on their
// order: replaced, refused, then removed.
class ConfigFilesRoadTest : public MapRoadTest {
protected:
    // The user's copy of the sample workspace that the program opened.
    fs::path Workspace() const { return fs::path(CBaseline::Instance()->GetFolder()); }
    // Built afresh from the current workspace folder: "HQ-WAN-R1" gives
    // Config/Current/HQ-WAN-R1.config beneath it.
    fs::path StoredFile(const std::string& host) const {
        return Workspace() / "Config" / "Current" / (host + ".config");
    }
    // A right click on the device and the menu entry chosen.
    void RightClickDevice(OpenMap& m, const char* name, int command) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        // A fatal assertion leaves just this helper; the calling test runs on to its own check of
        // the viewer.
        ASSERT_NE(dev, nullptr);
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        const QPoint c = dev->Center();
        // Brings the device into view, clamped at the map's edge: a centre of (500, 350) scrolls
        // to (200, 150), one of (120, 90) to (0, 0). The window point must be computed after this,
        // since it depends on the scroll position.
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(c);
        answers->ChooseMenuItem(command);
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
    }
    // The file page's "Replace..." button, pressed.
    static void PressReplace(CPropertyBar& pane) {
        // The button is found by its caption, so with another caption nothing is clicked and the
        // callers' later checks fail.
        for (QPushButton* button : pane.GetConfigFileView()->GetWidget()->findChildren<QPushButton*>())
            if (button->text() == "Replace...")
                QTest::mouseClick(button, Qt::LeftButton);
    }
    // A missing pane also gives false, so a false result proves a removal only if the device was
    // listed before.
    bool WorkspacePaneLists(const std::string& device) {
        auto* pane = frame->GetWorkspacePane();
        if (!pane)
            return false;
        paneroad::ShowWholeWorkspace(*pane);
        return paneroad::FindDevice(*pane, device) != nullptr;
    }
};

} // namespace

TEST_F(ConfigFilesRoadTest, TheConfigurationIsViewedAndComparedWithAnotherDataFolder) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    RightClickDevice(m, "HQ-WAN-R1", ID_DEVICE_CONFIGURATION);
    notepanel::ConfigViewerWindow* viewer =
        notepanel::ConfigViewerWindow::Find(StoredFile("HQ-WAN-R1").string());
    ASSERT_NE(viewer, nullptr) << "the viewer shows the stored file";
    EXPECT_NE(viewer->Text().find("hostname HQ-WAN-R1"), std::string::npos);
    viewer->SetSearchText("router ospf");
    EXPECT_TRUE(viewer->FindNext());
    // Tied to the sample file: lines added above its first "router ospf" shift this number.
    EXPECT_EQ(viewer->CurrentLine(), 33);

    // "Compare with...": the workspace's file on the left, the older copy of
    // "Last Week" on the right.
    answers->AnswerDialog("CDataFolderPairDlg", [](win32::ModalContext& c) {
        // The context's object pointer serves menus as well as dialogs, so it goes back to CDialog
        // first and then down to the concrete class.
        auto* dialog = static_cast<CDataFolderPairDlg*>(static_cast<CDialog*>(c.Object()));
        auto* second = dynamic_cast<CComboBox*>(dialog->GetDlgItem(CDataFolderPairDlg::IDC_SECOND));
        ASSERT_NE(second, nullptr);
        for (int i = 0; i < second->GetCount(); ++i) {
            CString text;
            second->GetLBText(i, text);
            // A prefix test: rfind from position 0 can match only at the start, so text that
            // merely contains "Last Week" further on is passed over.
            if (std::string(text.GetString()).rfind("Last Week", 0) == 0)
                dialog->Select(CDataFolderPairDlg::IDC_SECOND, i);
        }
        c.Press(IDOK);
    });
    viewer->CompareWith();
    testsupport::PumpEvents(10);
    const auto compares = notepanel::ConfigCompareWindow::OpenWindows();
    ASSERT_EQ(compares.size(), 1u);
    notepanel::ConfigCompareWindow& compare = *compares.front();
    EXPECT_EQ(compare.LeftLabel().rfind("Workspace", 0), 0u) << compare.LeftLabel();
    EXPECT_EQ(compare.RightLabel().rfind("Last Week", 0), 0u) << compare.RightLabel();
    ASSERT_EQ(compare.Hunks().size(), 2u) << "the line the copy lacks and the changed cost";
    // One step for each of the two hunks; both must succeed.
    EXPECT_TRUE(compare.NextDifference());
    EXPECT_TRUE(compare.NextDifference());
    EXPECT_NE(compare.LeftText().find(" ip ospf cost 10"), std::string::npos);
    EXPECT_NE(compare.RightText().find(" ip ospf cost 20"), std::string::npos);
    compare.close();
    viewer->close();
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(ConfigFilesRoadTest, TheFileIsReplacedFromThePaneAndGoesWithTheDevice) {
    answers->AnswerMessageBox("Are you sure you want to remove", IDYES);
    CPropertyBar& pane = *frame->GetPropertyBar();
    pane.ShowDeviceConfigFile("HQ-WAN-R2", nullptr, true);
    ASSERT_EQ(pane.GetPageKind(), kPageConfigFile);

    // "Replace..." with a newer file of the same device.
    const fs::path stored = StoredFile("HQ-WAN-R2");
    std::string text = ReadBytes(stored);
    // One line is appended to the present content, so the hostname stays the same and the
    // replacement is accepted.
    const std::string newer = text + "banner motd ^Replaced from the pane^\n";
    const fs::path picked = fs::path(HomeFolder()) / "HQ-WAN-R2 new.txt";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // picked; binary mode keeps the bytes comparable.
    std::ofstream(picked, std::ios::binary) << newer;
    answers->AnswerFileDialog(picked.string());
    PressReplace(pane);
    testsupport::PumpEvents(10);
    EXPECT_EQ(ReadBytes(stored), newer);
    // The replacement must leave no temporary file beside the stored one.
    for (const auto& entry : fs::directory_iterator(stored.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // A file of another device is refused and changes nothing.
    const fs::path other = fs::path(HomeFolder()) / "other.txt";
    std::ofstream(other, std::ios::binary) << ReadBytes(StoredFile("HQ-WAN-R1"));
    std::vector<std::string> told;
    answers->AnswerFileDialog(other.string());
    answers->RecordMessageBoxes(told);
    PressReplace(pane);
    testsupport::PumpEvents(10);
    // Compared with the first replacement, not the original text, as that is what the refusal must
    // preserve.
    EXPECT_EQ(ReadBytes(stored), newer);
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.back().find("The hostname is different from the old one."), std::string::npos)
        << told.back();

    // "Remove Configuration from Map", chosen in a module's device menu: the
    // device leaves the workspace with its files, the Workspace pane and the
    // property pane.
    pane.ShowDeviceProperty("HQ-WAN-R2", true);
    ASSERT_EQ(pane.GetCurrentName(), "HQ-WAN-R2");
    // Establishes the listing that the check after the removal relies on.
    ASSERT_TRUE(WorkspacePaneLists("HQ-WAN-R2"));
    DeviceMenuRequest request;
    request.deviceName = "HQ-WAN-R2";
    request.deviceType = 1000;
    request.commandId = ID_DEVICE_REMOVE_CONFIGURATION;
    // The message carries the address of a local; SendMessage returns only after handling, so the
    // request outlives its use.
    frame->SendMessage(1107, reinterpret_cast<WPARAM>(&request), 0);
    testsupport::PumpEvents(10);
    const auto& seen = answers->Seen();
    // Shows that the removal asked for confirmation rather than going straight ahead.
    ASSERT_NE(std::find_if(seen.begin(), seen.end(),
                           [](const std::string& t) { return t.find("Are you sure") != std::string::npos; }),
              seen.end());
    EXPECT_FALSE(fs::exists(stored));
    EXPECT_FALSE(fs::exists(Workspace() / "Config" / "Current" / "HQ-WAN-R2.route.txt"));
    // Guards against a removal that empties the whole folder, which the two checks above would not
    // notice.
    EXPECT_TRUE(fs::exists(StoredFile("HQ-WAN-R1"))) << "its neighbours stay";
    EXPECT_FALSE(GetCurrentGlobalDevstock(false)->HasDevice("HQ-WAN-R2"));
    EXPECT_FALSE(WorkspacePaneLists("HQ-WAN-R2"));
    EXPECT_EQ(pane.GetPageKind(), kPageNone) << "the pane no longer shows it";
}
