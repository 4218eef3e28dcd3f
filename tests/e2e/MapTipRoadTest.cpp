// The map tip through the real start-up: the mouse resting on a map of the
// map browser shows its tip after the show delay with the map's preview,
// path, time and size; moving on across the items shows none until the mouse
// rests; the tip hides when it loses the activation; the tip switch turns
// tips off; a shown tip goes after the hide delay unless the mouse moves onto
// it, which can drag it by its margin; a click on the preview opens the map,
// or asks how to open a drawing.
#include "MapBrowserRoad.h"

#include "mapfiles/mapbrowser/CDlgMapTip.h"
#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>

using namespace mapbrowserroad;
namespace tip = mapbrowser::tip;

namespace {

class MapTipRoadTest : public MapBrowserRoadTest {
protected:
    void SetUp() override {
        MapBrowserRoadTest::SetUp();
        ASSERT_NE(OpenBrowser(), nullptr);
        ViewCommand(mapbrowser::ID_VIEW_LARGEICON);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return ListedSet().count("HQ Campus.map") == 1; }, 5000,
                                           "the sample's maps listed"));
        ASSERT_NE(Tip(), nullptr);
        // The cursor stays where an earlier road left it: away from the list.
        MoveMouse(QPoint(0, 0));
    }
    CDlgMapTip* Tip() const { return View() ? View()->GetTip() : nullptr; }
    bool TipShown() const { return Tip() && Tip()->IsWindowVisible(); }
    std::string TipText(UINT id) const {
        CWnd* control = Tip() ? Tip()->GetDlgItem(int(id)) : nullptr;
        return control ? control->GetWindowText().str() : std::string();
    }
    QLabel* TipPicture() const {
        CWnd* control = Tip() ? Tip()->GetDlgItem(tip::IDC_PICTURE) : nullptr;
        return control ? qobject_cast<QLabel*>(control->GetWidget()) : nullptr;
    }
    // The screen point at the middle of the listed file's item.
    QPoint ItemPoint(const std::string& name) const {
        const std::vector<std::string> names = ListedNames();
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        QAbstractItemView* shown = List()->GetShownList();
        const QModelIndex index = List()->GetModel()->index(int(at - names.begin()), 0);
        return shown->viewport()->mapToGlobal(shown->visualRect(index).center());
    }
    // The mouse moves to a screen point: the window under it sees the move
    // (the offscreen screen does not tell which window is on top: over the
    // tip, the tip is named).
    static void MoveMouse(QPoint screen, QWidget* over = nullptr) {
        QCursor::setPos(screen);
        if (over) {
            QMouseEvent move(QEvent::MouseMove, QPointF(over->mapFromGlobal(screen)), QPointF(screen),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(over, &move);
        }
        testsupport::PumpEvents(5);
    }
    fs::path MapPath(const std::string& name) const { return MapsFolder() / name; }
};

TEST_F(MapTipRoadTest, RestingOnAMapShowsItsTipAfterTheDelayWithPreviewPathTimeAndSize) {
    const fs::path map = MapPath("HQ Campus.map");
    const QPoint at = ItemPoint("HQ Campus.map");
    QElapsedTimer clock;
    clock.start();
    MoveMouse(at);
    EXPECT_EQ(Tip()->GetShownPath(), map.string());
    EXPECT_FALSE(TipShown());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return TipShown(); }, 3000, "the tip"));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(TipText(tip::IDC_DETAILS), "File: " + map.string());
    EXPECT_EQ(TipText(tip::IDC_MODIFIED).rfind("Last modified: 20", 0), 0u) << TipText(tip::IDC_MODIFIED);
    const auto kb = (fs::file_size(map) + 1024) / 1024;
    EXPECT_EQ(TipText(tip::IDC_SIZE), "Size: " + std::to_string(kb) + " KB");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return TipPicture() && !TipPicture()->pixmap().isNull(); }, 5000,
                                       "the tip's preview"));
    // Its top-left corner at the cursor, or flipped where the screen ends.
    const QRect tipRect = Tip()->GetWidget()->frameGeometry();
    EXPECT_TRUE(tipRect.left() == at.x() || tipRect.right() + 1 == at.x()) << tipRect.left() << " " << at.x();
    EXPECT_TRUE(tipRect.top() == at.y() || tipRect.bottom() + 1 == at.y()) << tipRect.top() << " " << at.y();

    // Left alone, it goes after the hide delay.
    clock.restart();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !TipShown(); }, 5000, "the tip hidden"));
    EXPECT_GE(clock.elapsed(), 2500);
}

