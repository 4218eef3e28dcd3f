// The transport protocols table as the engineer reaches it: the ribbon's
// button opens the "Port to Protocol List" window on the workspace's
// entries; entries are added and edited through the entry dialog, the
// "Auto Update" box is stored (and refused offline), rows sorted by a
// column keep their records, deletes reach the store, and the table goes
// out to a CSV file and back with awkward cells intact while a file with a
// short line is refused whole. Search walks the rows through the general
// find dialog, and the online update runs against a loopback server of
// the test's own.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "discovery/TransportWindow.h"
#include "tablekit/DeviceDataService.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "dataport/KOMPlus.h"
#include "topostore/WorkspaceDb.h"

#include "dataport_ws_peer/TestCertificate.h"

#include "OnlineUpdateRoad.h"

#include <QComboBox>
#include <sqlite3.h>

using namespace maproad;
using discovery::CTransPortView;
namespace transport = discovery::transport;

namespace {

// While it lives the workspace database refuses every new or changed
// settings entry, as a full disk would.
class RefusedWrites {
public:
    RefusedWrites() {
        Exec("CREATE TEMP TRIGGER refuse_add BEFORE INSERT ON settings_entries "
             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
             "CREATE TEMP TRIGGER refuse_change BEFORE UPDATE ON settings_entries "
             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    }
    ~RefusedWrites() { Exec("DROP TRIGGER temp.refuse_add; DROP TRIGGER temp.refuse_change;"); }

private:
    static void Exec(const char* sql) {
        char* error = nullptr;
        sqlite3* db = CBaseline::Instance()->GetDB()->handle();
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
};

class TransportTableRoadTest : public MapRoadTest {
protected:
    CTransPortView* OpenTable() {
        QAction* button = RibbonAction(shell::ID_DO_NOT_SCAN_CURRENT);
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        EXPECT_TRUE(button->isEnabled());
        button->trigger();
        testsupport::PumpEvents(10);
        CMDIChildWnd* child = frame->MDIGetActive();
        if (child) {
            EXPECT_EQ(child->GetWindowText().str(), "Port to Protocol List");
        }
        return child ? dynamic_cast<CTransPortView*>(child->GetActiveView()) : nullptr;
    }
    static void SelectOnly(CTransPortView& view, std::initializer_list<int> rows) {
        view.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            view.GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static int RowOf(CTransPortView& view, const std::string& port) {
        for (int row = 0; row < view.GetList().GetItemCount(); ++row)
            if (view.GetList().GetItemText(row, 3).str() == port)
                return row;
        return -1;
    }
    void RunMenu(CTransPortView& view, unsigned item) {
        answers->ChooseMenuItem(static_cast<int>(item));
        view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.GetList().GetSafeHwnd()), 0);
        testsupport::PumpEvents(5);
    }
    static void Add(std::vector<STransport> recs) {
        for (STransport& r : recs)
            ASSERT_TRUE(KOMPlus::Instance()->AddTransport(r)) << r.port;
    }
    static STransport Stored(int port, const std::string& protocol) {
        STransport rec;
        EXPECT_TRUE(KOMPlus::Instance()->FindTransport(port, protocol, rec)) << port;
        return rec;
    }
    static bool Known(int port, const std::string& protocol) {
        STransport rec;
        return KOMPlus::Instance()->FindTransport(port, protocol, rec);
    }
    static void Click(CTransPortView& view, UINT id) {
        auto* button = dynamic_cast<CButton*>(view.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowEnabled());
        button->Click();
        testsupport::PumpEvents(5);
    }
    // The next progress dialog of the update runs to its end.
    void LetUpdateRun() { updateroad::LetTaskRun(*answers, "the update ended", transport::kUpdateTitle); }
    void WriteServiceSettings(const std::string& lines) {
        updateroad::WriteServiceSettings(HomeFolder(), lines);
    }
};

TEST_F(TransportTableRoadTest, EntriesAreAddedEditedTickedAndDeleted) {
    Add({{0, "HTTP", 80, "TCP", "web", 0}, {0, "SNMP", 161, "UDP", "", 0}, {0, "SSH", 22, "TCP", "", 0}});
    CTransPortView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CListCtrl& list = view->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);

