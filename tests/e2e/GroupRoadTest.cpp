// A procedure group on the engineer's main road: the bundled group runs on
// three selected devices of the sample map through the Run Procedure dialog,
// in a process of its own (the road starts and ends the whole program).
#include "ProcedureRoadFixture.h"

using namespace procedureroad;

// The sample group runs from the same dialog: its generated calls reach the
// three sample procedures on every device and its condition picks one note.
TEST_F(ProcedureRoadTest, SelectedDevicesRunTheSampleGroup) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(page, nullptr);
    const QVPESLocation location = SampleLocation("SummaryAndAudit", enumQVPESTypeComponent);
    RunFromTheDialog(page, location);

    PESTaskResult* result = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->GetAllLogger().size(), kDevices.size()) << "a log for each device (and pass)";
    for (const auto& [id, logger] : result->GetAllLogger()) {
        std::string text;
        for (PESLogEntity* entity : logger->GetAllEntities())
            if (auto* t = dynamic_cast<PESLogEntityText*>(entity))
                text += t->GetText() + "\n";
        const std::string device = logger->GetFirstParam().GetDataName();
        EXPECT_EQ(logger->GetErrorCount(), 0) << device << "\n" << text;
        EXPECT_NE(text.find(device + ": "), std::string::npos) << text;
        EXPECT_NE(text.find("interface(s) up"), std::string::npos) << text;
        const bool up = text.find("interfaces are up") != std::string::npos;
        const bool none = text.find("no interface is up") != std::string::npos;
        EXPECT_TRUE(up != none) << "one branch of the condition ran\n" << text;
    }
    const auto rows = PaneRows(ScriptbenchCenter::Instance()->GetOutputPane(frame));
    EXPECT_EQ(rows.size(), kDevices.size());
    for (const auto& r : rows)
        EXPECT_EQ(r.second.rfind("0 Error", 0), 0u) << r.first << ": " << r.second;
}
