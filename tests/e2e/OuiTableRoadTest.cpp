// The MAC vendor (OUI) table as the engineer reaches it: the ribbon opens the
// window on the workspace's entries (filled from the IEEE registry on first
// use), entries are added, modified, found and deleted through the window's
// buttons and dialog, the table goes out to a CSV file and back unchanged,
// and the online update runs against a loopback server of the test's own.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "devicedata/CMacVendorView.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/OuiIds.h"
#include "tablekit/DeviceDataService.h"

#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "dataport_ws_peer/TestCertificate.h"

#include "OnlineUpdateRoad.h"

#include <QHeaderView>
#include <QTreeWidget>

using namespace maproad;
using devicedata::CMacVendorView;
namespace oui = devicedata::oui;

namespace {

std::string Vendor(const std::string& prefix) {
    SMacVendor rec;
    return KOMPlus::Instance()->FindOui(prefix, rec) ? rec.vendor : std::string("<none>");
}

class OuiTableRoadTest : public MapRoadTest {
protected:
    CMacVendorView* OpenTable() {
        frame->SendMessage(WM_COMMAND, shell::ID_OUI_TABLE, 0);
        testsupport::PumpEvents(10);
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<CMacVendorView*>(child->GetActiveView()) : nullptr;
    }
    static void Click(CMacVendorView& view, UINT id) {
        auto* button = dynamic_cast<CButton*>(view.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowEnabled());
        button->Click();
        testsupport::PumpEvents(5);
    }
    static int RowOf(CMacVendorView& view, const std::string& prefix) {
        for (int row = 0; row < view.GetList().GetItemCount(); ++row)
            if (view.GetList().GetItemText(row, 2).GetString() == prefix)
                return row;
        return -1;
    }
    static void SelectOnly(CMacVendorView& view, std::initializer_list<int> rows) {
        view.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            view.GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The next progress dialog of the update or the import runs to its end.
    void LetTasksRun() { updateroad::LetTaskRun(*answers, "the OUI task ended"); }
    // Chooses an entry of the list's context menu.
    void RunMenu(CMacVendorView& view, unsigned item) {
        answers->ChooseMenuItem(static_cast<int>(item));
        view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.GetList().GetSafeHwnd()), 0);
        testsupport::PumpEvents(5);
    }
    void WriteServiceSettings(const std::string& lines) {
        updateroad::WriteServiceSettings(HomeFolder(), lines);
    }
};

} // namespace

// The registry fills the sample workspace's table on its first use: the
// window lists every entry and the lookup names the maker of a sample
// device's MAC address in any of its spellings.
TEST_F(OuiTableRoadTest, TheRibbonOpensTheTableOnTheRegistrysEntries) {
    ASSERT_TRUE(fs::exists(KOMPlus::OuiRegistryPath())) << "install ieee-data (scripts/install-deps.sh)";
    CMacVendorView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), oui::kTitle);
    EXPECT_GT(view->GetList().GetItemCount(), 30000);
    EXPECT_EQ(view->GetList().GetItemCount(), static_cast<int>(view->Records().size()));
    const int row = RowOf(*view, "00A0C9");
    ASSERT_GE(row, 0);
    EXPECT_EQ(std::string(view->GetList().GetItemText(row, 3).GetString()), "Intel Corporation");
    EXPECT_TRUE(view->GetList().GetCheck(row)) << "registry entries follow the online update";

    const std::vector<TopoInterface> ifaces = GetCurrentGlobalDevstock()->GetInterfaces("BR-ACC1");
    const auto withMac =
        std::find_if(ifaces.begin(), ifaces.end(), [](const TopoInterface& i) { return !i.mac.isNull(); });
    ASSERT_NE(withMac, ifaces.end());
    for (const std::string& mac : {withMac->mac.TextForm(), std::string("00:A0:C9:00:5C:01"),
                                   std::string("00-a0-c9-00-5c-01"), std::string("00a0c9")}) {
        std::string vendor;
        EXPECT_TRUE(KOMPlus::Instance()->FindVendorbyMac(mac, vendor)) << mac;
        EXPECT_EQ(vendor, "Intel Corporation") << mac;
    }
    std::string vendor;
    EXPECT_FALSE(KOMPlus::Instance()->FindVendorbyMac("zz:a0:c9", vendor));
}

