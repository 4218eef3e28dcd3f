// The network definition table in the running program: the ribbon's command
// opens the window over the open sample workspace, the row dialog refuses a
// bad expression and a bad range and stores a rule, and "Apply to
// Workspace" checks the devices on a worker, previews the two branch access
// switches the rule retypes and, once they are ticked, gives them their new
// type in the workspace topology.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "corelib/QVDeviceFactory.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "discovery/NetDefCheckDlgs.h"
#include "discovery/NetDefIds.h"
#include "discovery/NetDefWindow.h"
#include "topostore/Topostore.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <fstream>

using namespace maproad;
namespace nd = discovery::netdef;

namespace {

// The type the stored rules give. The first test requires the factory to know a name for it and
// BR-ACC1 to start with a different type; otherwise seeing this type after a change would prove
// nothing.
constexpr int kNewType = 2001;

// Shared steps for the tests below. Dialogs and message boxes are answered through callbacks and
// replies registered in `answers` before the action that opens them, so each test sets up its
// answers first and presses the button last. An ASSERT that fails inside a helper or callback
// leaves only that function; the test itself runs on.
class NetworkDefinitionRoadTest : public MapRoadTest {
protected:
    // Sends the ribbon's command to the frame and takes the view of the active MDI child after
    // pumping. The result is null when no child is active or its view is of another class, so
    // callers assert it before use.
    nd::CNetworkDefinitionView* OpenTable() {
        frame->SendMessage(WM_COMMAND, shell::ID_NETWORK_DEFINITION_TABLE, 0);
        testsupport::PumpEvents(10);
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<nd::CNetworkDefinitionView*>(child->GetActiveView()) : nullptr;
    }
    // Presses a button of the view by its control ID, then pumps events so that messages posted by
    // the handler are delivered before the caller checks anything.
    static void Click(nd::CNetworkDefinitionView& view, UINT id) {
        auto* button = dynamic_cast<CButton*>(view.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        button->Click();
        testsupport::PumpEvents(5);
    }
    // Gives an empty string for a type the factory has not registered. The first test rules that
    // out up front, because an empty name would weaken every later comparison with a list cell.
    static std::string TypeName(int type) {
        const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
        return reg ? reg->GetDisplayName() : std::string();
    }
    // Adds the rule that picks the branch access switches of two subnets.
    void AddBranchRule(nd::CNetworkDefinitionView& view) {
        // The dialog is refused twice below, once for each of these messages, so both replies are
        // in place before the row dialog opens.
        answers->AnswerMessageBox(nd::kBadRegex, IDOK);
        answers->AnswerMessageBox(nd::kBadRange, IDOK);
        answers->AnswerDialog("CNetworkDefinitionDlg", [this](win32::ModalContext& m) {
            auto* dlg = static_cast<CDialog*>(m.Object());
            // Picking a device fills its name in as a normal string.
            answers->AnswerDialog("CNDDevicePickDlg", [](win32::ModalContext& p) {
                auto* pick = static_cast<nd::CNDDevicePickDlg*>(p.Object());
                auto* list = dynamic_cast<CListBox*>(pick->GetDlgItem(nd::kPickListId));
                ASSERT_NE(list, nullptr);
                // Stays -1 if the list lacks the device, so the assert below stops here instead of
                // choosing row 0. Should the name occur twice, the last one is taken.
                int at = -1;
                for (int i = 0; i < list->GetCount(); ++i) {
                    CString text;
                    list->GetText(i, text);
                    if (std::string(text.GetString()) == "HQ-ACC1")
                        at = i;
                }
                ASSERT_GE(at, 0);
                list->SetCurSel(at);
                p.Press(IDOK);
            });
            m.Press(nd::kPickHostId);
            // The picker has already ended when the press returns, so its effect on the row dialog
            // can be read at once.
            EXPECT_EQ(m.ItemText(nd::kHostnameId), "HQ-ACC1");
            EXPECT_EQ(m.Check(nd::kNormalRadioId), 1);
            EXPECT_EQ(m.Check(nd::kRegexRadioId), 0);
            // Both radio buttons are set, so that exactly one of the pair is checked when OK reads
            // them.
            m.SetCheck(nd::kNormalRadioId, 0);
            m.SetCheck(nd::kRegexRadioId, 1);
            // The "[" opens a character class that is never closed, so this is not a valid regular
            // expression.
            m.SetItemText(nd::kHostnameId, "BR-ACC[");
            m.Press(IDOK);
            EXPECT_FALSE(m.Ended()) << "a bad expression is refused";
            m.SetItemText(nd::kHostnameId, "BR-ACC.*");
            // The expression is valid now, which leaves the ranges as the only reason to refuse.
            // The first range is good and the second has 300 where an octet ends at 255, so one
            // bad entry is enough to refuse the whole list.
            m.SetItemText(nd::kRangesId, "10.2.10.0/24; 10.2.300.0/24");
            m.Press(IDOK);
            EXPECT_FALSE(m.Ended()) << "a bad range is refused";
            m.SetItemText(nd::kRangesId, "10.2.10.0/24; 10.2.20.0/24");
            auto* types = dynamic_cast<CComboBox*>(dlg->GetDlgItem(nd::kTypeComboId));
            ASSERT_NE(types, nullptr);
            // SelectString returns the chosen index, or a negative value when no entry begins with
            // the text.
            ASSERT_GE(types->SelectString(-1, TypeName(kNewType).c_str()), 0);
            // Selecting an entry from code raises no CBN_SELCHANGE, so the notification is sent by
            // hand as if the user had chosen it: control ID in the low word, code in the high
            // word, the combo's window in lParam.
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(nd::kTypeComboId, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(types->GetSafeHwnd()));
            m.Press(IDOK);
            EXPECT_TRUE(m.Ended());
        });
        // Everything above only registers answers; this click opens the row dialog and runs them.
        Click(view, nd::kAddId);
    }
};

} // namespace

TEST_F(NetworkDefinitionRoadTest, ARuleRetypesTwoSampleDevicesAfterThePreview) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "Network Definition");
    ASSERT_FALSE(TypeName(kNewType).empty());
    // Also the type expected of BR-ACC3 at the end, so the test relies on the sample giving
    // BR-ACC1 and BR-ACC3 the same type to begin with.
    const int before = GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1");
    ASSERT_NE(before, kNewType);

    AddBranchRule(*view);
    // Read from the store and not from the view. A count of exactly 1 also shows that the two
    // refused presses of OK stored nothing.
    std::vector<NDTableRow> stored;
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].isRegularExpression);
    EXPECT_EQ(stored[0].deviceType, kNewType);
    ASSERT_EQ(view->GetList().GetItemCount(), 1);
    EXPECT_EQ(std::string(view->GetList().GetItemText(0, 1).GetString()), "BR-ACC.*");
    EXPECT_EQ(std::string(view->GetList().GetItemText(0, 3).GetString()), TypeName(kNewType));

    // Filled by the preview's callback and used below as the sign that the preview was reached.
    std::vector<std::string> previewed;
    answers->AnswerDialog("CNDPreviewDlg", [&](win32::ModalContext& m) {
        auto* list =
            dynamic_cast<CListCtrl*>(static_cast<CDialog*>(m.Object())->GetDlgItem(nd::kPreviewListId));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            // Column 2 holds the device's name and column 4 the name of its new type.
            previewed.push_back(list->GetItemText(row, 2).GetString());
            EXPECT_EQ(std::string(list->GetItemText(row, 4).GetString()), TypeName(kNewType));
        }
        m.Press(nd::kSelectAllId);
        m.Press(IDOK);
    });
    // Index -1 addresses all rows, so this clears the selection and Apply works on the whole
    // table, here the one rule.
    view->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    Click(*view, nd::kApplyId);
    // The check runs on a worker and needs the event loop to go on. Both conditions are awaited:
    // the preview has been read, and the view no longer counts as checking.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !previewed.empty() && !view->IsChecking(); }, 20000,
                                       "the check ended"));
    // Compares the order as well, and would fail on a device listed twice or on BR-ACC3 slipping
    // in.
    EXPECT_EQ(previewed, (std::vector<std::string>{"BR-ACC1", "BR-ACC2"}));
    testsupport::PumpEvents(10);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1"), kNewType);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC2"), kNewType);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC3"), before) << "outside the rule's ranges";
}

