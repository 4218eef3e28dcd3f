// The access-settings dialog under the offscreen platform: add, edit keeping
// the secret and remove through the entry dialogs; View Information with and
// without a network server; the local CLI mode; the page a wizard embeds;
// no workspace; and the reminder of missing credentials.
#include "AccessSettingsFixture.h"

#include "discovery/CLiveSettingDlg.h"
#include "discovery/CStoreProgressDlg.h"
#include "discovery/CredentialReminder.h"
#include "discovery/DiscoveryTexts.h"
#include "discovery/LiveSettingWidths.h"

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/help/HelpViewer.h"
#include "session/NetworkServerWindows.h"
#include "testsupport/GuiTest.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>

using namespace discovery;

namespace {

// Shared setting for the dialog tests. A modal call does not return until its dialog has ended, so
// the answer to a dialog or message box has to be registered with answers before the call that
// opens it. That is why the tests read as an answer first and the action after it.
class LiveSettingDlgTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The widths outlive a dialog object, so without this a width set in one test would show
        // up in the next.
        LiveSettingWidths::Forget(); // as a new run of the program
        ws.Open();
        outside::ResetNotAvailableNotices();
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    // The reminder setting also outlives the dialog, and one test turns it on, so it is switched
    // off here. The rest undoes SetUp in reverse order.
    void TearDown() override {
        AccessSettingsLists::SetReminder(false);
        answers.reset();
        ws.Close();
        GuiTest::TearDown();
    }
    // Runs the dialog modally; `drive` acts on it and it is closed after.
    void RunModal(int local, int page, const std::function<void(CLiveSettingDlg&)>& drive) {
        // Capturing by reference is sound because the handler runs inside DoModal below, while
        // this function's arguments are still alive.
        answers->AnswerDialog("CLiveSettingDlg", [&](win32::ModalContext& m) {
            auto* dlg = static_cast<CLiveSettingDlg*>(m.Object());
            drive(*dlg);
            // Without this press DoModal would not return. An ASSERT that fails in drive leaves
            // just that lambda, so the dialog is still closed.
            m.Press(IDCANCEL);
        });
        CLiveSettingDlg dlg(1, nullptr, local);
        // The page has to be chosen before DoModal, which blocks until the dialog has ended.
        dlg.SetInitialPage(page);
        dlg.DoModal();
    }
    // A control that cannot be filled is reported by its id, and the remaining fields are still
    // set.
    static void Fill(win32::ModalContext& m, std::initializer_list<std::pair<int, std::string>> fields) {
        for (const auto& [id, text] : fields)
            EXPECT_TRUE(m.SetItemText(id, text)) << id;
    }
    static QTabBar* Tabs(CLiveSettingDlg& dlg) { return dlg.GetWidget()->findChild<QTabBar*>(); }
    // Adds the row to the selection without clearing other rows. A test that moves the selection
    // has to deselect the old row itself.
    static void Select(CLiveSettingDlg& dlg, int row) {
        dlg.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // No two visible controls overlap and every one lies inside the dialog
    // with at least the height its text needs.
    static void ExpectTidyLayout(CDialog& dlg) {
        QWidget* root = dlg.GetWidget();
        root->show();
        // Geometry is read after pending events have run, so that the layout has settled.
        testsupport::PumpEvents();
        std::vector<QWidget*> shown;
        // Direct children share one coordinate system, that of the dialog, so their rectangles can
        // be compared with each other. Nested widgets report positions relative to their own
        // parent and are left out.
        for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown.push_back(w);
        // Guards against passing on an almost empty dialog, where the loops below would have
        // little to compare.
        ASSERT_GT(shown.size(), 4u);
        for (size_t i = 0; i < shown.size(); ++i) {
            const QRect r = shown[i]->geometry();
            EXPECT_TRUE(root->rect().contains(r)) << shown[i]->metaObject()->className();
            // A wrapped label needs more height the narrower it is, so its need is computed for
            // the width it really has. Other widgets use their minimum size hint.
            const int need = shown[i]->hasHeightForWidth() ? shown[i]->heightForWidth(r.width())
                                                           : shown[i]->minimumSizeHint().height();
            EXPECT_GE(r.height(), need) << shown[i]->metaObject()->className();
            // Starting at i + 1 compares each pair once. Controls that merely touch are fine: one
            // at x 10 with width 20 covers 10 to 29 and does not intersect a neighbour starting at
            // 30.
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(r.intersects(shown[j]->geometry()))
                    << shown[i]->metaObject()->className() << " and " << shown[j]->metaObject()->className();
        }
    }
    discoverytest::WorkspaceStore ws;
    // Held by pointer so that TearDown can drop it at a chosen moment, before the store closes.
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

// Walks one login through its whole life. The entry dialogs open on top of the running settings
// dialog, so their answers are registered inside the lambda, right before each command. The store
// is read back after the changes because the list shows stars in place of the password.
TEST_F(LiveSettingDlgTest, AddEditKeepingTheSecretAndRemoveALogin) {
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText().str(), kTitleLiveSettings);
        ASSERT_EQ(Tabs(dlg)->count(), 5);
        EXPECT_EQ(dlg.CurrentKind(), kLogin);
        ExpectTidyLayout(dlg);
        // A workspace is open: no word of a missing one.
        EXPECT_FALSE(dlg.GetDlgItem(IDC_NO_WORKSPACE)->GetWidget()->isVisible());

        answers->AnswerDialog("CAddUsernameDlg", [](win32::ModalContext& m) {
            EXPECT_EQ(m.Caption(), "Login CLI non-Privilege Mode");
            Fill(m, {{IDC_LOGIN_ALIAS, "core"},
                     {IDC_LOGIN_USER, "netops"},
                     {IDC_LOGIN_PASSWORD, "Sw0rd!"},
                     {IDC_LOGIN_CONFIRM, "Sw0rd!"}});
            m.Press(IDOK);
        });
        dlg.OnAdd();
        ASSERT_EQ(dlg.List().GetItemCount(), 1);
        EXPECT_EQ(dlg.List().GetItemText(0, 0).str(), "core");
        EXPECT_EQ(dlg.List().GetItemText(0, 1).str(), "netops");
        // The password "Sw0rd!" has six characters, hence six stars.
        EXPECT_EQ(dlg.List().GetItemText(0, 2).str(), "******") << "one star per character";

        // Edit: the alias is locked, the password fields start empty and,
        // left empty, keep the stored password.
        Select(dlg, 0);
        answers->AnswerDialog("CAddUsernameDlg", [](win32::ModalContext& m) {
            EXPECT_EQ(m.ItemText(IDC_LOGIN_ALIAS), "core");
            EXPECT_EQ(m.ItemText(IDC_LOGIN_PASSWORD), "");
            EXPECT_FALSE(static_cast<CDialog*>(m.Object())->GetDlgItem(IDC_LOGIN_ALIAS)->IsWindowEnabled());
            Fill(m, {{IDC_LOGIN_USER, "netops2"}});
            m.Press(IDOK);
        });
        dlg.OnEdit();
        EXPECT_EQ(dlg.List().GetItemText(0, 1).str(), "netops2");
        std::vector<KOMP_TelnetInfo> stored;
        ASSERT_TRUE(ws.Store().GetTelnetInfos(stored));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].userName, "netops2");
        // Just the user name was filled in, so this is the proof that an empty password field
        // means "unchanged" and not "blank".
        EXPECT_EQ(stored[0].password, "Sw0rd!");

        // A mismatch is refused in the entry dialog and the dialog stays.
        answers->AnswerDialog("CAddUsernameDlg", [&](win32::ModalContext& m) {
            Fill(m, {{IDC_LOGIN_PASSWORD, "a"}, {IDC_LOGIN_CONFIRM, "b"}});
            // The box opens during the press of OK, so its answer must be in place first.
            answers->AnswerMessageBox(kLoginMismatch, IDOK);
            m.Press(IDOK);
            // The refusal leaves the entry dialog open with its password field blanked, and it has
            // to be cancelled explicitly for OnEdit to return.
            EXPECT_FALSE(m.Ended());
            EXPECT_EQ(m.ItemText(IDC_LOGIN_PASSWORD), "");
            m.Press(IDCANCEL);
        });
        // No row is selected again before this call: the selection has to survive the refill after
        // the previous edit, or OnEdit would ask for one.
        dlg.OnEdit();
        ASSERT_TRUE(ws.Store().GetTelnetInfos(stored));
        EXPECT_EQ(stored[0].password, "Sw0rd!");

        // Remove asks first; Cancel keeps the entry, OK removes it.
        answers->AnswerMessageBox(kConfirmRemove, IDCANCEL);
        dlg.OnRemove();
        EXPECT_EQ(dlg.List().GetItemCount(), 1);
        Select(dlg, 0);
        answers->AnswerMessageBox(kConfirmRemove, IDOK);
        dlg.OnRemove();
        EXPECT_EQ(dlg.List().GetItemCount(), 0);
        ASSERT_TRUE(ws.Store().GetTelnetInfos(stored));
        EXPECT_TRUE(stored.empty());

        // Nothing selected: Edit and Remove say so.
        answers->AnswerMessageBox(kSelectToEdit, IDOK);
        // The last entry has just been removed, so there is no row left that could be selected.
        dlg.OnEdit();
        answers->AnswerMessageBox(kSelectToRemove, IDOK);
        dlg.OnRemove();
    });
    // Nothing may be left over here: a dialog or box that came up without a registered answer
    // would show in this list.
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(LiveSettingDlgTest, ViewInformationNeedsANetworkServerAndOpensTheExplorerOnIt) {
    KOMP_Appliance server{0, "ns 1", "10.9.8.7", 4001, "admin", "srv-secret", 0};
    ASSERT_TRUE(ws.Store().AddAppliance(server));
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        // Only the network-server tab offers the command.
        CWnd* view = dlg.GetDlgItem(IDC_VIEW_INFO);
        ASSERT_NE(view, nullptr);
        // isVisibleTo asks whether the button itself is hidden within the dialog, regardless of
        // whether the dialog is on screen yet.
        EXPECT_FALSE(view->GetWidget()->isVisibleTo(dlg.GetWidget()));
        dlg.SelectKind(kServer);
        EXPECT_EQ(Tabs(dlg)->currentIndex(), 3);
        EXPECT_TRUE(view->GetWidget()->isVisibleTo(dlg.GetWidget()));
        ASSERT_EQ(dlg.List().GetItemCount(), 1);
        EXPECT_EQ(dlg.List().GetItemText(0, 1).str(), "10.9.8.7");

        std::vector<std::string> boxes;
        // No row is selected yet, so the first attempt ends in a message and does not open the
        // explorer.
        answers->AnswerMessageBox(kSelectServer, IDOK);
        dlg.OnViewNetworkServerInfo();

        Select(dlg, 0);
        std::string entry;
        answers->AnswerDialog("CAPInformationDlg", [&](win32::ModalContext& m) {
            entry = m.ItemText(session::CAPInformationDlg::IDC_SERVERS);
            m.Press(IDCANCEL);
        });
        // Recording starts after the box about the missing selection, so boxes holds just what the
        // second attempt shows.
        answers->RecordMessageBoxes(boxes);
        dlg.OnViewNetworkServerInfo();
        // The entry joins alias, address and port, and the blank inside the alias is dropped: "ns
        // 1" becomes "ns1".
        EXPECT_EQ(entry, "ns1 10.9.8.7:4001");
        // The explorer could not reach the server, and said so.
        EXPECT_EQ(boxes, std::vector<std::string>{
                             "Live access to network servers is not available on this platform."});
        EXPECT_EQ(dlg.List().GetItemCount(), 1); // refreshed, still there
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(LiveSettingDlgTest, LocalCliModeShowsTheLocalLoginsAndJumpboxesAndPageThreeOpensTheSecondTab) {
    // The two jumpboxes go into separate lists of the store, one local and one shared. The single
    // row expected below shows that local mode reads the local list alone.
    KOMP_TelnetProxy hop{0, "hop", "10.1.1.1", KOMP_TelnetProxy::SSH, "me", "pw", 0, 0};
    ASSERT_TRUE(ws.Store().AddLocalTelnetProxy(hop));
    KOMP_TelnetProxy shared{0, "shared-hop", "10.1.1.2", KOMP_TelnetProxy::SSH, "me", "pw", 0, 0};
    ASSERT_TRUE(ws.Store().AddTelnetProxy(shared));
    // Local mode has two tabs, so page 3 cannot be used as a tab index; it leads to the jumpbox
    // tab at index 1.
    RunModal(1, 3, [&](CLiveSettingDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText().str(), kTitleLocalCli);
        ASSERT_EQ(Tabs(dlg)->count(), 2);
        EXPECT_EQ(Tabs(dlg)->tabText(1).toStdString(), "Local Jumpbox");
        EXPECT_EQ(Tabs(dlg)->currentIndex(), 1);
        EXPECT_EQ(dlg.CurrentKind(), kJumpbox);
        ASSERT_EQ(dlg.List().GetItemCount(), 1);
        EXPECT_EQ(dlg.List().GetItemText(0, 0).str(), "hop");
        EXPECT_EQ(dlg.List().GetItemText(0, 2).str(), "SSH");

        answers->AnswerDialog("CAccessEntryDlg", [](win32::ModalContext& m) {
            EXPECT_EQ(m.Caption(), "Local Jumpbox");
            // An alias and an address are enough for a jumpbox; the login fields may stay empty.
            Fill(m, {{IDC_LOGIN_ALIAS, "hop2"}, {IDC_ENTRY_ADDRESS, "10.2.2.2"}});
            m.Press(IDOK);
        });
        dlg.OnAdd();
        EXPECT_EQ(dlg.List().GetItemCount(), 2);
        // Changing the tab bar itself, as a click would, must also change the current kind.
        Tabs(dlg)->setCurrentIndex(0);
        EXPECT_EQ(dlg.CurrentKind(), kLogin);
        ExpectTidyLayout(dlg);
        // A workspace is open: no word of a missing one.
        EXPECT_FALSE(dlg.GetDlgItem(IDC_NO_WORKSPACE)->GetWidget()->isVisible());
    });
    std::vector<KOMP_TelnetProxy> local;
    ASSERT_TRUE(ws.Store().GetLocalTelnetProxies(local));
    // Read after the dialog has closed: the jumpbox added in local mode went to the local list,
    // next to "hop".
    EXPECT_EQ(local.size(), 2u);
}

