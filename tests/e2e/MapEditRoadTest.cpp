// The map edit loop as an engineer walks it in the running program: Mapdesk
// starts on a copy of the sample workspace, the sample map opens in its
// tabbed view, and every edit (drag, delete, place, page insert, delete and
// rename) marks the map, undoes and redoes as one step, asks before it is
// thrown away, and is found again after a save and a restart.
#include "MapRoad.h"

using namespace maproad;

namespace {
class MapEditRoadTest : public MapRoadTest {};
} // namespace

// Each kind of edit marks the whole map modified (the title shows it); those
// on the undo list go back with one Undo and come again with one Redo from
// the quick-access commands, and Ctrl+Z / Ctrl+Y do the same in the page.
TEST_F(MapEditRoadTest, EveryEditMarksTheMapAndUndoesInOneStep) {
    struct Case {
        const char* name;
        bool undoable;
        std::function<void(OpenMap&)> edit;
        // A fingerprint of what the edit changes.
        std::function<std::string(OpenMap&)> state;
    };
    const auto position = [](const char* name) {
        return [name](OpenMap& m) {
            CCompDevice* d = m.Map()->GetMapCompFinder().FindDevice(name);
            if (!d)
                return std::string("gone");
            return std::to_string(d->GetRect().x()) + "," + std::to_string(d->GetRect().y()) +
                   (d->IsDeleted() ? " deleted" : "");
        };
    };
    const auto pages = [](OpenMap& m) { return std::to_string(m.tabs->GetPageCount()); };
    const Case cases[] = {
        {"drag a device", true,
         [](OpenMap& m) {
             Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), QPoint(60, 40));
         },
         position("HQ-CORE1")},
        {"delete a device", true,
         [](OpenMap& m) {
             Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-FW1"));
             QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_Delete);
         },
         [](OpenMap& m) {
             std::string s;
             for (const auto& c : m.Map()->GetComponentList())
                 s += c->IsDeleted() ? "x" : "o";
             return s;
         }},
        {"place a device", true,
         [](OpenMap& m) {
             // The ribbon's Device button, then a click where it goes.
             m.Page()->SendMessage(WM_COMMAND, mapcommands::ID_DRAW_DEVICE, 0);
             QTest::mouseClick(m.Page()->GetPaintWidget(), Qt::LeftButton, {}, QPoint(30, 30));
         },
         [](OpenMap& m) {
             CCompDevice* d = m.Map()->GetMapCompFinder().FindDevice("Device1");
             return std::string(d && !d->IsDeleted() ? "placed" : "none");
         }},
        {"insert a page", false, [](OpenMap& m) { m.tabs->OnInsertL3Page(); }, pages},
        {"delete a page", false,
         [this](OpenMap& m) {
             answers->AnswerMessageBox(kDeletePageQuestion, IDYES);
             m.tabs->DeletePageAt(m.tabs->GetPageCount() - 1);
         },
         pages},
        {"rename a page", false,
         [this](OpenMap& m) {
             answers->AnswerDialog("CDlgMapName", [](win32::ModalContext& d) {
                 d.SetItemText(IDC_MAP_NAME, "Renamed");
                 d.Press(IDOK);
             });
             m.tabs->RenamePageAt(0);
         },
         [](OpenMap& m) { return m.tabs->GetPageTabText(0, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMap m = Open(package);
        ASSERT_NE(m.Map(), nullptr);
        ASSERT_FALSE(m.doc->IsModified()) << "a map just opened has no changes";
        EXPECT_EQ(m.Title().find(CChildFrame::kModifiedMark), std::string::npos) << m.Title();
        const std::string before = c.state(m);

        c.edit(m);
        testsupport::PumpEvents(10);
        const std::string after = c.state(m);
        EXPECT_NE(after, before) << "the edit changed nothing";
        EXPECT_TRUE(m.doc->IsModified());
        EXPECT_NE(m.Title().find(CChildFrame::kModifiedMark), std::string::npos) << m.Title();

        if (c.undoable) {
            Command(kUndo);
            EXPECT_EQ(c.state(m), before) << "one Undo takes the whole edit back";
            Command(kRedo);
            EXPECT_EQ(c.state(m), after) << "one Redo does it again";
            QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(c.state(m), before) << "Ctrl+Z";
            QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(c.state(m), after) << "Ctrl+Y";
        }
        // Closing without saving leaves the package as it was.
        const std::string bytes = ReadBytes(package);
        answers->AnswerMessageBox("Save changes", IDNO);
        m.frame->SendMessage(WM_CLOSE);
        testsupport::PumpEvents(20);
        EXPECT_EQ(frame->GetActiveMapView(), nullptr) << "No closes the map";
        EXPECT_EQ(ReadBytes(package), bytes);
    }
}

// Drag, delete, a new page, Save Map, quit, start again: all of it is there.
TEST_F(MapEditRoadTest, SavedEditsAreThereAfterARestart) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // Save with nothing changed writes nothing, and the status line says so.
    const auto written = fs::last_write_time(package);
    Command(CTopologyView::kCmdSaveMap);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), CTopologyView::kMapUnchangedText);
    EXPECT_EQ(fs::last_write_time(package), written);
    CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    Drag(*m.Page(), *core, QPoint(80, 20));
    const QRect moved = core->GetRect();
    Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-FW1"));
    QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_Delete);
    m.tabs->OnInsertL3Page();
    const int pageCount = m.tabs->GetPageCount();
    const std::string newPage = m.tabs->GetPageTabText(pageCount - 1, false);
    ASSERT_TRUE(m.doc->IsModified());

    // The save counts its pages in the status bar as it goes.
    std::vector<std::pair<int, int>> progress;
    ChartroomCenter::Instance()->SetProgressReporter([&](int done, int total) {
        progress.emplace_back(done, total);
        frame->ShowProgress(done, total);
    });
    Command(CTopologyView::kCmdSaveMap);
    EXPECT_FALSE(m.doc->IsModified());
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), CTopologyView::kMapSavedText);
    EXPECT_EQ(m.Title().find(CChildFrame::kModifiedMark), std::string::npos) << m.Title();
    ASSERT_GE(progress.size(), 3u) << "begin, a step per changed page, end";
    EXPECT_EQ(progress.front().first, -1);
    EXPECT_EQ(progress.back().first, progress.back().second);
    EXPECT_EQ(frame->GetProgressPos(), 0) << "the bar is back at rest";

    Quit(IDCANCEL); // nothing is modified: no map question may come
    for (const auto& seen : answers->Seen())
        EXPECT_EQ(seen.find(shell::kSaveMaps), std::string::npos) << seen;
    Start();
    OpenMap again = Open(package);
    ASSERT_NE(again.Map(), nullptr);
    ASSERT_EQ(again.tabs->GetPageCount(), pageCount);
    EXPECT_EQ(again.tabs->GetPageTabText(pageCount - 1, false), newPage);
    again.tabs->ActivatePage(0);
    CNetMap* first = again.Map();
    ASSERT_NE(first->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_EQ(first->GetMapCompFinder().FindDevice("HQ-CORE1")->GetRect(), moved);
    EXPECT_EQ(first->GetMapCompFinder().FindDevice("HQ-FW1"), nullptr);
    EXPECT_FALSE(again.doc->IsModified());
}

