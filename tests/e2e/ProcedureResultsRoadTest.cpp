// Reading a run's results: the sample DeviceSummary runs on three selected
// devices from the Run Procedure dialog, its findings are read in the output
// pane's page as it opens (no option touched), and "Open in Web Browser"
// hands the shown page to the desktop or names its file when nothing opens it.
#include "ProcedureRoadFixture.h"

#include <QAction>
#include <QTextBrowser>

#include <map>

using namespace procedureroad;

namespace {

QAction* PaneAction(CWnd* pane, const char* caption) {
    for (QAction* a : pane->GetWidget()->findChildren<QAction*>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

std::string ShownPageText(CWnd* pane) {
    auto* view = pane->GetWidget()->findChild<QTextBrowser*>();
    return view ? view->toPlainText().toStdString() : std::string();
}

} // namespace

TEST_F(ProcedureRoadTest, DeviceSummaryFindingsAreReadInThePaneAndOpenInTheBrowser) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(page, nullptr);
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(output, nullptr);

    const QVPESLocation location = SampleLocation("DeviceSummary");
    RunFromTheDialog(page, location);
    PESTaskResult* result = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(PaneRows(output).size(), kDevices.size());

    // The finding of each device of the sample workspace.
    const std::map<std::string, std::string> findings{
        {"HQ-CORE1", "HQ-CORE1: Cisco C9500-24Y4C, management address 10.1.255.1, 6 interface(s)"},
        {"HQ-CORE2", "HQ-CORE2: Cisco C9500-24Y4C, management address 10.1.255.2, 6 interface(s)"},
        {"HQ-FW1", "HQ-FW1: Cisco ASA5516-X, management address 198.51.100.2, 3 interface(s)"}};

    // The page the pane opens with: the procedure's summary, holding every finding.
    const std::string summary = ShownPageText(output);
    for (const auto& [name, finding] : findings)
        EXPECT_NE(summary.find(finding), std::string::npos) << name << "\n" << summary;
    EXPECT_EQ(summary.find("Nothing was written to the summary"), std::string::npos) << summary;
    const fs::path html = fs::path(result->GetHtmlFolder());
    const std::string summaryFile = (html / "Loc_Sum_1.html").string();
    const std::string detailFile = (html / "Loc_Detail_1.html").string();

    // Nothing can open the page: the engineer is told which file to open by hand.
    QVFileSystem::SetShellOpenHook([](const std::string&) { return false; });
    QAction* browser = PaneAction(output, "Open in Web Browser");
    ASSERT_NE(browser, nullptr);
    answers->AnswerMessageBox("No program could open the result page.", IDOK);
    browser->trigger();
    const auto& seen = answers->Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().find(summaryFile), std::string::npos) << seen.back();

    // A desktop that opens it is given the page the pane shows: the summary,
    // then, with the system log chosen, the detail page.
    std::vector<std::string> opened;
    QVFileSystem::SetShellOpenHook([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    const size_t boxes = answers->Seen().size();
    browser->trigger();
    QAction* systemLog = PaneAction(output, "Show System Log");
    ASSERT_NE(systemLog, nullptr);
    systemLog->trigger();
    const std::string detail = ShownPageText(output);
    browser->trigger();
    QVFileSystem::SetShellOpenHook(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{summaryFile, detailFile}));
    EXPECT_EQ(answers->Seen().size(), boxes) << "no message when the page opens";
    for (const auto& [name, finding] : findings)
        EXPECT_NE(detail.find(finding), std::string::npos) << name << "\n" << detail;
    EXPECT_NE(detail.find("TenGigabitEthernet1/0/24 10.1.253.2/29"), std::string::npos)
        << "the interface lines are detail\n"
        << detail;
    EXPECT_EQ(summary.find("Ethernet"), std::string::npos) << summary;

    // The file the browser opens is a whole page with every finding.
    const std::string onDisk = ReadFile(summaryFile);
    EXPECT_NE(onDisk.rfind("</html>"), std::string::npos);
    for (const auto& [name, finding] : findings)
        EXPECT_NE(onDisk.find(finding), std::string::npos) << name;
}
