// The vendor-and-model table through the real start-up: the ribbon opens it
// on the workspace's definitions (the sample's own first); definitions are added, edited, deleted and
// found through its dialogs; a CSV export read back by the import gives the
// same file again; a close during an import waits for it; a module's
// request adds a row; and the online update merges only a good reply.
#include "VendorModelRoad.h"

#include "dataport_ws_peer/TestCertificate.h"

#include "OnlineUpdateRoad.h"

using namespace vmroad;

// The ribbon opens the table on the sample's definitions, as its text file
// gives them; exported, they are that file again, but for the icon: a
// definition without an icon of its own shows its type's default icon, and
// the export writes what the table shows.
TEST_F(VendorModelSampleRoadTest, TheRibbonOpensTheTableOnTheSamplesDefinitions) {
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetList().GetItemCount(), 1);
    std::vector<std::string> row;
    for (int c = 1; c <= 9; ++c)
        row.push_back(view->GetList().GetItemText(0, c).GetString());
    const std::string switchIcon = "Switch"; // the LAN switch type's own symbol
    EXPECT_EQ(row,
              (std::vector<std::string>{"1.3.6.1.4.1.9.1.2694", DeviceType::Int2Str(DeviceType::lan_switch),
                                        "", "Cisco", "C9200L-48P-4G", switchIcon, "1.3.6.1.4.1.9.2.1.58.0",
                                        "1.3.6.1.4.1.9.9.48.1.1.1.5.1", "Yes"}));
    std::vector<SVendorModel> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].icon, "") << "the sample's definition has no icon of its own";
    // The model is one the sample's access switches carry.
    bool carried = false;
    for (const TopoDevice& d : CBaseline::Instance()->GetGNI()->GetDevices())
        carried = carried || (d.model == row[4] && d.subType == DeviceType::lan_switch);
    EXPECT_TRUE(carried);

    const fs::path file = fs::path(HomeFolder()) / "sample-models.csv";
    answers->AnswerFileDialog(file.string());
    answers->AnswerMessageBox(vm::kExportDone, IDOK);
    view->ExportCsv();
    auto lf = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '\r')
                out += c;
        return out;
    };
    std::string sample =
        lf(ReadBytes(fs::path(testsupport::SystemFolder()) / "samples" / "network" / "vendor-models.csv"));
    const std::string noIcon = ",C9200L-48P-4G,,";
    ASSERT_NE(sample.find(noIcon), std::string::npos);
    sample.replace(sample.find(noIcon), noIcon.size(), ",C9200L-48P-4G," + switchIcon + ",");
    EXPECT_EQ(lf(ReadBytes(file)), sample);
}