// The question on closing an edited map: Yes saves and closes, No closes
// without saving, Cancel keeps the window and its changes.
TEST_F(MapEditRoadTest, ClosingAnEditedMapAsksFirst) {
    struct Case {
        int answer;
        bool closed;
        bool saved;
    } cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string bytes = ReadBytes(package);
        OpenMap m = Open(package);
        ASSERT_NE(m.Map(), nullptr);
        Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE2"), QPoint(30, 30));
        std::vector<std::string> asked;
        answers->Add([&](win32::ModalContext& box) {
            if (box.Kind() != win32::ModalKind::MessageBox)
                return false;
            asked.push_back(box.Text());
            box.Press(c.answer);
            return true;
        });
        m.frame->SendMessage(WM_CLOSE);
        testsupport::PumpEvents(20);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("Sample Network.map"), std::string::npos) << asked[0];
        EXPECT_EQ(frame->GetActiveMapView() == nullptr, c.closed);
        EXPECT_EQ(ReadBytes(package) != bytes, c.saved);
        answers = std::make_unique<testsupport::ModalAnswerers>();
        if (!c.closed) {
            EXPECT_TRUE(m.doc->IsModified());
            answers->AnswerMessageBox("Save changes", IDNO);
            m.frame->SendMessage(WM_CLOSE);
            testsupport::PumpEvents(20);
        }
    }
    // Quitting with an unsaved drag asks too, and Yes saves it.
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE2"), QPoint(-40, 10));
    const QRect moved = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE2")->GetRect();
    Quit(IDYES);
    bool asked = false;
    for (const auto& seen : answers->Seen())
        asked = asked || seen.find(shell::kSaveMaps) != std::string::npos;
    EXPECT_TRUE(asked);
    chartroom::MapPages saved;
    ASSERT_TRUE(saved.OpenPackage(package));
    ASSERT_NE(saved.GetPage(0)->GetMapCompFinder().FindDevice("HQ-CORE2"), nullptr);
    EXPECT_EQ(saved.GetPage(0)->GetMapCompFinder().FindDevice("HQ-CORE2")->GetRect(), moved);
}