// Add refuses a prefix that is not hex and one that is taken, keeping the
// dialog open; Modify stores a new vendor kept by hand; Find walks the
// matching rows; Delete removes exactly the selected rows from the store.
TEST_F(OuiTableRoadTest, AnEntryIsAddedModifiedFoundAndDeleted) {
    CMacVendorView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Vendor("FEDCB0"), "<none>");
    const int rows = view->GetList().GetItemCount();
    for (const char* box : {oui::kBadPrefix, oui::kBadPrefix, oui::kPrefixKnown})
        answers->AnswerMessageBox(box, IDOK);
    answers->AnswerDialog("CAddMacvendorDlg", [](win32::ModalContext& m) {
        m.SetItemText(oui::kVendorEditId, "Zebra Wiring, Ltd.");
        for (const char* bad : {"00E0FZ", "00A0C", "00A0C9"}) {
            m.SetItemText(oui::kPrefixEditId, bad);
            m.Press(IDOK);
            EXPECT_FALSE(m.Ended()) << bad;
        }
        m.SetItemText(oui::kPrefixEditId, "FEDCB0");
        m.Press(IDOK);
    });
    Click(*view, oui::kAddId);
    ASSERT_EQ(view->GetList().GetItemCount(), rows + 1);
    EXPECT_EQ(Vendor("FEDCB0"), "Zebra Wiring, Ltd.");
    const int added = RowOf(*view, "FEDCB0");
    EXPECT_EQ(added, rows);
    EXPECT_FALSE(view->GetList().GetCheck(added));

    // Modify the registry's Intel entry: kept by hand from then on.
    const int intel = RowOf(*view, "00A0C9");
    SelectOnly(*view, {intel});
    answers->AnswerDialog("CAddMacvendorDlg", [](win32::ModalContext& m) {
        m.SetItemText(oui::kVendorEditId, "Intel (kept by hand)");
        m.Press(IDOK);
    });
    Click(*view, oui::kModifyId);
    EXPECT_EQ(Vendor("00A0C9"), "Intel (kept by hand)");
    EXPECT_EQ(std::string(view->GetList().GetItemText(intel, 3).GetString()), "Intel (kept by hand)");
    EXPECT_FALSE(view->GetList().GetCheck(intel));
    SMacVendor stored;
    ASSERT_TRUE(KOMPlus::Instance()->FindOui("00a0c9", stored));
    EXPECT_EQ(stored.manual, 1);

    // The "Auto Update" box of a registry row: unticked it keeps the entry
    // by hand, ticked again the update may replace it.
    const int xerox = RowOf(*view, "0000AA");
    ASSERT_TRUE(view->GetList().GetCheck(xerox));
    for (const auto& [tick, manual] : {std::pair{FALSE, 1}, std::pair{TRUE, 0}}) {
        view->GetList().SetCheck(xerox, tick);
        ASSERT_TRUE(KOMPlus::Instance()->FindOui("0000AA", stored));
        EXPECT_EQ(stored.manual, manual);
    }

    // Find, case ignored, from the selected row on and round again.
    SelectOnly(*view, {intel});
    std::vector<int> hits;
    answers->AnswerDialog("CGeneralFindDlg", [&](win32::ModalContext& m) {
        EXPECT_EQ(m.Caption(), oui::kFindTitle);
        m.SetItemText(6957, "ZEBRA wiring");
        for (int i = 0; i < 2; ++i) {
            m.Press(IDOK);
            hits.push_back(view->GetList().GetNextItem(-1, LVNI_SELECTED));
        }
        EXPECT_FALSE(m.Ended());
        m.End(IDCANCEL);
    });
    Click(*view, oui::kSearchId);
    EXPECT_EQ(hits, (std::vector<int>{added, added}));

    // Delete the added row and one other; the rest keep their numbers.
    const std::string otherPrefix = view->GetList().GetItemText(0, 2).GetString();
    const std::string lastNumber = view->GetList().GetItemText(added, 1).GetString();
    SelectOnly(*view, {0, added});
    answers->AnswerMessageBox(oui::kAskDelete, IDYES);
    Click(*view, oui::kDeleteId);
    EXPECT_EQ(view->GetList().GetItemCount(), rows - 1);
    EXPECT_EQ(Vendor("FEDCB0"), "<none>");
    EXPECT_EQ(Vendor(otherPrefix), "<none>");
    EXPECT_EQ(std::string(view->GetList().GetItemText(0, 1).GetString()), "2");

    // Sorted by prefix, up then down: each row still acts on its own record.
    auto* tree = qobject_cast<QTreeWidget*>(view->GetList().GetWidget());
    ASSERT_NE(tree, nullptr);
    for (const bool up : {true, false}) {
        QHeaderView* header = tree->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        testsupport::PumpEvents(5);
        const std::string first = view->GetList().GetItemText(0, 2).GetString();
        const std::string second = view->GetList().GetItemText(1, 2).GetString();
        EXPECT_EQ(up, first < second) << first << " " << second;
    }
    const int sortedRow = RowOf(*view, "0000AA");
    view->GetList().SetCheck(sortedRow, FALSE);
    ASSERT_TRUE(KOMPlus::Instance()->FindOui("0000AA", stored));
    EXPECT_EQ(stored.manual, 1);
    EXPECT_EQ(std::string(view->GetList().GetItemText(sortedRow, 3).GetString()), stored.vendor);
    view->GetList().SetCheck(sortedRow, TRUE);
}

