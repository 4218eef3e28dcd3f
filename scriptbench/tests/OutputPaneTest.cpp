// The output pane on real widgets: catalog rows of a result, the read locks of
// posted run messages, result-page links and the window-layer click mapping.
#include "TestEnv.h"
#include "corelib/TaggedRecords.h"

#include "scriptbench/CDlgInputText.h"
#include "scriptbench/CProcedureOutputPaneDlg.h"
#include "scriptbench/PESWriteLogCallBackImp.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/MessageDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTreeWidget>

#include <future>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace scriptbench;
using namespace std::chrono_literals;

namespace {

QVPESRunParamData Target(const std::string& device) {
    QVPESRunParamData p("dev", true);
    p.SetData(new studiotest::TestDevice(device), true);
    return p;
}

// A result run twice on three devices: dist-2 has 1 error and 2 warnings
// over both runs, edge-3 one warning, core-1 nothing.
std::unique_ptr<PESTaskResult> TwiceRunResult(const fs::path& folder, const QVPESLocation& location) {
    auto result = std::make_unique<PESTaskResult>();
    fs::create_directories(folder);
    EXPECT_TRUE(result->SetResultPath(folder.string()));
    result->SetName("twice");
    result->SetFirstDataFolder("/data/first", true);
    result->SetSecondDataFolder(true, "/data/second", false);
    for (const char* folderPath : {"/data/first", "/data/second"}) {
        for (const char* device : {"core-1", "dist-2", "edge-3"}) {
            PESLogger* log = result->CreateNewLogger(location, {Target(device)}, folderPath);
            EXPECT_NE(log, nullptr);
            if (std::string(device) == "dist-2") {
                log->WriteSumTextLog("bad",
                                     std::string(folderPath) == "/data/first" ? enumQVPESLogLevelError
                                                                              : enumQVPESLogLevelWarning,
                                     true);
                if (std::string(folderPath) == "/data/second")
                    log->WriteSumTextLog("odd", enumQVPESLogLevelWarning, true);
            }
            if (std::string(device) == "edge-3" && std::string(folderPath) == "/data/first")
                log->WriteSumTextLog("hm", enumQVPESLogLevelWarning, true);
            result->OnLoggerEnd(log);
        }
    }
    EXPECT_TRUE(result->Save());
    return result;
}

// The pairs of a run on `devices` in that order, each ended as the engine
// ends it (every fifth with an error); the result's callback sees each end.
std::vector<std::vector<PESLogger*>> RunPairs(PESTaskResult& result, const QVPESLocation& location,
                                              const std::vector<std::string>& devices) {
    std::vector<std::vector<PESLogger*>> pairs;
    for (size_t i = 0; i < devices.size(); ++i) {
        PESLogger* log = result.CreateNewLogger(location, {Target(devices[i])}, "/data/first");
        EXPECT_NE(log, nullptr);
        log->WriteSumTextLog(("checked " + devices[i]).c_str(),
                             i % 5 == 0 ? enumQVPESLogLevelError : enumQVPESLogLevelNormal, true);
        result.OnLoggerEnd(log);
        PESTaskResult::PairId pair;
        pairs.push_back(result.GetPairLogger(log, pair));
    }
    return pairs;
}

// What a catalog tree shows: each group's caption, then its rows' targets.
std::vector<std::string> TreeLines(QTreeWidget* tree) {
    std::vector<std::string> lines;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        lines.push_back("[" + group->text(0).toStdString() + "]");
        for (int r = 0; r < group->childCount(); ++r)
            lines.push_back(group->child(r)->text(2).toStdString() + " " +
                            group->child(r)->text(3).toStdString());
    }
    return lines;
}

bool WriterCanLock(PESTaskResult& result) {
    auto f = std::async(std::launch::async, [&result] {
        result.GetReadWriteSync().LockWrite();
        result.GetReadWriteSync().UnloadWrite();
    });
    return f.wait_for(3s) == std::future_status::ready;
}

} // namespace

