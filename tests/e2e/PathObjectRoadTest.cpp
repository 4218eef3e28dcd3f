// The saved-path road: from the map's right-click menus an engineer puts a
// new D-route on "Sample Network", makes two devices its source and
// destination through the interface chooser, shows it on the map (its path
// is calculated and drawn), finds it again after saving and reopening the
// map, and deletes it from the map and the workspace. A drawn path is saved
// as a D-route, given two texts, logged hop by hop, recalculated, and taken
// off the map by another module's message; another module's device command
// reaches the frame.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CompPath.h"
#include "canvas/PathGeometry.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "mapcommands/CChooseInterfaceDlg.h"
#include "mapcommands/CPathTextsDlg.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"

#include "mfc/CMenu.h"

#include <QWidget>

#include <set>

using namespace maproad;
using namespace mapcommands;
using canvas::CCompPathlet;
using canvas::CPathLinkBezier;

namespace {

// Whoever runs analysis tasks: what the map hands it for a saved path.
struct PathTaskReceiver : MessageReceiver {
    PathTaskReceiver() : MessageReceiver(9051) { MessageDispatcher::Instance()->Register(this); }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT*) override {
        if (message != kMsgPathTaskRequest)
            return false;
        const auto* request = reinterpret_cast<const PathTaskRequest*>(wParam);
        taskName = request->taskName;
        targets = request->targets;
        return true;
    }
    std::string taskName;
    std::map<int, std::vector<std::string>> targets;
};

class PathObjectRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        AnswerMenus();
    }
    // Every popup menu is answered with the command in `choose`; what it
    // offered is kept.
    void AnswerMenus() {
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            offered.clear();
            for (int id : modal.ControlIds())
                offered.insert(id);
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
    }

    // A right click on the map point as the mouse makes it, choosing the
    // command from the menu shown.
    void RightClick(OpenMap& m, QPoint mapPoint, int command) {
        CTopologyView& view = *m.Page();
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, mapPoint.x() - 300), std::max(0, mapPoint.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(mapPoint);
        choose = command;
        QWidget* surface = view.GetPaintWidget();
        QTest::mousePress(surface, Qt::RightButton, {}, at);
        QTest::mouseRelease(surface, Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
        choose = 0;
    }
    void RightClickDevice(OpenMap& m, const char* name, int command) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        ASSERT_NE(dev, nullptr) << name;
        RightClick(m, dev->Center(), command);
    }
    // A point of the map with nothing on it.
    static QPoint EmptySpace(CTopologyView& view) {
        const QSize size = view.GetNetMap()->GetNetMapSize();
        for (int y = 300; y < size.height(); y += 40)
            for (int x = 20; x < size.width(); x += 40)
                if (!view.GetNetMap()->HitTest(QPoint(x, y)) &&
                    !view.GetNetMap()->HitTest(QPoint(x + 200, y + 60)))
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
    static std::vector<CCompPathlet*> SavedPaths(CNetMap& map) {
        std::vector<CCompPathlet*> saved;
        for (CCompPathlet* p : map.GetPathlets())
            if (p->GetObjectGuid() != 0)
                saved.push_back(p);
        return saved;
    }
    static PathletManager* Store() { return CBaseline::Instance()->GetPathletManager(); }
    // Answers the interface chooser with the interface whose line starts
    // with `name`, and keeps the lines offered.
    void ChooseInterface(const std::string& name) {
        answers->AnswerDialog("CChooseInterfaceDlg", [this, name](win32::ModalContext& d) {
            EXPECT_TRUE(d.Caption() == "Select Interface" || d.Caption() == "Select Gateway") << d.Caption();
            auto* dlg = static_cast<CChooseInterfaceDlg*>(static_cast<CDialog*>(d.Object()));
            CListBox& list = dlg->GetList();
            interfaces.clear();
            for (int i = 0; i < list.GetCount(); ++i) {
                CString text;
                list.GetText(i, text);
                interfaces.push_back(text.GetString());
                if (interfaces.back().rfind(name, 0) == 0)
                    list.SetCurSel(i);
            }
            d.Press(IDOK);
        });
    }

    std::set<int> offered;
    int choose = 0;
    std::vector<std::string> interfaces;
};

TEST_F(PathObjectRoadTest, NewDRouteGetsItsEndsIsDrawnSavedWithTheMapAndDeleted) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const QPoint blank = EmptySpace(*m.Page());
    ASSERT_GE(blank.x(), 0);

    // Before a D-route is active, a device offers no end to set.
    RightClickDevice(m, "HQ-CORE1", 0);
    EXPECT_FALSE(offered.count(ID_PATH_SET_SOURCE));

    RightClick(m, blank, ID_PATH_NEW);
    ASSERT_TRUE(offered.count(ID_PATH_NEW)) << "the map's menu offers New D-route";
    std::vector<CCompPathlet*> saved = SavedPaths(*m.Map());
    ASSERT_EQ(saved.size(), 1u);
    CCompPathlet* object = saved.front();
    PathletEntity* entity = Store()->Find(QVGuid2(object->GetObjectGuid()));
    ASSERT_NE(entity, nullptr) << "the D-route is kept in the workspace";
    EXPECT_EQ(entity->GetName(), "D-route 1");
    EXPECT_EQ(entity->getMapId().GetValue(), m.Map()->GetId());
    EXPECT_EQ(entity->getCreator(), CGlobalSet::GetCurUser());
    EXPECT_LT((object->GetRect().topLeft() - blank).manhattanLength(), 400) << "placed near the menu's point";
    EXPECT_EQ(object->GetLines(), (std::vector<std::string>{"From: (not set)", "To: (not set)"}));
    EXPECT_EQ(m.Page()->GetActivePathletID(), entity->GetGuid());

    ChooseInterface("Loopback0");
    RightClickDevice(m, "HQ-CORE1", ID_PATH_SET_SOURCE);
    ASSERT_TRUE(offered.count(ID_PATH_SET_SOURCE)) << "the active D-route's ends are offered";
    ASSERT_FALSE(interfaces.empty()) << "the chooser listed the device's interfaces";
    EXPECT_NE(interfaces.front().find("10.1.255.1 / 255.255.255.255"), std::string::npos)
        << interfaces.front();
    entity = Store()->Find(QVGuid2(object->GetObjectGuid()));
    EXPECT_EQ(entity->getSource(), (PathEndpoint{"10.1.255.1", "255.255.255.255"}));
    CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    EXPECT_TRUE(core->GetState() & canvas::kStatePathSource);

    // A cancelled chooser leaves the destination unset.
    answers->AnswerDialog("CChooseInterfaceDlg", [](win32::ModalContext& d) { d.Press(IDCANCEL); });
    RightClickDevice(m, "HQ-WAN-R2", ID_PATH_SET_DEST);
    EXPECT_FALSE(Store()->Find(entity->GetGuid())->getDest().IsSet());
    ChooseInterface("Loopback0");
    RightClickDevice(m, "HQ-WAN-R2", ID_PATH_SET_DEST);
    EXPECT_EQ(Store()->Find(entity->GetGuid())->getDest().address, "10.1.255.6");
    EXPECT_TRUE(m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R2")->GetState() &
                canvas::kStatePathDestination);
    EXPECT_EQ(object->GetLines(), (std::vector<std::string>{"From: 10.1.255.1", "To: 10.1.255.6"}));

    // Shown on the map: the path between its ends is calculated and drawn,
    // and the D-route's object stays where it was.
    const QPoint corner = object->GetRect().topLeft();
    RightClick(m, object->GetRect().center(), ID_PATH_OPEN_ON_MAP);
    ASSERT_TRUE(offered.count(ID_PATH_OPEN_ON_MAP));
    EXPECT_FALSE(offered.count(ID_PATH_OPEN)) << "the saved-path menu leaves out Open";
    saved = SavedPaths(*m.Map());
    ASSERT_EQ(saved.size(), 1u);
    object = saved.front();
    EXPECT_EQ(object->GetRect().topLeft(), corner);
    EXPECT_EQ(object->GetName(), "D-route 1");
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(object->GetId());
    ASSERT_FALSE(branches.empty());
    for (const CPathLinkBezier* b : branches) {
        EXPECT_EQ(b->GetEnd(), "reached");
        EXPECT_EQ(b->GetHops().front().device, "HQ-CORE1");
        EXPECT_EQ(b->GetHops().back().device, "HQ-WAN-R2");
    }
    const canvas::ObjectId guid = object->GetObjectGuid();
    const size_t branchCount = branches.size();

    Command(CTopologyView::kCmdSaveMap);
    EXPECT_FALSE(m.doc->IsModified());
    Quit(IDCANCEL);
    answers = std::make_unique<testsupport::ModalAnswerers>();
    Start();
    AnswerMenus();
    OpenMap again = Open(package);
    ASSERT_NE(again.Map(), nullptr);
    saved = SavedPaths(*again.Map());
    ASSERT_EQ(saved.size(), 1u) << "the D-route came back with the map";
    EXPECT_EQ(saved.front()->GetObjectGuid(), guid);
    EXPECT_EQ(again.Map()->GetPathLinks(saved.front()->GetId()).size(), branchCount);
    ASSERT_NE(Store()->Find(QVGuid2(guid)), nullptr) << "and with the workspace";

    // Its task goes to whoever runs analysis tasks.
    {
        PathTaskReceiver tasks;
        again.Page()->GetMapEditCtrl()->SelectClear();
        again.Page()->GetMapEditCtrl()->SetObjectSelect(saved.front(), true);
        Command(ID_PATH_RUN_TASK);
        EXPECT_EQ(tasks.taskName, "D-route 1.Task");
        EXPECT_EQ(tasks.targets[0], (std::vector<std::string>{QVGuid2(guid).ToString(0)}));
    }

    // Deleting asks first; No keeps it, Yes takes it off the map and out of
    // the workspace.
    answers->AnswerMessageBox(kDeletePathText, IDNO);
    RightClick(again, saved.front()->GetRect().center(), ID_PATH_DELETE);
    ASSERT_EQ(SavedPaths(*again.Map()).size(), 1u);
    answers->AnswerMessageBox(kDeletePathText, IDYES);
    RightClick(again, saved.front()->GetRect().center(), ID_PATH_DELETE);
    EXPECT_TRUE(SavedPaths(*again.Map()).empty());
    EXPECT_TRUE(again.Map()->GetPathLinks(saved.front()->GetId()).empty());
    EXPECT_EQ(Store()->Find(QVGuid2(guid)), nullptr);
    EXPECT_FALSE(again.Page()->GetActivePathletID().IsValid());
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(PathObjectRoadTest, ADrawnPathIsSavedAsADRouteGivenTextsLoggedAndRecalculated) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    canvas::CMapEditCtrl* edit = m.Page()->GetMapEditCtrl();
    edit->SelectClear();
    edit->SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice("HQ-CORE2"), true);
    edit->SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice("HQ-PC1"), true);
    Command(ID_PATH_BETWEEN_SELECTED);
    ASSERT_EQ(m.Map()->GetPathlets().size(), 1u);
    CCompPathlet* object = m.Map()->GetPathlets().front();
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(object->GetId());
    ASSERT_GE(branches.size(), 2u);
    const canvas::PathCurve middle = canvas::PathLinkCurves(*m.Map(), *branches.front()).front();
    const QPoint onCurve = middle.PointAt(0.5).toPoint();

    // Save As D-route: the drawn path's object becomes the saved path's.
    RightClick(m, onCurve, ID_PATH_SAVE_AS_DROUTE);
    ASSERT_TRUE(offered.count(ID_PATH_SAVE_AS_DROUTE));
    ASSERT_EQ(SavedPaths(*m.Map()).size(), 1u);
    EXPECT_EQ(m.Map()->GetPathlets().size(), 1u) << "no second object";
    PathletEntity* entity = Store()->Find(QVGuid2(object->GetObjectGuid()));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetName(), "HQ-CORE2 to HQ-PC1");
    EXPECT_EQ(entity->getSource().address, branches.front()->GetSource());
    EXPECT_EQ(entity->getDest().address, branches.front()->GetDestination());
    EXPECT_EQ(m.Page()->GetActivePathletID(), entity->GetGuid());
    RightClick(m, onCurve, 0);
    EXPECT_FALSE(offered.count(ID_PATH_SAVE_AS_DROUTE)) << "saved once";

    // A LAN as the active D-route's source: its subnet, left by the gateway
    // chosen among the interfaces in it.
    auto lan = std::make_unique<CCompDevice>(canvas::kTypeLan);
    lan->SetName("10.1.253.0/29");
    lan->SetRect(QRect(object->GetRect().left(), object->GetRect().bottom() + 60, 40, 40));
    CCompDevice* segment = static_cast<CCompDevice*>(m.Map()->AddComponent(std::move(lan)));
    m.Map()->InvalidateFinder();
    ChooseInterface("HQ-FW1");
    RightClick(m, segment->Center(), ID_PATH_SET_SOURCE);
    ASSERT_TRUE(offered.count(ID_PATH_SET_SOURCE)) << "a segment offers the ends too";
    EXPECT_EQ(Store()->Find(entity->GetGuid())->getSource(), (PathEndpoint{"10.1.253.0", "255.255.255.248"}));
    EXPECT_EQ(Store()->Find(entity->GetGuid())->getSourceGw().address, "10.1.253.1") << interfaces.size();
    EXPECT_TRUE(segment->GetState() & canvas::kStatePathSource);

    // The two texts.
    answers->AnswerDialog("CPathTextsDlg", [](win32::ModalContext& d) {
        d.SetItemText(CPathTextsDlg::IDC_FIRST_TEXT, "Web traffic");
        d.SetItemText(CPathTextsDlg::IDC_SECOND_TEXT, "via the cores");
        d.Press(IDOK);
    });
    RightClick(m, onCurve, ID_PATH_EDIT_TEXTS);
    auto* first = dynamic_cast<CPathLinkBezier*>(edit->GetCurrentSelect());
    ASSERT_NE(first, nullptr) << "the right click selected a branch";
    EXPECT_EQ(first->GetFirstText(), "Web traffic");
    EXPECT_EQ(first->GetSecondText(), "via the cores");
    EXPECT_EQ(Store()->Find(entity->GetGuid())->GetFirstText(), "Web traffic");

    // The path log shows the branch hop by hop and hides again.
    CGlobalSet::SetPathLog(false);
    RightClick(m, onCurve, ID_PATH_LOG);
    QWidget* log = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "PathLog")
            log = w;
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    RightClick(m, onCurve, ID_PATH_LOG);
    EXPECT_FALSE(log->isVisible());
    EXPECT_FALSE(CGlobalSet::GetPathLog());

    // Recalculated: drawn again in the colours and with the texts it had.
    const canvas::ObjectId saved = object->GetObjectGuid();
    const int branch = first->GetBranch();
    first->SetColor(QColor(1, 2, 3));
    RightClick(m, onCurve, ID_PATH_CHANGE);
    ASSERT_EQ(SavedPaths(*m.Map()).size(), 1u);
    CCompPathlet* redrawn = SavedPaths(*m.Map()).front();
    EXPECT_EQ(redrawn->GetObjectGuid(), saved);
    const std::vector<CPathLinkBezier*> again = m.Map()->GetPathLinks(redrawn->GetId());
    ASSERT_GT(again.size(), static_cast<size_t>(branch));
    EXPECT_EQ(again[branch]->GetColor(), QColor(1, 2, 3));
    EXPECT_EQ(again[branch]->GetFirstText(), "Web traffic");
    EXPECT_NE(again[branch], first) << "drawn anew";

    // Another module asks the frame for a device command on a named router.
    LentFramePayload<CMainFrame::DeviceCommandTarget> router(std::string("HQ-CORE1"));
    frame->SendMessage(CMainFrame::kMsgRunDeviceCommand, 33138, static_cast<LPARAM>(router.Handle()));
    testsupport::PumpEvents(10);
    mapcommands::CRouteTableDlg* routes = mapcommands::CRouteTableDlg::Find("HQ-CORE1");
    ASSERT_NE(routes, nullptr) << "the router's route table opened";

    // Another module asks the frame to take the drawing off the map.
    const QVGuid2 drawing(redrawn->GetId());
    LentFramePayload<CMainFrame::PathDrawingId> lentDrawing(drawing);
    EXPECT_EQ(
        frame->SendMessage(CMainFrame::kMsgRemovePathDrawing, static_cast<WPARAM>(lentDrawing.Handle()), 0),
        1);
    EXPECT_TRUE(m.Map()->GetPathLinks(drawing.GetValue()).empty());
    EXPECT_TRUE(m.Map()->GetPathlets().empty());
    answers->AnswerMessageBox("Save changes", IDNO);
}

} // namespace