TEST_F(VendorModelTableRoadTest, OpensOnTheStoredDefinitionsAndAddsEditsDeletesAndFinds) {
    std::vector<SVendorModel> seed = {Definition("1.3.6.1.4.1.9.1.1", type, "CISCO Systems", "R1"),
                                      Definition("1.3.6.1.4.1.2636.1.1", type, "Juniper", "MX5"),
                                      Definition("1.3.6.1.4.1.11.2.3", type, "HP", "ProCurve")};
    for (SVendorModel& rec : seed)
        ASSERT_TRUE(KOMPlus::Instance()->AddVendorModel(rec));

    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Column(*view, 1),
              (std::vector<std::string>{"1.3.6.1.4.1.9.1.1", "1.3.6.1.4.1.2636.1.1", "1.3.6.1.4.1.11.2.3"}));
    EXPECT_EQ(Column(*view, 2), std::vector<std::string>(3, typeName));
    EXPECT_EQ(Column(*view, 9), std::vector<std::string>(3, "Yes"));

    // Add: the dialog opens with "Auto update" checked; a model typed by
    // hand clears it. Stored, and shown under "All".
    bool ended = false;
    int autoUpdateAtOpen = -1;
    AnswerDefinition("1.3.6.1.4.1.99.7", "Acme", "A-100", &ended, &autoUpdateAtOpen);
    view->OnAdd();
    EXPECT_TRUE(ended);
    EXPECT_EQ(autoUpdateAtOpen, 1);
    const SVendorModel* added = StoredOid(Stored(), "1.3.6.1.4.1.99.7");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->vendor, "Acme");
    EXPECT_EQ(added->deviceType, type);
    EXPECT_FALSE(added->autoUpdate);
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

    // An OID already in the table and a malformed one keep the dialog open
    // with their reasons; nothing more is stored.
    std::vector<std::string> told;
    answers->AnswerMessageBox(vm::kOidTaken, IDOK);
    AnswerDefinition("1.3.6.1.4.1.99.7", "Other", "B", &ended);
    view->OnAdd();
    EXPECT_FALSE(ended);
    answers->AnswerMessageBox(vm::kBadOid, IDOK);
    AnswerDefinition("1.3.6.1.4.1.", "Other", "B", &ended);
    view->OnAdd();
    EXPECT_FALSE(ended);
    EXPECT_EQ(Stored().size(), 4u);

    // Edit: the OID is kept, the change is stored once and marked as the
    // engineer's.
    std::ostringstream storeLog;
    auto* appender = new log4cpp::OstreamAppender("vendor-model-road", &storeLog);
    log4cpp::Category& store = log4cpp::Category::getInstance("dataport");
    const log4cpp::Priority::Value level = store.getPriority();
    store.addAppender(appender);
    store.setPriority(log4cpp::Priority::INFO);
    SelectRowWith(*view, "1.3.6.1.4.1.2636.1.1");
    AnswerDefinition("", "Juniper", "MX10", &ended);
    view->OnEdit();
    store.removeAppender(appender);
    store.setPriority(level);
    EXPECT_TRUE(ended);
    size_t commits = 0;
    for (size_t at = storeLog.str().find("updated vendor model"); at != std::string::npos;
         at = storeLog.str().find("updated vendor model", at + 1))
        ++commits;
    EXPECT_EQ(commits, 1u) << storeLog.str();
    const std::vector<SVendorModel> afterEdit = Stored();
    ASSERT_EQ(afterEdit.size(), 4u);
    const SVendorModel* edited = StoredOid(afterEdit, "1.3.6.1.4.1.2636.1.1");
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->model, "MX10");
    EXPECT_EQ(edited->modified, 1);
    EXPECT_EQ(Column(*view, 5)[1], "MX10");

    // Delete the second row: gone from the store; the other numbers stay.
    SelectRowWith(*view, "1.3.6.1.4.1.2636.1.1");
    answers->AnswerMessageBox(vm::kAskDelete, IDYES);
    view->OnDelete();
    EXPECT_EQ(StoredOid(Stored(), "1.3.6.1.4.1.2636.1.1"), nullptr);
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"1", "3", "4"}));

    // A delete the store refuses (the definition went behind the window's
    // back) keeps the row and says why.
    ASSERT_TRUE(KOMPlus::Instance()->DeleteVendorModel(*StoredOid(Stored(), "1.3.6.1.4.1.11.2.3")));
    SelectRowWith(*view, "1.3.6.1.4.1.11.2.3");
    answers->AnswerMessageBox(vm::kAskDelete, IDYES);
    std::vector<std::string> refusal;
    answers->RecordMessageBoxes(refusal);
    view->OnDelete();
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0].rfind("The definition could not be deleted", 0), 0u) << refusal[0];
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"1", "3", "4"}));

    // Find a vendor by name, ignoring case, through the find dialog.
    vm::CFindVendorModelDlg* find = view->GetFindDialog();
    ASSERT_NE(find, nullptr);
    find->GetDlgItem(vm::IDC_FVM_KEYWORD)->SetWindowText("  cisco ");
    find->OnFindNext();
    EXPECT_EQ(view->GetList().GetNextItem(-1, LVNI_SELECTED), 0);
    find->GetDlgItem(vm::IDC_FVM_KEYWORD)->SetWindowText("acme");
    find->OnFindNext();
    EXPECT_EQ(view->GetList().GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(view->GetFindHistory(), (std::vector<std::string>{"cisco", "acme"}));
    answers->AnswerMessageBox(vm::kTextNotFound, IDOK);
    find->GetDlgItem(vm::IDC_FVM_KEYWORD)->SetWindowText("nowhere");
    find->OnFindNext();
    EXPECT_EQ(view->GetList().GetNextItem(-1, LVNI_SELECTED), 2) << "a miss keeps the selection";
}

