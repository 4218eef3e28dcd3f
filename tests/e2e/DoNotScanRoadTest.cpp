// The do-not-scan list as the engineer reaches it: the ribbon's button opens
// the dialog on the open workspace's subnets; Add masks the address, Modify
// replaces an entry, Delete removes the selected rows; the list goes out to
// a CSV file and back with awkward descriptions intact; a module's
// AddToDoNotScanList opens the dialog on the subnet's row.
#include "MapRoad.h"

#include <QTest>

#include "shell/FrameCommandIds.h"

#include "discovery/DiscoverSetting.h"
#include "discovery/DiscoveryTexts.h"
#include "discovery/DoNotScanDlg.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "corelib/QVEnvironment.h"
#include "dataport/KOMPlus.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/WorkspaceDb.h"

using namespace maproad;
using discovery::CDonotScanDlg;

namespace {

class DoNotScanRoadTest : public MapRoadTest {
protected:
    // Opens the dialog (from the ribbon unless `open` is given) and hands it
    // to `work`, then closes it.
    void WithDialog(const std::function<void(CDonotScanDlg&)>& work, std::function<void()> open = {}) {
        bool reached = false;
        answers->AnswerDialog("CDonotScanDlg", [&](win32::ModalContext& m) {
            reached = true;
            EXPECT_EQ(m.Caption(), discovery::kDoNotScanCaption);
            auto* dlg = dynamic_cast<CDonotScanDlg*>(static_cast<CDialog*>(m.Object()));
            ASSERT_NE(dlg, nullptr);
            work(*dlg);
            if (!m.Ended())
                m.End(IDCANCEL);
        });
        if (open) {
            open();
        } else {
            QAction* button = RibbonAction(shell::ID_DO_NOT_SCAN);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            button->trigger();
        }
        testsupport::PumpEvents(5);
        EXPECT_TRUE(reached);
    }
    void AddSubnet(CDonotScanDlg& dlg, const std::string& address, const std::string& length,
                   const std::string& description) {
        answers->AnswerDialog("CAddSubnetDlg", [=](win32::ModalContext& m) {
            m.SetItemText(discovery::IDC_SUBNET_ADDRESS, address);
            m.SetItemText(discovery::IDC_SUBNET_MASK, length);
            m.SetItemText(discovery::IDC_SUBNET_DESCRIPTION, description);
            m.Press(IDOK);
        });
        dlg.OnAdd();
    }
    static void SelectOnly(CListCtrl& list, std::initializer_list<int> rows) {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static std::vector<std::string> Column(CListCtrl& list, int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < list.GetItemCount(); ++row)
            cells.push_back(list.GetItemText(row, column).str());
        return cells;
    }
    static std::map<std::string, DoNotScanEntry> Stored() {
        std::map<std::string, DoNotScanEntry> stored;
        EXPECT_TRUE(KOMPlus::Instance()->GetDoNotScanMap(stored));
        return stored;
    }
    // Lets a progress window run until its work has ended it.
    static void WaitForEnd(win32::ModalContext& m) {
        for (int i = 0; i < 1000 && !m.Ended(); ++i)
            testsupport::PumpEvents(1);
        ASSERT_TRUE(m.Ended());
    }
    void RunMenu(CDonotScanDlg& dlg, int item) {
        answers->ChooseMenuItem(item);
        dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.List().GetSafeHwnd()), 0);
        testsupport::PumpEvents(5);
    }
};