// An export read back by the import stores the same entries: hostile
// vendor names come back byte for byte, and a second export equals the
// first. A file with a prefix that is not hex changes nothing and names its
// line; the registry's own format is taken too.
TEST_F(OuiTableRoadTest, ExportAndImportRoundTripAndBadFilesChangeNothing) {
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"0EEEA1", "Comma, Inc."},   {"0EEEA2", "Quote \"Q\" Ltd"},
        {"0EEEA3", "Line\r\nbreak"}, {"0EEEA4", "=HYPERLINK(\"x\")"},
        {"0EEEA5", "+1-2"},          {"0EEEA6", "@sum"},
        {"0EEEA7", "-minus"},        {"0EEEA8", "'apostrophe"},
        {"0EEEA9", "Ünïcødé 製造"},  {"0EEEAA", " padded "}};
    for (const auto& [prefix, vendor] : hostile) {
        SMacVendor rec;
        rec.macPrefix = prefix;
        rec.vendor = vendor;
        rec.manual = 1;
        ASSERT_TRUE(KOMPlus::Instance()->AddOui(rec)) << prefix;
    }
    CMacVendorView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const fs::path first = fs::path(HomeFolder()) / "first.csv";
    const fs::path second = fs::path(HomeFolder()) / "second.csv";
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    answers->AnswerFileDialog(first.string());
    RunMenu(*view, oui::kMenuExport);
    ASSERT_EQ(boxes.back(), oui::kExportDone);
    const std::string exported = ReadBytes(first);
    EXPECT_EQ(exported.rfind("ID,MAC Prefix,Vendor\r\n", 0), 0u);

    std::vector<SMacVendor> gone;
    for (const auto& [prefix, vendor] : hostile)
        gone.push_back({0, prefix, vendor, 1});
    ASSERT_TRUE(KOMPlus::Instance()->DeleteOuis(gone.data(), static_cast<int>(gone.size())));
    LetTasksRun();
    answers->AnswerFileDialog(first.string());
    RunMenu(*view, oui::kMenuImport);
    ASSERT_EQ(boxes.back(), oui::kImportDone);
    for (const auto& [prefix, vendor] : hostile)
        EXPECT_EQ(Vendor(prefix), vendor) << prefix;
    answers->AnswerFileDialog(second.string());
    RunMenu(*view, oui::kMenuExport);
    EXPECT_TRUE(ReadBytes(second) == exported) << "the second export differs from the first";

    struct Case {
        const char* name;
        std::string text;
        std::string boxPart;
        std::string prefix, vendor;
    };
    const std::vector<Case> cases = {
        {"non-hex prefix", "ID,MAC Prefix,Vendor\r\n1,00A0C9,Taken Over\r\n2,00E0FZ,Bad\r\n", "line 3",
         "00A0C9", "Intel Corporation"},
        {"short prefix", "ID,MAC Prefix,Vendor\r\n1,00A0C,Short\r\n", "line 2", "00A0C9",
         "Intel Corporation"},
        {"registry format",
         "Registry,Assignment,Organization Name,Organization Address\nMA-L,F2E2D3,\"Wired, Ltd.\",\"1 "
         "Road\nTown\"\n",
         oui::kImportDone, "F2E2D3", "Wired, Ltd."},
        // The registry's trailing tab is not a new name: the seeded entry stays
        // the registry's (its box still ticked, checked below).
        {"registry vendor with a tab",
         "Registry,Assignment,Organization Name,Organization Address\nMA-L,00A0C9,Intel Corporation\t,x\n",
         oui::kImportDone, "00A0C9", "Intel Corporation"},
        {"header only", "ID,MAC Prefix,Vendor\r\n", oui::kImportDone, "00A0C9", "Intel Corporation"},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::path(HomeFolder()) / "case.csv";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        LetTasksRun();
        answers->AnswerFileDialog(file.string());
        RunMenu(*view, oui::kMenuImport);
        EXPECT_NE(boxes.back().find(c.boxPart), std::string::npos) << c.name << ": " << boxes.back();
        EXPECT_EQ(Vendor(c.prefix), c.vendor) << c.name;
    }
    SMacVendor imported;
    ASSERT_TRUE(KOMPlus::Instance()->FindOui("F2E2D3", imported));
    EXPECT_EQ(imported.manual, 1);
    SMacVendor seeded;
    ASSERT_TRUE(KOMPlus::Instance()->FindOui("00A0C9", seeded));
    EXPECT_EQ(seeded.manual, 0);
}