TEST_F(MapTipRoadTest, MovingAcrossItemsShowsNoTipUntilTheMouseRestsAndTheSwitchTurnsTipsOff) {
    const char* names[] = {"Branch Access.map", "HQ Campus.map", "Sample Network.map"};
    // Across the first two faster than the delay: no tip on the way.
    for (int i = 0; i < 2; ++i) {
        MoveMouse(ItemPoint(names[i]));
        for (int n = 0; n < 6; ++n) {
            testsupport::PumpEvents(50);
            EXPECT_FALSE(TipShown()) << names[i];
        }
    }
    // Resting on the third: its tip, and only its.
    MoveMouse(ItemPoint(names[2]));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return TipShown(); }, 3000, "the tip"));
    EXPECT_EQ(Tip()->GetShownPath(), MapPath(names[2]).string());

    // A tip the engineer clicked into hides when another window takes over.
    Tip()->GetWidget()->activateWindow();
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return Tip()->GetWidget()->isActiveWindow(); }, 2000, "the tip active"));
    frame->GetWidget()->activateWindow();
    // (Well before the hide delay would.)
    EXPECT_TRUE(Tip()->IsHidePending());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !TipShown(); }, 500, "the tip hidden"));
    EXPECT_FALSE(Tip()->IsShowPending());

    // Tips off: resting on a map shows nothing.
    View()->HideTip();
    ViewCommand(mapbrowser::ID_THUMBNIAL_SHOWTIP);
    ASSERT_FALSE(View()->IsShowTip());
    MoveMouse(ItemPoint(names[0]));
    testsupport::PumpEvents(1500);
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(Tip()->IsShowPending());
    ViewCommand(mapbrowser::ID_THUMBNIAL_SHOWTIP);
    EXPECT_TRUE(View()->IsShowTip());
}

TEST_F(MapTipRoadTest, ATipUnderTheMouseStaysAndAClickOnItsPreviewOpensTheMap) {
    const fs::path map = MapPath("Branch Access.map");
    MoveMouse(ItemPoint("Branch Access.map"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return TipShown(); }, 3000, "the tip"));
    // The mouse moves onto the preview: the hide delay no longer runs.
    QLabel* picture = TipPicture();
    ASSERT_NE(picture, nullptr);
    MoveMouse(picture->mapToGlobal(picture->rect().center()), picture);
    EXPECT_FALSE(Tip()->IsHidePending());
    testsupport::PumpEvents(3500);
    EXPECT_TRUE(TipShown());

    // Its top margin drags it, with the move cursor; the preview does not.
    QWidget* window = Tip()->GetWidget();
    auto send = [window](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(local), QPointF(window->mapToGlobal(local)), button, held, {});
        QApplication::sendEvent(window, &e);
    };
    const QPoint margin(picture->geometry().center().x(), picture->geometry().top() / 2);
    send(QEvent::MouseMove, margin, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeAllCursor);
    const QPoint before = window->pos();
    send(QEvent::MouseButtonPress, margin, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, margin + QPoint(-40, 25), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, margin + QPoint(-40, 25), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window->pos(), before + QPoint(-40, 25));
    EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(TipShown());

    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    testsupport::PumpEvents(50);
    EXPECT_FALSE(TipShown());
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            auto* child = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
            CDocument* doc = child ? child->GetActiveDocument() : nullptr;
            return doc && fs::path(doc->GetPathName().str()) == map;
        },
        5000, "the map's window"));
}

TEST_F(MapTipRoadTest, AClickOnADrawingsPreviewAsksHowToOpenItAndCancelOpensNothing) {
    const fs::path drawing = MapsFolder() / "A.VSD";
    std::ofstream(drawing, std::ios::binary) << "VSD";
    CGlobalSet::GetConf().RemoveKey(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey);
    View()->ShowFolder(MapsFolder().string(), true);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ListedSet().count("A.VSD") == 1; }, 5000, "the drawing"));
    MoveMouse(ItemPoint("A.VSD"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return TipShown(); }, 3000, "the drawing's tip"));
    EXPECT_EQ(TipText(tip::IDC_DETAILS), "File: " + drawing.string());
    EXPECT_EQ(TipText(tip::IDC_SIZE), "Size: 1 KB");

    CWnd* before = frame->MDIGetActive();
    bool asked = false;
    answers->AnswerDialog("CDlgOpenVisioOption", [&](win32::ModalContext& d) {
        asked = true;
        d.Press(IDCANCEL);
    });
    QLabel* picture = TipPicture();
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    testsupport::PumpEvents(50);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(frame->MDIGetActive(), before);
    EXPECT_FALSE(CGlobalSet::GetConf().HasKey(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey));
}

} // namespace