    answers->AnswerMessageBox(transport::kBadPort, IDOK);
    answers->AnswerDialog("CAddTransportDlg", [](win32::ModalContext& m) {
        // The transport protocols offered are the installation's IP protocols.
        auto* dlg = static_cast<CDialog*>(m.Object());
        auto* protocols =
            qobject_cast<QComboBox*>(dlg->GetDlgItem(discovery::IDC_TRANSPORT_PROTOCOL)->GetWidget());
        ASSERT_NE(protocols, nullptr);
        EXPECT_GE(protocols->findText("TCP"), 0);
        EXPECT_GE(protocols->findText("UDP"), 0);
        EXPECT_GE(protocols->findText("SCTP"), 0);
        EXPECT_EQ(protocols->findText("Decimal"), -1) << "the heading is not a protocol";
        m.SetItemText(discovery::IDC_TRANSPORT_NAME, "Syslog");
        m.SetItemText(discovery::IDC_TRANSPORT_PROTOCOL, "UDP");
        m.SetItemText(discovery::IDC_TRANSPORT_PORT, "0");
        m.Press(IDOK);
        EXPECT_FALSE(m.Ended()) << "port 0 is refused";
        m.SetItemText(discovery::IDC_TRANSPORT_PORT, "514");
        m.Press(IDOK);
    });
    view->OnAdd();
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(3, 2).str(), "Syslog");
    EXPECT_FALSE(list.GetCheck(3));
    EXPECT_EQ(Stored(514, "UDP").updateExclusion, 1) << "entries made by hand stay out of the update";

    // Sorted by port, descending: editing a row edits the record it shows.
    view->OnColumnClick(3);
    view->OnColumnClick(3);
    ASSERT_EQ(list.GetItemText(0, 3).str(), "514");
    const int ssh = RowOf(*view, "22");
    ASSERT_EQ(ssh, 3);
    SelectOnly(*view, {ssh});
    answers->AnswerDialog("CAddTransportDlg", [](win32::ModalContext& m) {
        EXPECT_EQ(m.ItemText(discovery::IDC_TRANSPORT_NAME), "SSH");
        m.SetItemText(discovery::IDC_TRANSPORT_DESCRIPTION, "secure shell");
        m.Press(IDOK);
    });
    view->OnEdit();
    EXPECT_EQ(list.GetItemText(ssh, 5).str(), "secure shell");
    EXPECT_EQ(Stored(22, "TCP").description, "secure shell");
    EXPECT_EQ(Stored(80, "TCP").description, "web");

    // The box: cleared it keeps the entry out of the update; offline the
    // change is refused and the box stays as it was.
    const int http = RowOf(*view, "80");
    ASSERT_TRUE(list.GetCheck(http));
    list.SetCheck(http, FALSE);
    EXPECT_EQ(Stored(80, "TCP").updateExclusion, 1);
    list.SetCheck(http, TRUE);
    EXPECT_EQ(Stored(80, "TCP").updateExclusion, 0);
    QVEnvironment::Instance()->SetOffline(true);
    answers->AnswerMessageBox("offline mode", IDOK);
    list.SetCheck(http, FALSE);
    QVEnvironment::Instance()->SetOffline(false);
    EXPECT_TRUE(list.GetCheck(http));
    EXPECT_EQ(Stored(80, "TCP").updateExclusion, 0);

    // Delete two rows: the store loses exactly those.
    SelectOnly(*view, {RowOf(*view, "161"), RowOf(*view, "514")});
    answers->AnswerMessageBox(transport::kConfirmDelete, IDYES);
    view->OnDelete();
    std::vector<STransport> left;
    ASSERT_TRUE(KOMPlus::Instance()->GetTransports(left));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(list.GetItemCount(), 2);
    STransport none;
    EXPECT_FALSE(KOMPlus::Instance()->FindTransport(161, "UDP", none));
    EXPECT_FALSE(KOMPlus::Instance()->FindTransport(514, "UDP", none));

    // A delete the store does not carry out in full is reported, and the
    // window shows what the store still holds.
    const STransport gone = Stored(80, "TCP");
    ASSERT_TRUE(KOMPlus::Instance()->DeleteTransports({gone}));
    SelectOnly(*view, {RowOf(*view, "80"), RowOf(*view, "22")});
    answers->AnswerMessageBox(transport::kConfirmDelete, IDYES);
    answers->AnswerMessageBox(transport::kDeleteFailed, IDOK);
    view->OnDelete();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(answers->Seen().size() >= 2 &&
                answers->Seen().back().find(transport::kDeleteFailed) != std::string::npos)
        << (answers->Seen().empty() ? "" : answers->Seen().back());
}

