// The credential files of the access settings: a shared export read back
// into a fresh workspace gives the same lists; the files are readable by
// their owner only; which files a mode writes, reads and asks about; the
// import's new identifiers and cleared counts; the dialog's Export and
// Import with their questions and the offline refusal.
#include "AccessSettingsFixture.h"

#include "discovery/CLiveSettingDlg.h"
#include "discovery/CredentialFiles.h"
#include "discovery/CredentialTexts.h"
#include "discovery/DiscoveryTexts.h"

#include "corelib/SecretBox.h"
#include "mfc/CFileDialog.h"
#include "testsupport/GuiTest.h"

#include <QAbstractButton>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace discovery;
namespace fs = std::filesystem;

namespace {

// Records without their store's identifiers and counts, for comparing lists
// of two workspaces.
template <typename T> std::vector<T> Plain(std::vector<T> list) {
    for (T& r : list) {
        r.id = 0;
        if constexpr (std::is_same_v<T, KOMP_Appliance>)
            r.managedDeviceCount = 0;
        else
            r.deviceCount = 0;
    }
    return list;
}

struct AllLists {
    std::vector<KOMP_TelnetProxy> jumpboxes, localJumpboxes;
    std::vector<KOMP_Appliance> servers;
    std::vector<KOMP_TelnetInfo> logins, localLogins;
    std::vector<KOMP_EnablePasswd> enables;
    std::vector<KOMP_SnmpRoInfo> snmps;
    static AllLists Of(KOMPlus& s) {
        AllLists a;
        s.GetTelnetProxies(a.jumpboxes);
        s.GetLocalTelnetProxies(a.localJumpboxes);
        s.GetAppliances(a.servers);
        s.GetTelnetInfos(a.logins);
        s.GetLocalTelnetInfos(a.localLogins);
        s.GetEnablePasswords(a.enables);
        s.GetSnmpRoInfos(a.snmps);
        return a;
    }
    size_t Total() const {
        return jumpboxes.size() + localJumpboxes.size() + servers.size() + logins.size() +
               localLogins.size() + enables.size() + snmps.size();
    }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class CredentialFilesTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ws.Open();
        folder = ws.Dir() / "export";
        fs::create_directories(folder);
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    void TearDown() override {
        answers.reset();
        fresh.reset();
        ws.Close();
        GuiTest::TearDown();
    }
    KOMPlus& Store() { return ws.Store(); }
    // Every kind filled, with texts a line-based format must survive.
    void FillEveryList() {
        KOMP_TelnetProxy jump{0, "hop", "10.0.0.9", KOMP_TelnetProxy::Telnet, "hopper", "h\\op\tpw", 0, 3};
        KOMP_TelnetProxy fromServer{0, "server-hop", "10.0.0.8", KOMP_TelnetProxy::SSH, "s", "sp", 17, 0};
        KOMP_TelnetProxy localJump{0, "my-hop", "192.168.1.1", KOMP_TelnetProxy::SSH, "me", "mine", 0, 0};
        KOMP_Appliance server{0, "ns1", "10.0.0.5", 8443, "admin", "ns-pw", 4};
        KOMP_TelnetInfo login{0, "core", "net\tops", "line1\nline2", 2};
        KOMP_TelnetInfo localLogin{0, "mine", "me", "local-pw", 0};
        KOMP_EnablePasswd enable{0, "en", "", "en-pw\\", 1};
        KOMP_SnmpRoInfo v2{0, "public", "c0mmunity", 2, {}, 5};
        KOMP_SnmpRoInfo v3{0, "v3", "", 3, {}, 0};
        v3.v3.user = "snmpuser";
        v3.v3.authPassword = "auth-pw";
        v3.v3.privPassword = "priv-pw";
        ASSERT_TRUE(Store().AddTelnetProxy(jump));
        ASSERT_TRUE(Store().AddTelnetProxy(fromServer));
        ASSERT_TRUE(Store().AddLocalTelnetProxy(localJump));
        ASSERT_TRUE(Store().AddAppliance(server));
        ASSERT_TRUE(Store().AddTelnetInfo(login));
        ASSERT_TRUE(Store().AddLocalTelnetInfo(localLogin));
        ASSERT_TRUE(Store().AddEnablePassword(enable));
        ASSERT_TRUE(Store().AddSnmpRoInfo(v2));
        ASSERT_TRUE(Store().AddSnmpRoInfo(v3));
    }
    // Binds the store to a second, empty workspace of the same user.
    void OpenFreshWorkspace() {
        std::string error;
        fresh = WorkspaceDb::Open((ws.Dir() / "fresh.db").string(), true, error);
        ASSERT_TRUE(fresh) << error;
        Store().Attach(fresh.get());
    }
    void AnswerFolder(const fs::path& path) {
        answers->AnswerDialog("CFolderPickerDialog", [path](win32::ModalContext& d) {
            EXPECT_EQ(d.Caption(), kSelectFolder);
            d.SetItemText(CFileDialog::kFileNameId, path.string());
            d.Press(IDOK);
        });
    }
    // Runs the settings dialog modally; `drive` acts on it and it is closed after.
    void RunModal(int local, const std::function<void(CLiveSettingDlg&)>& drive) {
        answers->AnswerDialog("CLiveSettingDlg", [&](win32::ModalContext& m) {
            drive(*static_cast<CLiveSettingDlg*>(m.Object()));
            m.Press(IDCANCEL);
        });
        CLiveSettingDlg dlg(1, nullptr, local);
        dlg.DoModal();
    }

