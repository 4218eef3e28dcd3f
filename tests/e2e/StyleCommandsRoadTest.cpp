// The drawing toolbar and the map commands around it as an engineer uses
// them on the sample map: a link's width and style and a label's font from
// the ribbon, each undone in one step; Fit Map; devices placed with the
// Device button, named apart and renamed in place; the floating bar that
// follows the selection.
#include "MapRoad.h"

#include "shell/ToolBarRegistry.h"

#include "canvas/CMapEditCtrl.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CFontDialog.h"
#include "xtp/CommandBarPickers.h"
#include "xtp/TidyToolBar.h"

#include <QFont>

using namespace maproad;
using namespace mapcommands;

namespace {

// Shares one open map, m, between the helpers and the tests. The edit commands work on the current
// selection, so a test sets the selection through Edit() first and then calls Pick, Press or
// Command.
class StyleCommandsRoadTest : public MapRoadTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers and tests can
    // use m.Map() without checking it again.
    void SetUp() override {
        MapRoadTest::SetUp();
        m = Open(package);
        ASSERT_NE(m.Map(), nullptr);
    }
    canvas::CMapEditCtrl& Edit() { return *m.Page()->GetMapEditCtrl(); }
    // The command bars are brought up to date first because triggering a disabled QAction does
    // nothing, and a selection made just before may not have reached the action's state yet. The
    // pumped events let queued work finish before the test looks at the result.
    void Press(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        frame->GetCommandBars()->GetAction(id)->trigger();
        testsupport::PumpEvents(10);
    }
    // The ribbon picker's choice that sends choice with value, chosen as a
    // click on it chooses it.
    void Pick(UINT picker, UINT choice, long value) {
        // Tabs, groups and controls are searched in order until a picker with this ID holds the
        // wanted choice; the return then leaves all the loops at once, so a choice is made at most
        // once.
        CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
        for (int t = 0; t < ribbon->GetTabCount(); ++t)
            for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
                for (int i = 0; i < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++i) {
                    auto* p = dynamic_cast<CXTPControlPicker*>(ribbon->GetTab(t)->GetGroup(g)->GetAt(i));
                    if (!p || p->GetID() != picker)
                        continue;
                    // Command and value must both match: ID_LINE_WIDTH with 5 picks a different
                    // entry from ID_LINE_WIDTH with 7.
                    for (size_t c = 0; c < p->GetChoices().size(); ++c)
                        if (p->GetChoices()[c].command == choice && p->GetChoices()[c].value == value) {
                            p->Choose(c);
                            testsupport::PumpEvents(5);
                            return;
                        }
                }
        // Reached only when nothing matched. The failure is not fatal, so the test runs on and its
        // next expectation may fail as well; this message names the cause.
        ADD_FAILURE() << "no choice " << choice << " = " << value << " on picker " << picker;
    }
    // Deleted components can still be in the list, so they are skipped. The type check is what
    // makes the static_cast valid. Gives nullptr when the map has no live link.
    canvas::CCompLink* FirstLink() {
        for (const auto& c : m.Map()->GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink)
                return static_cast<canvas::CCompLink*>(c.get());
        return nullptr;
    }
    // Keeps the order of the component list; the placing test relies on this when it takes the
    // last entry as the newest device.
    std::vector<CCompDevice*> Devices() {
        std::vector<CCompDevice*> all;
        for (const auto& c : m.Map()->GetComponentList())
            if (auto* d = dynamic_cast<CCompDevice*>(c.get()); d && !d->IsDeleted())
                all.push_back(d);
        return all;
    }
    // The bar is updated by an explicit call, so the answer reflects the selection as it is now.
    // An empty string means that no bar is shown.
    std::string ShownBar() {
        frame->UpdateFloatingMapToolBar();
        CTidyToolBar* bar = CToolBarRegistry::Instance()->GetShownBar();
        return bar ? bar->GetTitle().GetString() : "";
    }
    QPoint OnScreen(const QPoint& mapPoint) { return m.Page()->GetViewport().MapToWindow(mapPoint); }

    OpenMap m;
};