class OutputPaneTest : public studiotest::StudioTest {
protected:
    // A result in `folder` of the home folder shown by `pane`, a real output
    // pane on screen, which hears of the run through `callback`.
    void ShowLiveResult(PESTaskResult& result, const char* folder, CProcedureOutputPaneDlg& pane,
                        PESWriteLogCallBackImp& callback) {
        fs::create_directories(fs::path(HomeFolder()) / folder);
        ASSERT_TRUE(result.SetResultPath((fs::path(HomeFolder()) / folder).string()));
        result.SetFirstDataFolder("/data/first", true);
        ASSERT_TRUE(pane.Create(kIddOutputPane, nullptr));
        pane.MoveWindow(0, 0, 900, 400);
        pane.ShowWindow(SW_SHOW);
        ASSERT_TRUE(pane.ShowResult(&result));
        callback.SetWnd(&pane);
        result.SetCallBack(&callback);
    }
};

TEST_F(OutputPaneTest, CatalogRowsOfAResultRunTwice) {
    const QVPESLocation location =
        studiotest::WriteProcedure("Audit", "def QVMain(dev:CDevice):\n    pass\n");
    auto result = TwiceRunResult(fs::path(HomeFolder()) / "twice", location);

    CProcedureOutputPaneDlg pane;
    ASSERT_TRUE(pane.Create(kIddOutputPane, nullptr));
    EXPECT_FALSE(pane.IsCommandEnabled(CProcedureOutputPaneDlg::kCmdSave)) << "empty pane";
    CString title;
    pane.GetWindowText(title);
    EXPECT_EQ(title.str(), "Procedure Output Pane");

    ASSERT_TRUE(pane.ShowResult(result.get()));
    pane.GetWindowText(title);
    EXPECT_EQ(title.str(), "Procedure Output Pane: twice");
    EXPECT_TRUE(pane.IsCommandEnabled(CProcedureOutputPaneDlg::kCmdSave));
    EXPECT_TRUE(pane.IsSecondHeaderShown());
    EXPECT_EQ(pane.HeaderText(false), "Via Live DataFolder: first");
    EXPECT_EQ(pane.HeaderText(true), "Via Cache DataFolder: second");

    const auto& rows = pane.Catalog().Rows();
    ASSERT_EQ(rows.size(), 3u) << "one row per (procedure, target) pair";
    EXPECT_EQ(rows[0].result, "0 Error");
    EXPECT_EQ(rows[0].importance, 2);
    EXPECT_EQ(rows[1].target, "dist-2");
    EXPECT_EQ(rows[1].result, "1 Error 2 Warnings");
    EXPECT_EQ(rows[1].importance, 1);
    EXPECT_EQ(rows[2].result, "1 Warning");
    EXPECT_EQ(rows[2].colour, 0x0080FF);
    EXPECT_EQ(pane.Catalog().GroupCount(), 1);
    EXPECT_EQ(pane.Catalog().GroupCaption(0), location.GetFullNameFromCatalog());

    // Filling selects the first pair's log: its page with its anchor.
    const std::string first = result->GetHtmlNameByLocation(location, false);
    EXPECT_EQ(pane.Html().GetLocationURL(), first + "#log_" + std::to_string(rows[0].logger->GetId()));
    pane.OnShowSystemLog();
    EXPECT_EQ(pane.Html().GetLocationURL(), result->GetHtmlNameByLocation(location, true) + "#log_" +
                                                std::to_string(rows[0].logger->GetId()));

    // Open in Web Browser: the page chosen (here the detail page), without its
    // anchor; when nothing opens it, a message names the file.
    std::string opened;
    bool opens = true;
    QVFileSystem::SetShellOpenHook([&](const std::string& target) {
        opened = target;
        return opens;
    });
    EXPECT_TRUE(pane.OnOpenInBrowser());
    EXPECT_EQ(opened, result->GetHtmlNameByLocation(location, true)) << "the page file, without its anchor";
    {
        testsupport::ModalAnswerers boxes;
        boxes.AnswerMessageBox("No program could open the result page.", IDOK);
        opens = false;
        EXPECT_FALSE(pane.OnOpenInBrowser());
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_NE(boxes.Seen()[0].find(result->GetHtmlNameByLocation(location, true)), std::string::npos)
            << boxes.Seen()[0];
    }
    QVFileSystem::SetShellOpenHook(nullptr);

    pane.Catalog().SetByProcedure(false);
    EXPECT_EQ(pane.Catalog().GroupCount(), 3);
    EXPECT_EQ(pane.Catalog().Rows().size(), 3u);
    EXPECT_EQ(pane.Catalog().GroupMenu(0).front().second, "Locate in Workspace Pane");

    // Save under a name: a refused name keeps the prompt open.
    pane.Catalog().SetByProcedure(true);
    testsupport::ModalAnswerers answers;
    answers.AnswerMessageBox("The name cannot begin with", IDOK);
    answers.AnswerDialog("CDlgInputText", [](win32::ModalContext& ctx) {
        ctx.SetItemText(CDlgInputText::IDC_TEXT, ".hidden");
        ctx.Press(IDOK);
        EXPECT_FALSE(ctx.Ended());
        ctx.SetItemText(CDlgInputText::IDC_TEXT, "kept run");
        ctx.Press(IDOK);
    });
    pane.OnSave();
    PESTaskResult* saved = PESResultManager::Instance()->GetTaskResult("kept run");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(pane.GetCurrentResult(), saved);
    pane.GetWindowText(title);
    EXPECT_EQ(title.str(), "Procedure Output Pane: kept run");
    EXPECT_EQ(pane.Catalog().Rows().size(), 3u);
    EXPECT_EQ(answers.Seen().size(), 2u);

    ASSERT_TRUE(pane.ResetContents());
    PESResultManager::Instance()->DeleteTaskResult("kept run");
    EXPECT_TRUE(pane.Catalog().Rows().empty());
    EXPECT_FALSE(pane.IsCommandEnabled(CProcedureOutputPaneDlg::kCmdExport));
}