// The update asks the server of the settings over HTTPS with its certificate
// checked: a good reply is merged (an entry kept by hand keeps its vendor, a
// vendor differing only in case is not news), while a malformed reply, an
// error status, an untrusted certificate, a server that is gone and plain
// http that was not confirmed merge nothing.
TEST_F(OuiTableRoadTest, TheOnlineUpdateMergesOnlyAGoodReply) {
    const std::string cert = HomeFolder() + "/cert.pem", key = HomeFolder() + "/key.pem";
    ASSERT_TRUE(wstest::MakeCertificate(cert, key));
    testsupport::LoopbackWebServer https(true, cert, key);
    testsupport::LoopbackWebServer http(false, "", "");
    SMacVendor mine{0, "ABCDE2", "Mine", 1};
    ASSERT_TRUE(KOMPlus::Instance()->AddOui(mine));
    CMacVendorView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const int rows = view->GetList().GetItemCount();
    // The question before a fetch over plain http, answered as each step wants.
    updateroad::PlainHttpAnswer plainHttp(*answers);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    const std::string bs = "\\r\\n"; // the four characters the service ends a record with
    const std::string httpsSettings = updateroad::HttpsSettings(https.Port(), cert);

    std::vector<updateroad::FailingCase> failing = {
        {"real line ends", httpsSettings, 200, "\"ABCDE1\",\"New\",\"x\"\r\n", true},
        {"non-hex prefix", httpsSettings, 200,
         "\"ABCDE1\",\"New\",\"x\"" + bs + "\"00E0FZ\",\"Bad\",\"x\"" + bs, true},
        {"trailing junk", httpsSettings, 200, "\"ABCDE1\",\"New\",\"x\"" + bs + "<html>", true},
        {"server error", httpsSettings, 500, "\"ABCDE1\",\"New\",\"x\"" + bs, true},
    };
    for (updateroad::FailingCase& c :
         updateroad::RefusedBeforeARequest(https, http, cert, "\"ABCDE1\",\"New\",\"x\"" + bs))
        failing.push_back(std::move(c));
    updateroad::RunFailing(HomeFolder(), failing, https, http, [&](const updateroad::FailingCase& c) {
        LetTasksRun();
        Click(*view, oui::kUpdateId);
        EXPECT_EQ(boxes.back().rfind(oui::kCheckFailed, 0), 0u) << c.name << ": " << boxes.back();
        EXPECT_EQ(Vendor("ABCDE1"), "<none>") << c.name;
    });
    EXPECT_EQ(view->GetList().GetItemCount(), rows);
    EXPECT_EQ(plainHttp.asked, 0) << "only plain http that the settings allow is asked about";

    // Plain http that the settings allow, declined by the engineer: nothing
    // is fetched and nothing more is said.
    const std::string allowedHttp = updateroad::PlainHttpSettings(http.Port(), true);
    WriteServiceSettings(allowedHttp);
    http.Answer(200, "\"ABCDE1\",\"New\",\"x\"" + bs);
    updateroad::DeclinePlainHttp(plainHttp, http, boxes, [&] { Click(*view, oui::kUpdateId); });
    EXPECT_EQ(Vendor("ABCDE1"), "<none>");

    const std::string good = "\"ABCDE1\",\"New Vendor\",\"x\"" + bs +
                             "\"00A0C9\",\"Intel Corp. Renamed\",\"x\"" + bs + "\"ABCDE2\",\"Theirs\",\"x\"" +
                             bs + "\"0000AA\",\"Xerox Corporation\",\"x\"" + bs;
    for (const auto& [settings, server] : {std::pair{httpsSettings, &https}, std::pair{allowedHttp, &http}}) {
        SMacVendor reset{0, "ABCDE1", "x", 0};
        KOMPlus::Instance()->DeleteOuis(&reset, 1);
        ASSERT_TRUE(KOMPlus::Instance()->MergeOuis({{0, "00A0C9", "Intel Corporation", 0}}));
        WriteServiceSettings(settings);
        server->Answer(200, good);
        LetTasksRun();
        Click(*view, oui::kUpdateId);
        EXPECT_EQ(server->Type(), "5");
        EXPECT_EQ(boxes.back(), "Update 2 OUI information item(s).");
        EXPECT_EQ(Vendor("ABCDE1"), "New Vendor");
        EXPECT_EQ(Vendor("00A0C9"), "Intel Corp. Renamed");
        EXPECT_EQ(Vendor("ABCDE2"), "Mine");
        EXPECT_EQ(view->GetList().GetItemCount(), rows + 1);
    }
    // A slow server: the window stays free and Cancel ends the fetch at
    // once, with nothing merged and nothing more to say.
    WriteServiceSettings(httpsSettings);
    SMacVendor reset{0, "ABCDE1", "x", 0};
    ASSERT_TRUE(KOMPlus::Instance()->DeleteOuis(&reset, 1));
    https.Answer(200, good);
    https.Hold(true);
    const std::size_t said = boxes.size();
    updateroad::CancelOnceRequested(*answers, https, true);
    Click(*view, oui::kUpdateId);
    https.Hold(false);
    EXPECT_EQ(boxes.size(), said);
    EXPECT_EQ(Vendor("ABCDE1"), "<none>");
    WriteServiceSettings(allowedHttp);
    ASSERT_TRUE(KOMPlus::Instance()->MergeOuis({{0, "ABCDE1", "New Vendor", 0}}));

    // Asked again, nothing is new.
    LetTasksRun();
    Click(*view, oui::kUpdateId);
    EXPECT_EQ(boxes.back(), oui::kCheckDone);
}

