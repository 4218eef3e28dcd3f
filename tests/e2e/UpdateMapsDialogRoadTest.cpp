// The map update dialogs in the running program: "Update Maps" from the
// ribbon gathers maps from files and a folder, removes rows, runs the update
// with its log window and keeps the list and the status log for the next
// opening; "Schedule Map Update" hands list and schedule to the running
// scheduled update and saves them, Cancel leaving everything as it was.
#include "MapRoad.h"

#include "mapupdate/CDlgSchedule.h"
#include "mapupdate/CDlgUpdateMap.h"
#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/RunScheduleUpdateMap.h"
#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapLog.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "mapupdate/CDlgSelectMap.h"
#include "mfc/CFileDialog.h"
#include "outside/CallLog.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace maproad;
using namespace mapupdate;

namespace {

constexpr const char* kMapNames[] = {"Sample Network.map", "HQ Campus.map", "Branch Access.map"};

CDlgUpdateMap& DialogOf(win32::ModalContext& modal) {
    return *static_cast<CDlgUpdateMap*>(static_cast<CDialog*>(modal.Object()));
}

// The report's rows as the engineer reads them: "Map File" and "Path".
std::vector<std::pair<std::string, std::string>> Shown(CDlgUpdateMap& dlg) {
    std::vector<std::pair<std::string, std::string>> rows;
    CXTPReportControl& report = dlg.GetReport();
    for (int i = 0; i < report.GetRows()->GetCount(); ++i) {
        const CXTPReportRow* row = report.GetRows()->GetAt(i);
        rows.emplace_back(report.GetRowText(row, 0).GetString(), report.GetRowText(row, 1).GetString());
    }
    return rows;
}

std::vector<std::string> SavedPaths(const CUpdateMapData& data) {
    std::vector<UpdateMapEntry> entries;
    data.GetMaps(entries);
    std::vector<std::string> paths;
    for (const auto& e : entries)
        paths.push_back(e.path);
    return paths;
}

class UpdateMapsDialogRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        maps = fs::path(HomeFolder()) / "maps";
        fs::create_directories(maps);
        for (const char* name : kMapNames)
            fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / name, maps / name);
    }
    std::string MapPath(int i) const { return (maps / kMapNames[i]).string(); }
    void AnswerFolder(const fs::path& folder) {
        answers->AnswerDialog("CFolderPickerDialog", [folder](win32::ModalContext& m) {
            m.SetItemText(CFileDialog::kFileNameId, folder.string());
            m.Press(IDOK);
        });
    }
    // The engineer clicks the ribbon's button of the command.
    void Click(UINT id) {
        QAction* button = RibbonAction(id);
        ASSERT_NE(button, nullptr) << id << " is on the ribbon";
        ASSERT_TRUE(button->isEnabled());
        button->trigger();
        testsupport::PumpEvents(10);
    }
    static void SelectRow(CDlgUpdateMap& dlg, const std::string& fileName) {
        auto* tree = qobject_cast<QTreeWidget*>(dlg.GetReport().GetWidget());
        ASSERT_NE(tree, nullptr);
        const auto items = tree->findItems(QString::fromStdString(fileName), Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << fileName;
        tree->clearSelection();
        items.front()->setSelected(true);
    }

    fs::path maps;
};

