// The configuration files that travel with maps, in the running program:
// two devices' configurations copied on the sample map and pasted into
// another map arrive in the workspace and with the devices on that map;
// clearing a map's files and copying them into the workspace touch nothing
// that a link in the map's folders leads elsewhere, and say what they could
// not do.
#include "MapRoad.h"

#include "devicedata/CClearMapCfgDlg.h"
#include "devicedata/ConfigClipIds.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "mapcommands/BarCmdTarget.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/DeviceOperations.h"
#include "shell/ToolBarRegistry.h"

#include "canvas/CDGraphFileSystem.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "topostore/Topostore.h"
#include "xtp/TidyToolBar.h"

#include <QToolButton>

using namespace maproad;
using devicedata::CClearMapCfgDlg;
using devicedata::CCopyCfgtoWSDlg;
using devicedata::CMapCfgListDlg;
using mapcommands::CBarCmdTarget;

namespace {

class ConfigClipboardRoadTest : public MapRoadTest {
protected:
    static fs::path MapConfigFolder(const CNetMap& map) {
        return canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true);
    }
    static fs::path WorkspaceFile(const std::string& host) {
        return GetCurrBaselineFileSystem()->GetConfigFileFolder() / (host + ".config");
    }
    // The button of the shown map bar, updated as the idle loop would.
    QToolButton* BarButton(UINT id) {
        frame->UpdateFloatingMapToolBar();
        frame->GetCommandBars()->UpdateCommandBars();
        CTidyToolBar* bar = CToolBarRegistry::Instance()->GetShownBar();
        return bar ? bar->GetButton(id) : nullptr;
    }
    // A right click at a window point of the page, answered with the item.
    void RightClickWindow(CTopologyView& view, QPoint at, UINT id) {
        answers->ChooseMenuItem(static_cast<int>(id));
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(20);
    }
    // The same on a device (the selection it lands in stays selected).
    void RightClickOn(OpenMap& m, const CCompDevice& device, UINT id) {
        CTopologyView& view = *m.Page();
        const QPoint c = device.Center();
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        RightClickWindow(view, view.GetViewport().MapToWindow(c), id);
    }
    // The same on empty space of the page.
    void RightClickBlank(OpenMap& m, UINT id) {
        m.Page()->GetMapEditCtrl()->SelectClear();
        ShowAtOrigin(*m.Page());
        const QPoint spot = EmptySpotOn(*m.Page());
        ASSERT_NE(spot, QPoint());
        RightClickWindow(*m.Page(), spot, id);
    }
    static std::vector<std::string> Rows(win32::ModalContext& d) {
        auto& list = *dynamic_cast<CListCtrl*>(
            static_cast<CDialog*>(d.Object())->GetDlgItem(CMapCfgListDlg::kDeviceList));
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0).GetString());
        return rows;
    }
    std::vector<std::string> texts;
};

} // namespace