// A batch size below 1 in the settings is refused before any check starts.
TEST_F(NetworkDefinitionRoadTest, ABatchSizeBelowOneIsRefused) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    AddBranchRule(*view);
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before Apply is pressed.
    std::ofstream(fs::path(HomeFolder()) / "Canvas.ini") << "[NDOption]\nDefaultValue=0\n";
    answers->AnswerMessageBox("DefaultValue", IDOK);
    Click(*view, nd::kApplyId);
    EXPECT_FALSE(view->IsChecking());
    // IsChecking() would also be false after a check that had already ended, so the message itself
    // is looked for to show that the setting was refused.
    EXPECT_NE(std::find_if(answers->Seen().begin(), answers->Seen().end(),
                           [](const std::string& s) { return s.find("DefaultValue") != std::string::npos; }),
              answers->Seen().end());
}

// The table goes out to a CSV file and comes back after a delete; a file
// with a bad expression names its line and adds nothing. The context menu
// offers what fits the selection.
TEST_F(NetworkDefinitionRoadTest, TheTableRoundTripsThroughItsCsvFile) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    // With nothing selected the menu offers Add and the apply to all rules; with one row selected,
    // as further down, it offers Edit, Delete and Apply.
    view->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(view->MenuChoices(), (std::vector<int>{nd::kMenuAdd, nd::kMenuApplyAll}));
    AddBranchRule(*view);
    ASSERT_EQ(view->Rows().size(), 1u);
    // A copy, since the row is deleted below and the imported one is compared with it.
    const NDTableRow rule = view->Rows()[0];
    // The delete below works on this selection.
    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(view->MenuChoices(), (std::vector<int>{nd::kMenuEdit, nd::kMenuDelete, nd::kMenuApply}));

    const fs::path file = fs::path(HomeFolder()) / "rules.csv";
    answers->AnswerFileDialog(file.string());
    answers->AnswerMessageBox(nd::kExported, IDOK);
    Click(*view, nd::kExportId);
    ASSERT_TRUE(fs::exists(file));

    answers->AnswerMessageBox(nd::kAskDelete, IDYES);
    Click(*view, nd::kDeleteId);
    std::vector<NDTableRow> stored;
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(view->GetList().GetItemCount(), 0);

    answers->AnswerFileDialog(file.string());
    Click(*view, nd::kImportId);
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].hostnameExpression, rule.hostnameExpression);
    EXPECT_EQ(stored[0].ipRanges, rule.ipRanges);
    EXPECT_EQ(stored[0].deviceType, rule.deviceType);
    EXPECT_EQ(view->GetList().GetItemCount(), 1);

    const fs::path bad = fs::path(HomeFolder()) / "bad.csv";
    std::ofstream(bad) << "Hostname,Regular Expression,IP Address,Device Type,Driver ID\n"
                          "HQ-ACC1,0,,2001,\n"
                          "HQ-(ACC,1,,2001,\n";
    answers->AnswerFileDialog(bad.string());
    std::string said;
    answers->AnswerMessageBox(nd::kEmptyFile, IDOK);
    Click(*view, nd::kImportId);
    ASSERT_FALSE(answers->Seen().empty());
    // Seen() also holds the boxes of the export and the delete, so only the last text is taken.
    said = answers->Seen().back();
    EXPECT_NE(said.find("Line 3"), std::string::npos) << said;
    // `stored` already holds one row from the read above, so a count of 1 also relies on the call
    // replacing the vector's contents and not appending to them.
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    EXPECT_EQ(stored.size(), 1u) << "nothing of the bad file is added";
}

