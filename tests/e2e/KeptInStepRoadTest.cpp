// The kept-in-step road: with "Sample Network" and a second map open under
// the sample workspace, what is renamed or deleted elsewhere follows on
// every open map that shows it: a saved path (D-route) renamed in the
// workspace is renamed on both maps, one deleted leaves both, a monitor
// value label removed for one map leaves only that map. The private
// messages of a map page (blink, edit a note or a text, the placement
// requests) act only on a lent payload of their own kind, and a closed map
// hears nothing more.
#include "MapRoad.h"

#include "maps/CDropAssistant.h"
#include "maps/PlacementRequests.h"
#include "maps/TopViewNotices.h"

#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "canvas/CompPath.h"
#include "corelib/EventDispatcher.h"
#include "corelib/FrameMessages.h"
#include "corelib/MessageDispatcher.h"
#include "mapcommands/PathCommands.h"

#include "mfc/AfxCtrls.h"

#include <QWidget>

using namespace maproad;
using canvas::CCompPathlet;

namespace {

class KeptInStepRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        AnswerMenusWith(choose);
    }
    OpenMap OpenSecondMap() {
        const fs::path campus = fs::path(HomeFolder()) / "HQ Campus.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus.map", campus);
        return Open(campus);
    }
    // A right click on empty space of the map, choosing the command.
    void RightClickEmptySpace(OpenMap& m, int command) {
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        QPoint blank(-1, -1);
        const QSize size = view.GetNetMap()->GetNetMapSize();
        for (int y = 300; y < size.height() && blank.x() < 0; y += 40)
            for (int x = 20; x < size.width() && blank.x() < 0; x += 40)
                if (!view.GetNetMap()->HitTest(QPoint(x, y)) &&
                    !view.GetNetMap()->HitTest(QPoint(x + 200, y + 60)))
                    blank = QPoint(x, y);
        ASSERT_GE(blank.x(), 0);
        view.ScrollToPosition(CPoint(std::max(0, blank.x() - 300), std::max(0, blank.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(blank);
        choose = command;
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
        choose = 0;
    }
    static PathletManager* Store() { return CBaseline::Instance()->GetPathletManager(); }
    static CCompPathlet* PathObjectOf(CNetMap& map, std::uint64_t guid) {
        for (CCompPathlet* p : map.GetPathlets())
            if (p->GetObjectGuid() == guid)
                return p;
        return nullptr;
    }
    // A value label of the device, as a monitor puts it on a map.
    static canvas::CCompLabel* AddValueLabel(CNetMap& map, const std::string& device, int valueType) {
        auto label = std::make_unique<canvas::CCompLabel>();
        label->SetOwnerName(device);
        label->SetValueType(valueType);
        label->SetTexts({"42%"});
        label->SetRect(QRect(40, 40, 60, 20));
        return static_cast<canvas::CCompLabel*>(map.AddComponent(std::move(label)));
    }
    // Message 2563 for the map: the device's value label of that type goes.
    static LRESULT RemoveValueLabel(std::uint64_t mapId, const char* device, int valueType, int kind = 5) {
        maps::MonitorValueRecord record;
        record.kind = kind;
        record.text = device;
        record.valueType = valueType;
        LRESULT result = 0;
        MessageDispatcher::Instance()->DispatchMessage(maps::kMsgRemoveDeviceValueLabels,
                                                       reinterpret_cast<WPARAM>(&record),
                                                       reinterpret_cast<LPARAM>(&mapId), &result);
        return result;
    }

    int choose = 0;
};

TEST_F(KeptInStepRoadTest, SavedPathRenamedAndDeletedInTheWorkspaceFollowsOnEveryOpenMap) {
    OpenMap a = Open(package);
    ASSERT_NE(a.Map(), nullptr);
    RightClickEmptySpace(a, mapcommands::ID_PATH_NEW);
    std::uint64_t guid = 0;
    for (CCompPathlet* p : a.Map()->GetPathlets())
        guid = p->GetObjectGuid() != 0 ? p->GetObjectGuid() : guid;
    ASSERT_NE(guid, 0u) << "a new D-route on the map";
    PathletEntity* entity = Store()->Find(QVGuid2(guid));
    ASSERT_NE(entity, nullptr);

    // The same D-route dropped onto a second map.
    OpenMap b = OpenSecondMap();
    ASSERT_NE(b.Map(), nullptr);
    maps::PathDropRequest drop;
    drop.id = QVGuid2(guid);
    drop.name = mapcommands::kPathletDropMarker;
    drop.kind = mapcommands::kPathletDropKind;
    drop.x = 120;
    drop.y = 620;
    {
        LentFramePayload<maps::PathDropRequestPayload> lent(drop);
        EXPECT_EQ(b.Page()->SendMessage(maps::kMsgPathDropRequest, 0, static_cast<LPARAM>(lent.Handle())), 1);
    }
    ASSERT_NE(PathObjectOf(*b.Map(), guid), nullptr);
    a.Map()->SetModified(false);
    b.Map()->SetModified(false);

    // Another saved path, shown on neither map, renamed: neither changes.
    PathletEntity* elsewhere = Store()->createPathlet(PathletEntity::kPointToPoint, "");
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->SetName("Not drawn");
    Store()->Update(*elsewhere);
    EXPECT_FALSE(a.Map()->IsModified());
    EXPECT_FALSE(b.Map()->IsModified());

    entity->SetName("Core to WAN");
    ASSERT_TRUE(Store()->Update(*entity));
    for (OpenMap* m : {&a, &b}) {
        CCompPathlet* shown = PathObjectOf(*m->Map(), guid);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetName(), "Core to WAN") << m->Title();
        EXPECT_EQ(shown->GetObjectName(), "Core to WAN") << m->Title();
        EXPECT_TRUE(m->Map()->IsModified()) << "the engineer saves the rename: " << m->Title();
    }

    // Deleted from the first map, which takes it out of the workspace: gone
    // from both maps, and no longer the first map's active path.
    a.Page()->GetMapEditCtrl()->SetObjectSelect(PathObjectOf(*a.Map(), guid), true);
    ASSERT_EQ(a.Page()->GetActivePathletID().GetValue(), guid);
    answers->AnswerMessageBox(mapcommands::kDeletePathText, IDYES);
    a.Page()->SendMessage(WM_COMMAND, mapcommands::ID_PATH_DELETE, 0);
    EXPECT_EQ(Store()->Find(QVGuid2(guid)), nullptr);
    for (OpenMap* m : {&a, &b})
        EXPECT_EQ(PathObjectOf(*m->Map(), guid), nullptr) << m->Title();
    EXPECT_EQ(a.Page()->GetMapEditCtrl()->GetSelectCount(), 0);
    EXPECT_FALSE(a.Page()->GetActivePathletID().IsValid());
}

TEST_F(KeptInStepRoadTest, ValueLabelsLeaveOnlyTheMapNamedAndNotWhileItIsMonitored) {
    OpenMap a = Open(package);
    OpenMap b = OpenSecondMap();
    ASSERT_TRUE(a.Map() && b.Map());
    canvas::CCompLabel* onA = AddValueLabel(*a.Map(), "HQ-CORE1", 3);
    canvas::CCompLabel* onB = AddValueLabel(*b.Map(), "HQ-CORE1", 3);

    EXPECT_EQ(RemoveValueLabel(a.Map()->GetId(), "HQ-CORE1", 3, 4), 0) << "a record of another kind";
    EXPECT_FALSE(onA->IsDeleted());
    a.Map()->SetMonitoring(true);
    EXPECT_EQ(RemoveValueLabel(a.Map()->GetId(), "HQ-CORE1", 3), 1);
    EXPECT_FALSE(onA->IsDeleted()) << "a monitored map keeps its labels";
    a.Map()->SetMonitoring(false);
    EXPECT_EQ(RemoveValueLabel(a.Map()->GetId(), "HQ-CORE1", 3), 1);
    EXPECT_TRUE(onA->IsDeleted());
    EXPECT_FALSE(onB->IsDeleted()) << "the other map is not the one named";
}

// Each private message of the page with the payload it takes, a plain
// number, and another message's payload: only its own acts.
TEST_F(KeptInStepRoadTest, PrivateMessagesActOnlyOnTheirOwnLentPayload) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    CNetMap& map = *m.Map();
    auto text = std::make_unique<canvas::CCompText>(canvas::kTypeText);
    text->SetText("Core room");
    text->SetRect(QRect(700, 500, 120, 30));
    canvas::CCompBase* placedText = map.AddComponent(std::move(text));
    auto note = std::make_unique<canvas::CCompText>(canvas::kTypeMapNote);
    note->SetText("Check the uplinks");
    note->SetRect(QRect(900, 500, 160, 40));
    canvas::CCompBase* placedNote = map.AddComponent(std::move(note));
    CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);

    LentFramePayload<CTopologyView::BlinkObjectRequest> blink(std::string("HQ-CORE1"));
    LentFramePayload<CTopologyView::BlinkObjectRequest> blinkNothing(std::string("NOT-ON-MAP"));
    LentFramePayload<CTopologyView::EditTextRequest> editText(placedText->GetId());
    LentFramePayload<CTopologyView::EditTextRequest> editNoteAsText(placedNote->GetId());
    LentFramePayload<CTopologyView::EditMapNoteRequest> editNote(placedNote->GetId());
    std::string rawName = "HQ-CORE1";
    const auto raw = reinterpret_cast<WPARAM>(&rawName);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
        canvas::CCompBase* edited; // what is edited in place afterwards
        bool blinks;
    };
    const Case cases[] = {
        {"blink by name", CTopologyView::kMsgBlinkObject, blink.Handle(), 0, 1, nullptr, true},
        {"blink a name the map lacks", CTopologyView::kMsgBlinkObject, blinkNothing.Handle(), 0, 1, nullptr,
         false},
        {"blink without payload", CTopologyView::kMsgBlinkObject, 0, 0, 0, nullptr, false},
        {"blink with a bare string's address", CTopologyView::kMsgBlinkObject, raw, 0, 0, nullptr, false},
        {"blink with an edit request", CTopologyView::kMsgBlinkObject, editText.Handle(), 0, 0, nullptr,
         false},
        {"edit a text", CTopologyView::kMsgEditText, editText.Handle(), 0, 1, placedText, false},
        {"edit a note as a text", CTopologyView::kMsgEditText, editNoteAsText.Handle(), 0, 0, nullptr, false},
        {"edit a note", CTopologyView::kMsgEditMapNote, editNote.Handle(), 0, 1, placedNote, false},
        {"edit a note with a text's request", CTopologyView::kMsgEditMapNote, editText.Handle(), 0, 0,
         nullptr, false},
        {"edit a note with a bare address", CTopologyView::kMsgEditMapNote,
         reinterpret_cast<WPARAM>(placedNote), 0, 0, nullptr, false},
        {"device request without payload", maps::kMsgDropDeviceRequest, 0, 0, 0, nullptr, false},
        {"device request with a bare address", maps::kMsgDropDeviceRequest, 0, static_cast<LPARAM>(raw), 0,
         nullptr, false},
        {"path request without payload", maps::kMsgPathDropRequest, 0, 0, 0, nullptr, false},
        {"LAN request with a blink request", maps::kMsgLanRequest, 0, static_cast<LPARAM>(blink.Handle()), 0,
         nullptr, false},
    };
    const std::size_t live = map.GetComponentList().size();
    for (const Case& c : cases) {
        view.CancelEditing();
        view.GetMapEditCtrl()->SelectClear();
        core->SetHighlighted(false);
        EXPECT_EQ(view.SendMessage(c.message, c.wParam, c.lParam), c.answer) << c.what;
        EXPECT_EQ(view.GetEditingObject(), c.edited) << c.what;
        EXPECT_EQ(core->IsHighlighted(), c.blinks) << c.what;
        EXPECT_EQ(view.GetMapEditCtrl()->GetSelectCount(), c.blinks ? 1 : 0) << c.what;
        EXPECT_EQ(map.GetComponentList().size(), live) << c.what;
    }
    EXPECT_EQ(rawName, "HQ-CORE1");

    // The editor lies over the text where the page shows it, zoomed and
    // scrolled.
    view.CancelEditing();
    view.OnSetZoom(1.5);
    view.ScrollToPosition(CPoint(600, 400));
    ASSERT_EQ(view.SendMessage(CTopologyView::kMsgEditText, editText.Handle(), 0), 1);
    ASSERT_NE(view.GetTextEditCtrl(), nullptr);
    const QRect editor = view.GetTextEditCtrl()->GetWidget()->geometry();
    EXPECT_EQ(editor.topLeft(), view.GetViewport().MapToWindow(placedText->GetRect().topLeft()));
    EXPECT_TRUE(editor.contains(view.GetViewport().MapToWindow(placedText->GetRect().center())));
    view.CancelEditing();
}

