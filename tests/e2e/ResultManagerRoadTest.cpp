// The stored-results road: a run on the sample map's devices is saved from
// the output pane under a name, the Procedure Result Manager opens from the
// main frame's Procedure Results command, today's search lists the saved run
// and View puts it back into the output pane; Delete asks first. The
// sample's own stored runs are searched across a month end.
#include "ProcedureRoadFixture.h"

#include "xtp/CommandBars.h"

#include "mfc/CDialog.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>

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

// The stored results the sample workspace ships, by name (the manager's
// order), with the start of their runs.
struct SampleResult {
    const char* name;
    QDateTime started;
};
const SampleResult kSampleResults[] = {
    {"Config notes", QDateTime(QDate(2026, 12, 14), QTime(22, 19, 43))},
    {"Device summary", QDateTime(QDate(2026, 12, 2), QTime(22, 19, 43))},
    {"Weekly audit", QDateTime(QDate(2026, 11, 27), QTime(22, 19, 43))},
};

std::vector<std::string> SampleResultsBetween(const QDateTime& from, const QDateTime& to) {
    std::vector<std::string> names;
    for (const SampleResult& r : kSampleResults)
        if (r.started >= from && r.started <= to)
            names.push_back(r.name);
    return names;
}

void SetRange(CWnd* manager, const QDateTime& from, const QDateTime& to) {
    auto* fromPicker = manager->GetWidget()->findChild<QDateTimeEdit*>("from");
    auto* toPicker = manager->GetWidget()->findChild<QDateTimeEdit*>("to");
    ASSERT_TRUE(fromPicker && toPicker);
    fromPicker->setDateTime(from);
    toPicker->setDateTime(to);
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
    // The empty entry shows its cue; a 33-character name is refused with its
    // message and the dialog stays open for another.
    const std::string tooLong(33, 'n');
    answers->AnswerMessageBox("The input is too long.", IDOK);
    std::string cue;
    int refusedStaysOpen = 0;
    answers->AnswerDialog("CDlgInputText", [&](win32::ModalContext& ctx) {
        CWnd* entry = static_cast<CDialog*>(ctx.Object())->GetDlgItem(1002);
        if (auto* edit = entry ? qobject_cast<QLineEdit*>(entry->GetWidget()) : nullptr)
            cue = edit->placeholderText().toStdString();
        ctx.SetItemText(1002, tooLong);
        ctx.Press(IDOK);
        refusedStaysOpen += ctx.Ended() ? 0 : 1;
        ctx.SetItemText(1002, "kept run");
        ctx.Press(IDOK);
    });
    const std::size_t beforeSave = answers->Seen().size();
    save->trigger();
    testsupport::PumpEvents(20);
    EXPECT_EQ(cue, "Please input name");
    size_t seenFrom = beforeSave;
    EXPECT_TRUE(SeenSince(*answers, "The input is too long.", seenFrom))
        << "the 33-character name reaches the check";
    EXPECT_EQ(refusedStaysOpen, 1);
    EXPECT_EQ(PESResultManager::Instance()->GetTaskResult(tooLong.c_str()), nullptr);
    EXPECT_EQ(PESResultManager::Instance()->GetTaskResult(tooLong.substr(0, 32).c_str()), nullptr)
        << "the entry does not cut the name short";
    ASSERT_NE(PESResultManager::Instance()->GetTaskResult("kept run"), nullptr);

    // The saved run is a row of the result manager at once, after the
    // sample's results of the last month; the Save does not pop the manager up.
    CWnd* manager = ScriptbenchCenter::Instance()->GetResultManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(ResultList(manager), nullptr);
    EXPECT_FALSE(manager->GetWidget()->isVisible()) << "made by the Save, shown only when asked for";
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<std::string> lastMonth = SampleResultsBetween(now.addMonths(-1), now);
    lastMonth.push_back("kept run");
    EXPECT_EQ(ListedNames(manager), lastMonth);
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

// The sample workspace ships stored runs of its procedures on both sides of a
// month end. A search across it lists the two inside, both ends included; one
// of them is viewed, exported, deleted after the question and imported back
// with its own times.
TEST_F(ProcedureRoadTest, TheSampleResultsAreSearchedAcrossAMonthEndAndComeBackFromTheirArchive) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, kCmdShowResultManager, 0);
    testsupport::PumpEvents(20);
    CWnd* manager = ScriptbenchCenter::Instance()->GetResultManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->GetWidget()->isVisible());

    const QDateTime weekly = kSampleResults[2].started, summary = kSampleResults[1].started;
    struct Range {
        QDateTime from, to;
        std::vector<std::string> listed;
    } ranges[] = {
        {QDateTime(QDate(2026, 11, 26), QTime(0, 0)),
         QDateTime(QDate(2026, 12, 3), QTime(0, 0)),
         {"Device summary", "Weekly audit"}},
        {weekly, summary, {"Device summary", "Weekly audit"}},
        {weekly.addSecs(1), summary, {"Device summary"}},
        {weekly, summary.addSecs(-1), {"Weekly audit"}},
        {QDateTime(QDate(2026, 11, 1), QTime(0, 0)),
         QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)),
         {"Config notes", "Device summary", "Weekly audit"}},
        {QDateTime(QDate(2026, 10, 1), QTime(0, 0)), QDateTime(QDate(2026, 11, 27), QTime(22, 19, 42)), {}},
    };
    for (const Range& r : ranges) {
        SetRange(manager, r.from, r.to);
        Press(manager, kSearch);
        EXPECT_EQ(ListedNames(manager), r.listed)
            << r.from.toString().toStdString() << " - " << r.to.toString().toStdString();
    }

    SetRange(manager, ranges[0].from, ranges[0].to);
    Press(manager, kSearch);
    QTreeWidget* list = ResultList(manager);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "2");
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "2026-11-27 22:19:43");
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "2026-12-02 22:19:43");

    // View: the pane shows the stored run's three devices under its name.
    list->setCurrentItem(list->topLevelItem(1));
    Press(manager, kView);
    testsupport::PumpEvents(20);
    CWnd* pane = ScriptbenchCenter::Instance()->GetOutputPane(nullptr);
    ASSERT_NE(pane, nullptr);
    std::set<std::string> devices;
    for (const auto& [target, outcome] : PaneRows(pane))
        devices.insert(target);
    EXPECT_EQ(devices, std::set<std::string>(kDevices.begin(), kDevices.end()));
    CString title;
    pane->GetWindowText(title);
    EXPECT_EQ(title.str(), "Procedure Output Pane: Weekly audit");

    // Export, then Delete after its question: the pane empties, the folder goes.
    const fs::path archive = fs::path(HomeFolder()) / "Weekly audit.pes";
    answers->AnswerFileDialog(archive.string());
    Press(manager, kExport);
    ASSERT_TRUE(fs::exists(archive));
    const fs::path folder = PESResultManager::Instance()->GetTaskResult("Weekly audit")->GetResultPath();
    answers->AnswerMessageBox("Are you sure you want to delete the selected results?", IDYES);
    Press(manager, kDelete);
    EXPECT_EQ(ListedNames(manager), std::vector<std::string>{"Device summary"});
    EXPECT_TRUE(PaneRows(pane).empty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(PESResultManager::Instance()->GetTaskResult("Weekly audit"), nullptr);

    // Import: the run comes back as the next row, with its own start time,
    // and the search across the month end finds it again.
    answers->AnswerFileDialog(archive.string());
    Press(manager, kImport);
    ASSERT_EQ(ListedNames(manager), (std::vector<std::string>{"Device summary", "Weekly audit"}));
    EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "2");
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "2026-11-27 22:19:43");
    PESTaskResult* back = PESResultManager::Instance()->GetTaskResult("Weekly audit");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetStartTime(), weekly.toSecsSinceEpoch());
    Press(manager, kSearch);
    EXPECT_EQ(ListedNames(manager), (std::vector<std::string>{"Device summary", "Weekly audit"}));
    list->setCurrentItem(list->topLevelItem(1));
    Press(manager, kView);
    testsupport::PumpEvents(20);
    EXPECT_EQ(PaneRows(pane).size(), kDevices.size());

    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    EXPECT_TRUE(manager->GetWidget()->grab().save(QString::fromStdString(
        std::string(buildDir ? buildDir : ".") + "/mapdesk-result-manager-month-end.png")));
}
