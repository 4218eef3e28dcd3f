// The engineer's main road in one process: Mapdesk starts locally on the
// sample workspace, opens the sample map, three devices are selected and a
// bundled procedure runs on them through the Run Procedure dialog; its logs
// and pages land in the workspace, the output pane lists the runs and the
// notes come back to the map.
#include "centres/MessageRecords.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "testsupport/GuiTest.h"

#include "mfc/CDocument.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kDevices{"HQ-CORE1", "HQ-CORE2", "HQ-FW1"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The output pane's rows as (target, result) pairs.
std::vector<std::pair<std::string, std::string>> PaneRows(CWnd* pane) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (pane == nullptr || pane->GetWidget() == nullptr)
        return rows;
    for (QTreeWidget* tree : pane->GetWidget()->findChildren<QTreeWidget*>()) {
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            if (!item->text(2).isEmpty())
                rows.emplace_back(item->text(2).toStdString(), item->text(3).toStdString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
    }
    return rows;
}

class ProcedureRoadTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        CMainFrame::SetFirstWorkspace(true);
        CGuiApp::SetHardExit([](int) {});
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        setenv("MAPDESK_AUTOLOGIN_LOCAL", sample.c_str(), 1);
        app = std::make_unique<CGuiApp>();
        char* argv[] = {const_cast<char*>("mapdesk")};
        app->SetCommandLine(1, argv);
    }
    void TearDown() override {
        if (app) {
            if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) {
                answers->AnswerMessageBox("", IDNO);
                frame->SendMessage(WM_CLOSE);
            }
            app->ExitInstance();
            app.reset();
        }
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        answers.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<CGuiApp> app;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

} // namespace

TEST_F(ProcedureRoadTest, SelectedDevicesRunTheSampleProcedureAndItsResultsComeBack) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);

    // Start-up: the sample procedures are an anchor, the output pane lives in pane 241.
    const QVPESAnchor* samples =
        QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAnchorById(CGuiApp::kSampleProcedureAnchor);
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->GetName(), "workspace");
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(output, nullptr) << "the studio module is loaded";
    ASSERT_NE(frame->FindPane(CMainFrame::kOutputPaneId), nullptr);
    EXPECT_EQ(frame->FindPane(CMainFrame::kOutputPaneId)->GetChild(), output);

    // The sample map, with three devices selected.
    const fs::path map = fs::path(HomeFolder()) / "Sample Network.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Sample Network.map", map);
    CDocument* doc = app->OpenMapFile(map.string());
    ASSERT_NE(doc, nullptr);
    testsupport::PumpEvents(50);
    CExcelTabView* tabs = nullptr;
    for (CView* v : doc->Views())
        if (!tabs)
            tabs = dynamic_cast<CExcelTabView*>(v);
    ASSERT_NE(tabs, nullptr);
    auto* page = dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetNetMap(), nullptr);
    for (const std::string& name : kDevices) {
        canvas::CCompDevice* device = page->GetNetMap()->GetMapCompFinder().FindDevice(name);
        ASSERT_NE(device, nullptr) << name;
        page->GetMapEditCtrl()->SetObjectSelect(device, true);
    }

    // The sample procedure is the one offered for devices.
    QVPESLocation location;
    location.SetAnchorId(CGuiApp::kSampleProcedureAnchor);
    location.SetCatalogName(QVPESCatalogName("Samples"));
    location.SetName(QVPESName("ConfigNote"));
    ASSERT_TRUE(fs::exists(location.GetFilePath())) << location.GetFilePath();
    const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();
    ASSERT_FALSE(workspace.empty());
    std::ofstream(workspace / "RecentProcedures.xml")
        << "<Procedures Name=\"\"><CDevice Name=\"CDevice\"><Catalog Name=\"Samples\" Procedure=\""
        << location.GetFileName() << "\" Anchor=\"3\" IsCheck=\"1\"/></CDevice></Procedures>";

    page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr) << "the Run Procedure dialog opens";
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            for (const auto& s : answers->Seen())
                if (s.find("Finished running procedure.") != std::string::npos)
                    return true;
            return false;
        },
        60000, "the run to finish"));
    testsupport::PumpEvents(50);
    EXPECT_FALSE(ScriptbenchCenter::Instance()->IsRunning());

    // Logs and pages on disk.
    const fs::path results = workspace / "TempPREResult" / "temptask";
    EXPECT_TRUE(fs::exists(results / "index.xml"));
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(results))
        if (entry.path().extension() == ".xml" && entry.path().filename() != "index.xml")
            ++logs;
    EXPECT_GE(logs, 3) << "one run log for each device";
    const std::string html = ReadFile(results / "html" / "Loc_Sum_1.html");
    for (const std::string& name : kDevices)
        EXPECT_NE(html.find(name + ": "), std::string::npos) << name << "\n" << html;

    // The output pane: one row for each device, and the pane is shown.
    const auto rows = PaneRows(output);
    ASSERT_EQ(rows.size(), kDevices.size());
    for (const std::string& name : kDevices)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first == name; }))
            << name;
    for (const auto& r : rows)
        EXPECT_EQ(r.second.rfind("0 Error", 0), 0u) << r.first << ": " << r.second << "\n" << html;
    frame->SendMessage(WM_COMMAND, scriptbench::kCmdOutputPaneTitle, 0);
    EXPECT_TRUE(frame->IsPaneOpen(CMainFrame::kOutputPaneId));

    // The notes the procedure wrote reach the map as a result page's note
    // link sends them: the entity with its text read from the note file (the
    // run's own entity only borrows the text while it is written).
    PESTaskResult* result = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(result, nullptr);
    int sent = 0;
    std::string sentTo;
    for (const auto& [id, logger] : result->GetAllLogger())
        for (PESLogEntity* entity : logger->GetAllEntities())
            if (auto* n = dynamic_cast<PESLogEntityDeviceNote*>(entity)) {
                const std::string text = ReadFile(fs::path(result->GetResultPath()) / n->getNoteFile());
                sentTo += n->getDevice() + "=" + text + "; ";
                PESLogEntityDeviceNote note;
                note.Init(n->getDevice().c_str(), n->getSubType(), text.c_str(), false);
                LRESULT r = 0;
                centres::RunLogEntityMessage record;
                record.entity = &note;
                MessageDispatcher::Instance()->DispatchMessage(scriptbench::kMsgLogEntityToMap, 0,
                                                               reinterpret_cast<LPARAM>(&record), &r);
                ++sent;
            }
    EXPECT_GE(sent, 3);
    testsupport::PumpEvents(20);
    std::set<std::string> noted;
    for (const auto& comp : page->GetNetMap()->GetComponentList())
        if (comp->GetType() == canvas::kTypeMapNote)
            if (auto* note = dynamic_cast<canvas::CCompText*>(comp.get());
                note && note->GetText().find("configuration lines") != std::string::npos)
                noted.insert(note->GetName());
    EXPECT_EQ(noted, std::set<std::string>(kDevices.begin(), kDevices.end())) << sentTo;

    frame->ShowDockingPane(CMainFrame::kOutputPaneId, true);
    testsupport::PumpEvents(50);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    ASSERT_NE(frame->GetWidget(), nullptr);
    EXPECT_TRUE(frame->GetWidget()->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-procedure-run.png")));
}