TEST_F(DoNotScanRoadTest, SubnetsAreAddedModifiedAndDeletedInTheStore) {
    WithDialog([&](CDonotScanDlg& dlg) {
        CListCtrl& list = dlg.List();
        ASSERT_EQ(list.GetItemCount(), 0);
        AddSubnet(dlg, "10.1.1.5", "24", "lab\r\nnet");
        ASSERT_EQ(Column(list, 1), (std::vector<std::string>{"10.1.1.0/24"}));
        EXPECT_EQ(list.GetItemText(0, 2).str(), "labnet");
        EXPECT_EQ(Stored().at("10.1.1.0/24").description, "lab\nnet") << "line breaks are kept in the store";

        // The entry dialog refuses a bad mask length and stays open.
        answers->AnswerMessageBox(discovery::kBadMaskLength, IDOK);
        answers->AnswerDialog("CAddSubnetDlg", [](win32::ModalContext& m) {
            m.SetItemText(discovery::IDC_SUBNET_ADDRESS, "10.7.0.0");
            m.SetItemText(discovery::IDC_SUBNET_MASK, "7");
            m.Press(IDOK);
            EXPECT_FALSE(m.Ended());
            m.End(IDCANCEL);
        });
        dlg.OnAdd();
        // The same subnet by another address adds nothing and says nothing
        // (a message box nobody answers fails the test).
        AddSubnet(dlg, "10.1.1.9", "24", "again");
        EXPECT_EQ(list.GetItemCount(), 1);
        for (const char* address : {"10.2.0.0", "10.3.0.0", "10.4.0.0", "10.5.0.0"})
            AddSubnet(dlg, address, "16", address);
        ASSERT_EQ(list.GetItemCount(), 5);

        // Modify the first row: the store holds the new subnet only.
        SelectOnly(list, {0});
        answers->AnswerDialog("CAddSubnetDlg", [](win32::ModalContext& m) {
            EXPECT_EQ(m.ItemText(discovery::IDC_SUBNET_ADDRESS), "10.1.1.0");
            EXPECT_EQ(m.ItemText(discovery::IDC_SUBNET_MASK), "24");
            m.SetItemText(discovery::IDC_SUBNET_ADDRESS, "10.9.9.9");
            m.SetItemText(discovery::IDC_SUBNET_MASK, "16");
            m.Press(IDOK);
        });
        dlg.OnModify();
        EXPECT_EQ(list.GetItemText(0, 1).str(), "10.9.0.0/16");
        EXPECT_EQ(list.GetItemText(0, 0).str(), "1");
        EXPECT_EQ(Stored().count("10.1.1.0/24"), 0u);
        EXPECT_EQ(Stored().at("10.9.0.0/16").description, "lab\nnet") << "line breaks are kept in the store";

        // Modify it again, changing only the description (the same subnet by
        // another address): the entry is rewritten where it is, without a
        // message (a message box nobody answers fails the test).
        const int id = Stored().at("10.9.0.0/16").id;
        answers->AnswerDialog("CAddSubnetDlg", [](win32::ModalContext& m) {
            m.SetItemText(discovery::IDC_SUBNET_ADDRESS, "10.9.1.1");
            m.SetItemText(discovery::IDC_SUBNET_DESCRIPTION, "lab only");
            m.Press(IDOK);
        });
        dlg.OnModify();
        EXPECT_EQ(list.GetItemText(0, 1).str(), "10.9.0.0/16");
        EXPECT_EQ(list.GetItemText(0, 2).str(), "lab only");
        EXPECT_EQ(Stored().at("10.9.0.0/16").description, "lab only");
        EXPECT_EQ(Stored().at("10.9.0.0/16").id, id) << "the same entry, not a new one";
        EXPECT_EQ(Stored().size(), 5u);

        // Delete the second and third rows: numbers 1, 4 and 5 stay, the
        // first row is selected.
        SelectOnly(list, {1, 2});
        answers->AnswerMessageBox(discovery::kConfirmDelete, IDYES);
        dlg.OnDelete();
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1", "4", "5"}));
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
        EXPECT_EQ(Stored().size(), 3u);
        EXPECT_EQ(Stored().count("10.2.0.0/16"), 0u);
        EXPECT_EQ(Stored().count("10.3.0.0/16"), 0u);
    });
}