TEST_F(StyleCommandsRoadTest, ALinksStyleAndALabelsFontComeFromTheRibbonAndGoWithUndo) {
    canvas::CCompLink* link = FirstLink();
    ASSERT_NE(link, nullptr);
    const int width = link->GetWidth();
    const int dash = link->GetDashStyle();
    // If the link already had width 5 or dash style 3, the picks below would prove nothing, so the
    // test stops here.
    ASSERT_NE(width, 5);
    ASSERT_NE(dash, 3);
    Edit().SelectClear();
    Edit().SetObjectSelect(link);
    // The count is taken after selecting and before the first pick, so the later difference of
    // three belongs to the width, dash and arrow changes alone.
    const auto steps = Edit().GetCommandsControler().GetUndoCount();

    Pick(ID_LINE_WIDTH, ID_LINE_WIDTH, 5);
    EXPECT_EQ(link->GetWidth(), 5);
    EXPECT_EQ(Edit().GetCurrentLineWidth(), 5) << "new lines take it too";
    Pick(ID_DASH_STYLE, ID_DASH_STYLE, 3);
    EXPECT_EQ(link->GetDashStyle(), 3);
    Pick(ID_ARROW_STYLE, ID_ARROW_STYLE, 2);
    EXPECT_EQ(link->GetArrowStyle(), 2);
    EXPECT_EQ(Edit().GetCommandsControler().GetUndoCount(), steps + 3) << "one step each";
    EXPECT_TRUE(m.doc->IsModified());

    // Undo runs backwards through the three picks: arrow 2 to 0, then dash 3 to its old value,
    // then width 5 to its old value. The checks in between show that each step leaves the earlier
    // changes alone.
    Command(kUndo);
    EXPECT_EQ(link->GetArrowStyle(), 0);
    EXPECT_EQ(link->GetDashStyle(), 3);
    Command(kUndo);
    EXPECT_EQ(link->GetDashStyle(), dash);
    EXPECT_EQ(link->GetWidth(), 5);
    Command(kUndo);
    EXPECT_EQ(link->GetWidth(), width);
    Command(kRedo);
    EXPECT_EQ(link->GetWidth(), 5);

    // A device in the selection: the width changes nothing.
    Edit().SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"), true);
    // 7 differs from the current 5, so a width applied in spite of the selected device would show.
    Pick(ID_LINE_WIDTH, ID_LINE_WIDTH, 7);
    EXPECT_EQ(link->GetWidth(), 5);

    // A label under a device takes the font of the font button's dialog.
    const CCompDevice* owner = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(owner, nullptr);
    auto made = std::make_unique<canvas::CCompLabel>();
    made->SetOwnerName(owner->GetName());
    made->SetTexts({"core"});
    // Starts 20 units below the owner's bottom edge, so the label is clear of the device before
    // any move command.
    made->SetRect(QRect(owner->GetRect().left(), owner->GetRect().bottom() + 20, 40, 14));
    // The map takes over ownership and made is empty afterwards; the test goes on with the pointer
    // that AddComponent returns.
    auto* label = static_cast<canvas::CCompLabel*>(m.Map()->AddComponent(std::move(made)));
    Edit().SelectClear();
    Edit().SetObjectSelect(label);
    const std::string bold = "Serif,16,-1,5,700,0,0,0,0,0";
    // The answer has to be in place before Press, since the dialog is answered while the command
    // runs. Returning false passes over dialogs of other classes. The hook refers to locals of
    // this test, so it is removed right after use.
    const int token = win32::ModalHook::Push([&](win32::ModalContext& dialog) {
        if (dialog.ClassName() != "CFontDialog")
            return false;
        dialog.SetItemText(CFontDialog::kFontId, bold);
        return dialog.Press(IDOK);
    });
    Press(ID_TEXT_FONT);
    win32::ModalHook::Remove(token);
    QFont font;
    // The stored font is parsed and compared by weight and size, not as text.
    font.fromString(QString::fromStdString(label->GetFont()));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 16);
    Command(kUndo);
    EXPECT_EQ(label->GetFont(), "") << "the font goes back in one step";

    // The label moves above its owner and back below it.
    Edit().SetObjectSelect(label);
    Command(CTopologyView::kCmdMoveLabelFirst);
    // Y grows downwards, so a label above its owner has its bottom at a smaller value than the
    // owner's top.
    EXPECT_LT(label->GetRect().bottom(), owner->GetRect().top());
    Command(CTopologyView::kCmdMoveLabelFirst + 1);
    EXPECT_GT(label->GetRect().top(), owner->GetRect().bottom());
}

TEST_F(StyleCommandsRoadTest, FitMapShowsTheWholeMap) {
    CTopologyView& view = *m.Page();
    // Zoomed in and scrolled away first, so that the fit has something to correct.
    view.OnSetZoom(3.0);
    view.ScrollToPosition(CPoint(600, 400));
    // Turns the two opposite corners of the client area into map coordinates. The viewport is
    // fetched anew on each call because the command under test changes zoom and scroll.
    const auto visible = [&view] {
        CRect client;
        view.GetClientRect(&client);
        const canvas::MapViewport vp = view.GetViewport();
        return QRect(vp.WindowToMap(QPoint(0, 0)), vp.WindowToMap(QPoint(client.Width(), client.Height())));
    };
    // Counts live objects that are not wholly inside the view; one that is cut off at the edge
    // counts too. Objects without a valid rectangle are left out, as they have no area to show.
    const auto outside = [&] {
        int n = 0;
        for (const auto& c : m.Map()->GetComponentList())
            if (!c->IsDeleted() && c->GetRect().isValid() && !visible().contains(c->GetRect()))
                ++n;
        return n;
    };
    ASSERT_GT(outside(), 0) << "at 300 % the map does not fit";

    Press(CTopologyView::kCmdCropMapAndResetScroll);
    EXPECT_EQ(outside(), 0) << "every object in view";
    EXPECT_GE(view.GetZoom(), canvas::kMinZoom);
    EXPECT_LT(view.GetZoom(), 3.0);
    EXPECT_DOUBLE_EQ(m.Map()->GetActiveZoom(), view.GetZoom());
}