// Pages are written on the result's writer thread: a page shown before its
// items were on disk is shown again, grown, once the writer has caught up.
TEST_F(OutputPaneTest, ShownPageGrowsWhenTheWriterCatchesUp) {
    const QVPESLocation location =
        studiotest::WriteProcedure("Audit", "def QVMain(dev:CDevice):\n    pass\n");
    auto result = TwiceRunResult(fs::path(HomeFolder()) / "grows", location);
    CProcedureOutputPaneDlg pane;
    ASSERT_TRUE(pane.Create(kIddOutputPane, nullptr));
    ASSERT_TRUE(pane.ShowResult(result.get()));
    testsupport::PumpEvents(50);
    const std::string shown = pane.Html().GetLocationURL();
    EXPECT_EQ(shown.rfind(result->GetHtmlNameByLocation(location, false), 0), 0u) << shown;
    auto text = [&] { return pane.Html().View().Browser()->toPlainText().toStdString(); };
    EXPECT_EQ(text().find("dist-2"), std::string::npos) << "no item is written yet";

    for (const auto& [pair, logs] : result->GetAllOrderLogger())
        result->AddLogItemToHtml(logs);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return text().find("odd") != std::string::npos; }, 3000,
                                       "the grown page shown"))
        << text();
    EXPECT_EQ(pane.Html().GetLocationURL(), shown) << "the same page, at the same log";
    for (const char* device : {"core-1", "dist-2", "edge-3"})
        EXPECT_NE(text().find(device), std::string::npos) << device << "\n" << text();
}