    discoverytest::WorkspaceStore ws;
    std::unique_ptr<WorkspaceDb> fresh;
    fs::path folder;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

TEST_F(CredentialFilesTest, ASharedExportReadIntoAFreshWorkspaceGivesTheSameListsInOwnerOnlyFiles) {
    FillEveryList();
    const AllLists before = AllLists::Of(Store());
    // A file left readable by others is replaced by one that is not.
    std::ofstream(folder / CredentialFiles::kTelnetInfo) << "old";
    ::chmod((folder / CredentialFiles::kTelnetInfo).c_str(), 0644);
    const mode_t mask = ::umask(0); // the mode does not rest on the umask
    CredentialFiles shared(Store(), false);
    const bool exported = shared.Export(folder.string());
    ::umask(mask);
    ASSERT_TRUE(exported);
    for (const std::string& name : shared.FileNames()) {
        EXPECT_EQ(ModeOf(folder / name), 0600) << name;
        EXPECT_EQ(std::ifstream(folder / name).peek() == EOF, false) << name;
    }
    EXPECT_FALSE(fs::exists(folder / CredentialFiles::kLocalTelnetInfo));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 5) << "no temporaries";
    // The secrets are not in the files as they are.
    for (const char* secret : {"ns-pw", "c0mmunity", "auth-pw", "local-pw", "en-pw"})
        for (const std::string& name : shared.FileNames())
            EXPECT_EQ(ReadAll(folder / name).find(secret), std::string::npos) << name;

    OpenFreshWorkspace();
    shared.Import(folder.string(), false);
    const AllLists after = AllLists::Of(Store());
    // The server's own jumpbox stays with the server.
    std::vector<KOMP_TelnetProxy> ownJumpboxes = Plain(before.jumpboxes);
    ownJumpboxes.erase(ownJumpboxes.begin() + 1);
    EXPECT_EQ(Plain(after.jumpboxes), ownJumpboxes);
    EXPECT_EQ(Plain(after.servers), Plain(before.servers));
    EXPECT_EQ(Plain(after.logins), Plain(before.logins));
    EXPECT_EQ(Plain(after.enables), Plain(before.enables));
    EXPECT_EQ(Plain(after.snmps), Plain(before.snmps));
    EXPECT_TRUE(after.localLogins.empty() && after.localJumpboxes.empty());
    // New identifiers of the fresh store, and no devices use them yet.
    for (const auto& l : after.logins)
        EXPECT_TRUE(l.id > 0 && l.deviceCount == 0);
    for (const auto& s : after.servers)
        EXPECT_EQ(s.managedDeviceCount, 0);

