// The access settings in the running program: the frame's live network
// settings command opens the settings dialog over the open sample
// workspace, where a login added through its entry dialog lands in the
// workspace's store; the local CLI command and the main window's message
// 2180 open the local mode, the latter on its second tab.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "dataport/KOMPlus.h"
#include "discovery/CLiveSettingDlg.h"
#include "discovery/DiscoveryTexts.h"

#include <QTabBar>

using namespace maproad;

namespace {

class AccessSettingsRoadTest : public MapRoadTest {};

TEST_F(AccessSettingsRoadTest, TheFrameCommandOpensTheSettingsOfTheOpenWorkspace) {
    ASSERT_TRUE(KOMPlus::Instance()->IsAttached()) << "the sample workspace is open";
    std::vector<KOMP_TelnetInfo> before;
    // The sample workspace may already hold logins, so later counts are compared with this list
    // and not with fixed numbers.
    ASSERT_TRUE(KOMPlus::Instance()->GetTelnetInfos(before));

    // The checks inside the callback run only if the dialog appears; without this flag the test
    // could pass with no dialog at all.
    bool opened = false;
    // The answer has to be in place before the command is sent, because a modal dialog keeps the
    // command from returning until it is closed.
    answers->AnswerDialog("CLiveSettingDlg", [&](win32::ModalContext& m) {
        opened = true;
        auto* dlg = static_cast<discovery::CLiveSettingDlg*>(m.Object());
        EXPECT_EQ(m.Caption(), discovery::kTitleLiveSettings);
        EXPECT_NE(m.Text().find(discovery::kNotUsedHere), std::string::npos);
        EXPECT_EQ(dlg->GetWidget()->findChild<QTabBar*>()->count(), 5);
        EXPECT_EQ(dlg->List().GetItemCount(), static_cast<int>(before.size()));
        // Set up from inside the outer answer, for the same reason: pressing Add opens the entry
        // dialog and returns once that is closed.
        answers->AnswerDialog("CAddUsernameDlg", [](win32::ModalContext& e) {
            e.SetItemText(discovery::IDC_LOGIN_ALIAS, "road-login");
            e.SetItemText(discovery::IDC_LOGIN_USER, "netops");
            e.SetItemText(discovery::IDC_LOGIN_PASSWORD, "r0ad-Secret");
            e.SetItemText(discovery::IDC_LOGIN_CONFIRM, "r0ad-Secret");
            e.Press(IDOK);
        });
        m.Press(discovery::IDC_ADD);
        EXPECT_EQ(dlg->List().GetItemCount(), static_cast<int>(before.size()) + 1);
        // The settings are left with Cancel, yet the login is found in the store below. An added
        // login is thus stored at once and does not wait for OK.
        m.Press(IDCANCEL);
    });
    Command(shell::ID_LIVE_NETWORK_SETTINGS);
    EXPECT_TRUE(opened);

    std::vector<KOMP_TelnetInfo> after;
    ASSERT_TRUE(KOMPlus::Instance()->GetTelnetInfos(after));
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back().alias, "road-login");
    EXPECT_EQ(after.back().password, "r0ad-Secret");
    // No other dialog, such as an error message, may have come up along the way.
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(AccessSettingsRoadTest, TheLocalCliCommandAndMessage2180OpenTheLocalMode) {
    std::vector<std::pair<std::string, int>> seen;
    // Both routes share this answer. It notes the title and the current tab, and expects the 2
    // tabs of the local mode where the workspace's settings have 5.
    auto record = [&](win32::ModalContext& m) {
        auto* dlg = static_cast<discovery::CLiveSettingDlg*>(m.Object());
        seen.emplace_back(m.Caption(), dlg->CurrentKind());
        EXPECT_EQ(dlg->GetWidget()->findChild<QTabBar*>()->count(), 2);
        m.Press(IDCANCEL);
    };
    answers->AnswerDialog("CLiveSettingDlg", record);
    Command(shell::ID_CLI_CREDENTIALS);
    answers->AnswerDialog("CLiveSettingDlg", record);
    // MAKELPARAM packs 1 into the low word and 3 into the high word of the message's one
    // parameter.
    frame->SendMessage(shell::WM_QV_LIVE_SETTINGS, 0, MAKELPARAM(1, 3));
    // Lets the event loop run before the list is compared, so that work the message leaves queued
    // is done by then.
    testsupport::PumpEvents(10);
    // The order matters: the command comes first and lands on the login tab, the message second
    // and lands on the jumpbox tab.
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, int>>{{discovery::kTitleLocalCli, discovery::kLogin},
                                                        {discovery::kTitleLocalCli, discovery::kJumpbox}}));
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

} // namespace
