// Dialogs and message boxes answered through the modal hook: filling in a
// dialog, a validation failure that keeps it open, a popup menu choice, and
// a dialog nobody answers failing the test with its caption.
#include "mfc/Afx.h"
#include "testsupport/GuiTest.h"

#include <gtest/gtest-spi.h>

namespace {

// Modal dialogs, message boxes and popup menus are run without a user. A test first registers
// answerers, then opens the modal, and the matching answerer is called from within that blocking
// call to read controls, fill them in and press a button; afterwards the test checks the return
// value and the dialog's members. Answerers must therefore be registered before the modal opens,
// and what they capture must outlive the call. Two tests leave a modal unanswered on purpose and
// expect the failure this raises.
enum : UINT { IDC_PROMPT = 1000, IDC_NAME = 1001, IDC_COUNT = 1002, IDC_FLAG = 1003, IDC_MODE = 1004 };

// The member values are what the dialog shows when it opens and, after OK, what was entered. The
// controls themselves are reached through the exchange by id.
class DeviceNameDlg : public CDialog {
public:
    DeviceNameDlg() : CDialog(4100) {}
    CString m_name = "router";
    int m_count = 3;
    int m_flag = 0;
    int m_mode = 1;
    bool initialised = false;

protected:
    void BuildLayout() override {
        SetWindowText("Device name");
        SetDialogSize(300, 160);
        // The answerer's Text() is expected to return this prompt.
        prompt_.Create("Enter the device name", WS_VISIBLE, CRect(10, 10, 290, 30), this, IDC_PROMPT);
        name_.Create(WS_VISIBLE | WS_TABSTOP, CRect(10, 35, 290, 55), this, IDC_NAME);
        count_.Create(WS_VISIBLE | WS_TABSTOP, CRect(10, 60, 100, 80), this, IDC_COUNT);
        flag_.Create("Monitor", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(110, 60, 290, 80), this, IDC_FLAG);
        mode_.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 85, 290, 105), this, IDC_MODE);
        ok_.Create("OK", WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(120, 120, 200, 145), this, IDOK);
        cancel_.Create("Cancel", WS_VISIBLE, CRect(210, 120, 290, 145), this, IDCANCEL);
    }
    // The choices must be in the list before the base class runs, because its exchange selects the
    // one at m_mode and an empty list has nothing to select.
    BOOL OnInitDialog() override {
        for (const char* m : {"Telnet", "SSH", "SNMP"})
            mode_.AddString(m);
        initialised = true;
        return CDialog::OnInitDialog();
    }
    // Runs in both directions, members to controls at opening and back on OK. The range check
    // stands directly after the count's exchange because it tests the value just read, and a bad
    // count keeps the dialog open.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 99);
        DDX_Check(pDX, IDC_FLAG, m_flag);
        DDX_CBIndex(pDX, IDC_MODE, m_mode);
    }

private:
    CStatic prompt_;
    CEdit name_;
    CEdit count_;
    CButton flag_;
    CComboBox mode_;
    CButton ok_;
    CButton cancel_;
};

// Gives every test an application object, whose name is the caption expected on message boxes. It
// is made after the base set-up and released before the base tear-down.
class DialogTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        app = std::make_unique<CWinApp>("Quorvane Ke Mapdesk");
    }
    void TearDown() override {
        app.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<CWinApp> app;
};

TEST_F(DialogTest, AnswererSeesTheInitialisedDialogFillsItInAndPressesOk) {
    testsupport::ModalAnswerers answers;
    std::string seenName, seenText, seenCaption;
    // Called while DoModal is running, with the window already built and filled. The strings are
    // captured by reference so that they can be checked once the dialog has closed.
    answers.AnswerDialog("DeviceNameDlg", [&](win32::ModalContext& m) {
        seenName = m.ItemText(IDC_NAME); // data exchanged in by OnInitDialog
        seenText = m.Text();
        seenCaption = m.Caption();
        EXPECT_TRUE(m.SetItemText(IDC_NAME, "core-1"));
        EXPECT_TRUE(m.SetItemText(IDC_COUNT, "12"));
        EXPECT_TRUE(m.SetCheck(IDC_FLAG, 1));
        // "snmp" matches the third item whatever its case, so m_mode becomes 2.
        EXPECT_TRUE(m.SetItemText(IDC_MODE, "snmp")); // a drop-down list picks the item
        // An id the dialog does not have is refused with false and changes nothing.
        EXPECT_FALSE(m.SetItemText(4242, "no such control"));
        EXPECT_TRUE(m.Press(IDOK));
    });
    DeviceNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.initialised);
    EXPECT_EQ(seenName, "router");
    EXPECT_EQ(seenText, "Enter the device name");
    EXPECT_EQ(seenCaption, "Device name");
    EXPECT_EQ(dlg.m_name, "core-1");
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_EQ(dlg.m_flag, 1);
    EXPECT_EQ(dlg.m_mode, 2);
    // The window is gone after DoModal, while the object lives on with the results.
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
}