TEST_F(OutputPaneTest, PostedLocksAreReleasedOnEveryPath) {
    const QVPESLocation location =
        studiotest::WriteProcedure("Audit", "def QVMain(dev:CDevice):\n    pass\n");
    auto result = TwiceRunResult(fs::path(HomeFolder()) / "locks", location);
    PESWriteLogCallBackImp callback;
    ResultLeaseBoard& board = ResultLeaseBoard::Instance();

    // No window: nothing posted, nothing held.
    callback.OnTaskEnd(result.get());
    EXPECT_TRUE(WriterCanLock(*result));

    auto pane = std::make_unique<CProcedureOutputPaneDlg>();
    ASSERT_TRUE(pane->Create(kIddOutputPane, nullptr));
    ASSERT_TRUE(pane->ShowResult(result.get()));
    callback.SetWnd(pane.get());
    const HWND hwnd = pane->GetSafeHwnd();

    // Handled: the handler gives the lock back.
    result->SetCallBack(&callback);
    callback.OnTaskEnd(result.get());
    EXPECT_EQ(board.Pending(hwnd), 1);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return board.Pending(hwnd) == 0; }, 3000, "1325 handled"));
    EXPECT_EQ(result->GetCallBack(), nullptr) << "the pane clears the finished result's callback";
    EXPECT_TRUE(WriterCanLock(*result));

    // A pair whose second log is still running is not reported yet.
    result->SetCallBack(nullptr);
    PESLogger* early = result->CreateNewLogger(location, {Target("new-4")}, "/data/first");
    PESLogger* late = result->CreateNewLogger(location, {Target("new-4")}, "/data/second");
    ASSERT_TRUE(early && late);
    result->OnLoggerEnd(early);
    callback.OnLoggerEnd(early);
    EXPECT_EQ(board.Pending(hwnd), 0);
    result->OnLoggerEnd(late);
    callback.OnLoggerEnd(late);
    EXPECT_EQ(board.Pending(hwnd), 1) << "reported by the end of its last log";
    callback.OnLoggerEnd(early); // both logs ended at once on two threads
    EXPECT_EQ(board.Pending(hwnd), 1) << "a pair is told once";

    // Pane destroyed while messages are on their way: no lock is left behind.
    callback.OnTaskEnd(result.get());
    callback.OnLoggerEnd(result->GetAllLogger().begin()->second);
    EXPECT_EQ(board.Pending(hwnd), 3);
    pane.reset();
    EXPECT_EQ(board.Pending(hwnd), 0);
    EXPECT_TRUE(WriterCanLock(*result));

    // The window is gone: the post fails and releases at once.
    callback.OnTaskEnd(result.get());
    EXPECT_EQ(board.Pending(hwnd), 0);
    EXPECT_TRUE(WriterCanLock(*result));
    testsupport::PumpEvents(50);
}

namespace {
struct MapReceiver : MessageReceiver {
    MapReceiver() : MessageReceiver(7301) { MessageDispatcher::Instance()->Register(this); }
    ~MapReceiver() override { MessageDispatcher::Instance()->UnRegister(7301); }
    bool OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT*) override {
        if (message != kMsgLogEntityToMap)
            return false;
        auto* record = records::RecordFrom<records::RunLogEntityMessage>(lParam);
        if (record == nullptr || record->entity == nullptr)
            return false;
        PESLogEntity* entity = record->entity;
        kinds.push_back(entity->GetType());
        if (auto* note = dynamic_cast<PESLogEntityDeviceNote*>(entity))
            notes.push_back(note->getDevice() + ":" + (note->getNote() ? note->getNote() : ""));
        if (auto* link = dynamic_cast<PESLogEntityDeviceLink*>(entity))
            notes.push_back(link->GetLeftDevice() + "-" + link->GetRightDevice());
        return true;
    }
    std::vector<int> kinds;
    std::vector<std::string> notes;
};
} // namespace

TEST_F(OutputPaneTest, PageLinksOpenFilesOfTheResultAndPutNotesOnTheMap) {
    const fs::path root = fs::path(HomeFolder()) / "links";
    PESTaskResult result;
    fs::create_directories(root);
    ASSERT_TRUE(result.SetResultPath(root.string()));
    result.SetFirstDataFolder("/data/first", true);
    PESLogger* log = result.CreateNewLogger(QVPESLocation(), {Target("core-1")}, "/data/first");
    ASSERT_NE(log, nullptr);
    log->WriteSumDeviceNote("core-1", 2, "check the uplink", true);
    log->WriteSumDeviceLink("core-1", 2, "e0", "edge-3", 2, "e1", true);
    std::string page = "<html><body>";
    for (PESLogEntity* e : log->GetAllEntities())
        page += e->GetHtmlString(true);
    page += "<a href=\"javascript:void(0);\" class=\"config_file\" id=\"data/core-1%%1.config\">c</a>"
            "<a href=\"javascript:void(0);\" class=\"show_command\" id=\"../outside.txt\">s</a>"
            "<a href=\"javascript:void(0);\" class=\"route_table\" id=\"data/missing.rt\">r</a>"
            "</body></html>";
    studiotest::WriteFile(root / "page.html", page);
    studiotest::WriteFile(root / "data" / "core-1%%1.config", "hostname core-1");
    studiotest::WriteFile(fs::path(HomeFolder()) / "outside.txt", "x");

    std::vector<std::string> opened;
    HtmlLinkActions saved = CProcedureOutputHtmlDlg::Actions();
    CProcedureOutputHtmlDlg::Actions().openConfig = [&](const std::string& name, const std::string& path) {
        opened.push_back("config " + name + " " + fs::path(path).filename().string());
    };
    CProcedureOutputHtmlDlg::Actions().openTable = [&](const std::string& cls, const std::string& path) {
        opened.push_back(cls + " " + path);
    };

    MapReceiver receiver;
    CProcedureOutputHtmlDlg view;
    ASSERT_TRUE(view.Create(kIddOutputHtml, nullptr));
    ASSERT_TRUE(view.Navigate((root / "page.html").string()));
    EXPECT_TRUE(view.View().ClickElement("device_note")) << "clicked before a result is set: nothing happens";
    EXPECT_TRUE(receiver.kinds.empty());

    view.SetResult(&result);
    EXPECT_TRUE(view.View().ClickElement("device_note"));
    EXPECT_TRUE(view.View().ClickElement("device_link"));
    EXPECT_TRUE(view.View().ClickElement("config_file"));
    EXPECT_TRUE(view.View().ClickElement("show_command"));
    EXPECT_TRUE(view.View().ClickElement("route_table"));
    EXPECT_EQ(receiver.kinds, (std::vector<int>{12, 13}));
    EXPECT_EQ(receiver.notes, (std::vector<std::string>{"core-1:check the uplink", "core-1-edge-3"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"config core-1 core-1%%1.config"}))
        << "files outside the result folder and missing files are not opened";

    // A note whose text file is gone does not reach the map.
    fs::remove_all(root / "DeviceNote");
    view.View().ClickElement("device_note");
    EXPECT_EQ(receiver.kinds.size(), 2u);
    CProcedureOutputHtmlDlg::Actions() = saved;
}