// Embeds the dialog in a host the way a wizard does. Creating it with a parent is what makes it a
// page: OK, Cancel and the group frame are then absent, not merely hidden.
TEST_F(LiveSettingDlgTest, AsAWizardPageItHasNoButtonsOfItsOwnAndFitsItsArea) {
    CDialog host(1569, nullptr);
    ASSERT_TRUE(host.Create(1569, nullptr));
    host.GetWidget()->resize(760, 460);
    auto* page = new CLiveSettingDlg(0, nullptr, 0);
    ASSERT_TRUE(page->Create(CLiveSettingDlg::IDD, &host));
    page->ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    // Reparenting with Qt::Widget turns the page from a window into an embedded child. Qt hides a
    // widget when its parent changes, so show() has to follow.
    page->GetWidget()->setParent(host.GetWidget(), Qt::Widget);
    page->GetWidget()->setGeometry(10, 10, 620, 330);
    page->GetWidget()->show();
    host.ShowWindow(SW_SHOW);
    testsupport::PumpEvents();
    EXPECT_EQ(page->GetDlgItem(IDCANCEL), nullptr);
    EXPECT_EQ(page->GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(page->GetDlgItem(IDC_GROUP), nullptr);
    EXPECT_EQ(Tabs(*page)->count(), 5);
    ExpectTidyLayout(*page);

    // Escape on the page is the wizard's: here it ends the host.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The page passes the command on to its parent, so the result is found on the host and not on
    // the page.
    EXPECT_EQ(host.m_nModalResult, IDCANCEL);

    // With the reminder switched off the wizard may go on although every
    // list is empty.
    ASSERT_TRUE(AccessSettingsLists::SetReminder(false));
    EXPECT_TRUE(page->PromptForMissingCredentials());
    // The page was allocated here and its widget sits inside the host's, so it is deleted while
    // the host still exists.
    delete page;
    testsupport::PumpEvents();
}

TEST_F(LiveSettingDlgTest, TheReminderWhenOnOffersTheFirstMissingKind) {
    ASSERT_TRUE(AccessSettingsLists::SetReminder(true));
    // With one login stored, the login kind is no longer missing, which makes the enable password
    // the first missing kind.
    KOMP_TelnetInfo login{0, "l", "u", "p", 0};
    ASSERT_TRUE(ws.Store().AddTelnetInfo(login));
    // The button and the tick count are captured by value because the inner handler runs later,
    // when this lambda has already returned and its parameters are gone.
    auto answerReminder = [&](int button, int ticks) {
        answers->AnswerDialog("CNSMsgDlg", [button, ticks](win32::ModalContext& m) {
            EXPECT_EQ(m.Caption(), CNSMsgDlg::kCaption);
            EXPECT_EQ(m.ItemText(CNSMsgDlg::IDC_REMINDER_TEXT), kReminder);
            // Each press toggles the box, so two presses leave it clear and one leaves it ticked.
            for (int i = 0; i < ticks; ++i)
                EXPECT_TRUE(m.Press(CNSMsgDlg::IDC_DONT_REMIND));
            m.Press(button);
        });
    };
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        // "Continue" lets the wizard go on; ticking the box twice leaves
        // the reminder on.
        answerReminder(IDCANCEL, 2);
        // PromptForMissingCredentials returns whether the wizard may move on: true after
        // "Continue", which is IDCANCEL, and false after "Add", which is IDOK.
        EXPECT_TRUE(dlg.PromptForMissingCredentials());
        EXPECT_TRUE(AccessSettingsLists::IsReminderOn());

        // "Add" opens the enable-password entry on its tab; cancelled, the
        // wizard still stays on the step.
        answerReminder(IDOK, 0);
        bool asked = false;
        answers->AnswerDialog("CAddEnableDlg", [&](win32::ModalContext& m) {
            asked = true;
            m.Press(IDCANCEL);
        });
        EXPECT_FALSE(dlg.PromptForMissingCredentials());
        EXPECT_TRUE(asked);
        // The dialog was opened on the login tab, so the prompt itself switched to the tab of the
        // missing kind.
        EXPECT_EQ(dlg.CurrentKind(), kEnable);

        // Ticked once and "Continue": the wizard goes on, and from then on
        // nothing is shown.
        answerReminder(IDCANCEL, 1);
        EXPECT_TRUE(dlg.PromptForMissingCredentials());
        EXPECT_FALSE(AccessSettingsLists::IsReminderOn());
        // No answer is registered for this call, so a reminder appearing here would be noticed at
        // the end of the test.
        EXPECT_TRUE(dlg.PromptForMissingCredentials());
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(LiveSettingDlgTest, MoveUpAndDownWalkTheSelectedEntryThroughTheStoredOrder) {
    for (const char* alias : {"a", "b", "c"}) {
        KOMP_TelnetInfo login{0, alias, "u", "p", 0};
        ASSERT_TRUE(ws.Store().AddTelnetInfo(login));
    }
    // Joins the aliases in stored order, so that the moves are checked in the store and not just
    // on screen.
    auto stored = [&] {
        std::vector<KOMP_TelnetInfo> list;
        ws.Store().GetTelnetInfos(list);
        std::string order;
        for (const auto& l : list)
            order += l.alias;
        return order;
    };
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        // With no row selected, a move asks for one and changes nothing.
        answers->AnswerMessageBox(kSelectOne, IDOK);
        dlg.OnMoveUp();
        // Repeated Move Up walks the last entry to the top, and no further.
        Select(dlg, 2);
        EXPECT_TRUE(dlg.GetDlgItem(IDC_MOVE_UP)->IsWindowEnabled());
        // Two moves are enough to bring the third row to the top: abc, acb, cab. The third press
        // finds it there already and must leave the order alone.
        for (int i = 0; i < 3; ++i)
            dlg.OnMoveUp();
        EXPECT_EQ(stored(), "cab");
        EXPECT_EQ(dlg.List().GetItemText(0, 0).str(), "c");
        // The selection travels with the entry; otherwise the repeated moves above would act on a
        // different row each time.
        EXPECT_EQ(dlg.List().GetNextItem(-1, LVNI_SELECTED), 0);
        // Move Down, here from the list's right-click menu, moves it back one
        // place; on the last row nothing changes.
        answers->ChooseMenuItem(IDC_MOVE_DOWN);
        // The right-click opens a menu that waits for a choice, so the choice is registered
        // beforehand. Moving "c" down one place turns cab into acb.
        dlg.OnListRightClick(nullptr, nullptr);
        EXPECT_EQ(stored(), "acb");
        EXPECT_EQ(dlg.List().GetNextItem(-1, LVNI_SELECTED), 1);
        // Select does not clear other rows, so row 1 is deselected first; otherwise two rows would
        // be selected for the move.
        dlg.List().SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        Select(dlg, 2);
        dlg.OnMoveDown();
        EXPECT_EQ(stored(), "acb");

        // Help says plainly that there is no help viewer here.
        answers->AnswerMessageBox(outside::NotAvailableText(HelpViewer::kHelp), IDOK);
        EXPECT_TRUE(dlg.GetDlgItem(IDC_HELP) && dlg.GetDlgItem(IDC_HELP)->IsWindowVisible());
        // Clicking the real button, instead of calling a handler, also checks that the button is
        // connected to its command.
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_HELP)->GetWidget())->click();
        EXPECT_TRUE(outside::WasCalled("HelpViewer::ShowTopic 3520"));
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(LiveSettingDlgTest, CheckDeviceCountCountsTheDeviceSettingsThatUseEachEntry) {
    // The last field is the stored device count. The wrong 7 on the unused login lets the test see
    // that a recount also lowers a count to 0.
    KOMP_TelnetInfo used{0, "used", "u", "p", 0}, unused{0, "unused", "u", "p", 7};
    ASSERT_TRUE(ws.Store().AddTelnetInfo(used));
    ASSERT_TRUE(ws.Store().AddTelnetInfo(unused));
    for (const char* host : {"r1", "r2"}) {
        DeviceSetting setting;
        setting.hostName = host;
        // The setting refers to the login by id. Both logins start with id 0, so this depends on
        // AddTelnetInfo having filled in used.id.
        setting.telnetInfoId = used.id;
        ASSERT_TRUE(ws.Store().SetDeviceSetting(setting));
    }
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        // Before the recount the column shows the stored number as it is, even though no device
        // uses this login.
        EXPECT_EQ(dlg.List().GetItemText(1, 3).str(), "7");
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_CHECK_DEVICE_COUNT)->GetWidget())->click();
        // Both r1 and r2 refer to this login, so its count goes from 0 to 2.
        EXPECT_EQ(dlg.List().GetItemText(0, 3).str(), "2");
        EXPECT_EQ(dlg.List().GetItemText(1, 3).str(), "0");
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(LiveSettingDlgTest, WithoutAWorkspaceItSaysSoAndOnlyCloses) {
    // The workspace is detached before the dialog is built, so the dialog starts without one.
    ws.Store().Attach(nullptr);
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        CWnd* note = dlg.GetDlgItem(IDC_NO_WORKSPACE);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->GetWidget()->isVisible());
        for (int id : {IDC_ADD, IDC_EDIT, IDC_REMOVE})
            EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
        // Close has to stay usable, since it is how RunModal ends the dialog.
        EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        // No answer is registered, so an entry dialog opening here would be noticed below.
        dlg.OnAdd(); // does nothing, asks nothing
        ExpectTidyLayout(dlg);
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