// Two devices copied with the device menu of the sample map and pasted with
// the blank map's menu of another map: the workspace takes the copied files
// (the newer text of one of them included), the devices are drawn on the
// map as one undo step, and the map carries the workspace's files of both,
// also over an older copy it held of one.
TEST_F(ConfigClipboardRoadTest, TwoDevicesConfigurationsPastedIntoAnotherMapArriveWithTheirDevices) {
    const fs::path campus = fs::path(HomeFolder()) / "HQ Campus.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus.map", campus);
    OpenMap source = Open(package);
    ASSERT_NE(source.Map(), nullptr);
    CCompDevice* core1 = source.Map()->GetMapCompFinder().FindDevice("BR-CORE1");
    CCompDevice* core2 = source.Map()->GetMapCompFinder().FindDevice("BR-CORE2");
    ASSERT_TRUE(core1 && core2);
    answers->RecordMessageBoxes(texts);

    canvas::CMapEditCtrl* edit = source.Page()->GetMapEditCtrl();
    edit->SelectClear();
    edit->SetObjectSelect(core1, true);
    edit->SetObjectSelect(core2, true);
    RightClickOn(source, *core2, mapcommands::ID_DEVICE_COPY);
    auto& clipboard = devicedata::DeviceConfigClipboard::Instance();
    ASSERT_EQ(clipboard.Paths().size(), 2u) << (texts.empty() ? "" : texts.front());
    EXPECT_EQ(clipboard.Source(), source.Page());
    edit->SelectClear();
    QToolButton* paste = BarButton(CBarCmdTarget::ID_BAR_PASTE_CONFIG);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled()) << "the map bar offers no paste on the map the files came from";

    // The engineer's newer text of one file, to be pasted with it.
    {
        std::ofstream out(WorkspaceFile("BR-CORE1"), std::ios::app);
        out << "!\n! pasted from the sample map\n!\n";
    }
    const std::string core1Text = ReadBytes(WorkspaceFile("BR-CORE1"));

    OpenMap target = Open(campus);
    ASSERT_NE(target.Map(), nullptr);
    CNetMap& map = *target.Map();
    ASSERT_FALSE(map.GetFullName().empty());
    ASSERT_EQ(map.GetMapCompFinder().FindDevice("BR-CORE1"), nullptr);
    ASSERT_EQ(map.GetMapCompFinder().FindDevice("BR-CORE2"), nullptr);
    {
        std::ofstream out(MapConfigFolder(map) / "BR-CORE2.config");
        out << "hostname BR-CORE2\n! an older copy the map held\n";
    }
    target.Page()->GetMapEditCtrl()->SelectClear();
    paste = BarButton(CBarCmdTarget::ID_BAR_PASTE_CONFIG);
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    const std::size_t steps = target.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    texts.clear();
    RightClickBlank(target, mapcommands::ID_DEVICE_PASTE);

    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_NE(map.GetMapCompFinder().FindDevice("BR-CORE1"), nullptr);
    EXPECT_NE(map.GetMapCompFinder().FindDevice("BR-CORE2"), nullptr);
    EXPECT_EQ(target.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1);
    EXPECT_TRUE(GetCurrentGlobalDevstock()->FindDevice("BR-CORE1").isValid());
    EXPECT_EQ(ReadBytes(WorkspaceFile("BR-CORE1")), core1Text) << "the workspace keeps the pasted text";
    for (const char* host : {"BR-CORE1", "BR-CORE2"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(ReadBytes(MapConfigFolder(map) / (std::string(host) + ".config")),
                  ReadBytes(WorkspaceFile(host)));
    }
    EXPECT_EQ(clipboard.Paths().size(), 2u) << "kept for further maps";
    EXPECT_FALSE(clipboard.CanPaste(source.Page()));
}