// The subnet dialog's fields take no double quote from the keyboard; the
// other keys of the same typing go in.
TEST_F(DoNotScanRoadTest, TheSubnetFieldsRefuseADoubleQuote) {
    WithDialog([&](CDonotScanDlg& dlg) {
        answers->AnswerDialog("CAddSubnetDlg", [](win32::ModalContext& m) {
            auto* entry = static_cast<CDialog*>(m.Object());
            ASSERT_NE(entry, nullptr);
            const struct {
                int id;
                const char* typed;
                const char* kept;
            } fields[] = {
                {discovery::IDC_SUBNET_ADDRESS, "10.\"1", "10.1"},
                {discovery::IDC_SUBNET_MASK, "2\"4", "24"},
                {discovery::IDC_SUBNET_DESCRIPTION, "say \"lab\"", "say lab"},
            };
            for (const auto& field : fields) {
                CWnd* edit = entry->GetDlgItem(field.id);
                ASSERT_NE(edit, nullptr);
                edit->SetFocus();
                QTest::keyClicks(edit->GetWidget(), field.typed);
                EXPECT_EQ(m.ItemText(field.id), field.kept) << field.id;
            }
            // Enter never closes the dialog: a valid subnet is in the fields,
            // and Enter in the address or the mask stores nothing; in the
            // description it is a line break.
            m.SetItemText(discovery::IDC_SUBNET_ADDRESS, "10.1.0.0");
            m.SetItemText(discovery::IDC_SUBNET_DESCRIPTION, "");
            for (int id : {discovery::IDC_SUBNET_ADDRESS, discovery::IDC_SUBNET_MASK,
                           discovery::IDC_SUBNET_DESCRIPTION}) {
                CWnd* edit = entry->GetDlgItem(id);
                edit->SetFocus();
                QTest::keyClick(edit->GetWidget(), Qt::Key_Return);
                EXPECT_FALSE(m.Ended()) << "Enter in field " << id;
            }
            EXPECT_EQ(m.ItemText(discovery::IDC_SUBNET_DESCRIPTION), "\n");
            m.End(IDCANCEL);
        });
        dlg.OnAdd();
        EXPECT_EQ(dlg.List().GetItemCount(), 0);
    });
}

TEST_F(DoNotScanRoadTest, TheListRoundTripsThroughCsvWithAwkwardCells) {
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"10.1.0.0/16", "comma, and \"quotes\""},
        {"10.2.0.0/16", "  blanks both ends  "},
        {"10.3.0.0/16", "=cmd|' /C calc'!A0"},
        {"10.4.0.0/16", "two\nlines"},
        {"10.5.0.0/16", ""},
    };
    for (const auto& [subnet, description] : hostile) {
        DoNotScanEntry e{0, subnet, description};
        ASSERT_TRUE(KOMPlus::Instance()->AddDoNotScan(e)) << subnet;
    }
    const fs::path file = fs::path(HomeFolder()) / "donotscan.csv";
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    WithDialog([&](CDonotScanDlg& dlg) {
        answers->AnswerFileDialog(file.string());
        RunMenu(dlg, discovery::ID_DNS_EXPORT);
        ASSERT_EQ(boxes.back(), discovery::kExportDone);
        EXPECT_EQ(ReadBytes(file).rfind("ID,Subnet,Description\n", 0), 0u);

        std::vector<std::string> subnets;
        for (const auto& [subnet, description] : hostile)
            subnets.push_back(subnet);
        ASSERT_TRUE(KOMPlus::Instance()->DeleteDoNotScanSubnets(subnets));
        ASSERT_TRUE(Stored().empty());

        // Offline, the import is refused before it asks for a file.
        QVEnvironment::Instance()->SetOffline(true);
        RunMenu(dlg, discovery::ID_DNS_IMPORT);
        QVEnvironment::Instance()->SetOffline(false);
        EXPECT_EQ(boxes.back(), discovery::kOffline);
        EXPECT_TRUE(Stored().empty());

        // Cancelled under its progress window, the import stores nothing:
        // another connection holds the workspace until Cancel is pressed.
        std::string error;
        auto other = WorkspaceDb::Open(CBaseline::Instance()->GetDB()->path(), false, error);
        ASSERT_TRUE(other) << error;
        auto busy = std::make_unique<WorkspaceDb::Transaction>(*other);
        ASSERT_TRUE(busy->began());
        answers->AnswerFileDialog(file.string());
        answers->AnswerDialog("CStoreProgressDlg", [&](win32::ModalContext& m) {
            EXPECT_EQ(m.Caption(), discovery::kImportCaption);
            m.Press(IDCANCEL);
            busy.reset();
            WaitForEnd(m);
        });
        const size_t shown = boxes.size();
        RunMenu(dlg, discovery::ID_DNS_IMPORT);
        EXPECT_EQ(boxes.size(), shown) << "no word after a cancel";
        EXPECT_TRUE(Stored().empty());

        answers->AnswerFileDialog(file.string());
        answers->AnswerDialog("CStoreProgressDlg", [](win32::ModalContext& m) { WaitForEnd(m); });
        RunMenu(dlg, discovery::ID_DNS_IMPORT);
        EXPECT_EQ(boxes.back(), discovery::kImportDone);
        EXPECT_EQ(dlg.List().GetItemCount(), static_cast<int>(hostile.size()));
    });
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), hostile.size());
    for (const auto& [subnet, description] : hostile) {
        std::string shown = description;
        std::erase(shown, '\n');
        EXPECT_EQ(stored.at(subnet).description, shown) << subnet;
    }
}