// Reads the widths of the columns now shown. If the list is not a tree widget the cast gives null
// and the result is empty, which fails the comparisons instead of crashing.
std::vector<int> Widths(CLiveSettingDlg& dlg) {
    auto* tree = qobject_cast<QTreeWidget*>(dlg.List().GetWidget());
    std::vector<int> widths;
    for (int col = 0; tree && col < tree->columnCount(); ++col)
        widths.push_back(tree->columnWidth(col));
    return widths;
}

TEST_F(LiveSettingDlgTest, ColumnWidthsAreKeptPerKindAndModeAcrossTabsAndReopening) {
    using W = std::vector<int>;
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        EXPECT_EQ(Widths(dlg), (W{120, 100, 100, 100}));
        // Stands in for a user dragging the column border.
        qobject_cast<QTreeWidget*>(dlg.List().GetWidget())->setColumnWidth(0, 222);
        dlg.SelectKind(kServer);
        // The server list has five columns and starts from its own widths, unaffected by the 222
        // just set for logins.
        EXPECT_EQ(Widths(dlg), (W{100, 80, 60, 70, 100}));
        qobject_cast<QTreeWidget*>(dlg.List().GetWidget())->setColumnWidth(3, 33);
        dlg.SelectKind(kLogin);
        EXPECT_EQ(Widths(dlg), (W{222, 100, 100, 100})) << "a tab change keeps the widths";
        qobject_cast<QTreeWidget*>(dlg.List().GetWidget())->setColumnWidth(1, 55);
        // The widths are taken before the refill an action causes.
        KOMP_TelnetInfo login{0, "core", "u", "p", 0};
        ASSERT_TRUE(ws.Store().AddTelnetInfo(login));
        // The recount refills the list. The 55 set a moment ago has not been through a tab change,
        // so it would be lost if the refill did not save the widths first.
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_CHECK_DEVICE_COUNT)->GetWidget())->click();
        EXPECT_EQ(Widths(dlg), (W{222, 55, 100, 100}));
    });
    // This is a new dialog object, so the widths can come just from what is kept outside it.
    RunModal(0, 0, [&](CLiveSettingDlg& dlg) {
        EXPECT_EQ(Widths(dlg), (W{222, 55, 100, 100})) << "reopened in the same run";
        dlg.SelectKind(kServer);
        // The 33 was set on a tab that was not showing when the first dialog closed, so it must
        // have been saved on leaving that tab.
        EXPECT_EQ(Widths(dlg), (W{100, 80, 60, 33, 100}));
    });
    // The local CLI logins have widths of their own.
    RunModal(1, 0, [&](CLiveSettingDlg& dlg) { EXPECT_EQ(Widths(dlg), (W{120, 100, 100, 100})); });
}