TEST_F(TransportTableRoadTest, TheTableRoundTripsThroughCsvAndAShortLineIsRefused) {
    const std::vector<STransport> hostile = {
        {0, "HTTP, alt", 8080, "TCP", "say \"hi\"", 1},
        {0, "  padded  ", 53, "UDP", "=cmd|' /C calc'!A0", 1},
        {0, "Multi", 9, "TCP", "two\nlines", 1},
        {0, "Empty", 7, "TCP", "", 1},
    };
    Add(hostile);
    CTransPortView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const fs::path file = fs::path(HomeFolder()) / "transports.csv";
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    answers->AnswerFileDialog(file.string());
    RunMenu(*view, discovery::ID_TRANSPORT_EXPORT);
    ASSERT_EQ(boxes.back(), transport::kExportDone);
    EXPECT_EQ(ReadBytes(file).rfind("ID,Protocol Name,Port Number,Transport Protocol,Description\n", 0), 0u);

    ASSERT_TRUE(KOMPlus::Instance()->DeleteTransports(hostile));
    std::vector<STransport> now;
    ASSERT_TRUE(KOMPlus::Instance()->GetTransports(now));
    ASSERT_TRUE(now.empty());
    answers->AnswerFileDialog(file.string());
    RunMenu(*view, discovery::ID_TRANSPORT_IMPORT);
    EXPECT_EQ(boxes.back(), transport::kImportDone);
    EXPECT_EQ(view->GetList().GetItemCount(), static_cast<int>(hostile.size()));
    for (const STransport& rec : hostile) {
        const STransport back = Stored(rec.port, rec.transportProtocol);
        EXPECT_EQ(back.protocolName, rec.protocolName);
        EXPECT_EQ(back.description, rec.description);
    }

    // Imported again, nothing is known under another name: nothing changes.
    const fs::path bad = fs::path(HomeFolder()) / "bad.csv";
    std::ofstream(bad) << "ID,Protocol Name,Port Number,Transport Protocol,Description\n"
                          "1,New,4000,TCP,fine\n"
                          "2,Short,4001\n";
    answers->AnswerFileDialog(bad.string());
    RunMenu(*view, discovery::ID_TRANSPORT_IMPORT);
    EXPECT_NE(boxes.back().find("Line 3 has fewer than five fields."), std::string::npos) << boxes.back();
    STransport none;
    EXPECT_FALSE(KOMPlus::Instance()->FindTransport(4000, "TCP", none)) << "a refused file stores nothing";
}