// The road a new engineer takes: the ribbon's "Update Maps", one map from
// the file dialog, more from the file dialog and from a folder (the map
// already there is not listed twice), a row removed, OK runs the update with
// its log window, and the next opening shows the list and the stored log.
TEST_F(UpdateMapsDialogRoadTest, UpdateMapsRunsTheListedMapsAndKeepsListAndLog) {
    std::vector<std::string> boxes;
    answers->AnswerDialog("CDlgUpdateMap", [&](win32::ModalContext& m) {
        CDlgUpdateMap& dlg = DialogOf(m);
        EXPECT_EQ(m.Caption(), "Update Maps");
        EXPECT_TRUE(Shown(dlg).empty());
        m.Press(CDlgUpdateMap::kAddLocalFiles);
        EXPECT_EQ(Shown(dlg), (std::vector<std::pair<std::string, std::string>>{{kMapNames[0], MapPath(0)}}));
        EXPECT_EQ(CGlobalSet::GetConf().GetStringValue("UpdateMap", "CurrentFilePath"), maps.string());
        // Two names in the remembered folder, one of them listed already.
        m.Press(CDlgUpdateMap::kAddLocalFiles);
        ASSERT_EQ(Shown(dlg).size(), 2u);
        EXPECT_EQ(Shown(dlg)[1], std::make_pair(std::string(kMapNames[1]), MapPath(1)));
        m.Press(CDlgUpdateMap::kAddLocalFolder);
        ASSERT_EQ(Shown(dlg).size(), 3u) << "the folder adds only the map not listed";
        EXPECT_EQ(Shown(dlg)[2].second, MapPath(2));

        m.Press(CDlgUpdateMap::kRemove);
        EXPECT_EQ(boxes, std::vector<std::string>{"Please select maps to delete."});
        EXPECT_EQ(Shown(dlg).size(), 3u);
        SelectRow(dlg, kMapNames[1]);
        m.Press(CDlgUpdateMap::kRemove);
        ASSERT_EQ(Shown(dlg).size(), 2u);
        EXPECT_EQ(Shown(dlg)[1].second, MapPath(2));
        // Added again, it comes last.
        m.Press(CDlgUpdateMap::kAddLocalFolder);
        ASSERT_EQ(Shown(dlg).size(), 3u);
        EXPECT_EQ(Shown(dlg)[2].second, MapPath(1));
        EXPECT_EQ(boxes.size(), 1u);
        m.Press(IDOK);
    });
    answers->AnswerFileDialog(MapPath(0));
    answers->AnswerFileDialog("\"HQ Campus.map\" \"Sample Network.map\"");
    AnswerFolder(maps);
    AnswerFolder(maps);
    answers->RecordMessageBoxes(boxes);
    const std::vector<std::string> order = {MapPath(0), MapPath(2), MapPath(1)};

    Click(shell::ID_MAP_UPDATE_NOW);
    EXPECT_EQ(boxes.size(), 1u) << "the run says nothing in message boxes: " << boxes.back();
    EXPECT_TRUE(frame->IsWindowEnabled());

    // The log window stays after the run with a row per map, in list order.
    const std::vector<CDlgUpdateMapLog*> windows = CDlgUpdateMapLog::OpenRunWindows();
    ASSERT_EQ(windows.size(), 1u);
    CDlgUpdateMapLog* log = windows.front();
    EXPECT_TRUE(log->IsWindowVisible());
    EXPECT_EQ(log->GetWindowText().GetString(), std::string(text::kLogOfMapUpdate));
    ASSERT_EQ(log->State().Rows().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log->State().Rows()[i].name, fs::path(order[i]).filename().string());
        EXPECT_EQ(log->State().Rows()[i].status, text::kFinishedUpdated) << order[i];
    }
    CWnd* finish = log->GetDlgItem(static_cast<int>(logwnd::kStopButton));
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->GetWindowText().GetString(), std::string(logwnd::kFinish));
    qobject_cast<QPushButton*>(finish->GetWidget())->click();
    ASSERT_TRUE(testsupport::PumpUntil([] { return CDlgUpdateMapLog::OpenRunWindows().empty(); }, 3000,
                                       "the log window closed"));

    // The list and options are saved, and so is the status log.
    CUpdateMapData saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(SavedPaths(saved), order);
    CUpdateMapLog stored(saved.GetLogFilePath());
    stored.Load();
    std::vector<UpdateMapLogEntry> entries;
    stored.GetEntries(entries);
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i], (UpdateMapLogEntry{order[i], text::kFinishedUpdated}));

    // Opened again: the same rows, and "View Log" shows the stored statuses.
    bool viewed = false;
    answers->AnswerDialog("CDlgUpdateMap", [&](win32::ModalContext& m) {
        CDlgUpdateMap& dlg = DialogOf(m);
        ASSERT_EQ(Shown(dlg).size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(dlg)[i].second, order[i]);
        m.Press(CDlgUpdateMap::kViewLog);
        m.Press(IDCANCEL);
    });
    answers->AnswerDialog("CDlgUpdateMapLog", [&](win32::ModalContext& m) {
        viewed = true;
        auto* view = static_cast<CDlgUpdateMapLog*>(static_cast<CDialog*>(m.Object()));
        EXPECT_TRUE(view->State().IsViewOnly());
        EXPECT_EQ(m.ItemText(static_cast<int>(logwnd::kStopButton)), logwnd::kOk);
        ASSERT_EQ(view->State().Rows().size(), 3u);
        EXPECT_EQ(view->State().Rows()[2].status, text::kFinishedUpdated);
        m.Press(static_cast<int>(logwnd::kStopButton));
    });
    const auto written = fs::last_write_time(saved.GetDataFilePath());
    Click(shell::ID_MAP_UPDATE_NOW);
    EXPECT_TRUE(viewed);
    EXPECT_EQ(fs::last_write_time(saved.GetDataFilePath()), written) << "Cancel saves nothing";
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty()) << "Cancel runs nothing";
}