TEST_F(LiveSettingDlgTest, EachKindShowsItsOwnPicture) {
    const UINT all[] = {CLiveSettingDlg::IDC_PICTURE_LOGIN,  CLiveSettingDlg::IDC_PICTURE_ENABLE,
                        CLiveSettingDlg::IDC_PICTURE_SNMP,   CLiveSettingDlg::IDC_PICTURE_JUMPBOX,
                        CLiveSettingDlg::IDC_PICTURE_SERVER, CLiveSettingDlg::IDC_PICTURE_SERVER_JUMPBOX};
    // The server jumpbox picture needs both a shared workspace and network mode. With local set to
    // 1, the jumpbox kind keeps its ordinary picture even in a shared workspace.
    const struct {
        int local;
        bool sharedWorkspace;
        int kind;
        UINT shown;
    } cases[] = {
        {0, false, kLogin, CLiveSettingDlg::IDC_PICTURE_LOGIN},
        {0, false, kEnable, CLiveSettingDlg::IDC_PICTURE_ENABLE},
        {0, false, kSnmp, CLiveSettingDlg::IDC_PICTURE_SNMP},
        {0, false, kServer, CLiveSettingDlg::IDC_PICTURE_SERVER},
        {0, false, kJumpbox, CLiveSettingDlg::IDC_PICTURE_JUMPBOX},
        {0, true, kJumpbox, CLiveSettingDlg::IDC_PICTURE_SERVER_JUMPBOX},
        {1, true, kJumpbox, CLiveSettingDlg::IDC_PICTURE_JUMPBOX},
        {1, false, kLogin, CLiveSettingDlg::IDC_PICTURE_LOGIN},
    };
    for (const auto& c : cases) {
        // The sharing flag is set before RunModal creates the dialog, so the dialog sees it from
        // the start.
        QVEnvironment::Instance()->SetShareWorkspace(c.sharedWorkspace);
        RunModal(c.local, 0, [&](CLiveSettingDlg& dlg) {
            // isVisible is false for a child of a hidden window, so the dialog has to be shown
            // before its pictures are checked.
            dlg.GetWidget()->show();
            dlg.SelectKind(c.kind);
            for (UINT id : all) {
                CWnd* picture = dlg.GetDlgItem(id);
                ASSERT_NE(picture, nullptr) << id;
                // Checking the whole set for each case also catches a picture left visible from
                // the kind shown before.
                EXPECT_EQ(picture->GetWidget()->isVisible(), id == c.shown)
                    << "kind " << c.kind << " local " << c.local << " picture " << id;
            }
            auto* label = qobject_cast<QLabel*>(dlg.GetDlgItem(c.shown)->GetWidget());
            ASSERT_NE(label, nullptr);
            // A label can be visible with nothing in it, so the picture is also checked to have
            // loaded.
            EXPECT_FALSE(label->pixmap().isNull()) << c.shown;
        });
    }
    // The flag belongs to a shared instance and would otherwise carry over into later tests.
    QVEnvironment::Instance()->SetShareWorkspace(false);
}