// The device types discovery leaves alone: the real device types of the
// registry, ticked as stored; OK stores the ticked ones in the user's
// settings, Cancel leaves them as they were.
TEST_F(DoNotScanRoadTest, ExcludedDeviceTypesAreStoredOnOkOnly) {
    auto rowOf = [](CListCtrl& types, int type) {
        for (int row = 0; row < types.GetItemCount(); ++row)
            if (static_cast<int>(types.GetItemData(row)) == type)
                return row;
        return -1;
    };
    ASSERT_TRUE(discovery::CDiscoverSetting::GetNotScanType().empty());
    WithDialog([&](CDonotScanDlg& dlg) {
        CListCtrl& types = dlg.TypeList();
        ASSERT_GT(types.GetItemCount(), 5);
        EXPECT_LT(rowOf(types, DeviceType::lan_segment), 0) << "a LAN segment is no device to scan";
        EXPECT_LT(rowOf(types, DeviceType::wan_cloud), 0);
        const int router = rowOf(types, DeviceType::router);
        const int firewall = rowOf(types, DeviceType::firewall);
        ASSERT_GE(router, 0);
        ASSERT_GE(firewall, 0);
        EXPECT_EQ(types.GetItemText(router, 0).str(), "Router");
        for (int row = 0; row < types.GetItemCount(); ++row)
            EXPECT_FALSE(types.GetCheck(row)) << row;
        types.SetCheck(firewall, TRUE);
        types.SetCheck(router, TRUE);
        dlg.OnOK();
    });
    EXPECT_EQ(discovery::CDiscoverSetting::GetNotScanType(),
              (std::vector<int>{DeviceType::router, DeviceType::firewall}))
        << "in the list's order";
    EXPECT_NE(ReadBytes(fs::path(HomeFolder()) / "canvas.ini").find("NotScanTypes="), std::string::npos);

    // Reopened: the two are ticked; unticking one and cancelling stores nothing.
    WithDialog([&](CDonotScanDlg& dlg) {
        CListCtrl& types = dlg.TypeList();
        int ticked = 0;
        for (int row = 0; row < types.GetItemCount(); ++row)
            ticked += types.GetCheck(row) ? 1 : 0;
        EXPECT_EQ(ticked, 2);
        EXPECT_TRUE(types.GetCheck(rowOf(types, DeviceType::firewall)));
        types.SetCheck(rowOf(types, DeviceType::firewall), FALSE);
    });
    EXPECT_EQ(discovery::CDiscoverSetting::GetNotScanType().size(), 2u);
}

TEST_F(DoNotScanRoadTest, AModuleOpensTheListOnASubnetsRow) {
    for (const char* subnet : {"10.1.0.0/16", "10.2.0.0/16", "10.3.0.0/16"}) {
        DoNotScanEntry e{0, subnet, ""};
        ASSERT_TRUE(KOMPlus::Instance()->AddDoNotScan(e));
    }
    int selected = -2;
    WithDialog(
        [&](CDonotScanDlg& dlg) {
            selected = dlg.List().GetNextItem(-1, LVNI_SELECTED);
            EXPECT_EQ(dlg.List().GetSelectedCount(), 1u);
        },
        [] { GuiCenter::Instance()->AddToDoNotScanList("10.2.0.0/16"); });
    EXPECT_EQ(selected, 1);
}

} // namespace