TEST_F(VendorModelTableRoadTest, EveryChangingCommandAsksForTheRightItself) {
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    devicedata::SetDeviceDataRightsForTest([](int) { return false; });
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    view->OnAdd();
    view->OnEdit();
    view->OnDelete();
    view->ImportCsv();
    view->OnCheckUpdate();
    EXPECT_EQ(told, std::vector<std::string>(5, vm::kNoRight));
    EXPECT_TRUE(Stored().empty());
}

// Another module asks the GUI centre for a definition of an object id: the
// dialog opens on that OID, stores what the engineer confirms, and the open
// table shows the new row at once. Without the right nothing opens.
TEST_F(VendorModelTableRoadTest, AModuleAddsADefinitionThatTheOpenTableShowsAtOnce) {
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    std::string oidAtOpen, driverAtOpen;
    answers->AnswerDialog("CVendorModelDlg", [&, this](win32::ModalContext& d) {
        oidAtOpen = d.ItemText(vm::IDC_VMD_OID);
        driverAtOpen = d.ItemText(vm::IDC_VMD_DRIVER);
        d.SetItemText(vm::IDC_VMD_DEVICE_TYPE, typeName);
        d.SetItemText(vm::IDC_VMD_VENDOR, "Acme");
        d.SetItemText(vm::IDC_VMD_MODEL, "FW-9");
        d.Press(IDOK);
    });
    EXPECT_TRUE(GuiCenter::Instance()->AddVendorModel("1.3.6.1.4.1.99.9"));
    EXPECT_EQ(oidAtOpen, "1.3.6.1.4.1.99.9");
    EXPECT_EQ(driverAtOpen, outside::NotAvailableText(vm::kDriverList)) << "the greyed driver box says why";
    const SVendorModel* stored = StoredOid(Stored(), "1.3.6.1.4.1.99.9");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->model, "FW-9");
    EXPECT_EQ(Column(*view, 1), std::vector<std::string>{"1.3.6.1.4.1.99.9"});
    EXPECT_EQ(Column(*view, 5), std::vector<std::string>{"FW-9"});

    // Cancelled: nothing stored, no row, false.
    answers->AnswerDialog("CVendorModelDlg", [](win32::ModalContext& d) { d.Press(IDCANCEL); });
    EXPECT_FALSE(GuiCenter::Instance()->AddVendorModel("1.3.6.1.4.1.99.10"));
    EXPECT_EQ(Stored().size(), 1u);

    devicedata::SetDeviceDataRightsForTest([](int) { return false; });
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    EXPECT_FALSE(GuiCenter::Instance()->AddVendorModel("1.3.6.1.4.1.99.11"));
    EXPECT_EQ(told, std::vector<std::string>{vm::kNoRight});
    devicedata::SetDeviceDataRightsForTest([](int) { return true; });
    QVEnvironment::Instance()->SetOffline(true);
    EXPECT_FALSE(GuiCenter::Instance()->AddVendorModel("1.3.6.1.4.1.99.11"));
    QVEnvironment::Instance()->SetOffline(false);
    EXPECT_EQ(told, (std::vector<std::string>{vm::kNoRight, vm::kOfflineText}));
    EXPECT_EQ(view->GetList().GetItemCount(), 1);
}