// The recount of a large workspace runs on a worker under its progress
// window: it stores the counts when it ends, and Cancel leaves them as they
// were. The estimate is one second per 300 devices; under 3 seconds the
// dialog counts at once.
TEST_F(LiveSettingDlgTest, TheRecountWindowStoresTheCountsOrOnCancelNothing) {
    // The estimate rounds down: 899 devices give 2 seconds and 900 give 3, the two sides of the
    // limit for counting at once.
    const struct {
        std::size_t devices;
        int seconds;
    } estimates[] = {{0, 0}, {899, 2}, {900, 3}, {18000, 60}};
    for (const auto& e : estimates)
        EXPECT_EQ(CStoreProgressDlg::RecountSeconds(e.devices), e.seconds) << e.devices;

    // The stored count is 5 while one device really uses the login. A later 5 therefore means
    // untouched, and 1 means recounted.
    KOMP_TelnetInfo used{0, "used", "u", "p", 5};
    ASSERT_TRUE(ws.Store().AddTelnetInfo(used));
    DeviceSetting setting;
    setting.hostName = "r1";
    setting.telnetInfoId = used.id;
    ASSERT_TRUE(ws.Store().SetDeviceSetting(setting));
    // Returns -1 when there is no login, which cannot be mistaken for a real count.
    auto count = [&] {
        std::vector<KOMP_TelnetInfo> list;
        ws.Store().GetTelnetInfos(list);
        return list.empty() ? -1 : list[0].deviceCount;
    };
    const auto recount = [] { return KOMPlus::Instance()->CalRefCount(kLogin, true); };
    // Keeps events running while the worker finishes, since the window cannot end if its thread is
    // blocked. The limit of 10 seconds turns a hang into a failed assertion.
    auto waitForEnd = [](win32::ModalContext& m) {
        QElapsedTimer clock;
        clock.start();
        while (!m.Ended() && clock.elapsed() < 10000)
            testsupport::PumpEvents();
        ASSERT_TRUE(m.Ended());
    };

    // Cancelled while the worker waits for the store: nothing is counted.
    {
        std::string error;
        auto other = WorkspaceDb::Open((ws.Dir() / "workspace.db").string(), false, error);
        ASSERT_TRUE(other) << error;
        // An open transaction on a second connection holds the store, which keeps the worker
        // waiting and makes the moment of cancelling predictable. It is declared after other, so
        // it is destroyed first if the block is left early.
        auto busy = std::make_unique<WorkspaceDb::Transaction>(*other);
        ASSERT_TRUE(busy->began());
        int result = 0;
        answers->AnswerDialog("CStoreProgressDlg", [&](win32::ModalContext& m) {
            EXPECT_EQ(m.Caption(), CStoreProgressDlg::kRecountCaption);
            // Cancel is pressed while the store is still held, so the request is in place before
            // the worker can write. Releasing the store first would let the count finish before
            // the press.
            m.Press(IDCANCEL);
            EXPECT_FALSE(m.Ended()) << "the window waits for the worker";
            busy.reset(); // the store is free again
            waitForEnd(m);
            result = m.Result();
        });
        CStoreProgressDlg progress(nullptr, CStoreProgressDlg::kRecountCaption, 3, recount);
        progress.DoModal();
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_FALSE(progress.Stored());
        // The 5 from the start is still there, so nothing was written after the transaction was
        // released.
        EXPECT_EQ(count(), 5);
    }
    // Left to run: the counts are stored.
    answers->AnswerDialog("CStoreProgressDlg", waitForEnd);
    CStoreProgressDlg progress(nullptr, CStoreProgressDlg::kRecountCaption, 3, recount);
    EXPECT_EQ(progress.DoModal(), IDOK);
    EXPECT_TRUE(progress.Stored());
    // One device setting refers to this login, so the finished recount replaces 5 with 1.
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

} // namespace