// The list as the engineer works it with the mouse and keys: Edit is offered
// for one row only, a double click edits the row, Esc in the row dialog
// selects the hostname instead of closing, and Esc in the view leaves the
// window open.
TEST_F(NetworkDefinitionRoadTest, TheListIsWorkedWithMouseAndKeys) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const fs::path file = fs::path(HomeFolder()) / "two.csv";
    // The two rules differ in hostname, expression flag and ranges, so the row dialog's fields
    // tell later which row was opened.
    std::ofstream(file) << "Hostname,Regular Expression,IP Address,Device Type,Driver ID\n"
                           "HQ-ACC1,0,,2001,\n"
                           "BR-ACC.*,1,10.2.10.0/24,2001,\n";
    answers->AnswerFileDialog(file.string());
    Click(*view, nd::kImportId);
    ASSERT_EQ(view->GetList().GetItemCount(), 2);

    auto* tree = qobject_cast<QTreeWidget*>(view->GetList().GetWidget());
    ASSERT_NE(tree, nullptr);
    // visualItemRect gives viewport coordinates, and an item view takes its mouse input on the
    // viewport, so the clicks below go there and not to the tree itself.
    const QPoint first = tree->visualItemRect(tree->topLevelItem(0)).center();
    const QPoint second = tree->visualItemRect(tree->topLevelItem(1)).center();
    CWnd* edit = view->GetDlgItem(static_cast<int>(nd::kEditId));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, first);
    // Ctrl adds the second row to the selection; the plain click further down reduces it to that
    // row again.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    testsupport::PumpEvents(5);
    ASSERT_EQ(view->GetList().GetSelectedCount(), 2u);
    EXPECT_FALSE(edit->IsWindowEnabled()) << "Edit is for one row";
    EXPECT_EQ(view->MenuChoices(), (std::vector<int>{nd::kMenuDelete, nd::kMenuApply}));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, second);
    testsupport::PumpEvents(5);
    ASSERT_EQ(view->GetList().GetSelectedCount(), 1u);
    EXPECT_TRUE(edit->IsWindowEnabled());

    // Shows that the dialog opened at all; without it, a double click that did nothing would skip
    // every check in the callback unnoticed.
    bool edited = false;
    answers->AnswerDialog("CNetworkDefinitionDlg", [&](win32::ModalContext& m) {
        edited = true;
        EXPECT_EQ(m.ItemText(nd::kHostnameId), "BR-ACC.*") << "the double-clicked row";
        EXPECT_EQ(m.ItemText(nd::kRangesId), "10.2.10.0/24");
        EXPECT_EQ(m.Check(nd::kRegexRadioId), 1);
        auto* dlg = static_cast<CDialog*>(m.Object());
        auto* line = qobject_cast<QLineEdit*>(dlg->GetDlgItem(nd::kHostnameId)->GetWidget());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // Placing the cursor leaves no text selected, so the selection found after Esc can only
        // come from the key.
        line->setCursorPosition(3);
        QTest::keyClick(line, Qt::Key_Escape);
        EXPECT_FALSE(m.Ended()) << "Esc does not close the row dialog";
        EXPECT_EQ(line->selectedText().toStdString(), "BR-ACC.*") << "Esc selects the whole hostname";
        m.Press(IDCANCEL);
        EXPECT_TRUE(m.Ended()) << "Cancel closes it";
    });
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, second);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(edited);

    QTest::keyClick(tree, Qt::Key_Escape);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(::IsWindow(view->GetSafeHwnd())) << "Esc does not close the window";
    EXPECT_EQ(view->GetList().GetItemCount(), 2);
}

