// The base view and document of a map: command targets by slot, routing,
// drawing through a device context, mouse editing with undo, the rules of
// the wheel and of panning, and opening and saving packages.
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"

#include "canvas/CNetMap.h"
#include "canvas/MapPageXml.h"

#include "mfc/CDC.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <zip.h>

using canvas::CNetMap;
namespace fs = std::filesystem;

namespace {

// Shared by all SlotTarget instances: the number destroyed so far, and the slot whose command ran
// last. A test resets them before it relies on them.
int g_freed = 0;
int g_handled = 0;

// A target that answers command 1000 + its slot and its update request.
template <int Slot> class SlotTarget : public CCmdTarget {
public:
    ~SlotTarget() override { ++g_freed; }
    void OnCommand() { g_handled = Slot; }
    // Odd slots enable and even slots disable, so the answer shows more than that some handler
    // ran.
    void OnUpdate(CCmdUI* ui) { ui->Enable(Slot % 2); }
    // Declares the two map functions, which are written out by hand below as templates over Slot.
    DECLARE_MESSAGE_MAP()
};

template <int Slot> const AFX_MSGMAP* SlotTarget<Slot>::GetMessageMap() const {
    return GetThisMessageMap();
}
// Each Slot gets its own static table, whose address stays valid after the return. The AfxSig_end
// entry ends the search through the table, and the base function in the map lets the search go on
// in CCmdTarget.
template <int Slot> const AFX_MSGMAP* SlotTarget<Slot>::GetThisMessageMap() {
    using ThisClass = SlotTarget<Slot>;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(1000 + Slot, &ThisClass::OnCommand)
            ON_UPDATE_COMMAND_UI(1000 + Slot, &ThisClass::OnUpdate){0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

// Keeps what a handler passes to Enable. The starting value -1 is neither TRUE nor FALSE, so a
// request that reached no handler fails the comparison for odd and even slots alike.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    BOOL enabled = -1;
};

// Places a 40 by 40 router round the given centre: for (100, 100) the rectangle starts at (80,
// 80). The tests work out their mouse points from this.
void AddRouter(CNetMap& map, const std::string& name, int cx, int cy) {
    auto d = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
    d->SetName(name);
    d->SetRect(QRect(cx - 20, cy - 20, 40, 40));
    map.AddComponent(std::move(d));
}

// mkdtemp fills in the X's in place, so it needs the writable string. The path returned is a copy
// made before that string goes. The caller removes the folder.
fs::path TempDir() {
    std::string p = (fs::temp_directory_path() / "wndview-XXXXXX").string();
    return ::mkdtemp(p.data());
}

} // namespace

TEST(WndView, SevenTargetsRegisterBySlotRouteAndGoWithTheView) {
    g_freed = 0;
    {
        CTopologyBaseView view;
        // Created with new and never deleted here: the view takes them over on registration and
        // frees them when it goes.
        CCmdTarget* targets[] = {new SlotTarget<1>, new SlotTarget<2>, new SlotTarget<3>, new SlotTarget<4>,
                                 new SlotTarget<5>, new SlotTarget<6>, new SlotTarget<7>};
        // Slots count from 1 and the array from 0, hence i + 1. Registration answers with the slot
        // taken.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(view.RegisterCmdTarget(i + 1, targets[i]), i + 1);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(view.GetCmdByType(i + 1), targets[i]);
        EXPECT_EQ(view.GetCmdByType(8), nullptr);
        EXPECT_EQ(view.GetCmdByType(0), nullptr);
        for (int slot = 1; slot <= 7; ++slot) {
            // Cleared each round, so that the slot left by the round before cannot pass for this
            // one.
            g_handled = 0;
            EXPECT_TRUE(view.OnCmdMsg(1000 + slot, CN_COMMAND, nullptr, nullptr));
            EXPECT_EQ(g_handled, slot);
            RecordingCmdUI ui;
            ui.m_nID = 1000 + slot;
            EXPECT_TRUE(view.OnCmdMsg(1000 + slot, CN_UPDATE_COMMAND_UI, &ui, nullptr));
            EXPECT_EQ(ui.enabled, slot % 2);
        }
        // No target has an entry for 1999, so routing must report it as not handled.
        EXPECT_FALSE(view.OnCmdMsg(1999, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(g_freed, 0);
    }
    // The inner block has ended the view, and each target must have been destroyed exactly once.
    EXPECT_EQ(g_freed, 7);
}

TEST(WndView, DrawsAndEditsThroughTheMouseWithOneUndoStep) {
    CNetMap map;
    AddRouter(map, "R1", 100, 100);
    AddRouter(map, "R2", 300, 100);
    CTopologyBaseView view;
    view.SetNetMap(&map);
    view.OnSetZoom(2.0);
    EXPECT_DOUBLE_EQ(map.GetActiveZoom(), 2.0);

    QImage img(800, 400, QImage::Format_RGB32);
    // Magenta marks pixels the view never painted, which the first pixel check below looks for.
    img.fill(Qt::magenta);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&img);
        CDC dc(&painter);
        view.OnDraw(&dc);
    }
    EXPECT_NE(img.pixel(190, 190), qRgb(255, 0, 255));
    // At zoom 2 the router covers about 160 to 240 on both axes, so (200, 185) lies inside it. At
    // its plain size it would end near 120 and leave this pixel to the background.
    EXPECT_NE(img.pixel(200, 185), qRgb(255, 255, 255)) << "R1 drawn at twice its size";

    canvas::CCompDevice* r1 = map.GetMapCompFinder().FindDevice("R1");
    EXPECT_EQ(view.HitTest(CPoint(200, 200)), r1);
    view.OnLButtonDown(0, CPoint(200, 200));
    view.OnMouseMove(MK_LBUTTON, CPoint(260, 240));
    // The release point decides the final place, not the last move: from (200, 200) to (300, 300)
    // is 100 client pixels, over zoom 2 is 50 map units, so the centre goes from 100 to 150.
    view.OnLButtonUp(0, CPoint(300, 300));
    EXPECT_EQ(r1->Center(), QPoint(150, 150)) << "moved by the client distance over the zoom";
    // One undo must take back the whole drag, the move in between included.
    view.OnFileUndo();
    EXPECT_EQ(r1->Center(), QPoint(100, 100));
    // Client (600, 200) over zoom 2 is (300, 100), the centre of R2. Press and release without
    // moving select it for the Delete key.
    view.OnLButtonDown(0, CPoint(600, 200));
    view.OnLButtonUp(0, CPoint(600, 200));
    view.OnKeyDown(VK_DELETE, 1, 0);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R2"), nullptr);
    view.OnFileUndo();
    EXPECT_NE(map.GetMapCompFinder().FindDevice("R2"), nullptr);

    // Zoomed far out, a link is still hit within a few screen pixels.
    auto link = std::make_unique<canvas::CCompLink>();
    link->SetEnd(0, "R1", "a");
    link->SetEnd(1, "R2", "b");
    map.AddComponent(std::move(link));
    view.OnSetZoom(0.1);
    // At zoom 0.1 the link runs along client y = 10 from x = 10 to 30, clear of both routers at x
    // = 20. A point 3 pixels off still hits, though that is 30 map units; one 10 pixels off does
    // not.
    EXPECT_EQ(view.HitTest(CPoint(20, 13))->GetType(), canvas::kTypeLink);
    EXPECT_EQ(view.HitTest(CPoint(20, 20)), nullptr);

    // A zoom beyond the limit is cut to 5. One wheel notch down with Ctrl then gives 4.
    view.OnSetZoom(40.0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 5.0);
    EXPECT_TRUE(view.OnMouseWheel(MK_CONTROL, -120, CPoint()));
    EXPECT_DOUBLE_EQ(view.GetZoom(), 4.0);
}

TEST(WndView, WheelActionFollowsPlacingPanningShiftZoomModeAndCtrl) {
    using chartroom::WheelAction;
    struct Case {
        UINT flags;
        short delta;
        int zoomMode;
        bool placing;
        bool panning;
        WheelAction want;
    };
    // The rows fix an order of precedence: placing or panning ignores the wheel even with Shift or
    // Ctrl, Shift comes before Ctrl, and Ctrl zooms in modes 0, 1 and 2. Without either key, mode
    // 0 zooms and mode 1 scrolls. A delta of 0 does nothing.
    const Case cases[] = {
        {0, 120, 0, false, false, WheelAction::ZoomIn},
        {MK_CONTROL, -120, 0, false, false, WheelAction::ZoomOut},
        {0, 0, 0, false, false, WheelAction::Nothing},
        {0, -120, 1, false, false, WheelAction::Scroll},
        {MK_CONTROL, -120, 1, false, false, WheelAction::ZoomOut},
        {MK_CONTROL, 120, 2, false, false, WheelAction::ZoomIn},
        {MK_SHIFT, 120, 0, false, false, WheelAction::ScrollSideways},
        {MK_SHIFT | MK_CONTROL, 120, 1, false, false, WheelAction::ScrollSideways},
        {MK_CONTROL, 120, 0, true, false, WheelAction::Ignore},
        {MK_SHIFT, 120, 0, false, true, WheelAction::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chartroom::ChooseWheelAction(c.flags, c.delta, c.zoomMode, c.placing, c.panning), c.want)
            << "flags " << c.flags << " delta " << c.delta << " mode " << c.zoomMode << " placing "
            << c.placing << " panning " << c.panning;
}

// The pan target is the scroll position at the start plus the press point minus the current point:
// 100 + 300 - 250 = 150 across and 80 + 200 - 230 = 50 down.
TEST(WndView, PanFollowsTheMouseAndFullSizeKeepsThePointUnderIt) {
    using chartroom::MapScrollRules;
    // The page moves against the mouse; an axis that fits stays at 0.
    EXPECT_EQ(MapScrollRules::PanTarget({100, 80}, {300, 200}, {250, 230}, {800, 600}, {2000, 1500}),
              CPoint(150, 50));
    // A page exactly as wide as the window, 800 and 800, counts as fitting.
    EXPECT_EQ(MapScrollRules::PanTarget({100, 80}, {300, 200}, {250, 230}, {800, 600}, {800, 1500}),
              CPoint(0, 50));
    EXPECT_EQ(MapScrollRules::PanTarget({100, 80}, {300, 200}, {250, 230}, {800, 600}, {2000, 599}),
              CPoint(150, 0));
    // Back to 100 %: the quotients are truncated towards zero.
    EXPECT_EQ(MapScrollRules::ResetZoomScroll({100, 60}, {50, 40}, 2.0), CPoint(25, 10));
    // The new scroll is (scroll + mouse) / zoom - mouse, here 101 / 0.5 - 101 = 101.
    EXPECT_EQ(MapScrollRules::ResetZoomScroll({0, 0}, {101, 33}, 0.5), CPoint(101, 33));
    // Truncation comes before the subtraction: 7 / 3 gives 2, and 2 - 7 = -5, where truncating the
    // difference would give -4. A negative result is returned as it is, not raised to 0.
    EXPECT_EQ(MapScrollRules::ResetZoomScroll({10, 0}, {0, 7}, 3.0), CPoint(3, -5));
}

TEST(WndDoc, OpensSavesAndRefusesPackages) {
    const fs::path dir = TempDir();
    // A package of one page with one router.
    {
        // The saving document ends with this block, so the router found later must have come from
        // the package.
        CTopologyBaseDoc doc;
        ASSERT_TRUE(doc.InitialCreateMapData(nullptr, (dir / "Net.map").c_str()));
        AddRouter(*doc.GetNetMap(), "R1", 100, 100);
        // AddRouter changes the map directly, so the test itself marks the map as modified before
        // the save.
        doc.GetNetMap()->SetModified(true);
        ASSERT_TRUE(doc.SaveAction());
    }
    CTopologyBaseDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument((dir / "Net.map").c_str()));
    ASSERT_NE(doc.GetNetMap(), nullptr);
    EXPECT_NE(doc.GetNetMap()->GetMapCompFinder().FindDevice("R1"), nullptr);
    std::vector<CNetMap*> maps;
    doc.GetPageMaps(maps);
    EXPECT_EQ(maps.size(), 1u);

    // A package that would write outside its folder opens nothing.
    int err = 0;
    zip_t* z = zip_open((dir / "evil.map").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // libzip keeps a pointer to this buffer and reads it in zip_close, so it has to live until
    // then. The final 0 of zip_source_buffer tells libzip not to free it, and sizeof page - 1
    // leaves out the closing null.
    static const char page[] = "<NetMap/>";
    zip_file_add(z, "DGraphs/A.dgraph", zip_source_buffer(z, page, sizeof page - 1, 0), 0);
    zip_file_add(z, "../outside.txt", zip_source_buffer(z, page, sizeof page - 1, 0), 0);
    zip_close(z);
    CTopologyBaseDoc evil;
    // The first entry is an ordinary page path, but one entry that climbs out of the folder must
    // refuse the whole package and leave the document without a map.
    EXPECT_FALSE(evil.OnOpenDocument((dir / "evil.map").c_str()));
    EXPECT_EQ(evil.GetNetMap(), nullptr);
    EXPECT_FALSE(fs::exists(dir / "outside.txt"));
    fs::remove_all(dir);
}

// The base view's answers about its map come from the map itself.
TEST(BaseViewServices, DeviceNamesAndOverviewSiteMapFollowTheMap) {
    CTopologyBaseView view;
    // Filled beforehand to show that the call empties the list even when the view has no map.
    std::vector<std::string> names{"stale"};
    view.GetMapDeviceNames(names);
    EXPECT_TRUE(names.empty()) << "no map, no names";
    EXPECT_FALSE(view.IsOverviewSiteMap());

    canvas::CNetMap map;
    for (const char* name : {"R1", "R2"}) {
        auto dev = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
        dev->SetName(name);
        dev->SetRect(QRect(0, 0, 40, 40));
        map.AddComponent(std::move(dev));
    }
    // Index 1 is R2, the second one added. Marked as deleted it stays in the list, but its name
    // must no longer be given.
    map.GetComponentList()[1]->SetDeleted(true);
    view.SetNetMap(&map);
    view.GetMapDeviceNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"R1"});
    // The name alone makes the map the overview site map; nothing else about it changes here.
    map.SetName(CTopologyBaseView::kOverviewMapName);
    EXPECT_TRUE(view.IsOverviewSiteMap());
    // The map was declared after the view and is destroyed first, so the view must let go of it
    // here or it would be left with a dangling pointer.
    view.SetNetMap(nullptr);
}
