// The Run Procedure dialog across start-ups of one user folder: each time the
// program starts on the sample workspace, devices are selected on the sample
// map, the dialog proposes what was offered last time, Add More lists the
// whole library, the run works and Close keeps the list for the next start.
#include "ProcedureRoadFixture.h"

#include <QTreeWidget>

using namespace procedureroad;

namespace {

// The texts of every item of a tree (catalogs expanded, so that their
// procedures are loaded), as "parent/text" for the items below a catalog.
std::vector<std::string> TreeTexts(QWidget* widget) {
    std::vector<std::string> texts;
    if (!widget)
        return texts;
    for (QTreeWidget* tree : widget->findChildren<QTreeWidget*>()) {
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            item->setExpanded(true);
            const std::string parent = item->parent() ? item->parent()->text(0).toStdString() + "/" : "";
            texts.push_back(parent + item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
    }
    return texts;
}

// The Run Procedure dialog's rows as "catalog|procedure|input".
std::vector<std::string> DialogRows(CWnd* dialog) {
    std::vector<std::string> rows;
    QWidget* w = dialog ? dialog->GetWidget() : nullptr;
    if (!w)
        return rows;
    for (QTreeWidget* list : w->findChildren<QTreeWidget*>())
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            rows.push_back(item->text(0).toStdString() + "|" + item->text(1).toStdString() + "|" +
                           item->text(2).toStdString());
        }
    return rows;
}

class RunDialogStartupsRoadTest : public ProcedureRoadTest {
protected:
    // A start of the program on the same user folder, with the sample map
    // open and its three devices selected.
    CTopologyView* Start(CMainFrame*& frame) {
        if (!app) {
            CMainFrame::SetFirstWorkspace(true);
            app = std::make_unique<CGuiApp>();
            char* argv[] = {const_cast<char*>("mapdesk")};
            app->SetCommandLine(1, argv);
        }
        std::error_code ec;
        fs::remove(fs::path(HomeFolder()) / "Sample Network.map", ec);
        return OpenSampleMapWithDevicesSelected(frame);
    }
    void Quit() {
        if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) {
            answers->AnswerMessageBox("", IDNO);
            frame->SendMessage(WM_CLOSE);
        }
        app->ExitInstance();
        app.reset();
        testsupport::PumpEvents(20);
    }
};

} // namespace

TEST_F(RunDialogStartupsRoadTest, TheProposedProceduresAddMoreAndRunSurviveFourStartups) {
    for (int startup = 1; startup <= 4; ++startup) {
        SCOPED_TRACE("start-up " + std::to_string(startup));
        CMainFrame* frame = nullptr;
        CTopologyView* page = Start(frame);
        ASSERT_NE(page, nullptr);

        page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
        CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
        ASSERT_NE(dialog, nullptr);
        // The installation's proposal for devices, kept by every Close.
        EXPECT_EQ(DialogRows(dialog), std::vector<std::string>{"\\Samples|DeviceSummary|v"})
            << ReadFile(QVFileSystem::GetCurrentBaselineFolder() / "RecentProcedures.xml");

        // Add More offers the whole sample library for devices, groups too.
        std::vector<std::string> offered;
        answers->AnswerDialog("CProcedureMultiSelectDlg", [&](win32::ModalContext& ctx) {
            offered = TreeTexts(static_cast<CWnd*>(ctx.Object())->GetWidget());
            ctx.Press(IDCANCEL);
        });
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(6847, BN_CLICKED), 0);
        for (const char* name : {"Samples/ConfigNote", "Samples/DeviceSummary", "Samples/InterfaceAudit",
                                 "Samples/Notify", "Samples/SummaryAndAudit"})
            EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end())
                << name << "\n"
                << ::testing::PrintToString(offered);

        answers->AnswerMessageBox("Finished running procedure.", IDOK);
        const size_t seenBefore = answers->Seen().size();
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] {
                for (size_t i = seenBefore; i < answers->Seen().size(); ++i)
                    if (answers->Seen()[i].find("Finished running procedure.") != std::string::npos)
                        return true;
                return false;
            },
            60000, "the run to finish"));
        for (size_t i = seenBefore; i < answers->Seen().size(); ++i)
            EXPECT_EQ(answers->Seen()[i].find("Failed to run procedure."), std::string::npos);
        const auto rows = PaneRows(ScriptbenchCenter::Instance()->GetOutputPane(frame));
        EXPECT_EQ(rows.size(), kDevices.size());
        for (const auto& r : rows)
            EXPECT_EQ(r.second.rfind("0 Error", 0), 0u) << r.first << ": " << r.second;

        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        Quit();
    }
}
