// Controls telling their dialog what the user did, window timers, and views
// painting through OnDraw (plain and scrolled).
#include "mfc/Afx.h"
#include "testsupport/GuiTest.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// User actions, timers and painting are driven through real windows, and the tests check what
// arrives in the handlers. A control raises a notification, the dialog's message map picks the
// handler by control id, and the handler appends a line to a shared event list that is compared at
// the end. The timer test pumps the event loop for its ticks, while the painting test grabs the
// view's surface as an image and reads single pixels. Some steps act on the Qt widget below a
// control, to stand for what a user does.
enum : UINT { IDC_GO = 2001, IDC_TEXT, IDC_KIND, IDC_DEVICES, IDC_TREE, IDC_LIST };

// Each handler writes its name and the value it was given into one vector, so a single comparison
// checks which notifications came, in what order and with what data.
class NotifyDlg : public CDialog {
public:
    std::vector<std::string> events;
    CButton go;
    CEdit text;
    CComboBox kind;
    CListCtrl devices;
    CTreeCtrl tree;
    CListBox list;

    // Fatal assertions of the test library need a function returning void, so the window is
    // created here and not in a constructor.
    void Build() { ASSERT_TRUE(Create(0, nullptr)); }
    void OnGo() { events.push_back("go"); }
    void OnTextChange() { events.push_back("text " + text.GetWindowText().str()); }
    void OnKind() { events.push_back("kind " + std::to_string(kind.GetCurSel())); }
    void OnListSel() { events.push_back("list " + std::to_string(list.GetCurSel())); }
    // The header is the first member of the larger notification structure, which is why the
    // pointer can be cast to reach the row number.
    void OnDeviceChanged(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        events.push_back("device " + std::to_string(nm->iItem));
    }
    // Reports both the item's text and its data, the latter carried in lParam.
    void OnTreeSel(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        events.push_back("tree " + tree.GetItemText(nm->itemNew.hItem).str() + " " +
                         std::to_string(nm->itemNew.lParam));
    }

protected:
    // The ids given here must agree with those in the message map, or a control's notification
    // finds no handler.
    void BuildLayout() override {
        go.Create("Go", WS_VISIBLE, CRect(0, 0, 50, 20), this, IDC_GO);
        text.Create(WS_VISIBLE, CRect(0, 25, 100, 45), this, IDC_TEXT);
        kind.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 50, 100, 70), this, IDC_KIND);
        devices.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 75, 200, 175), this, IDC_DEVICES);
        tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 180, 200, 280), this, IDC_TREE);
        list.Create(WS_VISIBLE, CRect(0, 285, 200, 340), this, IDC_LIST);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifyDlg, CDialog)
ON_BN_CLICKED(IDC_GO, &NotifyDlg::OnGo)
ON_EN_CHANGE(IDC_TEXT, &NotifyDlg::OnTextChange)
ON_CBN_SELCHANGE(IDC_KIND, &NotifyDlg::OnKind)
ON_LBN_SELCHANGE(IDC_LIST, &NotifyDlg::OnListSel)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DEVICES, &NotifyDlg::OnDeviceChanged)
ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &NotifyDlg::OnTreeSel)
END_MESSAGE_MAP()

class ControlsTest : public testsupport::GuiTest {};

TEST_F(ControlsTest, UserActionsReachTheDialogsHandlersWithTheirIds) {
    NotifyDlg dlg;
    dlg.Build();
    dlg.go.Click();
    // Setting an edit's text from the program does send a change, unlike the selection of the
    // combo box below.
    dlg.SetDlgItemText(IDC_TEXT, "r1");

    for (const char* k : {"Router", "Switch"})
        dlg.kind.AddString(k);
    dlg.kind.SetCurSel(0); // a program's own selection sends nothing
    auto* combo = qobject_cast<QComboBox*>(dlg.kind.GetWidget());
    // The index is changed first because OnKind reads it back with GetCurSel when the signal
    // arrives.
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1); // what a user's choice emits

    dlg.devices.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    dlg.devices.InsertColumn(1, "Address", LVCFMT_LEFT, 80);
    // Filling in rows, texts and data must not be reported: the expected list holds a single
    // device event, from the selection of row 1.
    dlg.devices.InsertItem(0, "core-1");
    dlg.devices.SetItemText(0, 1, "10.0.0.1");
    dlg.devices.InsertItem(1, "edge-1");
    dlg.devices.SetItemData(1, 77);
    // Selecting and focusing in one call counts as one change.
    dlg.devices.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    HTREEITEM site = dlg.tree.InsertItem("Site A");
    HTREEITEM dev = dlg.tree.InsertItem("core-1", site);
    // The data has to be set before the item is selected, since the handler reads it during the
    // selection and records "tree core-1 5".
    dlg.tree.SetItemData(dev, 5);
    dlg.tree.SelectItem(dev);

    dlg.list.AddString("one");
    dlg.list.AddString("two");
    auto* lw = qobject_cast<QListWidget*>(dlg.list.GetWidget());
    lw->setCurrentRow(1);

    std::vector<std::string> expected = {"go", "text r1", "kind 1", "device 1", "tree core-1 5", "list 1"};
    EXPECT_EQ(dlg.events, expected);
    EXPECT_EQ(dlg.devices.GetItemText(0, 1), "10.0.0.1");
    // Starting from -1 includes row 0 in the search.
    EXPECT_EQ(dlg.devices.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(dlg.devices.GetItemData(1), 77u);
    EXPECT_EQ(dlg.tree.GetParentItem(dev), site);
    EXPECT_EQ(dlg.tree.GetChildItem(site), dev);
    EXPECT_EQ(dlg.tree.GetNextSiblingItem(dev), nullptr);
    EXPECT_EQ(dlg.tree.GetCount(), 2u);
    // The exact search still ignores case: "switch" finds "Switch".
    EXPECT_EQ(dlg.kind.FindStringExact(-1, "switch"), 1);
    dlg.DestroyWindow();
}