TEST_F(StyleCommandsRoadTest, PlacedDevicesAreNamedApartAndRenamedInPlace) {
    CTopologyView& view = *m.Page();
    // A fixed zoom and scroll keep the click points below on the same spots of the map.
    view.OnSetZoom(1.0);
    view.ScrollToPosition(CPoint(0, 0));
    QWidget* surface = view.GetPaintWidget();
    // Two devices put down with the Device button on empty spots of the page.
    std::vector<CCompDevice*> placed;
    for (const QPoint at : {QPoint(700, 560), QPoint(820, 560)}) {
        // The device lists before and after the click show that exactly one device was added.
        const auto before = Devices();
        // The button is pressed again for each device, so the test does not depend on the tool
        // staying active after a click.
        Press(ID_DRAW_DEVICE);
        // A click on an existing object would not be a click on an empty spot, so this is made
        // sure of first.
        ASSERT_EQ(view.HitTest(CPoint(at.x(), at.y())), nullptr);
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        testsupport::PumpEvents(5);
        const auto after = Devices();
        ASSERT_EQ(after.size(), before.size() + 1);
        placed.push_back(after.back());
    }
    EXPECT_EQ(placed[0]->GetName(), "Device1");
    EXPECT_EQ(placed[1]->GetName(), "Device2");

    // A link and a label of the first device follow its new name.
    auto link = std::make_unique<canvas::CCompLink>();
    // Only end 0 refers to the placed device; that is the end the rename must change.
    link->SetEnd(0, placed[0]->GetName(), "eth0");
    link->SetEnd(1, "HQ-CORE1", "Gi0/9");
    auto* drawn = static_cast<canvas::CCompLink*>(m.Map()->AddComponent(std::move(link)));
    auto note = std::make_unique<canvas::CCompLabel>();
    note->SetOwnerName(placed[0]->GetName());
    auto* label = static_cast<canvas::CCompLabel*>(m.Map()->AddComponent(std::move(note)));

    // A double-click on it opens the name field; Enter keeps the name.
    const QPoint centre = OnScreen(placed[0]->Center());
    QTest::mouseClick(surface, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(surface, Qt::LeftButton, {}, centre);
    testsupport::PumpEvents(5);
    CEdit* field = view.GetRenameEdit();
    ASSERT_NE(field, nullptr) << "the name field is open";
    EXPECT_EQ(std::string(field->GetWindowText().GetString()), "Device1");
    field->SetWindowText("Edge-1");
    // Enter goes to the field's own widget, not to the drawing surface. After it the field pointer
    // is not used again; the view is asked anew whether a field is open.
    QTest::keyClick(field->GetWidget(), Qt::Key_Return);
    testsupport::PumpEvents(5);
    EXPECT_EQ(view.GetRenameEdit(), nullptr);
    EXPECT_EQ(placed[0]->GetName(), "Edge-1");
    EXPECT_EQ(drawn->GetDevName(0), "Edge-1");
    EXPECT_EQ(label->GetOwnerName(), "Edge-1");

    // F2 on the second: the name of another device is refused.
    Edit().SelectClear();
    // F2 has no click position to go by, so the device is selected first.
    Edit().SetObjectSelect(placed[1]);
    QTest::keyClick(surface, Qt::Key_F2);
    testsupport::PumpEvents(5);
    ASSERT_NE(view.GetRenameEdit(), nullptr) << "F2 opens the name field";
    view.GetRenameEdit()->SetWindowText("Edge-1");
    QTest::keyClick(view.GetRenameEdit()->GetWidget(), Qt::Key_Return);
    testsupport::PumpEvents(5);
    EXPECT_EQ(placed[1]->GetName(), "Device2");

    // Undo takes the rename back as one step, links and labels with it.
    Command(kUndo);
    // A single undo reaches the first rename, which also shows that the refused one left no step
    // of its own on the undo stack.
    EXPECT_EQ(placed[0]->GetName(), "Device1");
    EXPECT_EQ(drawn->GetDevName(0), "Device1");
    EXPECT_EQ(label->GetOwnerName(), "Device1");

    // A device of the workspace keeps the workspace's name.
    CCompDevice* known = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(known, nullptr);
    // The refusal shows in the return value, here by a direct call without mouse or keyboard.
    EXPECT_FALSE(view.StartDeviceRenaming(known));
}

// Covers three cases: nothing selected gives the map's bar, a device gives a bar of its own, and a
// link gives none. The selection is cleared before the link is chosen, so the device does not stay
// selected with it.
TEST_F(StyleCommandsRoadTest, TheBarFollowsTheSelection) {
    Edit().SelectClear();
    EXPECT_EQ(ShownBar(), "Map bar");
    Edit().SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"));
    EXPECT_EQ(ShownBar(), "Device2 bar");
    Edit().SelectClear();
    Edit().SetObjectSelect(FirstLink());
    EXPECT_EQ(ShownBar(), "");
}

} // namespace
