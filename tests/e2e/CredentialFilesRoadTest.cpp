// The credential files in the running program: the live network settings
// command exports the sample workspace's access settings into a folder, as
// files only their owner may read, after warning about the secrets; a new
// workspace made by the wizard reminds of its missing credentials on its
// access-settings step, and the page's Import brings the same lists in.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "benchbase/Baseline.h"
#include "corelib/SecretBox.h"
#include "dataport/KOMPlus.h"
#include "discovery/CLiveSettingDlg.h"
#include "discovery/CredentialFiles.h"
#include "discovery/CredentialReminder.h"
#include "discovery/CredentialTexts.h"
#include "discovery/DiscoveryTexts.h"
#include "mfc/CFileDialog.h"
#include "session/wizard/CCreateBaselineDialog.h"
#include "session/wizard/CCreateWorkspaceDlg.h"

#include <QAbstractButton>

#include <sys/stat.h>

using namespace maproad;
using session::CCreateBaselineDialog;
using session::CCreateWorkspaceDlg;

namespace {

// The shared lists of the open workspace without the store's identifiers
// and counts.
struct SharedLists {
    std::vector<KOMP_TelnetProxy> jumpboxes;
    std::vector<KOMP_Appliance> servers;
    std::vector<KOMP_TelnetInfo> logins;
    std::vector<KOMP_EnablePasswd> enables;
    std::vector<KOMP_SnmpRoInfo> snmps;
    // Reads through the KOMPlus singleton, so the result belongs to whichever workspace is open at
    // the moment of the call. The rows are copies, so a snapshot taken earlier outlives a change
    // of workspace.
    static SharedLists Now() {
        SharedLists l;
        KOMPlus& s = *KOMPlus::Instance();
        s.GetTelnetProxies(l.jumpboxes);
        s.GetAppliances(l.servers);
        s.GetTelnetInfos(l.logins);
        s.GetEnablePasswords(l.enables);
        s.GetSnmpRoInfos(l.snmps);
        // Ids and counts depend on the store that holds a row, not on the credential itself. With
        // both set to 0, the same login kept under id 7 in one workspace and id 1 in another
        // compares equal.
        for (auto& r : l.jumpboxes)
            r.id = r.deviceCount = 0;
        for (auto& r : l.servers)
            r.id = r.managedDeviceCount = 0;
        for (auto& r : l.logins)
            r.id = r.deviceCount = 0;
        for (auto& r : l.enables)
            r.id = r.deviceCount = 0;
        for (auto& r : l.snmps)
            r.id = r.deviceCount = 0;
        return l;
    }
    // Compares the five vectors member by member, and the order of rows counts too. A list added
    // to the struct joins the comparison by itself, but Now() must also fill it and clear its
    // store-specific fields.
    bool operator==(const SharedLists&) const = default;
};

class CredentialFilesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder. An
        // id can come round again, so leftovers under that name are removed before the folder is
        // made.
        folder = fs::temp_directory_path() / ("credential-road-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, so the base class's
        // TearDown still runs.
        fs::remove_all(folder, ec);
        MapRoadTest::TearDown();
    }
    // Call this before the press that opens the folder picker: the picker is modal, and the answer
    // must be waiting when it appears.
    void AnswerFolder() {
        answers->AnswerDialog("CFolderPickerDialog", [this](win32::ModalContext& d) {
            d.SetItemText(CFileDialog::kFileNameId, folder.string());
            d.Press(IDOK);
        });
    }
    fs::path folder;
};