// A save that cannot write the package says so, keeps the map open and
// modified, and leaves the previous package as it was.
// Ctrl+S on the page saves the map as the quick-access Save does.
TEST_F(MapEditRoadTest, CtrlSOnThePageSavesTheMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    Drag(*m.Page(), *core, QPoint(80, 20));
    ASSERT_TRUE(m.doc->IsModified());
    const auto written = fs::last_write_time(package);

    QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_S, Qt::ControlModifier);
    testsupport::PumpEvents(10);
    EXPECT_FALSE(m.doc->IsModified());
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), CTopologyView::kMapSavedText);
    EXPECT_NE(fs::last_write_time(package), written);
}

TEST_F(MapEditRoadTest, AFailedSaveSaysWhatFailedAndKeepsEverything) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), QPoint(50, 0));
    const std::string bytes = ReadBytes(package);
    // The package is written through a temporary file beside it; a folder
    // in its place makes the write fail.
    const fs::path blocker = package.string() + ".tmp" + std::to_string(::getpid());
    fs::create_directories(blocker / "in-the-way");

    std::vector<std::string> texts;
    answers->RecordMessageBoxes(texts);
    Command(CTopologyView::kCmdSaveMap);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(kSaveFailed, 0), 0u) << texts[0];
    EXPECT_GT(texts[0].size(), std::string(kSaveFailed).size()) << "the message says why";
    EXPECT_TRUE(m.doc->IsModified());
    EXPECT_NE(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(ReadBytes(package), bytes);

    // Once the way is clear the same map saves.
    fs::remove_all(blocker);
    answers = std::make_unique<testsupport::ModalAnswerers>();
    Command(CTopologyView::kCmdSaveMap);
    EXPECT_FALSE(m.doc->IsModified());
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), CTopologyView::kMapSavedText);
    EXPECT_NE(ReadBytes(package), bytes);
}

// New Map gives a page to draw on; its first save asks for a name.
TEST_F(MapEditRoadTest, NewMapIsDrawnOnAndSavedUnderAName) {
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr) << "New Map opens a map window";
    ASSERT_NE(view->GetNetMap(), nullptr) << "with a page";
    // The Device popup's firewall entry, then a click on the page.
    Command(34113);
    QTest::mouseClick(view->GetPaintWidget(), Qt::LeftButton, {}, QPoint(120, 90));
    ASSERT_NE(view->GetNetMap()->GetMapCompFinder().FindDevice("Device1"), nullptr);
    EXPECT_EQ(view->GetNetMap()->GetMapCompFinder().FindDevice("Device1")->GetType(), canvas::kTypeFirewall);

    const fs::path chosen = fs::path(HomeFolder()) / "Branch Office.map";
    answers->AnswerFileDialog(chosen.string());
    Command(CTopologyView::kCmdSaveMap);
    ASSERT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_EQ(std::string(view->GetDocument()->GetTitle().GetString()), "Branch Office.map");

    chartroom::MapPages saved;
    ASSERT_TRUE(saved.OpenPackage(chosen));
    EXPECT_NE(saved.GetPage(0)->GetMapCompFinder().FindDevice("Device1"), nullptr);
}

// Running a procedure on the map from the ribbon saves an edited map first.
TEST_F(MapEditRoadTest, RunningOnTheMapSavesItFirst) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), QPoint(20, 20));
    ASSERT_EQ(frame->GetActiveMapView(), m.Page());
    answers->AnswerMessageBox(CTopologyView::kSaveBeforeRun, IDOK);
    Command(34530);
    EXPECT_FALSE(m.doc->IsModified()) << "the map was saved before the run";
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr) << "the run dialog opens on the saved map";
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// A map opened under the workspace is operated in it: its context names the
// workspace's network, its topology is the workspace's, and a highlight put
// on devices comes off with the map's Clear Highlight command.
TEST_F(MapEditRoadTest, TheMapIsOperatedUnderTheOpenWorkspace) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    MapOpContext context;
    ASSERT_TRUE(m.Page()->GetMapOpContext(&context));
    EXPECT_NE(context.pDocument, nullptr);
    ASSERT_NE(m.Page()->GetCurrentGlobalDevstock(), nullptr);
    EXPECT_TRUE(m.Page()->GetCurrentGlobalDevstock()->HasDevice("HQ-CORE1"));

    m.Page()->HighlightDevices({"HQ-CORE1", "HQ-CORE2"}, true);
    CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    EXPECT_TRUE(core->IsHighlighted());
    int litLinks = 0;
    for (const auto& c : m.Map()->GetComponentList())
        if (c->GetType() == canvas::kTypeLink && c->IsHighlighted())
            ++litLinks;
    EXPECT_GE(litLinks, 1) << "the link between the two cores";
    Command(33911); // Clear Highlight
    for (const auto& c : m.Map()->GetComponentList())
        EXPECT_FALSE(c->IsHighlighted()) << c->GetName();
    EXPECT_FALSE(m.doc->IsModified()) << "a highlight is no change of the map";
}