// Cells a spreadsheet or a careless writer would break: commas, quotes, line
// breaks, formula starts, non-ASCII text and an OID longer than a fixed
// record holds.
TEST_F(VendorModelTableRoadTest, ExportThenImportGivesTheSameFileByteForByte) {
    const std::string longOid = "1.3.6.1.4.1.9.1." + std::string(60, '1') + ".2.3";
    std::vector<SVendorModel> seed = {
        Definition("1.3.6.1.4.1.9.1.1", type, "Acme, Inc.", "say \"hi\""),
        Definition("1.3.6.1.4.1.9.1.2", type, "=HYPERLINK(\"x\")", "two\r\nlines"),
        Definition("1.3.6.1.4.1.9.1.3", type, "Zürich Netz", "日本-モデル"),
        Definition(longOid, type, "+cmd", "@sum"),
    };
    seed[0].cpuOid = " 1.3.6.1 ";
    seed[1].memoryOid = "-2,3";
    seed[2].autoUpdate = false;
    for (SVendorModel& rec : seed)
        ASSERT_TRUE(KOMPlus::Instance()->AddVendorModel(rec));
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);

    const fs::path first = fs::path(HomeFolder()) / "first.csv";
    const fs::path second = fs::path(HomeFolder()) / "second.csv";
    answers->AnswerFileDialog(first.string());
    answers->AnswerMessageBox(vm::kExportDone, IDOK);
    view->ExportCsv();
    const std::string written = ReadBytes(first);
    ASSERT_EQ(written.rfind(std::string(vm::kCsvHeader) + "\r\n", 0), 0u) << written;

    // The workspace loses the definitions, and the import brings them back.
    for (const SVendorModel& rec : Stored())
        ASSERT_TRUE(KOMPlus::Instance()->DeleteVendorModel(rec));
    view->ReloadList();
    ASSERT_EQ(view->GetList().GetItemCount(), 0);
    answers->AnswerFileDialog(first.string());
    view->ImportCsv();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !view->IsImportRunning(); }, 10000, "the import ended"));
    const std::vector<SVendorModel> back = Stored();
    ASSERT_EQ(back.size(), seed.size());
    for (const SVendorModel& rec : seed) {
        const SVendorModel* got = StoredOid(back, rec.oid);
        ASSERT_NE(got, nullptr) << rec.oid;
        EXPECT_EQ(got->vendor, rec.vendor);
        EXPECT_EQ(got->model, rec.model);
        EXPECT_EQ(got->cpuOid, rec.cpuOid);
        EXPECT_EQ(got->memoryOid, rec.memoryOid);
        EXPECT_EQ(got->autoUpdate, rec.autoUpdate);
    }

    answers->AnswerFileDialog(second.string());
    answers->AnswerMessageBox(vm::kExportDone, IDOK);
    view->ExportCsv();
    EXPECT_EQ(ReadBytes(second), written);
}

TEST_F(VendorModelTableRoadTest, ClosingTheWindowDuringAnImportWaitsForIt) {
    const fs::path file = fs::path(HomeFolder()) / "big.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << vm::kCsvHeader << "\r\n";
        for (int i = 0; i < 200000; ++i)
            out << "1.3.6.1.4.1.77." << i << "," << type << "(x),,Bulk,\"M, " << i << "\",,,,1\r\n";
    }
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CFrameWnd* table = view->GetParentFrame();
    const HWND h = table->GetSafeHwnd();
    answers->AnswerFileDialog(file.string());
    view->ImportCsv();
    ASSERT_TRUE(view->IsImportRunning());
    ASSERT_NE(view->GetProgress(), nullptr);
    // A second import only brings the one progress dialog forward.
    view->ImportCsv();
    int progresses = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        progresses += qobject_cast<QProgressDialog*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(progresses, 1);

    table->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(h));
    testsupport::PumpEvents(50);
    EXPECT_TRUE(Stored().empty()) << "a stopped import stores nothing";
    // The table opens again and imports as usual.
    view = OpenTable();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetList().GetItemCount(), 0);
}