TEST(HtmlElementView, MarksClassedAnchorsAndDecodesIds) {
    std::vector<HtmlElementRef> elements;
    const std::string html = CHtmlElementView::MarkElements(
        "<p><a href=\"javascript:void(0);\" class=\"device_note\" id=\"&lt;LogEntity "
        "a=&quot;1&quot;/&gt;\">n</a>"
        "<a href='http://x'>plain</a><a class=\"mac_table\" id=\"data/m.txt\">m</a></p>",
        elements);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].className, "device_note");
    EXPECT_EQ(elements[0].id, "<LogEntity a=\"1\"/>");
    EXPECT_EQ(elements[1].id, "data/m.txt");
    EXPECT_NE(html.find("href=\"element:0\""), std::string::npos);
    EXPECT_NE(html.find("href=\"element:1\""), std::string::npos) << "an anchor without a link gets one";
    EXPECT_NE(html.find("href='http://x'"), std::string::npos);
}

TEST(HtmlOutputView, SwallowsBrowserKeysAndTheRightButton) {
    struct {
        UINT msg;
        WPARAM key;
        bool ctrl, alt, swallowed;
    } cases[] = {
        {WM_KEYDOWN, VK_F1 + 4, false, false, true}, {WM_KEYDOWN, VK_ESCAPE, false, false, true},
        {WM_KEYDOWN, 'N', true, false, true},        {WM_KEYDOWN, 'N', false, false, false},
        {WM_SYSKEYDOWN, 0x25, false, true, true},    {WM_RBUTTONDOWN, 0, false, false, true},
        {WM_LBUTTONDOWN, 0, false, false, false},    {WM_KEYUP, 'C', true, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CProcedureOutputHtmlDlg::IsSwallowed(c.msg, c.key, c.ctrl, c.alt), c.swallowed)
            << c.msg << " " << c.key;
}

// A run adds its pairs one by one: each must cost the catalog one row (and
// one group row when its group is new), not a rebuild of the tree, and the
// rows must end up where a rebuild puts them.
TEST_F(OutputPaneTest, CatalogAddsEachFinishedPairAsOneRowInItsPlace) {
    const QVPESLocation audit = studiotest::WriteProcedure("Audit", "def QVMain(dev:CDevice):\n    pass\n");
    const QVPESLocation backup = studiotest::WriteProcedure("Backup", "def QVMain(dev:CDevice):\n    pass\n");
    PESTaskResult result;
    fs::create_directories(fs::path(HomeFolder()) / "many");
    ASSERT_TRUE(result.SetResultPath((fs::path(HomeFolder()) / "many").string()));
    result.SetFirstDataFolder("/data/first", true);
    // Names out of order, so that new groups land before, between and after.
    std::vector<std::string> devices;
    for (int i = 0; i < 150; ++i)
        devices.push_back("dev-" + std::to_string((i * 37) % 150));
    auto pairs = RunPairs(result, backup, devices);
    for (auto& pair : RunPairs(result, audit, devices))
        pairs.push_back(pair);

    for (const bool byProcedure : {true, false}) {
        SCOPED_TRACE(byProcedure ? "by procedure" : "by object");
        CProcedureOutputCatalogDlg catalog;
        ASSERT_TRUE(catalog.Create(kIddOutputCatalog, nullptr));
        catalog.SetByProcedure(byProcedure);
        auto* tree = catalog.GetWidget()->findChild<QTreeWidget*>("OutputCatalogReport");
        ASSERT_NE(tree, nullptr);
        int inserted = 0, removed = 0, resets = 0;
        QAbstractItemModel* model = tree->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, tree,
                         [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, tree,
                         [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
        QObject::connect(model, &QAbstractItemModel::modelReset, tree, [&] { ++resets; });

        for (const auto& pair : pairs)
            catalog.AddPair(pair, true);
        const int groups = byProcedure ? 2 : 150;
        ASSERT_EQ(catalog.GroupCount(), groups);
        EXPECT_EQ(inserted, static_cast<int>(pairs.size()) + groups) << "one tree row per pair and per group";
        EXPECT_EQ(removed + resets, 0) << "nothing is taken down while rows are added";
        // The focus follows the burst of rows once the window is free again.
        QCoreApplication::processEvents();
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(2).toStdString(), catalog.Rows().back().target)
            << "the last pair is the focused row";

        // Icons: loaded once, shared by every row of the same importance.
        std::set<qint64> icons;
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            for (int r = 0; r < tree->topLevelItem(g)->childCount(); ++r)
                icons.insert(tree->topLevelItem(g)->child(r)->icon(0).cacheKey());
        EXPECT_EQ(icons.size(), 2u) << "an error icon and a done icon";

        // The rows added one by one are where a whole build puts them.
        const std::vector<std::string> added = TreeLines(tree);
        catalog.SetByProcedure(byProcedure);
        EXPECT_EQ(TreeLines(tree), added);
        EXPECT_EQ(catalog.GroupCaption(0), byProcedure ? audit.GetFullNameFromCatalog() : "dev-0");
        EXPECT_EQ(catalog.GroupCaption(groups - 1), byProcedure ? backup.GetFullNameFromCatalog() : "dev-99");
    }
}

TEST(OutputPageRefresh, PacesReloadsByTheirCost) {
    struct {
        int64_t lastStart, lastEnd; // -1: no reload yet
        int64_t now;
        int64_t wait;
    } cases[] = {
        {-1, -1, 1000, 0},       // the first reload is at once
        {1000, 1010, 1100, 210}, // a cheap reload: the fixed gap of 300 ms
        {1000, 1010, 1400, 0},   // the gap is over
        {1000, 1200, 1300, 700}, // a reload of 200 ms: a pause of 4 x 200
        {1000, 1200, 2000, 0},
    };
    for (const auto& c : cases) {
        OutputPageRefresh pace(300, 5);
        if (c.lastStart >= 0)
            pace.Ran(c.lastStart, c.lastEnd);
        EXPECT_EQ(pace.Wait(c.now), c.wait) << c.lastStart << "-" << c.lastEnd << " at " << c.now;
    }
}

// Finished pairs posted by the run: each one is a focused row at once, the
// page is read at the pace, not once per pair, and a reload of the page the
// engineer scrolled keeps the engineer's position.
TEST_F(OutputPaneTest, RunPairsReloadThePageAtAPaceAndKeepTheScrolledPosition) {
    const QVPESLocation location =
        studiotest::WriteProcedure("Audit", "def QVMain(dev:CDevice):\n    pass\n");
    PESTaskResult result;
    CProcedureOutputPaneDlg pane;
    PESWriteLogCallBackImp callback;
    ShowLiveResult(result, "live", pane, callback);
    if (HasFatalFailure())
        return;
    QTextBrowser* browser = pane.Html().View().Browser();
    int loads = 0;
    QObject::connect(browser, &QTextBrowser::textChanged, browser, [&] { ++loads; });
    const HWND hwnd = pane.GetSafeHwnd();
    auto runAndSettle = [&](const std::vector<std::string>& devices) {
        RunPairs(result, location, devices);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ResultLeaseBoard::Instance().Pending(hwnd) == 0; },
                                           5000, "every pair handled"));
        const std::string last = "#log_" + std::to_string(pane.Catalog().Rows().back().logger->GetId());
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] {
                const std::string url = pane.Html().GetLocationURL();
                return url.size() > last.size() &&
                       url.compare(url.size() - last.size(), last.size(), last) == 0;
            },
            3000, "the last pair's log shown"));
        testsupport::PumpEvents(700); // the writer's reports and their paced reloads
    };

    std::vector<std::string> devices;
    for (int i = 0; i < 80; ++i)
        devices.push_back("dev-" + std::to_string(i));
    runAndSettle(devices);
    EXPECT_EQ(pane.Catalog().Rows().size(), 80u);
    EXPECT_LE(loads, 8) << "80 pairs, read a few times, not once or twice each";
    EXPECT_NE(browser->toPlainText().toStdString().find("checked dev-79"), std::string::npos)
        << "the page read after the writer caught up";

    // The engineer scrolls to the top; the next pairs do not pull the view away.
    QScrollBar* bar = browser->verticalScrollBar();
    ASSERT_GT(bar->value(), 0) << "the view was at the last log, far down; max " << bar->maximum();
    bar->setValue(0);
    const int before = loads;
    runAndSettle({"dev-80", "dev-81"});
    EXPECT_GT(loads, before);
    EXPECT_EQ(bar->value(), 0) << "the engineer's position is kept";
    EXPECT_NE(browser->toPlainText().toStdString().find("checked dev-81"), std::string::npos);
    result.SetCallBack(nullptr);
}