// A map window that was closed hears no more events, even before the view
// object itself is gone.
TEST_F(KeptInStepRoadTest, AClosedMapHearsNothingMore) {
    OpenMap a = Open(package);
    OpenMap b = OpenSecondMap();
    ASSERT_TRUE(a.Map() && b.Map());
    const int listening = EventDispatcher::Instance()->DoAfter(maps::kEvent1311, 0, nullptr);
    const int receiver = b.Page()->GetMessageReceiverId();
    ASSERT_GE(receiver, 0);
    b.frame->SendMessage(WM_CLOSE);
    // Straight away, before the event loop frees the view.
    EXPECT_EQ(EventDispatcher::Instance()->DoAfter(maps::kEvent1311, 0, nullptr), listening - 1);
    maps::MonitorValueRecord record;
    record.text = "HQ-CORE1";
    std::uint64_t id = 0;
    EXPECT_EQ(MessageDispatcher::Instance()->CallReceiver(receiver, maps::kMsgRemoveDeviceValueLabels,
                                                          reinterpret_cast<WPARAM>(&record),
                                                          reinterpret_cast<LPARAM>(&id)),
              0);
    testsupport::PumpEvents(10);
    EXPECT_EQ(EventDispatcher::Instance()->DoAfter(maps::kEvent1311, 0, nullptr), listening - 1);
}

} // namespace
