// Monitoring a chosen map through the real start-up: the main frame's two
// commands ask for the map in "Monitor Devices in D-graph" (the open maps, or
// one opened from it); the chosen map's monitorable devices go to the monitor
// module as a new monitor, or the map's instant monitor is started. Both
// reach the missing module, which says so once; a choice without a map is
// refused and asks for nothing.
#include "MapRoad.h"

#include "mapcommands/CSelectMapForMonitorDlg.h"
#include "shell/FrameCommandIds.h"

#include "corelib/QVDeviceFactory.h"
#include "outside/CallLog.h"
#include "topostore/Topostore.h"

#include <QListWidget>

#include <algorithm>

namespace maproad {
namespace {

using mapcommands::CSelectMapForMonitorDlg;
using Dlg = CSelectMapForMonitorDlg;

const char* const kNoMonitoring = "Monitoring of devices is not available on this platform.";
const char* const kNoInstantMonitor = "Instant monitoring is not available on this platform.";

class MonitorMapChoiceRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        branch = fs::path(HomeFolder()) / "Branch Access.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map",
                      branch);
        answers->RecordMessageBoxes(boxes);
    }
    // Gives the command; the dialog is handed to `fill` (which ends it or
    // leaves it to be cancelled), message boxes are recorded.
    void GiveWithDialog(UINT command, const std::function<void(Dlg&, win32::ModalContext&)>& fill) {
        dialogs = 0;
        answers->AnswerDialog("CSelectMapForMonitorDlg", [&](win32::ModalContext& modal) {
            ++dialogs;
            auto* dlg = dynamic_cast<Dlg*>(static_cast<CDialog*>(modal.Object()));
            ASSERT_NE(dlg, nullptr);
            fill(*dlg, modal);
            if (!modal.Ended())
                modal.Press(IDCANCEL);
        });
        outside::ClearCalls();
        outside::ResetNotAvailableNotices();
        Command(command);
        testsupport::PumpEvents(20);
    }
    static std::vector<std::string> Entries(Dlg& dlg) {
        std::vector<std::string> texts;
        for (int i = 0; i < dlg.GetList().GetCount(); ++i) {
            CString t;
            dlg.GetList().GetText(i, t);
            texts.emplace_back(t.GetString());
        }
        return texts;
    }
    // The devices of the map the workspace knows with a type that may be
    // monitored, each once.
    static mapcommands::MonitorDeviceList Monitorable(const CNetMap& map) {
        mapcommands::MonitorDeviceList expected;
        const GlobalDevstock* topo = GetCurrentGlobalDevstock();
        for (const CCompDevice* d : map.GetRealDevices()) {
            const TopoDevice found = topo->FindDevice(d->GetDevNmgrID());
            if (found.isValid() && QVDeviceFactory::Instance()->IsValidAction(found.getSubType(), 44) &&
                std::none_of(expected.begin(), expected.end(),
                             [&](const auto& e) { return e.first == d->GetDevNmgrID(); }))
                expected.emplace_back(d->GetDevNmgrID(), found.getSubType());
        }
        return expected;
    }
    std::vector<std::string> CreateMonitorCalls() const {
        std::vector<std::string> found;
        for (const std::string& c : outside::Calls())
            if (c.rfind("WatchpaneCenter::CreateMonitor", 0) == 0)
                found.push_back(c);
        return found;
    }

    fs::path branch;
    std::vector<std::string> boxes;
    int dialogs = 0;
};

// The list holds every open map, sorted, the first chosen; the map the
// engineer picks becomes active and its monitorable devices make the request.
TEST_F(MonitorMapChoiceRoadTest, ChosenMapsDevicesAreAskedForAsOneMonitor) {
    OpenMap sampleMap = Open(package);
    OpenMap branchMap = Open(branch);
    ASSERT_NE(sampleMap.Map(), nullptr);
    ASSERT_NE(branchMap.Map(), nullptr);
    ASSERT_EQ(frame->MDIGetActive(), branchMap.frame);
    const mapcommands::MonitorDeviceList expected = Monitorable(*sampleMap.Map());
    ASSERT_FALSE(expected.empty());
    // The sample holds devices whose type is not monitored; they stay out.
    EXPECT_LT(expected.size(), sampleMap.Map()->GetRealDevices().size());

    std::uint64_t chosenId = 0;
    mapcommands::MonitorDeviceList chosen;
    GiveWithDialog(shell::ID_MONITOR_MAP, [&](Dlg& dlg, win32::ModalContext& modal) {
        EXPECT_EQ(modal.Caption(), "Monitor Devices in D-graph");
        // Every page of every open map is an entry of its own.
        std::vector<CTopologyBaseView*> views;
        ChartroomCenter::Instance()->GetMapViews(views);
        std::vector<std::string> want;
        for (const CTopologyBaseView* v : views)
            want.push_back(Dlg::EntryText(*v));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want.size(), 3u);
        EXPECT_EQ(Entries(dlg), want);
        EXPECT_EQ(want.front(), "Branch Access::" + branchMap.Map()->GetName());
        EXPECT_EQ(dlg.GetList().GetCurSel(), 0);
        EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_MONITOR)->IsWindowEnabled());
        // The horizontal range reaches the longest entry.
        auto* list = qobject_cast<QListWidget*>(dlg.GetList().GetWidget());
        int widest = 0;
        for (const std::string& w : want)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(QString::fromStdString(w)));
        EXPECT_GE(list->item(0)->sizeHint().width(), widest);
        const auto at = std::find(want.begin(), want.end(), Dlg::EntryText(*sampleMap.Page()));
        ASSERT_NE(at, want.end());
        dlg.GetList().SetCurSel(static_cast<int>(at - want.begin()));
        modal.Press(Dlg::IDC_MONITOR);
        EXPECT_TRUE(modal.Ended());
        chosenId = dlg.GetSelectedMapId();
        chosen = dlg.GetSelectedItems();
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(chosenId, sampleMap.Map()->GetId());
    EXPECT_EQ(chosen, expected);
    EXPECT_EQ(frame->MDIGetActive(), sampleMap.frame);
    EXPECT_EQ(CreateMonitorCalls(), std::vector<std::string>{"WatchpaneCenter::CreateMonitor request " +
                                                             std::to_string(expected.size()) + " map " +
                                                             std::to_string(sampleMap.Map()->GetId())});
    EXPECT_EQ(boxes, std::vector<std::string>{kNoMonitoring});
}