TEST_F(CredentialFilesRoadTest, ExportedSettingsImportIntoANewWorkspaceFromItsAccessSettingsStep) {
    ASSERT_TRUE(KOMPlus::Instance()->IsAttached()) << "the sample workspace is open";
    // One row goes into each of the five lists, so a list lost on the way out or back shows up in
    // the final comparison.
    KOMP_TelnetProxy hop{0, "hop", "10.0.0.9", KOMP_TelnetProxy::SSH, "hopper", "h0p-pw", 0, 0};
    KOMP_Appliance server{0, "ns1", "10.0.0.5", 8443, "admin", "ns-pw", 0};
    KOMP_TelnetInfo login{0, "core", "netops", "r0ad-Secret", 0};
    KOMP_EnablePasswd enable{0, "en", "", "en-pw", 0};
    KOMP_SnmpRoInfo snmp{0, "public", "c0mmunity", 2, {}, 0};
    ASSERT_TRUE(KOMPlus::Instance()->AddTelnetProxy(hop));
    ASSERT_TRUE(KOMPlus::Instance()->AddAppliance(server));
    ASSERT_TRUE(KOMPlus::Instance()->AddTelnetInfo(login));
    ASSERT_TRUE(KOMPlus::Instance()->AddEnablePassword(enable));
    ASSERT_TRUE(KOMPlus::Instance()->AddSnmpRoInfo(snmp));
    // Taken before the wizard runs, because the singleton serves the new workspace afterwards.
    const SharedLists exported = SharedLists::Now();

    bool warned = false;
    answers->AnswerDialog("CLiveSettingDlg", [&](win32::ModalContext& m) {
        AnswerFolder();
        answers->AnswerMessageBox(discovery::kExportHoldsSecrets, IDYES);
        warned = true;
        EXPECT_TRUE(m.Press(discovery::IDC_EXPORT));
        m.Press(IDCANCEL);
    });
    Command(shell::ID_LIVE_NETWORK_SETTINGS);
    ASSERT_TRUE(warned);
    discovery::CredentialFiles files(*KOMPlus::Instance(), false);
    for (const std::string& name : files.FileNames()) {
        struct stat st {};
        ASSERT_EQ(::stat((folder / name).c_str(), &st), 0) << name;
        // The mask drops the file-type bits: a regular file's 0100600 becomes 0600, read and write
        // for the owner and nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    std::vector<std::string> reminded;
    bool loginOffered = false;
    // Starts at -1 so that a handler that never got this far differs from an import that left an
    // empty list.
    int importedRows = -1;
    answers->AnswerDialog("CCreateBaselineDialog", [&](win32::ModalContext& d) {
        d.SetItemText(CCreateWorkspaceDlg::IDC_NAME, "Imported");
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        auto* wizard = static_cast<CCreateBaselineDialog*>(static_cast<CDialog*>(d.Object()));
        auto* settings = dynamic_cast<discovery::CLiveSettingDlg*>(wizard->GetPage());
        // Inside a lambda a failed ASSERT leaves only the lambda, so the checks after the command
        // still run.
        ASSERT_NE(settings, nullptr) << "the access-settings page";
        // The new workspace has no credentials: leaving the step reminds,
        // and "Add" offers a login and keeps the wizard on the step.
        answers->AnswerDialog("CNSMsgDlg", [&](win32::ModalContext& r) {
            // Collected in a vector rather than a flag, so a second reminder on the later Next
            // would make two entries and fail the comparison with one.
            reminded.push_back(r.ItemText(discovery::CNSMsgDlg::IDC_REMINDER_TEXT));
            r.Press(IDOK);
        });
        answers->AnswerDialog("CAddUsernameDlg", [&](win32::ModalContext& e) {
            loginOffered = true;
            e.Press(IDCANCEL);
        });
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        EXPECT_EQ(wizard->GetStep(), CCreateBaselineDialog::kCredentials);
        EXPECT_EQ(settings->CurrentKind(), discovery::kLogin);

        // The page's Import reads the exported folder.
        AnswerFolder();
        // Import belongs to the embedded page, so its button is clicked through the page rather
        // than pressed through the wizard's context.
        static_cast<QAbstractButton*>(settings->GetDlgItem(discovery::IDC_IMPORT)->GetWidget())->click();
        importedRows = settings->List().GetItemCount();
        // Everything is there now: Next goes on without a reminder.
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        EXPECT_EQ(wizard->GetStep(), CCreateBaselineDialog::kDiscovery);
        d.Press(CCreateBaselineDialog::IDC_FINISH);
    });
    Command(shell::ID_NEW_WORKSPACE);
    testsupport::PumpEvents(10);

    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetName(), "Imported");
    EXPECT_EQ(reminded, std::vector<std::string>{discovery::kReminder});
    EXPECT_TRUE(loginOffered);
    EXPECT_EQ(importedRows, 1);
    EXPECT_TRUE(SharedLists::Now() == exported) << "the new workspace holds the exported lists";
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

// Another user (another key) importing the folder: the live network
// settings dialog's Import says what failed and the workspace keeps its
// lists as they were.
TEST_F(CredentialFilesRoadTest, AnotherUsersImportIsRefusedAndChangesNothing) {
    KOMP_TelnetInfo login{0, "core", "netops", "r0ad-Secret", 0};
    ASSERT_TRUE(KOMPlus::Instance()->AddTelnetInfo(login));
    discovery::CredentialFiles files(*KOMPlus::Instance(), false);
    ASSERT_TRUE(files.Export(folder.string()));
    // With the login gone again, an import that wrongly succeeded would show: n rows before would
    // become n + 1.
    ASSERT_TRUE(KOMPlus::Instance()->DeleteTelnetInfo(login));
    const size_t before = SharedLists::Now().logins.size();

    // The key changes after the export and before the import, so the files were written under one
    // key and are read under another.
    KOMPlus::Instance()->SetSecretBox(std::make_shared<SecretBox>(fs::path(HomeFolder()) / "other-user.key"));
    std::vector<std::string> boxes;
    int rows = -1;
    answers->AnswerDialog("CLiveSettingDlg", [&](win32::ModalContext& m) {
        answers->RecordMessageBoxes(boxes);
        AnswerFolder();
        EXPECT_TRUE(m.Press(discovery::IDC_IMPORT));
        rows = static_cast<discovery::CLiveSettingDlg*>(m.Object())->List().GetItemCount();
        m.Press(IDCANCEL);
    });
    Command(shell::ID_LIVE_NETWORK_SETTINGS);
    const size_t after = SharedLists::Now().logins.size();
    // The default box is put back before the first ASSERT below, since a failing ASSERT returns at
    // once and would leave the other key in the shared singleton.
    KOMPlus::Instance()->SetSecretBox(std::make_shared<SecretBox>());
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the refusal; the details follow it.
    EXPECT_EQ(boxes[0].rfind(discovery::kImportRefused, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("another user"), std::string::npos) << boxes[0];
    EXPECT_EQ(after, before);
    // Also fails if the dialog never opened, since rows would still be -1.
    EXPECT_EQ(rows, static_cast<int>(before));
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

} // namespace