// Clearing every listed copy: a plain copy goes; a copy that is a link to a
// file outside the map and a copy that will not go (a folder in the file's
// place) stay, with their rows, and the engineer is told which and why.
TEST_F(ConfigClipboardRoadTest, AClearLeavesWhatLinksLeadOutsideAndSaysWhatItCouldNotRemove) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    const fs::path config = MapConfigFolder(map);
    const fs::path outside = fs::path(HomeFolder()) / "elsewhere";
    fs::create_directories(outside);
    fs::copy_file(WorkspaceFile("HQ-CORE1"), outside / "HQ-CORE1.config");
    fs::create_symlink(outside / "HQ-CORE1.config", config / "HQ-CORE1.config");
    fs::copy_file(WorkspaceFile("HQ-CORE2"), config / "HQ-CORE2.config");
    fs::create_directories(config / "HQ-WAN-R1.config");
    fs::copy_file(WorkspaceFile("HQ-WAN-R1"), config / "HQ-WAN-R1.config" / "kept");

    std::vector<std::string> listed, remaining;
    answers->AnswerDialog("CClearMapCfgDlg", [&](win32::ModalContext& d) {
        listed = Rows(d);
        d.Press(IDOK);
        remaining = Rows(d);
        d.End(IDCANCEL);
    });
    answers->AnswerMessageBox(CClearMapCfgDlg::kAsk, IDYES);
    answers->RecordMessageBoxes(texts);
    m.Page()->GetMapEditCtrl()->SelectClear();
    QToolButton* button = BarButton(CBarCmdTarget::ID_BAR_CLEAR_CONFIGS);
    ASSERT_NE(button, nullptr) << "the map's bar carries the clear button";
    ASSERT_TRUE(button->isEnabled());
    button->click();
    testsupport::PumpEvents(10);

    EXPECT_EQ(listed, (std::vector<std::string>{"HQ-CORE1", "HQ-CORE2", "HQ-WAN-R1"}));
    EXPECT_EQ(remaining, (std::vector<std::string>{"HQ-CORE1", "HQ-WAN-R1"}));
    EXPECT_FALSE(fs::exists(config / "HQ-CORE2.config"));
    EXPECT_TRUE(fs::is_symlink(config / "HQ-CORE1.config"));
    EXPECT_EQ(ReadBytes(outside / "HQ-CORE1.config"), ReadBytes(WorkspaceFile("HQ-CORE1")));
    EXPECT_TRUE(fs::exists(config / "HQ-WAN-R1.config" / "kept"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front().rfind(StrFormat(CClearMapCfgDlg::kNotCleared, "HQ-CORE1: "), 0), 0u)
        << texts.front();
    EXPECT_NE(texts.front().find("HQ-CORE1: it lies outside the map's configuration folder\n"),
              std::string::npos);
    EXPECT_NE(texts.front().find("\nHQ-WAN-R1: "), std::string::npos);
    EXPECT_TRUE(map.IsLock());
}

// Copying into the workspace checks every ticked copy first: one that is a
// link to a file outside the map stops the copy before anything is
// imported, and the dialog stays open.
TEST_F(ConfigClipboardRoadTest, ACopyToTheWorkspaceImportsNothingWhenACopyLeadsOutsideTheMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const fs::path config = MapConfigFolder(*m.Map());
    const fs::path outside = fs::path(HomeFolder()) / "elsewhere";
    fs::create_directories(outside);
    const std::string planted = ReadBytes(WorkspaceFile("HQ-WAN-R1")) + "!\n! planted elsewhere\n!\n";
    std::ofstream(outside / "HQ-WAN-R1.config") << planted;
    fs::create_symlink(outside / "HQ-WAN-R1.config", config / "HQ-WAN-R1.config");
    const std::string core1Copy = ReadBytes(WorkspaceFile("HQ-CORE1")) + "!\n! the map's own copy\n!\n";
    std::ofstream(config / "HQ-CORE1.config") << core1Copy;
    const std::string wanBefore = ReadBytes(WorkspaceFile("HQ-WAN-R1"));
    const std::string core1Before = ReadBytes(WorkspaceFile("HQ-CORE1"));

    std::vector<std::string> listed;
    bool stayedOpen = false;
    answers->RecordMessageBoxes(texts);
    answers->AnswerDialog("CCopyCfgtoWSDlg", [&](win32::ModalContext& d) {
        listed = Rows(d);
        d.Press(IDOK);
        stayedOpen = !d.Ended();
        d.End(IDCANCEL);
    });
    m.Page()->GetMapEditCtrl()->SelectClear();
    QToolButton* button = BarButton(CBarCmdTarget::ID_BAR_COPY_CONFIGS_TO_WORKSPACE);
    ASSERT_NE(button, nullptr);
    button->click();
    testsupport::PumpEvents(10);

    EXPECT_EQ(listed, (std::vector<std::string>{"HQ-CORE1", "HQ-WAN-R1"}));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front(), StrFormat(CCopyCfgtoWSDlg::kRefused,
                                       "HQ-WAN-R1: it lies outside the map's configuration folder\n"));
    EXPECT_EQ(ReadBytes(WorkspaceFile("HQ-WAN-R1")), wanBefore);
    EXPECT_EQ(ReadBytes(WorkspaceFile("HQ-CORE1")), core1Before) << "nothing is imported";
}
