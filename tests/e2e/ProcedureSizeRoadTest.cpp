// A procedure over the engine's size limit run from the map: the run ends at
// once with the procedure named among those that did not run and the limit
// told, instead of the whole file going to the parser; a procedure under the
// limit beside it still runs on every selected device.
#include "ProcedureRoadFixture.h"

#include <chrono>

using namespace procedureroad;

TEST_F(ProcedureRoadTest, AnOversizedProcedureIsRefusedWithTheLimitInTheRunEndMessage) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(page, nullptr);

    const QVPESLocation sample = SampleLocation("ConfigNote");
    QVPESLocation large = sample;
    large.SetName(QVPESName("LargeNote"));
    // The sample procedure itself, padded past 4 MB with a comment.
    std::string script = ReadFile(sample.GetFilePath());
    ASSERT_FALSE(script.empty());
    script += "# " + std::string((4u << 20) + 100, 'x') + "\n";
    std::ofstream(large.GetFilePath(), std::ios::binary) << script;

    const auto start = std::chrono::steady_clock::now();
    RunFromTheDialog(page, large);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "does not hang";

    const auto& seen = answers->Seen();
    const auto end = std::find_if(seen.begin(), seen.end(), [](const std::string& text) {
        return text.find("Finished running procedure.") != std::string::npos;
    });
    ASSERT_NE(end, seen.end());
    EXPECT_NE(end->find("These procedures did not run:"), std::string::npos) << *end;
    EXPECT_NE(end->find("LargeNote"), std::string::npos) << *end;
    EXPECT_NE(
        end->find("is 4.0 MB, larger than the 4 MB a procedure may have (setting [Procedure] MaxScriptMB)"),
        std::string::npos)
        << *end;
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    EXPECT_TRUE(PaneRows(output).empty()) << "nothing ran";

    // The sample itself, under the limit, runs on the three devices.
    answers = std::make_unique<testsupport::ModalAnswerers>();
    RunFromTheDialog(page, sample);
    const auto rows = PaneRows(output);
    ASSERT_EQ(rows.size(), kDevices.size());
    for (const auto& r : rows)
        EXPECT_EQ(r.second.rfind("0 Error", 0), 0u) << r.first << ": " << r.second;
}
