// The stored-results road: a run on the sample map's devices is saved from
// the output pane under a name, the Procedure Result Manager opens from the
// main frame's Procedure Results command, today's search lists the saved run
// and View puts it back into the output pane; Delete asks first.
#include "ProcedureRoadFixture.h"

#include "xtp/CommandBars.h"

#include <QAction>
#include <QDateTimeEdit>

using namespace procedureroad;

namespace {

constexpr UINT kCmdShowResultManager = 34532;
constexpr UINT kSearch = 242, kView = 375, kImport = 654, kExport = 655, kDelete = 3431;

QTreeWidget* ResultList(CWnd* manager) {
    auto lists = manager->GetWidget()->findChildren<QTreeWidget*>();
    return lists.isEmpty() ? nullptr : lists.front();
}

std::vector<std::string> ListedNames(CWnd* manager) {
    std::vector<std::string> names;
    if (QTreeWidget* list = ResultList(manager))
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.push_back(list->topLevelItem(i)->text(1).toStdString());
    return names;
}

void Press(CWnd* window, UINT id) {
    window->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

} // namespace

TEST_F(ProcedureRoadTest, ASavedRunIsListedByTheResultManagerAndViewedAgain) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(page, nullptr);
    const QVPESLocation location = SampleLocation("ConfigNote");
    RunFromTheDialog(page, location);
    CWnd* pane = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(pane, nullptr);

    // The engineer saves the run from the output pane's command bar.
    QAction* save = nullptr;
    for (QAction* action : pane->GetWidget()->findChildren<QAction*>())
        if (action->text() == "Save")
            save = action;
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    answers->AnswerDialog("CDlgInputText", [](win32::ModalContext& ctx) {
        ctx.SetItemText(1002, "kept run");
        ctx.Press(IDOK);
    });
    save->trigger();
    testsupport::PumpEvents(20);
    ASSERT_NE(PESResultManager::Instance()->GetTaskResult("kept run"), nullptr);

    // The saved run is a row of the result manager at once; Close hides it.
    CWnd* manager = ScriptbenchCenter::Instance()->GetResultManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(ResultList(manager), nullptr);
    EXPECT_EQ(ListedNames(manager), std::vector<std::string>{"kept run"});
    CString caption;
    manager->GetWindowText(caption);
    EXPECT_EQ(caption.str(), "Procedure Result Manager");
    Press(manager, IDCANCEL);
    EXPECT_FALSE(manager->GetWidget()->isVisible());

    // The main frame's command opens it again; today's range lists the run.
    frame->SendMessage(WM_COMMAND, kCmdShowResultManager, 0);
    testsupport::PumpEvents(20);
    EXPECT_EQ(ScriptbenchCenter::Instance()->GetResultManager(nullptr), manager);
    ASSERT_TRUE(manager->GetWidget()->isVisible());
    auto* from = manager->GetWidget()->findChild<QDateTimeEdit*>("from");
    auto* to = manager->GetWidget()->findChild<QDateTimeEdit*>("to");
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->displayFormat().toStdString(), "yyyy-MM-dd hh:mm:ss ");
    const QDate today = QDate::currentDate();
    from->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    to->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    Press(manager, kSearch);
    ASSERT_EQ(ListedNames(manager), std::vector<std::string>{"kept run"});
    QTreeWidgetItem* row = ResultList(manager)->topLevelItem(0);
    EXPECT_EQ(row->text(0).toStdString(), "1");
    EXPECT_EQ(row->text(2).left(10), today.toString("yyyy-MM-dd"));

    // Yesterday's range does not list it.
    from->setDateTime(QDateTime(today.addDays(-1), QTime(0, 0, 0)));
    to->setDateTime(QDateTime(today.addDays(-1), QTime(23, 59, 59)));
    Press(manager, kSearch);
    EXPECT_TRUE(ListedNames(manager).empty());
    from->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    to->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    Press(manager, kSearch);

    // View without a row does nothing; with the row, the pane shows the run.
    ScriptbenchCenter::Instance()->ResetOutputPane();
    ASSERT_TRUE(PaneRows(pane).empty());
    Press(manager, kView);
    EXPECT_TRUE(PaneRows(pane).empty());
    ResultList(manager)->setCurrentItem(ResultList(manager)->topLevelItem(0));
    Press(manager, kView);
    testsupport::PumpEvents(20);
    EXPECT_EQ(PaneRows(pane).size(), kDevices.size());
    CString title;
    pane->GetWindowText(title);
    EXPECT_EQ(title.str(), "Procedure Output Pane: kept run");

    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    EXPECT_TRUE(manager->GetWidget()->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-result-manager.png")));

    // Export writes the selected run into an archive; a file that is no
    // archive is refused with a warning and the list stays as it was.
    const fs::path archive = fs::path(HomeFolder()) / "kept run.pes";
    answers->AnswerFileDialog(archive.string());
    Press(manager, kExport);
    EXPECT_TRUE(fs::exists(archive));
    const fs::path junk = fs::path(HomeFolder()) / "junk.pes";
    std::ofstream(junk) << "not an archive";
    answers->AnswerFileDialog(junk.string());
    const std::size_t seen = answers->Seen().size();
    answers->AnswerMessageBox("", IDOK);
    Press(manager, kImport);
    ASSERT_GT(answers->Seen().size(), seen + 1) << "a warning after the file dialog";
    const std::string warning = answers->Seen().back();
    // The engine's reason (the file cannot be opened as an archive) in the window's warning.
    EXPECT_NE(warning.find("\"Procedure Result Manager\": The system failed to open the file."),
              std::string::npos)
        << warning;
    EXPECT_EQ(ListedNames(manager), std::vector<std::string>{"kept run"});

    // The output pane's Open shows the hidden manager again, its list kept.
    Press(manager, IDCANCEL);
    QAction* open = nullptr;
    for (QAction* action : pane->GetWidget()->findChildren<QAction*>())
        if (action->text() == "Open")
            open = action;
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    EXPECT_TRUE(manager->GetWidget()->isVisible());
    EXPECT_EQ(ListedNames(manager), std::vector<std::string>{"kept run"});
    ResultList(manager)->setCurrentItem(ResultList(manager)->topLevelItem(0));

    // Delete asks first: No keeps the row, the run and its folder.
    const fs::path folder = PESResultManager::Instance()->GetTaskResult("kept run")->GetResultPath();
    const std::size_t asked = answers->Seen().size();
    answers->AnswerMessageBox("Are you sure you want to delete the selected results?", IDNO);
    Press(manager, kDelete);
    ASSERT_EQ(answers->Seen().size(), asked + 1) << "the question before the delete";
    EXPECT_EQ(ListedNames(manager), std::vector<std::string>{"kept run"});
    EXPECT_NE(PESResultManager::Instance()->GetTaskResult("kept run"), nullptr);
    EXPECT_TRUE(fs::exists(folder));
    EXPECT_FALSE(PaneRows(pane).empty());

    // Yes empties the pane that shows the run and removes its folder.
    answers->AnswerMessageBox("Are you sure you want to delete the selected results?", IDYES);
    Press(manager, kDelete);
    EXPECT_TRUE(ListedNames(manager).empty());
    EXPECT_TRUE(PaneRows(pane).empty());
    EXPECT_EQ(PESResultManager::Instance()->GetTaskResult("kept run"), nullptr);
    EXPECT_FALSE(fs::exists(folder));
}
