// The transport protocols table as the engineer reaches it: the ribbon's
// button opens the "Port to Protocol List" window on the workspace's
// entries; entries are added and edited through the entry dialog, the
// "Auto Update" box is stored (and refused offline), rows sorted by a
// column keep their records, deletes reach the store, and the table goes
// out to a CSV file and back with awkward cells intact while a file with a
// short line is refused whole.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "discovery/TransportWindow.h"

#include "corelib/QVEnvironment.h"
#include "dataport/KOMPlus.h"

using namespace maproad;
using discovery::CTransPortView;
namespace transport = discovery::transport;

namespace {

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
        if (child)
            EXPECT_EQ(child->GetWindowText().str(), "Port to Protocol List");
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
};

TEST_F(TransportTableRoadTest, EntriesAreAddedEditedTickedAndDeleted) {
    Add({{0, "HTTP", 80, "TCP", "web", 0}, {0, "SNMP", 161, "UDP", "", 0}, {0, "SSH", 22, "TCP", "", 0}});
    CTransPortView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CListCtrl& list = view->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);

    answers->AnswerMessageBox(transport::kBadPort, IDOK);
    answers->AnswerDialog("CAddTransportDlg", [](win32::ModalContext& m) {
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

} // namespace
