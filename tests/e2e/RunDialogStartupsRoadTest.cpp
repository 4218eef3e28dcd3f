// The Run Procedure dialog across start-ups of one user folder: each time the
// program starts on the sample workspace, devices are selected on the sample
// map, the dialog proposes what was offered last time, Add More lists the
// whole library, the run works and Close keeps the list for the next start.
#include "ProcedureRoadFixture.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"

#include <QProcess>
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

    // A start of the real program as its own process on the same user folder,
    // quitting by itself once its window is up.
    void StartChild() {
        const char* build = std::getenv("MAPDESK_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        QProcess mapdesk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("MAPDESK_HOME", QString::fromStdString(HomeFolder()));
        env.insert("MAPDESK_QUIT_AFTER_MS", "1500");
        // As scripts/run-mapdesk.sh starts it: on the installation's sample.
        env.insert("MAPDESK_AUTOLOGIN_LOCAL",
                   QString::fromStdString(testsupport::SystemFolder() + "/samples/workspace"));
        mapdesk.setProcessEnvironment(env);
        mapdesk.start(QString::fromStdString(std::string(build) + "/bin/mapdesk"), {});
        ASSERT_TRUE(mapdesk.waitForStarted(10000)) << mapdesk.errorString().toStdString();
        const bool finished = mapdesk.waitForFinished(60000);
        const std::string err = QString::fromLocal8Bit(mapdesk.readAllStandardError()).toStdString();
        if (!finished)
            mapdesk.kill();
        ASSERT_TRUE(finished) << err;
        EXPECT_EQ(mapdesk.exitCode(), 0) << err;
    }

    // The user folder's files below the workspaces, the procedures and the
    // recent list, with their sizes.
    std::string Snapshot() const {
        std::ostringstream out;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(HomeFolder(), ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = fs::relative(it->path(), HomeFolder(), ec).string();
            if (it->is_regular_file(ec) && rel.find("Config/") == std::string::npos &&
                rel.find("DataSet") == std::string::npos)
                out << rel << " " << it->file_size(ec) << "\n";
        }
        return out.str();
    }

    // One start on the user folder: the dialog's proposal, Add More's list,
    // a run on the three devices and Close, then quit. `workspace`: the
    // workspace folder the start opened.
    void UseTheRunDialog(fs::path* workspace = nullptr) {
        CMainFrame* frame = nullptr;
        CTopologyView* page = Start(frame);
        ASSERT_NE(page, nullptr);
        if (workspace)
            *workspace = QVFileSystem::GetCurrentBaselineFolder();

        page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
        CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
        ASSERT_NE(dialog, nullptr);
        // The installation's proposal for devices, kept by every Close.
        EXPECT_EQ(DialogRows(dialog), std::vector<std::string>{"\\Samples|DeviceSummary|v"})
            << ReadFile(QVFileSystem::GetCurrentBaselineFolder() / "RecentProcedures.xml");

        // Add More offers the sample library's device procedures, groups too.
        std::vector<std::string> offered;
        answers->AnswerDialog("CProcedureMultiSelectDlg", [&](win32::ModalContext& ctx) {
            offered = TreeTexts(static_cast<CWnd*>(ctx.Object())->GetWidget());
            ctx.Press(IDCANCEL);
        });
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(6847, BN_CLICKED), 0);
        for (const char* name : {"Samples/ConfigNote", "Samples/DeviceSummary", "Samples/InterfaceAudit",
                                 "Samples/SummaryAndAudit"})
            EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end())
                << name << "\n"
                << ::testing::PrintToString(offered);
        // A procedure without a target input is not one of a device.
        EXPECT_EQ(std::find(offered.begin(), offered.end(), "Samples/Notify"), offered.end());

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
};

} // namespace

TEST_F(RunDialogStartupsRoadTest, TheProposedProceduresAddMoreAndRunSurviveFourStartups) {
    for (int startup = 1; startup <= 4; ++startup) {
        SCOPED_TRACE("start-up " + std::to_string(startup));
        ASSERT_NO_FATAL_FAILURE(UseTheRunDialog());
    }
}

// Start-ups of the program as a process of its own on the installation's
// sample, as `make run` starts it, between starts on a copy of the sample in
// the same user folder: each folder keeps its own local copy, the dialog
// works on every start, and no start copies a folder again.
TEST_F(RunDialogStartupsRoadTest, StartupsOnTheSampleBetweenStartsOnACopyKeepEachCopy) {
    fs::path first;
    for (int startup = 1; startup <= 4; ++startup) {
        SCOPED_TRACE("start-up " + std::to_string(startup));
        ASSERT_NO_FATAL_FAILURE(StartChild());
        SCOPED_TRACE("the user folder after the child's start:\n" + Snapshot());
        fs::path opened;
        ASSERT_NO_FATAL_FAILURE(UseTheRunDialog(&opened));
        ASSERT_TRUE(fs::exists(opened / "workspace.db")) << opened;
        if (startup == 1)
            first = opened;
        EXPECT_EQ(opened, first) << "the copy made by the first start is reopened";
    }
    size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(HomeFolder()) / "Workspaces"))
        copies += fs::exists(entry.path() / "workspace.db") ? 1 : 0;
    EXPECT_EQ(copies, 2u) << "one copy of the sample, one of its copy";
}

// A user folder left by an older version records its one local copy only in
// [global] LastLocalCopy. A start on another folder must not make the program
// forget it: the next start on the sample reopens the sample's first copy.
TEST_F(RunDialogStartupsRoadTest, AnOlderUserFoldersCopyOutlivesAStartOnAnotherFolder) {
    ASSERT_NO_FATAL_FAILURE(StartChild());
    CConf conf((fs::path(HomeFolder()) / CGlobalSet::kUserFileName).string());
    const std::string sampleCopy = conf.GetStringValue("global", "LastBaselineID", "");
    ASSERT_FALSE(sampleCopy.empty()) << conf.GetConfFileName();
    ASSERT_TRUE(conf.GetStringValue("global", "LastLocalCopy", "").ends_with("|" + sampleCopy));
    ASSERT_TRUE(conf.RemoveSection("LocalCopies"));

    fs::path opened;
    ASSERT_NO_FATAL_FAILURE(UseTheRunDialog(&opened));
    ASSERT_NO_FATAL_FAILURE(StartChild());
    EXPECT_EQ(conf.GetStringValue("global", "LastBaselineID", ""), sampleCopy)
        << "the sample's first copy is reopened\n"
        << Snapshot();
    size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(HomeFolder()) / "Workspaces"))
        copies += fs::exists(entry.path() / "workspace.db") ? 1 : 0;
    EXPECT_EQ(copies, 2u) << "one copy of the sample, one of its copy";
}