// The run's end shows the finished result again, its first pair's log
// selected, without waiting for the page writer on the window thread: the
// page that only grew is added to, not read whole, until every item is in.
TEST_F(OutputPaneTest, RunEndShowsTheFirstPairInThePageItGrewWithoutAWholeLoad) {
    const QVPESLocation location =
        studiotest::WriteProcedure("Audit", "def QVMain(dev:CDevice):\n    pass\n");
    PESTaskResult result;
    CProcedureOutputPaneDlg pane;
    PESWriteLogCallBackImp callback;
    ShowLiveResult(result, "ends", pane, callback);
    if (HasFatalFailure())
        return;
    const HWND hwnd = pane.GetSafeHwnd();

    std::vector<std::string> devices;
    for (int i = 0; i < 600; ++i) // a page of several shares
        devices.push_back("dev-" + std::to_string(i));
    RunPairs(result, location, devices);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ResultLeaseBoard::Instance().Pending(hwnd) == 0; }, 5000,
                                       "every pair handled"));
    const std::string page = result.GetHtmlNameByLocation(location, false);
    // The pane picks the page at once and its view reads it at the next paced
    // refresh: the loads are counted once the view shows it.
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            return pane.ShownPageFile() == page &&
                   fs::path(pane.Html().View().ShownFile()) == fs::absolute(page).lexically_normal();
        },
        3000, "the run's page"));
    const int loads = pane.Html().View().FullLoads();
    EXPECT_FALSE(pane.ShowsFinishedRun());

    callback.OnTaskEnd(&result);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return pane.ShowsFinishedRun(); }, 5000, "the finished run shown"));
    EXPECT_EQ(result.GetCallBack(), nullptr);
    const PESLogger* first = result.GetAllOrderLogger().begin()->second.front();
    EXPECT_EQ(pane.Html().GetLocationURL(), page + "#log_" + std::to_string(first->GetId()));
    EXPECT_EQ(pane.Html().View().FullLoads(), loads) << "the grown page was added to, not read whole";
    EXPECT_EQ(pane.Catalog().Rows().size(), devices.size());
    const std::string text = pane.Html().View().Browser()->toPlainText().toStdString();
    for (const char* device : {"checked dev-0\n", "checked dev-321\n", "checked dev-599\n"})
        EXPECT_NE(text.find(device), std::string::npos) << device;
    QTextBrowser* browser = pane.Html().View().Browser();
    EXPECT_LT(browser->verticalScrollBar()->value(), browser->verticalScrollBar()->maximum() / 100)
        << "at the first pair's log, the top of the page";
}
