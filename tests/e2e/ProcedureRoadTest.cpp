// The engineer's main road in one process: Mapdesk starts locally on the
// sample workspace, opens the sample map, three devices are selected and a
// bundled procedure runs on them through the Run Procedure dialog; its logs
// and pages land in the workspace, the output pane lists the runs and the
// notes come back to the map.
#include "ProcedureRoadFixture.h"

using namespace procedureroad;

TEST_F(ProcedureRoadTest, SelectedDevicesRunTheSampleProcedureAndItsResultsComeBack) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(page, nullptr);

    // Start-up: the sample procedures are an anchor, the output pane lives in pane 241.
    const QVPESAnchor* samples =
        QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAnchorById(CGuiApp::kSampleProcedureAnchor);
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->GetName(), "workspace");
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(output, nullptr) << "the studio module is loaded";
    ASSERT_NE(frame->FindPane(CMainFrame::kOutputPaneId), nullptr);
    EXPECT_EQ(frame->FindPane(CMainFrame::kOutputPaneId)->GetChild(), output);

    // The sample procedure is the one offered for devices.
    const QVPESLocation location = SampleLocation("ConfigNote");
    RunFromTheDialog(page, location);
    const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();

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