// Esc on the progress dialog stops the check like Exit: the proposals found
// so far are dropped, the engineer is told nothing changed, and no device is
// retyped. The check is slowed so that it is still running when Esc comes.
TEST_F(NetworkDefinitionRoadTest, StoppingTheCheckChangesNothing) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    AddBranchRule(*view);
    // 1 is the smallest batch size accepted, and the sleep value stretches the check so that Esc
    // arrives while it is running.
    std::ofstream(fs::path(HomeFolder()) / "Canvas.ini") << "[NDOption]\nDefaultValue=1\nSleepValue=300\n";
    const int before = GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1");
    answers->AnswerMessageBox("No item was changed.", IDOK);
    view->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    Click(*view, nd::kApplyId);
    ASSERT_TRUE(view->IsChecking());
    nd::CNDTableProgressDlg* progress = view->ProgressDialog();
    // The check may be running before its dialog is on screen, so the test waits for it to show
    // before sending keys.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return progress->IsWindowVisible() != FALSE; }, 5000, "shown"));
    EXPECT_FALSE(view->ControlsEnabled()) << "the table waits for the check";
    EXPECT_FALSE(view->GetDlgItem(static_cast<int>(nd::kAddId))->IsWindowEnabled());
    ASSERT_TRUE(progress->GetWidget()->isEnabled()) << "the progress dialog takes input";
    EXPECT_TRUE(progress->GetDlgItem(static_cast<int>(nd::kExitId))->IsWindowEnabled());
    // No events are pumped between the key and the next three checks, so the cancelled flag, the
    // disabled Exit button and the new text must all be set while the key is handled.
    QTest::keyClick(progress->GetWidget(), Qt::Key_Escape);
    EXPECT_TRUE(progress->IsCancelled());
    EXPECT_FALSE(progress->GetDlgItem(static_cast<int>(nd::kExitId))->IsWindowEnabled());
    EXPECT_EQ(progress->Text(), "Exiting...");
    // Cancelling only asks the worker to stop; the table's controls are checked for being enabled
    // again once the check has really ended.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !view->IsChecking(); }, 20000, "the check ended"));
    testsupport::PumpEvents(10);
    EXPECT_TRUE(view->ControlsEnabled());
    bool told = false;
    for (const std::string& s : answers->Seen())
        told = told || s.find("No item was changed.") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1"), before);
}