    // A second import adds nothing: the aliases are there.
    shared.Import(folder.string(), false);
    EXPECT_EQ(AllLists::Of(Store()).Total(), after.Total());
}

TEST_F(CredentialFilesTest, EachModeWritesReadsAndAsksAboutItsOwnFilesOnly) {
    FillEveryList();
    CredentialFiles shared(Store(), false), local(Store(), true);
    // Which files make the export ask.
    struct Case {
        const char* present;
        bool sharedAsks, localAsks;
    } cases[] = {{nullptr, false, false},
                 {"notes.txt", false, false},
                 {CredentialFiles::kLocalJumpbox, false, true},
                 {CredentialFiles::kLocalTelnetInfo, false, true},
                 {CredentialFiles::kSnmpRo, true, false},
                 {CredentialFiles::kJumpbox, true, false}};
    for (const Case& c : cases) {
        const fs::path dir = ws.Dir() / ("asks-" + std::string(c.present ? c.present : "none"));
        fs::create_directories(dir);
        if (c.present)
            std::ofstream(dir / c.present) << "x";
        EXPECT_EQ(shared.AnyExists(dir.string()), c.sharedAsks) << (c.present ? c.present : "empty");
        EXPECT_EQ(local.AnyExists(dir.string()), c.localAsks) << (c.present ? c.present : "empty");
    }

    // The local mode writes its two files, and reads only those back, into
    // the local lists, even with the shared files beside them.
    ASSERT_TRUE(local.Export(folder.string()));
    ASSERT_TRUE(shared.Export(folder.string()));
    EXPECT_EQ(ModeOf(folder / CredentialFiles::kLocalJumpbox), 0600);
    const AllLists before = AllLists::Of(Store());
    OpenFreshWorkspace();
    local.Import(folder.string(), false);
    AllLists after = AllLists::Of(Store());
    EXPECT_EQ(Plain(after.localLogins), Plain(before.localLogins));
    EXPECT_EQ(Plain(after.localJumpboxes), Plain(before.localJumpboxes));
    EXPECT_EQ(after.Total(), 2u);

    // Only "snmpro.txt" in the folder: a shared import adds the SNMP entries only.
    const fs::path only = ws.Dir() / "only-snmp";
    fs::create_directories(only);
    fs::copy_file(folder / CredentialFiles::kSnmpRo, only / CredentialFiles::kSnmpRo);
    shared.Import(only.string(), false);
    after = AllLists::Of(Store());
    EXPECT_EQ(Plain(after.snmps), Plain(before.snmps));
    EXPECT_EQ(after.Total(), 2u + before.snmps.size());
}

TEST_F(CredentialFilesTest, TheDialogsExportWarnsAndAsksAndItsImportRefusesOffline) {
    FillEveryList();
    std::vector<std::string> boxes;
    RunModal(0, [&](CLiveSettingDlg& dlg) {
        // Cancelled folder chooser: nothing written, nothing asked.
        answers->AnswerDialog("CFolderPickerDialog", [](win32::ModalContext& d) { d.Press(IDCANCEL); });
        dlg.ExportSettings();
        // The warning about the secrets, answered No: nothing written.
        AnswerFolder(folder);
        answers->AnswerMessageBox(kExportHoldsSecrets, IDNO);
        EXPECT_TRUE(dlg.GetDlgItem(IDC_EXPORT)->IsWindowEnabled());
        dlg.ExportSettings();
        EXPECT_TRUE(fs::is_empty(folder));
        // Yes writes the five shared files.
        AnswerFolder(folder);
        answers->AnswerMessageBox(kExportHoldsSecrets, IDYES);
        dlg.ExportSettings();
        EXPECT_TRUE(fs::exists(folder / CredentialFiles::kSnmpRo));
        // Now the folder holds them: No to the question stops before the warning.
        AnswerFolder(folder);
        answers->AnswerMessageBox(kFolderNotEmpty, IDNO);
        dlg.ExportSettings();

        // Offline the import is refused before any folder is asked for; the
        // export is still allowed.
        QVEnvironment::Instance()->SetOffline(true);
        answers->AnswerMessageBox(kOffline, IDOK);
        dlg.ImportSettings();
        QVEnvironment::Instance()->SetOffline(false);
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());

    // Import through the dialog's button into a fresh workspace refills the list.
    OpenFreshWorkspace();
    RunModal(0, [&](CLiveSettingDlg& dlg) {
        EXPECT_EQ(dlg.List().GetItemCount(), 0);
        AnswerFolder(folder);
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_IMPORT)->GetWidget())->click();
        EXPECT_EQ(dlg.List().GetItemCount(), 1);
        EXPECT_EQ(dlg.List().GetItemText(0, 0).str(), "core");
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

// A folder written by another user (whose key sealed the secrets), or one
// with a damaged file, is refused whole with the file and line named: no
// entry comes in without its secret, nor any entry of the good files.
TEST_F(CredentialFilesTest, AFileOfAnotherUserOrADamagedOneIsRefusedWholeAndNamed) {
    FillEveryList();
    CredentialFiles shared(Store(), false);
    ASSERT_TRUE(shared.Export(folder.string()));
    const fs::path telnet = folder / CredentialFiles::kTelnetInfo;
    const std::string written = ReadAll(telnet);
    OpenFreshWorkspace();

    // Another user: the same files, but this user's key is another one.
    Store().SetSecretBox(std::make_shared<SecretBox>(ws.Dir() / "other-user.key"));
    std::string problem = shared.Import(folder.string(), false);
    EXPECT_NE(problem.find("another user"), std::string::npos) << problem;
    EXPECT_NE(problem.find(CredentialFiles::kJumpbox), std::string::npos) << problem;
    EXPECT_EQ(AllLists::Of(Store()).Total(), 0u);
    Store().SetSecretBox(std::make_shared<SecretBox>(ws.Dir() / "user.key"));

    const std::string firstLine = written.substr(0, written.find('\n') + 1);
    const std::string record = written.substr(firstLine.size());
    const struct {
        const char* what;
        std::string text;
        const char* named;
    } damaged[] = {
        {"a field lost", firstLine + record.substr(record.find('\t') + 1), "Line 2"},
        {"the seal altered", firstLine + record.substr(0, record.size() - 6) + "AAAA=\n", "Line 2"},
        {"another header", "# mapdesk snmpro v1\n" + record, "is not a telnetinfo file"},
        {"empty", "", "is not a telnetinfo file"},
    };
    for (const auto& d : damaged) {
        std::ofstream(telnet, std::ios::binary | std::ios::trunc) << d.text;
        problem = shared.Import(folder.string(), false);
        EXPECT_NE(problem.find(d.named), std::string::npos) << d.what << ": " << problem;
        EXPECT_NE(problem.find(CredentialFiles::kTelnetInfo), std::string::npos) << d.what;
        EXPECT_EQ(AllLists::Of(Store()).Total(), 0u) << d.what;
    }

    // Through the dialog's Import: the engineer is told, and the list stays empty.
    std::vector<std::string> boxes;
    RunModal(0, [&](CLiveSettingDlg& dlg) {
        answers->RecordMessageBoxes(boxes);
        AnswerFolder(folder);
        dlg.ImportSettings();
        EXPECT_EQ(dlg.List().GetItemCount(), 0);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(kImportRefused, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(CredentialFiles::kTelnetInfo), std::string::npos);

    // Mended, the folder imports whole.
    std::ofstream(telnet, std::ios::binary | std::ios::trunc) << written;
    EXPECT_EQ(shared.Import(folder.string(), false), "");
    EXPECT_EQ(AllLists::Of(Store()).logins.size(), 1u);
    EXPECT_EQ(AllLists::Of(Store()).logins[0].password, "line1\nline2");
}

} // namespace
