// Tool bars loaded control by control with the frame's answers, the editable
// combo box's hint, history list and notifications, and the status bar's
// switch and markup panes.
#include "FrameBarsTest.h"
#include "mfc/Afx.h"
#include "xtp/Xtp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Builds a tool bar through a creation callback and a status bar on a real frame, then drives
// their Qt widgets with clicks and keys and checks what comes back. BarFrame is the receiving end:
// its message map collects combo box notification codes in one list and counts three commands.
// LoadBar must run before a test looks up a tool bar control, since its callback decides for each
// command id whether the control is supplied ready-made, given a type, or left as a button. The
// status bar test needs no tool bar and creates its own panes on the same frame.
enum : UINT { ID_SEARCH = 36001, ID_TIP, ID_VIEWS, ID_MODE_A, ID_MODE_B, ID_PLAIN, ID_NEXT = 36101, ID_PREV };

class BarFrame : public CFrameWnd {
public:
    // Serves three ON_NOTIFY entries, so codes holds execute, edit change and focus notifications
    // in one sequence, in the order they arrived. Tests clear it just before the step they
    // measure.
    void OnSearch(NMHDR* hdr, LRESULT* result) {
        codes.push_back(hdr->code);
        *result = 1;
    }
    void OnPlain() { ++plain; }
    void OnNext() { ++next; }
    void OnPrev() { ++prev; }
    std::vector<UINT> codes;
    int plain = 0, next = 0, prev = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
ON_NOTIFY(CXTPControlComboBox::kExecuteNotification, ID_SEARCH, &BarFrame::OnSearch)
ON_NOTIFY(CXTPControlComboBox::kEditChangeNotification, ID_SEARCH, &BarFrame::OnSearch)
ON_NOTIFY(CXTPControlComboBox::kSetFocusNotification, ID_SEARCH, &BarFrame::OnSearch)
ON_COMMAND(ID_PLAIN, &BarFrame::OnPlain)
ON_COMMAND(ID_NEXT, &BarFrame::OnNext)
ON_COMMAND(ID_PREV, &BarFrame::OnPrev)
END_MESSAGE_MAP()

class ToolBarTest : public FrameBarsTest<BarFrame> {
protected:
    void SetUp() override {
        FrameBarsTest::SetUp();
        // Qt gives the keyboard focus to visible widgets, so the window has to be shown before a
        // test types into the search box.
        frame->GetWidget()->show();
    }
    // A tool bar with an editable search box, a check box, a button with a
    // drop-down and a default button.
    CXTPControlComboBox* LoadBar() {
        // Filled from inside the callback while AddToolBar runs. It stays null if ID_SEARCH is
        // never requested, which is why the tests assert on the returned pointer first.
        CXTPControlComboBox* box = nullptr;
        bars->SetCommandCaption(ID_SEARCH, "Search");
        const bool ok = bars->AddToolBar(
            "Standard", {ID_SEARCH, ID_TIP, ID_VIEWS, 0, ID_PLAIN}, [&](XTPCreateControlRequest& request) {
                if (request.id == ID_SEARCH) {
                    auto combo = std::make_unique<CXTPControlComboBox>(bars.get(), request.id);
                    combo->SetDropDownListStyle(FALSE);
                    combo->SetEditHint("eg. R1 R2 R3");
                    combo->SetStyle(xtpButtonCaption);
                    // The raw pointer is taken before the move below empties `combo`; the control
                    // itself stays at the same address when its ownership passes to the request.
                    box = combo.get();
                    request.control = std::move(combo);
                    return true;
                }
                if (request.id == ID_TIP) {
                    request.controlType = xtpControlCheckBox;
                    return true;
                }
                if (request.id == ID_VIEWS) {
                    request.controlType = xtpControlButtonPopup;
                    request.popupCommands = {ID_MODE_A, ID_MODE_B};
                    return true;
                }
                // False leaves the request unanswered, and the command gets the default button, as
                // the test of ID_PLAIN shows.
                return false;
            });
        EXPECT_TRUE(ok);
        return box;
    }
    // Null when the control's widget is no QComboBox, or when the box is not editable, since
    // QComboBox::lineEdit() returns null then.
    static QLineEdit* Edit(CXTPControlComboBox* box) {
        auto* combo = qobject_cast<QComboBox*>(box->GetWidget());
        return combo ? combo->lineEdit() : nullptr;
    }
};

TEST_F(ToolBarTest, TheFrameSuppliesOrShapesEachControlAndTheRestAreButtons) {
    CXTPControlComboBox* box = LoadBar();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(bars->FindToolBarControl(ID_SEARCH), box);
    auto* bar = frame->GetMainWindowWidget()->findChild<QToolBar*>("Standard");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(box->GetWidget()->parentWidget(), bar);
    // The label is found by its object name, which is built from the command id: "Caption36001"
    // here.
    auto* caption = bar->findChild<QLabel*>(QString("Caption%1").arg(ID_SEARCH));
    ASSERT_NE(caption, nullptr) << "a box that shows its caption has it beside it";
    EXPECT_EQ(caption->text().trimmed(), "Search");

    ASSERT_NE(bars->FindToolBarControl(ID_TIP), nullptr);
    EXPECT_EQ(bars->FindToolBarControl(ID_TIP)->GetType(), xtpControlCheckBox);
    EXPECT_TRUE(bars->GetAction(ID_TIP)->isCheckable());

    CXTPControl* views = bars->FindToolBarControl(ID_VIEWS);
    ASSERT_NE(views, nullptr);
    ASSERT_NE(views->GetButton(), nullptr);
    ASSERT_NE(views->GetButton()->menu(), nullptr);
    // Compares pointers, so the menu must hold the very actions that GetAction returns, in the
    // order of popupCommands.
    EXPECT_EQ(views->GetButton()->menu()->actions(),
              (QList<QAction*>{bars->GetAction(ID_MODE_A), bars->GetAction(ID_MODE_B)}));

    CXTPControl* plain = bars->FindToolBarControl(ID_PLAIN);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetType(), xtpControlButton);
    plain->GetButton()->click();
    EXPECT_EQ(frame->plain, 1) << "a default button sends its command to the frame";
}