// A map opened from the dialog is the one whose instant monitor starts; the
// missing module says so once.
TEST_F(MonitorMapChoiceRoadTest, MapOpenedFromTheDialogStartsItsInstantMonitor) {
    OpenMap sampleMap = Open(package);
    ASSERT_NE(sampleMap.Map(), nullptr);
    answers->AnswerFileDialog(branch.string());
    std::uint64_t chosenId = 0;
    GiveWithDialog(shell::ID_MONITOR_MAP_START, [&](Dlg& dlg, win32::ModalContext& modal) {
        modal.Press(Dlg::IDC_OPEN_MAP);
        EXPECT_TRUE(modal.Ended());
        chosenId = dlg.GetSelectedMapId();
    });
    auto* active = frame->MDIGetActive();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active, sampleMap.frame);
    auto* page = dynamic_cast<CTopologyView*>(active->GetActiveView());
    auto* tabs = dynamic_cast<CExcelTabView*>(active->GetActiveView());
    CTopologyView* view =
        page ? page : (tabs ? dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow()) : nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetMapPath().GetMapName(), "Branch Access");
    EXPECT_EQ(chosenId, view->GetNetMap()->GetId());
    EXPECT_TRUE(CreateMonitorCalls().empty());
    EXPECT_EQ(boxes, std::vector<std::string>{kNoInstantMonitor});
}

// A choice without a map is refused in the dialog: nothing is asked of the
// monitor module and no instant monitor starts, from either command.
TEST_F(MonitorMapChoiceRoadTest, ChoiceWithoutAMapIsRefusedAndAsksForNothing) {
    const fs::path broken = fs::path(HomeFolder()) / "Broken.map";
    std::ofstream(broken) << "not a map";
    struct Case {
        const char* what;
        bool mapOpen;
        std::function<void(Dlg&, win32::ModalContext&)> act;
        bool toldNoMap;
    };
    const Case cases[] = {
        {"no map open", false,
         [](Dlg& dlg, win32::ModalContext& modal) {
             EXPECT_EQ(dlg.GetList().GetCount(), 0);
             EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_MONITOR)->IsWindowEnabled());
             dlg.OnMonitor();
         },
         false},
        {"nothing selected", true,
         [](Dlg& dlg, win32::ModalContext& modal) {
             dlg.GetList().SetCurSel(-1);
             modal.Press(Dlg::IDC_MONITOR);
         },
         true},
        {"file dialog cancelled", true,
         [this](Dlg&, win32::ModalContext& modal) {
             answers->AnswerFileDialog("");
             modal.Press(Dlg::IDC_OPEN_MAP);
         },
         false},
        {"map that does not open", true,
         [this, &broken](Dlg&, win32::ModalContext& modal) {
             answers->AnswerFileDialog(broken.string());
             modal.Press(Dlg::IDC_OPEN_MAP);
         },
         true},
    };
    for (const Case& c : cases) {
        std::vector<CTopologyBaseView*> views;
        ChartroomCenter::Instance()->GetMapViews(views);
        if (c.mapOpen && views.empty()) {
            ASSERT_NE(Open(package).Map(), nullptr);
        }
        for (UINT command : {shell::ID_MONITOR_MAP, shell::ID_MONITOR_MAP_START}) {
            boxes.clear();
            bool stayed = false;
            std::uint64_t chosenId = 1;
            GiveWithDialog(command, [&](Dlg& dlg, win32::ModalContext& modal) {
                c.act(dlg, modal);
                stayed = !modal.Ended();
                chosenId = dlg.GetSelectedMapId();
            });
            const std::string where = std::string(c.what) + ", command " + std::to_string(command);
            EXPECT_EQ(dialogs, 1) << where;
            EXPECT_TRUE(stayed) << where;
            EXPECT_EQ(chosenId, 0u) << where;
            EXPECT_TRUE(CreateMonitorCalls().empty()) << where;
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), Dlg::kNoMapChosen), c.toldNoMap ? 1 : 0)
                << where;
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kNoMonitoring), 0) << where;
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kNoInstantMonitor), 0) << where;
        }
    }
}

} // namespace
} // namespace maproad
