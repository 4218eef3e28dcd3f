// The engineer's own tools in the running program: "Customize..." of a
// device's menu opens the "External Tools" editor, a tool defined there is
// listed under "Advanced Tools" at the next right click, on the map and in
// the Workspace pane, and choosing it runs the program with the device's
// host name and management address as its arguments; a console program's
// output goes to the tools' log. The tool only prints: nothing is sent to
// the device's address.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"
#include "centres/ExternalTools.h"
#include "dataport/KOMPlus.h"
#include "devicedata/ExternalToolsIds.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/DeviceContextMenu.h"
#include "topostore/Topostore.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CMenu.h"

#include <map>
#include <set>

using namespace maproad;
using namespace mapcommands;

namespace {

constexpr const char* kDevice = "HQ-WAN-R1";

class ExternalToolsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Every popup is recorded and answered with the command in `choose`.
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            offered.clear();
            for (int id : modal.ControlIds())
                offered[id] = modal.ItemText(id);
            ++popups;
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
        answers->RecordMessageBoxes(boxes);
    }
    bool Popup(int command, const std::function<void()>& click) {
        const int before = popups;
        choose = command;
        click();
        testsupport::PumpEvents(10);
        choose = 0;
        return popups != before;
    }
    bool RightClickOnMap(OpenMap& m, const char* name, int command) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        if (!dev)
            return false;
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        const QPoint c = dev->Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(c);
        return Popup(command, [&] {
            QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
            QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        });
    }
    bool RightClickInWorkspacePane(const char* name, int command) {
        CWorkspacePane* pane = frame->GetWorkspacePane();
        if (pane && !paneroad::FindDevice(*pane, name))
            paneroad::ShowWholeWorkspace(*pane);
        HTREEITEM item = pane ? paneroad::FindDevice(*pane, name) : nullptr;
        if (!item)
            return false;
        return Popup(command, [&] { paneroad::Click(pane->DeviceTree(), item, Qt::RightButton); });
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }

    std::map<int, std::string> offered;
    int popups = 0;
    int choose = 0;
    std::vector<std::string> boxes;
};

TEST_F(ExternalToolsRoadTest, AToolDefinedInCustomizeRunsFromTheDevicesMenu) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // The sample keeps no access settings for the router: the workspace's
    // management address is the one the tool is given.
    DeviceSetting setting;
    ASSERT_FALSE(KOMPlus::Instance()->GetDeviceSetting(kDevice, setting));
    ASSERT_NE(GetCurrentGlobalDevstock(), nullptr);
    const std::string address = GetCurrentGlobalDevstock()->FindDevice(kDevice).getManageIP().textForm();
    ASSERT_FALSE(address.empty());

    // "Customize...": the editor opens without tools; the engineer adds one.
    bool edited = false;
    answers->AnswerDialog("CExternalToolsDlg", [&](win32::ModalContext& modal) {
        edited = true;
        EXPECT_EQ(modal.Caption(), devicedata::tools::kTitle);
        modal.Press(devicedata::tools::kAddId);
        modal.SetItemText(devicedata::tools::kTitleEditId, "Print");
        modal.SetItemText(devicedata::tools::kCommandEditId, "/usr/bin/printf");
        modal.SetItemText(devicedata::tools::kArgumentsEditId, "'%s %s\\n' $(Hostname) $(ManagementIP)");
        modal.Press(IDOK);
        EXPECT_TRUE(modal.Ended());
    });
    ASSERT_TRUE(RightClickOnMap(m, kDevice, ID_DEVICE_TOOLS_CUSTOMIZE));
    ASSERT_TRUE(edited) << "Customize... opens the editor";

    // The next right click lists it as command 20, before "Customize...".
    ASSERT_TRUE(RightClickOnMap(m, kDevice, 0));
    ASSERT_EQ(offered.count(ID_DEVICE_TOOL_FIRST), 1u);
    EXPECT_EQ(offered[ID_DEVICE_TOOL_FIRST], "Print");
    EXPECT_EQ(offered.count(ID_DEVICE_TOOL_FIRST + 1), 0u);
    EXPECT_EQ(offered.count(ID_DEVICE_TOOLS_CUSTOMIZE), 1u);

    // Choosing it prints the host name and the management address.
    const fs::path log = ExternalTools::OutputPath();
    const std::string printed = std::string(kDevice) + " " + address + "\n";
    ASSERT_TRUE(RightClickOnMap(m, kDevice, ID_DEVICE_TOOL_FIRST));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Count(ReadBytes(log), printed) == 1; }, 5000,
                                       "the tool's output in " + log.string()));
    EXPECT_NE(ReadBytes(log).find("Print for HQ-WAN-R1: /usr/bin/printf"), std::string::npos)
        << ReadBytes(log);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()),
              "Print started for HQ-WAN-R1; its output goes to " + log.string());

    // The Workspace pane's menu of the device lists and runs it too.
    ASSERT_TRUE(RightClickInWorkspacePane(kDevice, ID_DEVICE_TOOL_FIRST));
    EXPECT_EQ(offered[ID_DEVICE_TOOL_FIRST], "Print");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Count(ReadBytes(log), printed) == 2; }, 5000,
                                       "the second run's output"));

    // The pane's "Customize..." and the main window's command open the same
    // editor on the saved tool.
    std::vector<std::vector<std::string>> listed;
    const auto listTools = [&](win32::ModalContext& modal) {
        auto* dlg = static_cast<CDialog*>(modal.Object());
        auto* list = dynamic_cast<CListCtrl*>(dlg->GetDlgItem(devicedata::tools::kListId));
        listed.emplace_back();
        for (int i = 0; list && i < list->GetItemCount(); ++i)
            listed.back().push_back(list->GetItemText(i, 0).GetString());
        modal.Press(IDCANCEL);
    };
    answers->AnswerDialog("CExternalToolsDlg", listTools);
    ASSERT_TRUE(RightClickInWorkspacePane(kDevice, ID_DEVICE_TOOLS_CUSTOMIZE));
    m.Page()->GetMapEditCtrl()->SelectClear();
    answers->AnswerDialog("CExternalToolsDlg", listTools);
    Command(ID_DEVICE_TOOLS_CUSTOMIZE);
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"Print"}, {"Print"}}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace
