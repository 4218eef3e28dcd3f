// The Draw button's further shapes and its first press, the define-path
// tool as a drawing choice, and the selection commands of the selection
// button's bar, on "Sample Network" after the real start-up.
#include "MapRoad.h"

#include "mapcommands/MapDrawShapes.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/MapPageXml.h"
#include "chartroom/CTopologyBaseView.h"
#include "resdeck/Resdeck.h"

#include <QAction>

#include <algorithm>
#include <set>

using namespace maproad;
using namespace mapcommands;

namespace {

class MapDrawShapesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        m = Open(package);
        ASSERT_NE(m.Page(), nullptr);
        ShowAtOrigin(*m.Page());
    }
    canvas::CMapEditCtrl& Edit() { return *m.Page()->GetMapEditCtrl(); }
    size_t Steps() { return Edit().GetCommandsControler().GetUndoCount(); }
    void Press(UINT id) { PressRibbon(id); }
    std::vector<canvas::CCompBase*> Live() const { return LiveComponents(*m.Map()); }
    QPoint EmptySpot() const { return EmptySpotOn(*m.Page()); }
    // Whether the Draw button shows the picture of the icon resource.
    bool DrawButtonShows(unsigned resource) {
        frame->GetCommandBars()->UpdateCommandBars();
        const QImage shown =
            frame->GetCommandBars()->GetAction(ID_DRAW_SHAPE)->icon().pixmap(24, 24).toImage();
        return !shown.isNull() && shown == resdeck::Icon(resource).pixmap(24, 24).toImage();
    }
    bool Enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        return ui.DoUpdate(m.Page(), FALSE) && ui.m_bEnableChanged && ui.m_bEnabled;
    }
    OpenMap m;
};

// Each further entry of the Draw button's bar: a drag over empty space (out
// along the top, then down) puts down its object over the dragged area as
// one undo step, the button shows the entry's picture, and one undo takes
// the object back. The strokes keep the drag's points: all of them by free
// hand, its corner as a polyline; the page keeps them.
TEST_F(MapDrawShapesRoadTest, EachFurtherShapeIsDraggedOutAsOneUndoStep) {
    struct Case {
        UINT command;
        int type;          // the object put down
        unsigned resource; // the picture the Draw button shows
        size_t points;     // of a stroke: how many it keeps (0: all of the drag's)
    };
    const Case cases[] = {
        {drawshapes::ID_SHAPE_TEXT_FRAME, canvas::kTypeText, 6341},
        {drawshapes::ID_SHAPE_NOTE, canvas::kTypeMapNote, 1641},
        {drawshapes::ID_SHAPE_RICH_TEXT, canvas::kTypeRichText, 1439},
        {drawshapes::ID_SHAPE_ROUND_RECT, canvas::kShapeRoundRect, 1438},
        {drawshapes::ID_SHAPE_CLOUD, canvas::kShapeCloud, 2652},
        {drawshapes::ID_TOOL_FREEHAND, canvas::kShapeFreehand, 4176, 0},
        {drawshapes::ID_TOOL_POLYLINE, canvas::kShapePolyline, 3471, 3},
        {drawshapes::ID_TOOL_CURVE, canvas::kShapeCurve, 3472, 0},
    };
    const QPoint at = EmptySpot();
    ASSERT_FALSE(at.isNull());
    std::vector<QPoint> drag;
    for (int x = -30; x <= 30; x += 5)
        drag.push_back(at + QPoint(x, -20));
    for (int y = -15; y <= 20; y += 5)
        drag.push_back(at + QPoint(30, y));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Press(c.command);
        EXPECT_EQ(Edit().GetType(), canvas::kEditPlacing);
        EXPECT_TRUE(DrawButtonShows(c.resource));
        const size_t objects = Live().size();
        const size_t steps = Steps();
        QWidget* surface = m.Page()->GetPaintWidget();
        QTest::mousePress(surface, Qt::LeftButton, {}, drag.front());
        for (const QPoint& p : drag)
            QTest::mouseMove(surface, p);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, drag.back());
        testsupport::PumpEvents(5);
        ASSERT_EQ(Live().size(), objects + 1);
        canvas::CCompBase* made = Live().back();
        EXPECT_EQ(made->GetType(), c.type);
        EXPECT_EQ(made->GetRect(), QRect(at - QPoint(30, 20), at + QPoint(30, 20)).normalized());
        EXPECT_EQ(Steps(), steps + 1);
        if (auto* stroke = dynamic_cast<canvas::CCompSimple*>(made); stroke && stroke->IsStroke()) {
            EXPECT_EQ(stroke->GetStroke().size(), c.points ? c.points : drag.size());
            CNetMap reread;
            ASSERT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(*m.Map()), reread, false, "page"));
            const auto* kept =
                dynamic_cast<const canvas::CCompSimple*>(reread.GetComponentList().back().get());
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->GetStroke().size(), stroke->GetStroke().size());
            EXPECT_EQ(kept->GetStroke().back().toPoint(), drag.back());
            // A page whose stroke lost its points is refused, not read as an
            // invisible shape.
            std::string page = canvas::MapPageXml::Write(*m.Map());
            const size_t points = page.rfind(" points=\"");
            ASSERT_NE(points, std::string::npos);
            page.erase(points, page.find('"', points + 9) + 1 - points);
            CNetMap broken;
            EXPECT_FALSE(canvas::MapPageXml::Read(page, broken, false, "page"));
        }
        Command(kUndo);
        EXPECT_TRUE(made->IsDeleted());
        m.Page()->SetDrawToolType(0, false);
        Edit().SetType(canvas::kEditSelect);
    }
}

// Until a shape is chosen the Draw button draws nothing and shows its own
// picture; with a shape or the define-path tool chosen, one press starts
// drawing it and the next ends it. "Define Path" 33572 is a design map's,
// while 33502 chooses the same tool on any map.
TEST_F(MapDrawShapesRoadTest, TheDrawButtonRepeatsOrEndsTheLastChoice) {
    EXPECT_EQ(m.Page()->GetCurrentDrawShape(), CTopologyBaseView::kNoDrawShapeChosen);
    EXPECT_TRUE(DrawButtonShows(2653));
    const QPoint at = EmptySpot();
    ASSERT_FALSE(at.isNull());
    const size_t objects = Live().size();
    Press(ID_DRAW_SHAPE);
    EXPECT_NE(Edit().GetType(), canvas::kEditPlacing);
    MapRoadTest::DragOnPage(*m.Page(), at - QPoint(30, 20), at + QPoint(30, 20));
    EXPECT_EQ(Live().size(), objects) << "the first press draws no shape";

    Press(drawshapes::ID_SHAPE_CLOUD);
    Edit().SetType(canvas::kEditSelect);
    Press(ID_DRAW_SHAPE);
    EXPECT_EQ(Edit().GetType(), canvas::kEditPlacing);
    EXPECT_EQ(Edit().GetSubType(), canvas::kShapeCloud);
    Press(ID_DRAW_SHAPE);
    EXPECT_EQ(Edit().GetType(), canvas::kEditSelect);
    EXPECT_EQ(Edit().GetSubType(), 0);

    // A tool of the view: the curve, drawn and then ended by the button.
    Press(drawshapes::ID_TOOL_CURVE);
    EXPECT_EQ(Edit().GetType(), canvas::kEditPlacing);
    Press(ID_DRAW_SHAPE);
    EXPECT_NE(m.Page()->GetDrawToolType(), CTopologyBaseView::kToolCurve);
    EXPECT_EQ(Edit().GetType(), canvas::kEditSelect);
    Press(ID_DRAW_SHAPE);
    EXPECT_EQ(m.Page()->GetDrawToolType(), CTopologyBaseView::kToolCurve);
    EXPECT_EQ(Edit().GetType(), canvas::kEditPlacing) << "the curve drawn again";
    Press(ID_DRAW_SHAPE);

    Press(ID_PATH_DEFINE);
    EXPECT_EQ(m.Page()->GetCurrentDrawShape(), drawshapes::kDefinePathTool);
    EXPECT_EQ(m.Page()->GetDrawToolType(), drawshapes::kDefinePathTool);
    EXPECT_TRUE(DrawButtonShows(2654));
    Press(ID_DRAW_SHAPE);
    EXPECT_NE(m.Page()->GetDrawToolType(), drawshapes::kDefinePathTool);
    Press(ID_DRAW_SHAPE);
    EXPECT_EQ(m.Page()->GetDrawToolType(), drawshapes::kDefinePathTool);

    EXPECT_TRUE(Enabled(ID_PATH_DEFINE));
    EXPECT_TRUE(Enabled(ID_PATH_DEFINE_ALT));
    const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
    OpenMap access = Open(l2);
    ASSERT_NE(access.Map(), nullptr);
    ASSERT_EQ(access.Map()->GetNetMapType(), canvas::kMapL2);
    m = access;
    EXPECT_FALSE(Enabled(ID_PATH_DEFINE));
    EXPECT_TRUE(Enabled(ID_PATH_DEFINE_ALT));
}

// The selection button's bar: the types already selected, inverted, all
// (and Ctrl+A, as the engineer types it).
TEST_F(MapDrawShapesRoadTest, TheSelectionCommandsSelectWhatTheyName) {
    const auto selected = [this] {
        const auto& list = Edit().GetSelectObjectList();
        return std::set<canvas::CCompBase*>(list.begin(), list.end());
    };
    const auto live = Live();
    const auto selectable = [&] {
        std::set<canvas::CCompBase*> all;
        for (canvas::CCompBase* c : live)
            if (c->GetType() != canvas::kTypeMapNote)
                all.insert(c);
        return all;
    }();
    canvas::CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    std::set<canvas::CCompBase*> sameType;
    for (canvas::CCompBase* c : live)
        if (c->GetType() == core->GetType())
            sameType.insert(c);
    ASSERT_GT(sameType.size(), 1u);
    ASSERT_LT(sameType.size(), selectable.size());

    Select(*m.Page(), *core);
    Press(drawshapes::ID_SELECT_SAME_TYPE);
    EXPECT_EQ(selected(), sameType);

    Press(drawshapes::ID_SELECT_INVERT);
    std::set<canvas::CCompBase*> others;
    std::set_difference(selectable.begin(), selectable.end(), sameType.begin(), sameType.end(),
                        std::inserter(others, others.end()));
    EXPECT_EQ(selected(), others);

    Press(drawshapes::ID_SELECT_ALL);
    EXPECT_EQ(selected(), selectable);

    Edit().SelectClear();
    m.Page()->SetFocus();
    QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_A, Qt::ControlModifier);
    testsupport::PumpEvents(5);
    EXPECT_EQ(selected(), selectable) << "Ctrl+A";
}

} // namespace