TEST_F(ToolBarTest, EditableBoxKeepsItsHintOutOfTheTextAndTellsEditsFocusAndEnterOnce) {
    CXTPControlComboBox* box = LoadBar();
    ASSERT_NE(box, nullptr);
    QLineEdit* edit = Edit(box);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(box->GetEditHint(), "eg. R1 R2 R3");
    EXPECT_TRUE(box->GetEditText().IsEmpty()) << "the hint is no text";

    // The single list item starts with the "R1" typed below, so a prefix match wrongly taken for
    // the item would show up in the checks.
    box->InsertString(0, "R1 R2");
    edit->setFocus();
    testsupport::PumpEvents(10);
    // Cleared after the events are pumped, because taking the focus may itself have recorded a
    // notification.
    frame->codes.clear();
    // Two characters are typed, so two edit change notifications are expected, one for each key.
    QTest::keyClicks(edit, "R1");
    EXPECT_EQ(frame->codes, (std::vector<UINT>{CXTPControlComboBox::kEditChangeNotification,
                                               CXTPControlComboBox::kEditChangeNotification}));
    // "R1" is no item: Enter executes once and adds nothing to the list.
    frame->codes.clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(frame->codes, (std::vector<UINT>{CXTPControlComboBox::kExecuteNotification}));
    EXPECT_EQ(box->GetCount(), 1);
    // A text that is an item executes once too.
    edit->clear();
    QTest::keyClicks(edit, "R1 R2");
    // Clearing the field and typing five characters are edits too; their notifications are dropped
    // here so that just the Enter key is measured.
    frame->codes.clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(frame->codes, (std::vector<UINT>{CXTPControlComboBox::kExecuteNotification}));
    EXPECT_EQ(box->GetCount(), 1);
    // The owner's own text changes tell nothing.
    frame->codes.clear();
    box->SetEditText("R9");
    EXPECT_TRUE(frame->codes.empty());

    // The focus coming to the field (as the window system delivers it).
    frame->codes.clear();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // sendEvent calls the handlers before it returns, so the code can be checked at once without
    // pumping events.
    QApplication::sendEvent(edit, &focusIn);
    EXPECT_EQ(frame->codes, (std::vector<UINT>{CXTPControlComboBox::kSetFocusNotification}));
}