// The export folder is checked only when there is something to export; a
// refused OK keeps the dialog open with its rows, and Cancel then saves nothing.
TEST_F(UpdateMapsDialogRoadTest, OkAsksForAnExportFolderOnlyWithMapsListed) {
    const std::string missing = (fs::path(HomeFolder()) / "no such folder").string();
    std::vector<std::string> boxes;
    answers->AnswerDialog("CDlgUpdateMap", [&](win32::ModalContext& m) {
        EXPECT_FALSE(DialogOf(m).GetDlgItem(CDlgUpdateMap::kExportFolderEdit)->IsWindowEnabled());
        m.Press(CDlgUpdateMap::kExportCheck);
        EXPECT_TRUE(DialogOf(m).GetDlgItem(CDlgUpdateMap::kExportFolderEdit)->IsWindowEnabled());
        m.SetItemText(CDlgUpdateMap::kExportFolderEdit, missing);
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended()) << "an empty list exports nothing";
    });
    answers->RecordMessageBoxes(boxes);
    Click(shell::ID_MAP_UPDATE_NOW);
    EXPECT_TRUE(boxes.empty());
    CUpdateMapData saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_TRUE(saved.GetExportToVisio());
    EXPECT_EQ(saved.GetExportFolder(), missing);
    EXPECT_TRUE(SavedPaths(saved).empty());
    const std::string bytes = ReadBytes(saved.GetDataFilePath());

    answers.reset();
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerDialog("CDlgUpdateMap", [&](win32::ModalContext& m) {
        EXPECT_EQ(m.Check(CDlgUpdateMap::kExportCheck), 1);
        EXPECT_EQ(m.ItemText(CDlgUpdateMap::kExportFolderEdit), missing);
        m.Press(CDlgUpdateMap::kAddLocalFiles);
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended()) << "the dialog stays open";
        EXPECT_EQ(Shown(DialogOf(m)).size(), 1u);
        m.Press(IDCANCEL);
    });
    answers->AnswerFileDialog(MapPath(1));
    answers->RecordMessageBoxes(boxes);
    Click(shell::ID_MAP_UPDATE_NOW);
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Please select a valid directory for exporting the visio file."});
    EXPECT_EQ(ReadBytes(saved.GetDataFilePath()), bytes);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
}