// The view tells the modules when it becomes active (message 2055 with the
// view and the workspace it is operated under), answers the messages about
// its map, and leaves the dispatchers when it closes.
TEST_F(MapEditRoadTest, TheViewTellsTheModulesAndLeavesWithItsMap) {
    struct Listener : MessageReceiver {
        Listener() : MessageReceiver(0x7E57) {}
        bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override {
            if (message == maps::kMsgMapViewActivation)
                seen.emplace_back(reinterpret_cast<void*>(wParam), reinterpret_cast<void*>(lParam));
            return false;
        }
        std::vector<std::pair<void*, void*>> seen;
    } listener;
    MessageDispatcher::Instance()->Register(&listener);

    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    EXPECT_FALSE(m.doc->IsModified());
    m.tabs->ActivatePage(1);
    m.tabs->ActivatePage(0);
    ASSERT_FALSE(listener.seen.empty());
    EXPECT_EQ(listener.seen.back().first, static_cast<void*>(m.Page()));
    MapOpContext context;
    m.Page()->GetMapOpContext(&context);
    EXPECT_EQ(listener.seen.back().second, static_cast<void*>(context.pDocument));

    // A monitor value label of a device goes on request (message 2563).
    auto label = std::make_unique<canvas::CCompLabel>();
    label->SetOwnerName("HQ-CORE1");
    label->SetValueType(3);
    label->SetRect(QRect(10, 10, 40, 12));
    canvas::CCompBase* added = m.Map()->AddComponent(std::move(label));
    maps::MonitorValueRecord record;
    record.text = "HQ-CORE1";
    record.valueType = 3;
    std::uint64_t mapId = m.Map()->GetId();
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(maps::kMsgRemoveDeviceValueLabels,
                                                   reinterpret_cast<WPARAM>(&record),
                                                   reinterpret_cast<LPARAM>(&mapId), &result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(added->IsDeleted());

    // Closed, the views answer nothing any more.
    answers->AnswerMessageBox("Save changes", IDNO);
    m.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    result = 0;
    EXPECT_EQ(MessageDispatcher::Instance()->DispatchMessage(maps::kMsgRemoveDeviceValueLabels,
                                                             reinterpret_cast<WPARAM>(&record),
                                                             reinterpret_cast<LPARAM>(&mapId), &result),
              0);
    MessageDispatcher::Instance()->UnRegister(listener.GetID());
}

// The ribbon's map commands work on the map on screen; the modules this
// platform lacks say so once, plainly.
TEST_F(MapEditRoadTest, RibbonMapCommandsWorkOnTheMapOnScreen) {
    outside::ResetNotAvailableNotices();
    const auto enabled = [this](UINT id) {
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(frame, TRUE);
        return state.m_bEnabled != FALSE;
    };
    EXPECT_FALSE(enabled(shell::ID_MAP_LIVE_BENCHMARK)) << "no map on screen";

    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    for (UINT id : {UINT(shell::ID_MAP_LIVE_BENCHMARK), UINT(shell::ID_MAP_SHOW_COMMAND),
                    UINT(shell::ID_MAP_SHOW_COMMAND_RESULTS), UINT(CTopologyView::kCmdSaveMap),
                    UINT(CTopologyView::kCmdSaveMapAs), UINT(kUndo)})
        EXPECT_TRUE(enabled(id) || id == kUndo) << id;
    EXPECT_FALSE(enabled(kUndo)) << "nothing to undo yet";

    std::vector<std::string> texts;
    answers->RecordMessageBoxes(texts);
    Command(shell::ID_MAP_LIVE_BENCHMARK);
    Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"));
    Command(shell::ID_MAP_LIVE_BENCHMARK);
    Command(shell::ID_MAP_LIVE_BENCHMARK); // told again: each command is asked anew
    Command(shell::ID_DISCOVER_LIVE_NETWORK);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], shell::kNoDeviceSelected);
    EXPECT_EQ(texts[1], outside::NotAvailableText(SlapanelCenter::kLiveAccess));
    EXPECT_EQ(texts[2], outside::NotAvailableText(SlapanelCenter::kLiveAccess));
    EXPECT_EQ(texts[3], outside::NotAvailableText(SlapanelCenter::kDiscovery));
}