// Two answerers for the same dialog serve one run each, in the order they were added, so the same
// object can be cancelled first and ended with IDOK second.
TEST_F(DialogTest, CancelKeepsTheDataAndTheDialogCanRunAgain) {
    testsupport::ModalAnswerers answers;
    answers.AnswerDialog("DeviceNameDlg", [](win32::ModalContext& m) {
        m.SetItemText(IDC_NAME, "discarded");
        m.Press(IDCANCEL);
    });
    answers.AnswerDialog("DeviceNameDlg", [](win32::ModalContext& m) { m.End(IDOK); });
    DeviceNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_name, "router");
    EXPECT_EQ(dlg.DoModal(), IDOK); // ended without OnOK: no exchange
    EXPECT_EQ(dlg.m_name, "router");
}

TEST_F(DialogTest, BadNumberShowsTheFrameworkMessageAndKeepsTheDialogOpen) {
    testsupport::ModalAnswerers answers;
    // Registered before the dialog opens, because each box appears inside a Press(IDOK) while the
    // dialog's own answerer is still running.
    answers.AnswerMessageBox("Please enter an integer.", IDOK);
    answers.AnswerMessageBox("Please enter an integer between 1 and 99.", IDOK);
    answers.AnswerDialog("DeviceNameDlg", [](win32::ModalContext& m) {
        m.SetItemText(IDC_COUNT, "twelve");
        m.Press(IDOK);
        // Press returns once the box has been answered, and the dialog must still be open then.
        // "twelve" fails as a number, 100 fails the range of 1 to 99, and 7 passes.
        EXPECT_FALSE(m.Ended());
        m.SetItemText(IDC_COUNT, "100");
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended());
        m.SetItemText(IDC_COUNT, "7");
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    DeviceNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 7);
    // The dialog comes first because it opened first, followed by the two boxes it raised.
    ASSERT_EQ(answers.Seen().size(), 3u);
    EXPECT_NE(answers.Seen()[0].find("DeviceNameDlg"), std::string::npos);
    EXPECT_NE(answers.Seen()[1].find("Quorvane Ke Mapdesk"), std::string::npos) << "the program's caption";
}

namespace {

// Two radio buttons and, with the next id, a check box of its own.
class OpenWithDlg : public CDialog {
public:
    OpenWithDlg() : CDialog(4101) {}
    // Counts from zero within the group: 1 is the second radio button, id 2001.
    int m_choice = 1;
    int m_keep = 1;

protected:
    void BuildLayout() override {
        SetWindowText("Open With");
        SetDialogSize(300, 140);
        // The three ids are consecutive and no control carries a group style, so only the kind of
        // control can show where the radio group ends.
        first_.Create("In the program", WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 10, 290, 30), this, 2000);
        second_.Create("In the viewer", WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 35, 290, 55), this, 2001);
        keep_.Create("Keep the choice", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 60, 290, 80), this, 2002);
        ok_.Create("OK", WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(120, 100, 200, 125), this, IDOK);
    }
    void DoDataExchange(CDataExchange* pDX) override {
        // Names just the group's first button; the others are found from it.
        DDX_Radio(pDX, 2000, m_choice);
        DDX_Check(pDX, 2002, m_keep);
    }

private:
    CButton first_, second_, keep_, ok_;
};

} // namespace