// Each changing command asks for the right itself: with the right gone
// after the window opened (its buttons still enabled), every one refuses
// and nothing is stored; export stays possible.
TEST_F(OuiTableRoadTest, EveryChangingCommandChecksTheRight) {
    CMacVendorView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const int intel = RowOf(*view, "00A0C9");
    view->GetList().SetItemState(intel, LVIS_SELECTED, LVIS_SELECTED);
    devicedata::SetDeviceDataRightsForTest([](int) { return false; });
    struct Restore {
        ~Restore() { devicedata::SetDeviceDataRightsForTest({}); }
    } restore;
    // Any question is answered yes, so only the refusal stops a command.
    std::vector<std::string> boxes;
    answers->RecordMessageBoxesSayingYes(boxes);
    for (UINT id : {oui::kAddId, oui::kModifyId, oui::kDeleteId, oui::kUpdateId})
        Click(*view, id);
    RunMenu(*view, oui::kMenuImport);
    view->GetList().SetCheck(intel, FALSE);
    EXPECT_EQ(boxes.size(), 6u);
    for (const std::string& box : boxes)
        EXPECT_NE(box.find("privilege"), std::string::npos) << box;
    EXPECT_TRUE(view->GetList().GetCheck(intel)) << "the box is put back";
    SMacVendor stored;
    ASSERT_TRUE(KOMPlus::Instance()->FindOui("00A0C9", stored));
    EXPECT_EQ(stored.manual, 0);
    EXPECT_EQ(stored.vendor, "Intel Corporation");
    const fs::path file = fs::path(HomeFolder()) / "out.csv";
    answers->AnswerFileDialog(file.string());
    RunMenu(*view, oui::kMenuExport);
    EXPECT_TRUE(fs::exists(file));
}