// The schedule dialog starts from the running schedule's maps, hands list
// and schedule back to it and saves them; a schedule the panel refuses and
// Cancel change nothing.
TEST_F(UpdateMapsDialogRoadTest, ScheduleMapUpdateHandsTheScheduleToTheRunningUpdate) {
    CScheduleUpdateMapData running;
    running.AddMap({MapPath(0), MapPath(0), false});
    RunScheduleUpdateMap::Instance()->SetData(running);
    const fs::path file = CScheduleUpdateMapData().GetDataFilePath();
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(fs::exists(file));
    // Far from now, so that it does not run during the test.
    const int at = (COleDateTime::GetCurrentTime().GetSecondOfDay() + 6 * 3600) % 86400;
    const QVOnlyTime time(at / 3600, at / 60 % 60, at % 60);

    answers->AnswerDialog("CDlgScheduleUpdateMap", [&](win32::ModalContext& m) {
        auto& dlg = static_cast<CDlgScheduleUpdateMap&>(DialogOf(m));
        EXPECT_EQ(m.Caption(), "Schedule of Map Update");
        EXPECT_EQ(Shown(dlg), (std::vector<std::pair<std::string, std::string>>{{kMapNames[0], MapPath(0)}}));
        CDlgSchedule* panel = dlg.GetSchedulePanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsWindowVisible());
        // The panel sits on top; the list was moved down below it.
        CRect panelRect, listRect;
        panel->GetWindowRect(&panelRect);
        dlg.GetReport().GetWindowRect(&listRect);
        EXPECT_GE(listRect.top, panelRect.bottom);
        auto* kind = qobject_cast<QComboBox*>(panel->GetDlgItem(CDlgSchedule::kTypeCombo)->GetWidget());
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->currentIndex(), QVSchedule::None) << "a default schedule";
        // Chosen as the engineer chooses it from the list.
        kind->setCurrentIndex(QVSchedule::Daily);
        Q_EMIT kind->activated(QVSchedule::Daily);
        panel->GetDlgItem(CDlgSchedule::kTimeEdit)->SetWindowText(time.ToString().c_str());
        m.Press(CDlgUpdateMap::kAddLocalFiles);
        m.Press(IDOK);
    });
    answers->AnswerFileDialog(MapPath(1));
    Click(shell::ID_SCHEDULE_MAP_UPDATE);

    CScheduleUpdateMapData handed;
    RunScheduleUpdateMap::Instance()->GetData(handed);
    EXPECT_EQ(SavedPaths(handed), (std::vector<std::string>{MapPath(0), MapPath(1)}));
    EXPECT_EQ(handed.GetSchedule().GetType(), QVSchedule::Daily);
    EXPECT_EQ(handed.GetSchedule().GetTime(QVSchedule::Daily), time);
    CScheduleUpdateMapData saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(SavedPaths(saved), SavedPaths(handed));
    EXPECT_EQ(saved.GetSchedule(), handed.GetSchedule());
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty()) << "the schedule dialog runs nothing";
    const std::string bytes = ReadBytes(file);

    // A time the panel refuses keeps the dialog open; Cancel then saves nothing.
    std::vector<std::string> boxes;
    answers->AnswerDialog("CDlgScheduleUpdateMap", [&](win32::ModalContext& m) {
        auto& dlg = static_cast<CDlgScheduleUpdateMap&>(DialogOf(m));
        EXPECT_EQ(Shown(dlg).size(), 2u) << "the saved list";
        CDlgSchedule* panel = dlg.GetSchedulePanel();
        EXPECT_EQ(panel->GetDlgItem(CDlgSchedule::kTimeEdit)->GetWindowText().GetString(), time.ToString());
        panel->GetDlgItem(CDlgSchedule::kTimeEdit)->SetWindowText("25:00:00");
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        SelectRow(dlg, kMapNames[0]);
        m.Press(CDlgUpdateMap::kRemove);
        m.Press(IDCANCEL);
    });
    answers->RecordMessageBoxes(boxes);
    Click(shell::ID_SCHEDULE_MAP_UPDATE);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ReadBytes(file), bytes);
    CScheduleUpdateMapData after;
    RunScheduleUpdateMap::Instance()->GetData(after);
    EXPECT_EQ(SavedPaths(after), SavedPaths(handed));
    EXPECT_EQ(after.GetSchedule(), handed.GetSchedule());
}