// A radio group ends at the first control that is not a radio button: the
// check box after it is neither cleared by the group nor counted in it.
TEST_F(DialogTest, ARadioGroupEndsBeforeTheCheckBoxThatFollowsIt) {
    testsupport::ModalAnswerers answers;
    int shownChoice = -1, shownKeep = -1;
    answers.AnswerDialog("OpenWithDlg", [&](win32::ModalContext& m) {
        // Read before anything is changed, to catch harm done by the exchange that fills the
        // dialog in.
        shownChoice = m.Check(2001);
        shownKeep = m.Check(2002);
        // Checking the first button has to clear the second, as m_choice is expected to be 0
        // afterwards.
        EXPECT_TRUE(m.SetCheck(2000, 1));
        EXPECT_TRUE(m.Press(IDOK));
    });
    OpenWithDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownChoice, 1);
    EXPECT_EQ(shownKeep, 1) << "the group left the check box as it was";
    EXPECT_EQ(dlg.m_choice, 0);
    EXPECT_EQ(dlg.m_keep, 1);
}

TEST_F(DialogTest, UnansweredDialogFailsFastWithItsCaptionAndReturnsCancel) {
    // The outer macro demands exactly one failure containing "Device name". The inner comparison
    // must therefore hold, since a wrong return value would add a second failure.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(DeviceNameDlg().DoModal(), IDCANCEL), "Device name");
    // Takes away the record of the dialog left unanswered on purpose.
    win32::ModalHook::TakeUnanswered();
}

TEST_F(DialogTest, AfxMessageBoxIsAnsweredWithTheProgramCaption) {
    testsupport::ModalAnswerers answers;
    std::string caption;
    // A general answerer sees whatever modal comes up and reports by its result whether it dealt
    // with it; here that is whether the box had a Yes button to press.
    answers.Add([&](win32::ModalContext& m) {
        caption = m.Caption();
        return m.Press(IDYES);
    });
    EXPECT_EQ(AfxMessageBox("Close the workspace?", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(caption, "Quorvane Ke Mapdesk");
}

TEST_F(DialogTest, UnansweredAfxMessageBoxFailsWithItsText) {
    EXPECT_NONFATAL_FAILURE(AfxMessageBox("The license has expired."), "The license has expired.");
    win32::ModalHook::TakeUnanswered();
}

TEST_F(DialogTest, PopupMenuOffersEnabledItemsAndReturnsTheChoice) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 501, "Open");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 502, "Delete");
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 503, "Route table");
    // With MF_POPUP the id parameter carries the address of the submenu.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&sub), "Show");

    testsupport::ModalAnswerers answers;
    std::vector<int> offered;
    answers.Add([&](win32::ModalContext& m) {
        offered = m.ControlIds();
        return m.Press(503);
    });
    // TPM_RETURNCMD makes the call return the chosen id, so no owner window is needed to receive a
    // command.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), 503);
    // The submenu's item is offered in the same flat list as the top-level ones, while the
    // separator and the greyed item are left out.
    EXPECT_EQ(offered, (std::vector<int>{501, 503}));
}

// A popup made with NewPopupMenu goes with the item that holds it; removing
// by command searches the popups too, as Win32 does; the modal hands the
// menu itself to the test.
TEST_F(DialogTest, HeapPopupsBelongToTheirMenuAndAreSearchedByCommand) {
    CMenu menu;
    menu.CreatePopupMenu();
    // A bare pointer is enough here: once appended, the popup belongs to the item that holds it
    // and must not be deleted by the test.
    CMenu* data = CMenu::NewPopupMenu();
    data->AppendMenu(MF_STRING, 601, "ARP Table...");
    data->AppendMenu(MF_STRING, 602, "MAC Table...");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(data), "Device Data");
    ASSERT_NE(menu.Items().front().owned, nullptr);
    // Command 601 is in the popup and not in menu itself, so this succeeds only if the search goes
    // down a level.
    EXPECT_TRUE(menu.DeleteMenu(601, MF_BYCOMMAND));
    EXPECT_EQ(data->GetMenuItemCount(), 1u);
    EXPECT_FALSE(menu.DeleteMenu(601, MF_BYCOMMAND)) << "gone already";

    testsupport::ModalAnswerers answers;
    const CMenu* seen = nullptr;
    answers.Add([&](win32::ModalContext& m) {
        seen = static_cast<const CMenu*>(m.Object());
        // Ends the menu with 0, which no item uses, to stand for closing it without choosing.
        m.End(0);
        return true;
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), 0) << "closed without a choice";
    EXPECT_EQ(seen, &menu);
    // The popup goes with its item, so data must not be used from here on.
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.GetMenuItemCount(), 0u);
}

} // namespace