TEST_F(TransportTableRoadTest, SearchWalksTheMatchingRowsAndWrapsRound) {
    Add({{0, "SNMP", 161, "UDP", "", 0},
         {0, "HTTP", 80, "TCP", "web", 0},
         {0, "SNMP trap", 162, "UDP", "", 0},
         {0, "SSH", 22, "TCP", "", 0}});
    CTransPortView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CListCtrl& list = view->GetList();
    SelectOnly(*view, {RowOf(*view, "162")});
    // Searching changes nothing, so it is open offline too.
    QVEnvironment::Instance()->SetOffline(true);
    std::vector<int> hits;
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    answers->AnswerDialog("CGeneralFindDlg", [&](win32::ModalContext& m) {
        EXPECT_EQ(m.Caption(), transport::kFindTitle);
        m.SetItemText(devicedata::CGeneralFindDlg::kTextId, "snmp");
        for (int i = 0; i < 3; ++i) {
            m.Press(IDOK);
            hits.push_back(list.GetNextItem(-1, LVNI_SELECTED));
        }
        m.SetItemText(devicedata::CGeneralFindDlg::kTextId, "telnet");
        m.Press(IDOK);
        hits.push_back(list.GetNextItem(-1, LVNI_SELECTED));
        EXPECT_FALSE(m.Ended()) << "Find Next keeps the dialog open";
        m.End(IDCANCEL);
    });
    view->OnSearch();
    QVEnvironment::Instance()->SetOffline(false);
    const int snmp = RowOf(*view, "161"), trap = RowOf(*view, "162");
    EXPECT_EQ(hits, (std::vector<int>{snmp, trap, snmp, snmp}))
        << "from the row after the selected one, round";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), devicedata::IListCtrlFind::kNotFound);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(TransportTableRoadTest, TheOnlineUpdateStoresOnlyACheckedReply) {
    const std::string cert = HomeFolder() + "/cert.pem", key = HomeFolder() + "/key.pem";
    ASSERT_TRUE(wstest::MakeCertificate(cert, key));
    testsupport::LoopbackWebServer https(true, cert, key);
    testsupport::LoopbackWebServer http(false, "", "");
    Add({{0, "HTTP", 80, "TCP", "Web", 0},
         {0, "FTP", 21, "TCP", "by hand", 1},
         {0, "SSH", 22, "TCP", "", 0}});
    CTransPortView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    updateroad::PlainHttpAnswer plainHttp(*answers);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    const std::string end = "\\r\\n"; // the four characters the service ends an entry with
    const std::string httpsSettings = updateroad::HttpsSettings(https.Port(), cert);
    const std::string fresh = "\"Syslog\",514,\"UDP\",\"\",\"1\"" + end;
    auto untouched = [&](const char* what) {
        EXPECT_FALSE(Known(514, "UDP")) << what;
        EXPECT_EQ(Stored(80, "TCP").description, "Web") << what;
        EXPECT_EQ(view->GetList().GetItemCount(), 3) << what;
    };

    std::vector<updateroad::FailingCase> failing = {
        {"real line ends", httpsSettings, 200, "\"Syslog\",514,\"UDP\",\"\",\"1\"\r\n", true},
        {"port 0", httpsSettings, 200, fresh + "\"Zero\",0,\"TCP\",\"\",\"1\"" + end, true},
        {"a protocol of two words", httpsSettings, 200, fresh + "\"X\",99,\"TCP UDP\",\"\",\"1\"" + end,
         true},
        {"trailing junk", httpsSettings, 200, fresh + "<html>", true},
        {"server error", httpsSettings, 500, fresh, true},
    };
    for (updateroad::FailingCase& c : updateroad::RefusedBeforeARequest(https, http, cert, fresh))
        failing.push_back(std::move(c));
    ASSERT_NO_FATAL_FAILURE(
        updateroad::RunFailing(HomeFolder(), failing, https, http, [&](const updateroad::FailingCase& c) {
            LetUpdateRun();
            Click(*view, discovery::IDC_TRANSPORT_UPDATE);
            ASSERT_FALSE(boxes.empty()) << c.name;
            EXPECT_EQ(boxes.back().rfind(transport::kCheckFailed, 0), 0u) << c.name << ": " << boxes.back();
            untouched(c.name);
        }));
    EXPECT_EQ(plainHttp.asked, 0) << "only plain http that the settings allow is asked about";

    // Plain http that the settings allow, declined: nothing is fetched and
    // nothing more is said.
    const std::string allowedHttp = updateroad::PlainHttpSettings(http.Port(), true);
    WriteServiceSettings(allowedHttp);
    http.Answer(200, fresh);
    updateroad::DeclinePlainHttp(plainHttp, http, boxes,
                                 [&] { Click(*view, discovery::IDC_TRANSPORT_UPDATE); });
    untouched("declined http");

    // A store that refuses the entries: the update is not reported done.
    WriteServiceSettings(httpsSettings);
    https.Answer(200, fresh);
    {
        RefusedWrites full;
        LetUpdateRun();
        Click(*view, discovery::IDC_TRANSPORT_UPDATE);
    }
    EXPECT_EQ(boxes.back().rfind(transport::kCheckFailed, 0), 0u) << boxes.back();
    EXPECT_NE(boxes.back().find(transport::kUpdateNotStored), std::string::npos) << boxes.back();
    untouched("refused by the store");

    // A slow server: Cancel ends the fetch at once, with nothing stored and
    // nothing more to say.
    https.Hold(true);
    const std::size_t said = boxes.size();
    updateroad::CancelOnceRequested(*answers, https, false);
    Click(*view, discovery::IDC_TRANSPORT_UPDATE);
    https.Hold(false);
    EXPECT_EQ(boxes.size(), said);
    untouched("cancelled");

    // A good reply: the new entry and the changed one are stored, the
    // entry kept out of the update by hand is not, a change of case only
    // is no change. Of an entry the reply holds twice the later line counts.
    const std::string good =
        "\"http\",80,\"TCP\",\"World Wide Web\",\"1\"" + end + "\"FTP\",21,\"TCP\",\"theirs\",\"1\"" + end +
        fresh + "\"Secure Shell\",22,\"TCP\",\"\",\"1\"" + end + "\"ssh\",22,\"TCP\",\"\",\"1\"" + end;
    for (const auto& [settings, server] : {std::pair{httpsSettings, &https}, std::pair{allowedHttp, &http}}) {
        if (STransport reset; KOMPlus::Instance()->FindTransport(514, "UDP", reset)) {
            ASSERT_TRUE(KOMPlus::Instance()->DeleteTransports({reset}));
        }
        STransport web = Stored(80, "TCP");
        web.description = "Web";
        ASSERT_TRUE(KOMPlus::Instance()->ModifyTransport(web));
        WriteServiceSettings(settings);
        server->Answer(200, good);
        LetUpdateRun();
        Click(*view, discovery::IDC_TRANSPORT_UPDATE);
        EXPECT_EQ(server->Type(), "7");
        EXPECT_EQ(boxes.back(), "Update 2 transport item(s).");
        EXPECT_EQ(Stored(80, "TCP").description, "World Wide Web");
        EXPECT_EQ(Stored(21, "TCP").description, "by hand");
        EXPECT_EQ(Stored(22, "TCP").protocolName, "SSH");
        const STransport syslog = Stored(514, "UDP");
        EXPECT_EQ(syslog.protocolName, "Syslog");
        EXPECT_EQ(syslog.updateExclusion, 0);
        ASSERT_EQ(view->GetList().GetItemCount(), 4) << "the list is filled again";
        EXPECT_TRUE(view->GetList().GetCheck(RowOf(*view, "514")));
    }
    // Asked again, nothing is new.
    LetUpdateRun();
    Click(*view, discovery::IDC_TRANSPORT_UPDATE);
    EXPECT_EQ(boxes.back(), transport::kCheckDone);
}

} // namespace