TEST_F(ToolBarTest, HistoryListInsertsDeletesAndFindsByPrefixWithoutTouchingTheEditText) {
    CXTPControlComboBox* box = LoadBar();
    ASSERT_NE(box, nullptr);
    box->SetEditText("R3");
    // A QComboBox makes the first item put into an empty list its current one, which would
    // overwrite the edit text; "R3" must survive that.
    box->InsertString(0, "R1 R2"); // the first item of an empty list
    EXPECT_EQ(box->GetEditText(), "R3");
    box->InsertString(0, "HQ-CORE1");
    // Index -1 appends, so the list is now "HQ-CORE1", "R1 R2", "BR-ACC1".
    box->InsertString(-1, "BR-ACC1");
    EXPECT_EQ(box->GetListText(0), "HQ-CORE1");
    EXPECT_EQ(box->GetListText(2), "BR-ACC1");
    // The search starts behind `after`, ignores case and wraps round: {0, "HQ"} passes items 1 and
    // 2 and comes back to 0. An empty text matches the first item looked at, while "R1 R2 R3" is
    // longer than the item it resembles and finds nothing.
    const struct {
        int after;
        const char* text;
        int found;
    } cases[] = {{-1, "hq-core", 0}, {-1, "R1", 1}, {-1, "R1 R2 R3", -1},
                 {0, "HQ", 0},       {-1, "", 0},   {-1, "x", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(box->FindString(c.after, c.text), c.found) << c.text << " after " << c.after;
    box->SetEditText("HQ-CORE1");
    // Removes the item whose text stands in the edit field; the field must keep that text although
    // the list no longer has it.
    box->DeleteString(0);
    EXPECT_EQ(box->GetCount(), 2);
    EXPECT_EQ(box->GetEditText(), "HQ-CORE1");
}

TEST_F(ToolBarTest, SwitchPaneSendsItsSwitchesCommandsAndMarkupShowsAsRichText) {
    CXTPStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT ids[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(ids, 1));
    // Becomes pane 1 behind the separator at 0, so the indicator added later is pane 2, the index
    // used for the markup.
    ASSERT_TRUE(status.AddSwitchPane(4314, {ID_PREV, ID_NEXT}, {}));
    ASSERT_NE(status.GetSwitch(ID_NEXT), nullptr);
    // Two clicks on one switch and one on the other give different counts, so swapped commands
    // would be noticed.
    status.GetSwitch(ID_NEXT)->click();
    status.GetSwitch(ID_PREV)->click();
    status.GetSwitch(ID_NEXT)->click();
    EXPECT_EQ(frame->next, 2);
    EXPECT_EQ(frame->prev, 1);

    ASSERT_TRUE(status.AddIndicator(4315));
    status.EnableMarkup(TRUE);
    const char* markup =
        "<TextBlock VerticalAlignment='Center'><Bold><Run Foreground='#365f91'>Folder: </Run> <Run "
        "Foreground='Black'>/maps/a &lt;b&gt;\\</Run></Bold></TextBlock>";
    ASSERT_TRUE(status.SetPaneText(2, markup));
    EXPECT_EQ(status.GetPaneText(2), markup) << "the pane keeps its markup";
    EXPECT_EQ(status.GetPaneWidget(2)->textFormat(), Qt::RichText);

    const struct {
        const char* markup;
        const char* html;
    } cases[] = {
        {"<TextBlock><Bold><Run Foreground='#365f91'>Folder</Run> <Run "
         "Foreground='Black'>Software</Run></Bold>"
         "</TextBlock>",
         "<b><span style=\"color:#365f91\">Folder</span>&nbsp;<span "
         "style=\"color:Black\">Software</span></b>"},
        {"<TextBlock><Run>a &lt;b&gt;</Run></TextBlock>", "<span>a&nbsp;&lt;b&gt;</span>"},
        {"plain <text", "plain &lt;text"},
    };
    // The cases show that spaces inside markup become &nbsp;, that a Run without a colour gives a
    // plain span, and that a text which is no markup is escaped and keeps its ordinary space.
    for (const auto& c : cases)
        EXPECT_EQ(CXTPStatusBar::MarkupToRichText(c.markup).toStdString(), c.html) << c.markup;
}

} // namespace