// Whether the workspace is shared and the session offline, for one test.
class Environment {
public:
    Environment(bool shared, bool offline) {
        QVEnvironment::Instance()->SetShareWorkspace(shared);
        QVEnvironment::Instance()->SetOffline(offline);
    }
    ~Environment() {
        QVEnvironment::Instance()->SetShareWorkspace(false);
        QVEnvironment::Instance()->SetOffline(false);
    }
};

TEST_F(UpdateMapsDialogRoadTest, SharedMapsAndTheRefreshFollowTheWorkspaceAndTheSession) {
    struct Case {
        bool shared, offline;
        bool addShared, refresh; // "Add Shared Map" enabled, "Refresh workspace data first" shown
    };
    const std::vector<Case> cases = {
        {false, false, true, false},
        {true, false, true, true},
        {true, true, false, false},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shared ? "shared" : "local") + (c.offline ? " offline" : " online"));
        Environment env(c.shared, c.offline);
        bool opened = false;
        answers->AnswerDialog("CDlgUpdateMap", [&](win32::ModalContext& m) {
            opened = true;
            EXPECT_EQ(DialogOf(m).GetDlgItem(CDlgUpdateMap::kAddSharedMap)->IsWindowEnabled(), c.addShared);
            EXPECT_EQ(DialogOf(m).GetDlgItem(CDlgUpdateMap::kRefreshCheck)->IsWindowVisible(), c.refresh);
            m.Press(IDCANCEL);
        });
        Click(shell::ID_MAP_UPDATE_NOW);
        EXPECT_TRUE(opened);
    }

    // A shared workspace online: a file of its shared-maps folder is shown
    // under the server's name; OK with an empty list still refreshes first.
    Environment env(true, false);
    const fs::path shared = QVFileSystem::GetCurrentBaselineFolder() / "SharedMaps" / "Core";
    fs::create_directories(shared);
    fs::copy_file(maps / kMapNames[1], shared / "site.dgraph");
    answers->AnswerDialog("CDlgUpdateMap", [&](win32::ModalContext& m) {
        CDlgUpdateMap& dlg = DialogOf(m);
        EXPECT_EQ(m.Check(CDlgUpdateMap::kRefreshCheck), 1) << "refreshing is asked for at first";
        m.Press(CDlgUpdateMap::kAddSharedMap);
        EXPECT_EQ(Shown(dlg), (std::vector<std::pair<std::string, std::string>>{
                                  {"site.dgraph", "\\\\Mainyard Server\\Core\\site.dgraph"}}));
        SelectRow(dlg, "site.dgraph");
        m.Press(CDlgUpdateMap::kRemove);
        EXPECT_TRUE(Shown(dlg).empty());
        m.Press(IDOK);
    });
    answers->AnswerDialog("CDlgSelectMap", [&](win32::ModalContext& m) {
        auto& picker = *static_cast<CDlgSelectMap*>(static_cast<CDialog*>(m.Object()));
        auto* tree = qobject_cast<QTreeWidget*>(picker.GetTree().GetWidget());
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == "site.dgraph")
                (*it)->setCheckState(0, Qt::Checked);
        m.Press(IDOK);
    });
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    outside::ClearCalls();
    Click(shell::ID_MAP_UPDATE_NOW);
    const std::vector<std::string> calls = outside::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BenchpanelCenter::RefreshSharedWorkspace"), calls.end());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(BenchpanelCenter::kRefreshShared), std::string::npos) << boxes[0];
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty()) << "an empty list runs nothing";
    CUpdateMapData saved;
    EXPECT_TRUE(saved.Load()) << "the settings are saved";
}

} // namespace