// Stops its timer from inside the timer's own handler, on the second tick.
class TickingWnd : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    afx_msg void OnTimer(UINT_PTR id) {
        ticks.push_back(id);
        if (ticks.size() == 2)
            KillTimer(id);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TickingWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ControlsTest, WindowTimerTicksThroughOnTimerUntilKilled) {
    TickingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "ticker", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(wnd.SetTimer(5202, 5), 5202u);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wnd.ticks.size() == 2; }));
    // Gives a timer that outlived KillTimer the chance to tick again, which would make the vector
    // longer than two.
    testsupport::PumpEvents(30);
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR>{5202, 5202}));
    wnd.DestroyWindow();
}

// Draws in document coordinates and takes no account of scrolling: a red square from 100 to 119
// both ways on a white ground of 400 by 400.
class PaintView : public CScrollView {
public:
    void OnDraw(CDC* pDC) override {
        CBrush red(RGB(255, 0, 0));
        pDC->FillSolidRect(CRect(0, 0, 400, 400), RGB(255, 255, 255));
        pDC->FillRect(CRect(100, 100, 120, 120), &red);
    }
};

TEST_F(ControlsTest, ScrollViewPaintsThroughOnDrawShiftedByTheScrollPosition) {
    // On the heap because destroying the window also deletes the object.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "paint", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200)));
    auto* view = new PaintView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), frame, 1));
    frame->SetClientWidget(view->GetWidget());
    // The view is kept much smaller than the 400 by 400 document, so that there is something to
    // scroll.
    view->GetWidget()->resize(150, 150);
    view->SetScrollSizes(MM_TEXT, CSize(400, 400));
    frame->ShowWindow(SW_SHOW);

    QWidget* viewport = view->GetPaintWidget();
    QImage before = viewport->grab().toImage();
    EXPECT_EQ(before.pixelColor(105, 105), QColor(255, 0, 0));
    EXPECT_EQ(before.pixelColor(95, 95), QColor(255, 255, 255));

    view->ScrollToPosition(CPoint(50, 50));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(50, 50));
    QImage after = viewport->grab().toImage();
    // Scrolled by 50, the square shows from 50 to 69. The pixel at 105 now shows document point
    // 155, which is white.
    EXPECT_EQ(after.pixelColor(55, 55), QColor(255, 0, 0));
    EXPECT_EQ(after.pixelColor(105, 105), QColor(255, 255, 255));
    frame->DestroyWindow(); // deletes the frame and its view
}

} // namespace

// Selecting from a place to the end (-1) selects the text there, one line or
// many, so that typing replaces it.
TEST_F(ControlsTest, SelectionToTheEndIsReplacedByWhatIsTyped) {
    NotifyDlg dlg;
    dlg.Build();
    // Both kinds of edit run through the same steps, since a single-line and a multi-line one must
    // treat -1 alike.
    for (DWORD style : {DWORD(WS_VISIBLE), DWORD(WS_VISIBLE | ES_MULTILINE)}) {
        CEdit edit;
        // The id 1099 is not in the dialog's message map, so these edits leave no events.
        ASSERT_TRUE(edit.Create(style, CRect(0, 350, 100, 380), &dlg, 1099));
        edit.SetWindowText("Text");
        edit.SetSel(0, -1);
        edit.ReplaceSel("Core");
        EXPECT_EQ(edit.GetWindowText().str(), "Core") << style;
        // From position 2 to the end is "re" of "Core"; replacing it with "py" gives "Copy".
        edit.SetSel(2, -1);
        edit.ReplaceSel("py");
        EXPECT_EQ(edit.GetWindowText().str(), "Copy") << style;
        edit.DestroyWindow();
    }
}