// The update asks the service of the settings over HTTPS with its certificate
// checked and does not hold up the window: a good reply is merged (a
// definition changed by hand keeps its values); a reply with one malformed
// record, an error status and a server that is gone merge nothing.
TEST_F(VendorModelTableRoadTest, TheOnlineUpdateMergesOnlyAGoodReply) {
    const std::string cert = HomeFolder() + "/cert.pem", key = HomeFolder() + "/key.pem";
    ASSERT_TRUE(wstest::MakeCertificate(cert, key));
    testsupport::LoopbackWebServer server(true, cert, key);
    SVendorModel mine = Definition("1.3.6.1.4.1.9.5.2", type, "Mine", "Kept");
    mine.modified = 1;
    ASSERT_TRUE(KOMPlus::Instance()->AddVendorModel(mine));
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    const std::string bs = "\\r\\n"; // the four characters the service ends a record with
    const std::string t = std::to_string(type);
    auto record = [&](const std::string& oid, const std::string& vendor, const std::string& flag) {
        return "\"" + oid + "\",\"" + t + "\",\"" + vendor + "\",\"M1\",\"\",\"1.3.6.1.2\",\"\",\"" + flag +
               "\"" + bs;
    };
    auto update = [&](const std::string& settings) {
        updateroad::WriteServiceSettings(HomeFolder(), settings);
        view->OnCheckUpdate();
        EXPECT_TRUE(view->IsUpdateRunning()) << "the fetch runs while the window goes on";
        EXPECT_NE(view->GetProgress(), nullptr);
        ASSERT_TRUE(
            testsupport::PumpUntil([&] { return !view->IsUpdateRunning(); }, 20000, "the update ended"));
    };
    const std::string good = updateroad::HttpsSettings(server.Port(), cert);

    struct Case {
        const char* name;
        std::string settings;
        int status;
        std::string body;
    };
    const std::vector<Case> failing = {
        {"malformed OID", good, 200, record("1.3.6.1.4.1.9.5.1", "New", "1") + record("1..3", "Bad", "1")},
        {"server error", good, 500, record("1.3.6.1.4.1.9.5.1", "New", "1")},
        {"untrusted certificate", updateroad::UntrustedSettings(server.Port()), 200,
         record("1.3.6.1.4.1.9.5.1", "New", "1")},
        {"server gone", updateroad::GoneSettings(cert), 200, ""},
    };
    for (const Case& c : failing) {
        server.Answer(c.status, c.body);
        update(c.settings);
        ASSERT_FALSE(boxes.empty()) << c.name;
        EXPECT_EQ(boxes.back().rfind(vm::kUpdateFailedText, 0), 0u) << c.name << ": " << boxes.back();
        EXPECT_EQ(Stored().size(), 1u) << c.name;
    }
    // Plain http that the settings allow is asked about first; not
    // confirmed, the update does not start.
    updateroad::WriteServiceSettings(HomeFolder(), updateroad::PlainHttpSettings(server.Port(), true));
    const int hits = server.Hits();
    view->OnCheckUpdate();
    EXPECT_FALSE(view->IsUpdateRunning());
    EXPECT_EQ(server.Hits(), hits);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), devicedata::kAskPlainHttp);
    EXPECT_EQ(Stored().size(), 1u);

    server.Answer(
        200, "junk" + record("1.3.6.1.4.1.9.5.1", "New", "2") + record("1.3.6.1.4.1.9.5.2", "Theirs", "1") +
                 "\"1.3.6.1.4.1.9.5.3\",\"99999\",\"Unregistered\",\"x\",\"\",\"\",\"\",\"1\"" + bs);
    update(good);
    EXPECT_EQ(server.Type(), "8");
    EXPECT_EQ(boxes.back(), "1 vendor model item(s) have been updated.");
    const std::vector<SVendorModel> after = Stored();
    ASSERT_NE(StoredOid(after, "1.3.6.1.4.1.9.5.1"), nullptr);
    EXPECT_FALSE(StoredOid(after, "1.3.6.1.4.1.9.5.1")->autoUpdate) << "a flag of 2 is not 1";
    EXPECT_EQ(StoredOid(after, "1.3.6.1.4.1.9.5.2")->vendor, "Mine");
    EXPECT_EQ(StoredOid(after, "1.3.6.1.4.1.9.5.3"), nullptr) << "a type without a register is dropped";
    EXPECT_EQ(view->GetList().GetItemCount(), 2);

    // Asked again, nothing is new.
    update(good);
    EXPECT_EQ(boxes.back(), vm::kUpdateCompleted);
}