// Applying chosen changes: a change that fails does not stop the others,
// and every failure is listed in one message after the topology rebuild.
TEST_F(NetworkDefinitionRoadTest, FailedChangesAreListedTogetherAndTheRestApply) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const int before = GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1");
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    // Called directly, without check or preview. The device that exists stands between two that do
    // not, which shows both that an earlier failure does not stop it and that a later one still
    // joins the message.
    nd::ApplyNDChanges({{"NO-SUCH-1", "", before, "", kNewType},
                        {"BR-ACC1", "", before, "", kNewType},
                        {"NO-SUCH-2", "", before, "", kNewType}},
                       view);
    testsupport::PumpEvents(10);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1"), kNewType);
    // Must hold before boxes[0] is read below.
    ASSERT_EQ(boxes.size(), 1u) << "one message for all failures";
    EXPECT_NE(boxes[0].find("Failed to change NO-SUCH-1's driver or device type. "), std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("Failed to change NO-SUCH-2's driver or device type. "), std::string::npos)
        << boxes[0];
    EXPECT_EQ(boxes[0].find("BR-ACC1"), std::string::npos) << boxes[0];
}

// Closing the window while the row dialog has the device picker open closes
// the picker first, then the dialog; nothing is stored, and the view, which
// goes with its window, is not touched once the dialog returns.
TEST_F(NetworkDefinitionRoadTest, ClosingTheWindowClosesItsOpenDialogsFirst) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    // Kept as a handle because the view is destroyed with its window; after the click on Add,
    // `view` must not be used again.
    const HWND frameWnd = view->GetParentFrame()->GetSafeHwnd();
    bool pickerClosed = false, dialogClosed = false;
    answers->AnswerDialog("CNetworkDefinitionDlg", [&](win32::ModalContext& m) {
        m.SetItemText(nd::kHostnameId, "HQ-ACC1");
        answers->AnswerDialog("CNDDevicePickDlg", [&](win32::ModalContext& p) {
            ::SendMessage(frameWnd, WM_CLOSE, 0, 0);
            // WM_CLOSE was sent and not posted, so it has been handled by now, and both flags show
            // what the close itself did to the two dialogs.
            pickerClosed = p.Ended();
            dialogClosed = m.Ended();
            // If the close left a dialog open, it is cancelled here and below, so that the test
            // fails on its flags instead of staying in a modal dialog.
            if (!p.Ended())
                p.Press(IDCANCEL);
        });
        m.Press(nd::kPickHostId);
        if (!m.Ended())
            m.Press(IDCANCEL);
    });
    Click(*view, nd::kAddId);
    EXPECT_TRUE(pickerClosed) << "the picker above the dialog is closed first";
    EXPECT_TRUE(dialogClosed);
    testsupport::PumpEvents(10);
    EXPECT_FALSE(::IsWindow(frameWnd));
    std::vector<NDTableRow> stored;
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    EXPECT_TRUE(stored.empty());
    ASSERT_NE(OpenTable(), nullptr) << "the window opens again";
}
