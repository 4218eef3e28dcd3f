// The device access tables' grid commands in the running program: the
// ribbon's "Device Access Tables" button opens the dialog through the message
// receiver; the header of an empty editable table offers "Add record"; a port
// column is filled incrementally and saved with "Save table data"; the CSV
// file keeps passwords masked and is the owner's alone; "Telnet Jumpbox" is
// offered on a jumpbox named "Jumpbox" only; a reference column's item
// picker refuses OK without a choice.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "dataport/KOMPlus.h"
#include "discovery/CDeviceAccessTablesDlg.h"
#include "discovery/CRtdbGrid.h"
#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "corelib/QVFileSystem.h"
#include "widgetry/GridDialogIds.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

using namespace maproad;
using namespace discovery;

namespace {

// Drives the tables dialog through its modal answers. A test stores its records first, passes its
// steps to OpenFromRibbon, which runs them while the dialog is open, and reads the store again
// once the dialog has closed. Grid rows count the header as row 0, whereas the Qt model behind
// them does not, so a grid row r is model row r - 1 throughout.
class DeviceAccessTablesCommandsRoadTest : public MapRoadTest {
protected:
    // Opens the dialog as the engineer does, from the ribbon, and hands it to drive.
    void OpenFromRibbon(const std::function<void(win32::ModalContext&, CRtGridDlg&)>& drive) {
        // A failed ASSERT here leaves just this helper. The test body goes on after the call, so
        // checks made there still run against a dialog that never opened.
        QAction* button = RibbonAction(shell::ID_DEVICE_ACCESS_TABLES);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), "Device Access Tables");
        ASSERT_TRUE(button->isEnabled()) << "a workspace is open";
        // Captured by reference along with drive, so the dialog has to be answered before this
        // function returns.
        bool opened = false;
        answers->AnswerDialog("CRtGridDlg", [&](win32::ModalContext& m) {
            opened = true;
            drive(m, *static_cast<CRtGridDlg*>(m.Object()));
            // A test that pressed OK or ended the dialog itself is left alone. Otherwise the
            // dialog is cancelled here, so that the modal loop can finish.
            if (!m.Ended())
                m.Press(IDCANCEL);
        });
        // The modal dialog runs inside this call or the event pumping after it, and with it the
        // whole of drive.
        button->trigger();
        testsupport::PumpEvents(5);
        // Without this check a button that opens nothing would let a test pass, because the
        // expectations inside drive would never be reached.
        EXPECT_TRUE(opened);
    }
    // The grid row of a record id, -1 when none shows it.
    static int RowOf(CRtdbGrid& grid, int recordId) {
        // Starts at 1 because row 0 is the header. Callers assert a result of at least 1, which
        // rules out both the header and the -1 of a missing record.
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.RecordIdOfRow(row) == recordId)
                return row;
        return -1;
    }
    static int ColumnOf(CRtdbGrid& grid, const std::string& field) {
        // Looks the field up by its header text, so tests need not know where a column stands or
        // whether the number column shifts it.
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            if (grid.GetItemText(0, col) == field)
                return col;
        return -1;
    }
    // A right click on a cell (row 0: the header), answered with `choose`;
    // the commands the menu offered come back.
    std::vector<int> RightClick(CRtdbGrid& grid, int row, int col, int choose = 0) {
        // One menu each: the answerer outlives this call, so it keeps its own state.
        auto offered = std::make_shared<std::optional<std::vector<int>>>();
        // Takes the first popup menu and returns false for other modal windows and for later
        // menus, so a leftover answerer from an earlier call does not answer the next right click.
        answers->Add([offered, choose](win32::ModalContext& menu) {
            if (menu.Kind() != win32::ModalKind::PopupMenu || offered->has_value())
                return false;
            *offered = menu.ControlIds();
            // A command the menu lacks is not pressed; the menu is closed with 0 instead. The
            // caller then sees the command missing from the returned ids rather than hanging on an
            // open menu.
            if (choose && menu.HasControl(choose))
                menu.Press(choose);
            else
                menu.End(0);
            return true;
        });
        // Emits the widget's context menu signal directly instead of clicking. The header has its
        // own signal and takes a point just inside the column's section; a cell uses the centre of
        // its rectangle, with grid row 1 being model row 0.
        QTableWidget* w = grid.Widget();
        if (row == 0)
            w->horizontalHeader()->customContextMenuRequested(
                QPoint(w->horizontalHeader()->sectionViewportPosition(col) + 2, 4));
        else
            w->customContextMenuRequested(w->visualRect(w->model()->index(row - 1, col)).center());
        testsupport::PumpEvents(5);
        // If no menu came up, the test fails here and the caller gets an empty list, so a check
        // that a command is absent cannot pass unnoticed.
        EXPECT_TRUE(offered->has_value()) << "a menu was shown";
        return offered->value_or(std::vector<int>{});
    }
    static bool Has(const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The store the tests fill before the dialog opens and read back after it has closed.
    static KOMPlus& Store() { return *KOMPlus::Instance(); }
    // Edits a server's Port cell on the servers' table: its item picker
    // refuses OK without a choice (it stays open, and says so), then `pick`
    // answers it; `edited` sees the cell after the edit.
    void EditServerPort(CRtGridDlg& dlg, int serverId, bool& picked, const char* refusal,
                        const std::function<void(win32::ModalContext&)>& pick,
                        const std::function<void(CRtdbGrid&, int row, int port)>& edited = {}) {
        // The grid is fetched after the table is selected, and the row and column are looked up in
        // that table.
        dlg.SelectTable(kTableAppliance);
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int row = RowOf(grid, serverId), port = ColumnOf(grid, "Port");
        ASSERT_GE(row, 1);
        // Registered before the edit starts, because the picker runs modally while the cell is
        // being edited. The refusal text is captured by value, the rest by reference, which holds
        // as long as the picker is answered within this call.
        answers->AnswerDialog("CTableItemDlg", [&, refusal](win32::ModalContext& picker) {
            picked = true;
            // Set up just before OK is pressed, so the refusal's message box is answered and its
            // text lands in boxes.
            answers->RecordMessageBoxes(boxes);
            picker.Press(IDOK);
            EXPECT_FALSE(picker.Ended()) << refusal;
            pick(picker);
        });
        // Starting Qt's editing on the cell is what brings up the picker; row - 1 turns the grid
        // row into the model row.
        grid.Widget()->edit(grid.Widget()->model()->index(row - 1, port));
        testsupport::PumpEvents(5);
        // The default argument is an empty function, which tests as false, so callers that do not
        // look at the cell can leave it out.
        if (edited)
            edited(grid, row, port);
    }
    // The message boxes' texts; a member, since the recording answerer lives
    // as long as the fixture.
    std::vector<std::string> boxes;
};

// Does nothing to close the dialog, so OpenFromRibbon cancels it.
TEST_F(DeviceAccessTablesCommandsRoadTest, TheRibbonButtonOpensTheTablesOverTheMainFrame) {
    OpenFromRibbon([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        EXPECT_EQ(m.Caption(), "TelnetInfo") << "it opens on the logins";
        EXPECT_EQ(dlg.m_pParentWnd, frame) << "message 1100 names the main frame as parent";
    });
}

TEST_F(DeviceAccessTablesCommandsRoadTest, TheHeaderOfAnEmptyTableOffersAddRecord) {
    std::vector<KOMP_SnmpRwInfo> rws;
    // The test depends on an empty table, so this is asserted first: with a record present the
    // header menu would prove nothing about the empty case.
    ASSERT_TRUE(Store().GetSnmpRwInfos(rws));
    ASSERT_TRUE(rws.empty());
    OpenFromRibbon([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        dlg.SelectTable(kTableSnmpRw);
        EXPECT_EQ(m.Caption(), "SnmpRwInfo");
        CRtdbGrid& grid = *dlg.RtdbGrid();
        ASSERT_EQ(grid.GetRowCount(), 1) << "only the header row";
        const int alias = ColumnOf(grid, "Alias");
        // Row 0 sends the click to the header, the one place to click in a table without records.
        // The menu's ids are noted before the command runs, so they describe the table while it
        // was still empty.
        const std::vector<int> offered = RightClick(grid, 0, alias, ID_RT_ADD_RECORD);
        for (int id : {ID_RT_FIND, ID_RT_REPLACE, ID_RT_ADD_RECORD, ID_RT_FIXED_COLUMN, ID_RT_SORT_UP,
                       ID_RT_SORT_DOWN, ID_RT_SAVE_TABLE, ID_RT_SAVE_CSV, ID_RT_REFRESH})
            EXPECT_TRUE(Has(offered, id)) << id;
        EXPECT_FALSE(Has(offered, ID_RT_REMOVE_RECORD));
        EXPECT_FALSE(Has(offered, ID_RT_COLUMN_VISIBILITY)) << "offered only with [Control] Debug";
        ASSERT_EQ(grid.GetRowCount(), 2) << "Add record added one";
        EXPECT_EQ(grid.RecordIdOfRow(1), 1);
        // Ends the dialog directly; OpenFromRibbon then finds it ended and presses nothing more.
        m.End(IDCANCEL);
    });
}

TEST_F(DeviceAccessTablesCommandsRoadTest, APortColumnFilledIncrementallyIsSavedWithSaveTableData) {
    std::vector<KOMP_Appliance> servers;
    for (int i = 0; i < 4; ++i) {
        // The ports start as 10, 15, 1, 1. The first two set the step of 5, and the two 1s are
        // placeholders that the fill has to overwrite.
        KOMP_Appliance s{0,       "fill-" + std::to_string(i), "127.0.0.1", i == 0 ? 10 : i == 1 ? 15 : 1,
                         "admin", "pw-" + std::to_string(i)};
        ASSERT_TRUE(Store().AddAppliance(s));
        // Copied after the store has taken the record, because the rows are looked up below by the
        // id it was given, not by the 0 it was built with.
        servers.push_back(s);
    }
    OpenFromRibbon([&](win32::ModalContext&, CRtGridDlg& dlg) {
        dlg.SelectTable(kTableAppliance);
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int port = ColumnOf(grid, "Port");
        const int top = RowOf(grid, servers[0].id);
        ASSERT_GE(port, 0);
        ASSERT_GE(top, 1);
        // The selection below is one block of four rows, so the four servers must stand directly
        // below one another.
        ASSERT_EQ(RowOf(grid, servers[3].id), top + 3);
        // The range is given as top row, left column, bottom row, right column, here the Port
        // cells of the four servers.
        grid.SetSelectedRange({top, port, top + 3, port});
        grid.SetFocusCell(top, port);
        const std::vector<int> offered = RightClick(grid, top + 1, port, ID_RT_FILL_INCREMENTALLY);
        EXPECT_TRUE(Has(offered, ID_RT_FILL_INCREMENTALLY));
        EXPECT_TRUE(Has(offered, ID_RT_TELNET_SERVER)) << "on the network servers' table";
        EXPECT_FALSE(Has(offered, ID_RT_TELNET_JUMPBOX));
        // 10 and 15 differ by 5, so the third row becomes 15 + 5 = 20 and the fourth 20 + 5 = 25.
        EXPECT_EQ(grid.GetItemText(top + 2, port), "20");
        EXPECT_EQ(grid.GetItemText(top + 3, port), "25");
        answers->RecordMessageBoxes(boxes);
        // Saves through the menu command. The dialog is cancelled afterwards, so the ports found
        // in the store come from this command and not from OK.
        RightClick(grid, top, port, ID_RT_SAVE_TABLE);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"Successfully saved 'Appliance' data."});
    std::vector<int> ports;
    // Refills servers from the store, replacing the records built above. The alias prefix then
    // picks out this test's records, whatever else the table holds.
    ASSERT_TRUE(Store().GetAppliances(servers));
    for (const KOMP_Appliance& s : servers)
        if (s.alias.rfind("fill-", 0) == 0)
            ports.push_back(s.port);
    EXPECT_EQ(ports, (std::vector<int>{10, 15, 20, 25}));
}

TEST_F(DeviceAccessTablesCommandsRoadTest, SaveAsCsvWritesMaskedPasswordsForTheOwnerAlone) {
    KOMP_TelnetInfo login{0, "csv-login", "netops", "Csv-Secret-91"};
    ASSERT_TRUE(Store().AddTelnetInfo(login));
    const std::string path = HomeFolder() + "/logins.csv";
    OpenFromRibbon([&](win32::ModalContext&, CRtGridDlg& dlg) {
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int row = RowOf(grid, login.id);
        ASSERT_GE(row, 1);
        // The answer is queued before the command is chosen, because the file dialog opens while
        // the command is running.
        answers->AnswerFileDialog(path);
        RightClick(grid, row, ColumnOf(grid, "UserName"), ID_RT_SAVE_CSV);
    });
    // If no file was written, the text is empty and the search for the password finds nothing. The
    // next check, for the login's own line, is the one that fails then.
    std::ifstream in(path);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("Csv-Secret-91"), std::string::npos);
    EXPECT_NE(all.find("csv-login,netops,*************"), std::string::npos) << all;
    // The mask keeps the read, write and execute bits of owner, group and others. Equality
    // therefore means exactly 0600: a single bit for group or others fails the test.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DeviceAccessTablesCommandsRoadTest, TelnetJumpboxIsOfferedOnARowNamedJumpboxOnly) {
    // The two jumpboxes differ in name alone, so the name has to decide whether the command is
    // offered.
    KOMP_TelnetProxy named{0, "Jumpbox", "127.0.0.1", KOMP_TelnetProxy::SSH, "j", "jp", 0, 0};
    KOMP_TelnetProxy other{0, "Jumpbox-2", "127.0.0.1", KOMP_TelnetProxy::SSH, "j", "jp", 0, 0};
    ASSERT_TRUE(Store().AddTelnetProxy(named));
    ASSERT_TRUE(Store().AddTelnetProxy(other));
    OpenFromRibbon([&](win32::ModalContext&, CRtGridDlg& dlg) {
        dlg.SelectTable(kTableJumpbox);
        CRtdbGrid& grid = *dlg.RtdbGrid();
        // No command is chosen here, so the menu is just closed. Column 2 is merely a cell to
        // click on; the row is what matters.
        EXPECT_FALSE(Has(RightClick(grid, RowOf(grid, other.id), 2), ID_RT_TELNET_JUMPBOX));
        answers->RecordMessageBoxes(boxes);
        EXPECT_TRUE(
            Has(RightClick(grid, RowOf(grid, named.id), 2, ID_RT_TELNET_JUMPBOX), ID_RT_TELNET_JUMPBOX));
    });
    // The command line is the platform's stand-in, which says so and sends nothing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos) << boxes[0];
}

// The engineer's scheme: the servers' Port column refers to a jumpbox by its
// id, shown by the jumpbox's mode and name.
void WriteReferenceScheme(const std::string& extra = "") {
    // Opening the stream replaces an existing scheme file. It is closed when the function returns,
    // so the text is on disk before the caller opens the dialog.
    std::ofstream scheme(QVFileSystem::GetCurrentUserFolder() / "Rtdb.ini");
    // With a database named D this writes the section [D.Appliance] and the line
    // Port=CD.TelnetProxy.ID|Alias|Mode. The extra text follows on a new line and may open a
    // section of its own.
    scheme << "[" << kRtdbSettingsDb << ".Appliance]\nPort=C" << kRtdbSettingsDb
           << ".TelnetProxy.ID|Alias|Mode\n"
           << extra;
}

TEST_F(DeviceAccessTablesCommandsRoadTest, TheItemPickerRefusesOkWithoutAnItemAndStoresThePick) {
    KOMP_TelnetProxy jump{0, "pick-jump", "127.0.0.1", KOMP_TelnetProxy::SSH, "j", "jp", 0, 0};
    ASSERT_TRUE(Store().AddTelnetProxy(jump));
    // Port 0 is not the jumpbox's id, so the picker starts without a matching item and the first
    // OK has nothing to take.
    KOMP_Appliance server{0, "pick-server", "127.0.0.1", 0, "admin", "pw"};
    ASSERT_TRUE(Store().AddAppliance(server));
    WriteReferenceScheme();
    bool picked = false;
    OpenFromRibbon([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        EditServerPort(
            dlg, server.id, picked, "no item chosen: the picker stays open",
            [](win32::ModalContext& picker) {
                auto* dlgWidget = static_cast<CDialog*>(picker.Object())->GetWidget();
                QListWidget* items = dlgWidget->findChild<QListWidget*>();
                ASSERT_NE(items, nullptr);
                // The list shows the alias by itself, while the cell later shows mode and alias
                // together as SSH.pick-jump.
                const QList<QListWidgetItem*> hits = items->findItems("pick-jump", Qt::MatchExactly);
                ASSERT_EQ(hits.size(), 1) << "the SSH jumpboxes are listed";
                items->setCurrentItem(hits.front());
                picker.Press(IDOK);
                EXPECT_TRUE(picker.Ended());
            },
            [&](CRtdbGrid& grid, int row, int port) {
                EXPECT_EQ(grid.GetItemText(row, port), "SSH.pick-jump");
                m.Press(IDOK); // saves the tables
            });
    });
    EXPECT_TRUE(picked);
    // Exactly one message: the first OK was refused, the second, with an item chosen, was accepted
    // silently.
    EXPECT_EQ(boxes, std::vector<std::string>{kRtSelectItem});
    KOMP_Appliance stored;
    ASSERT_TRUE(Store().GetApplianceById(server.id, stored));
    EXPECT_EQ(stored.port, jump.id) << "the picked jumpbox's id is stored";
}

TEST_F(DeviceAccessTablesCommandsRoadTest, APickerWithoutATypeSettingNeverTakesOk) {
    KOMP_TelnetProxy jump{0, "pick-jump", "127.0.0.1", KOMP_TelnetProxy::SSH, "j", "jp", 0, 0};
    ASSERT_TRUE(Store().AddTelnetProxy(jump));
    // The port already holds the id of a stored jumpbox, so OK is refused here even for a cell
    // whose reference is valid.
    KOMP_Appliance server{0, "pick-server", "127.0.0.1", jump.id, "admin", "pw"};
    ASSERT_TRUE(Store().AddAppliance(server));
    WriteReferenceScheme("[" + std::string(kRtdbSettingsDb) + ".TelnetProxy]\nMode=\n");
    bool picked = false;
    OpenFromRibbon([&](win32::ModalContext&, CRtGridDlg& dlg) {
        EditServerPort(dlg, server.id, picked, "no type to choose: the picker stays open",
                       [](win32::ModalContext& picker) { picker.Press(IDCANCEL); });
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(boxes, std::vector<std::string>{kRtSelectItem});
}

TEST_F(DeviceAccessTablesCommandsRoadTest, ReplaceAllChangesNamesButNeverAMaskedPassword) {
    // The password contains a real asterisk. Replacing "*" would damage it if the search reached
    // either the stored text or the asterisks that mask it.
    KOMP_TelnetInfo login{0, "rep-login", "netops-rep", "Rep*Secret"};
    ASSERT_TRUE(Store().AddTelnetInfo(login));
    OpenFromRibbon([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int row = RowOf(grid, login.id), user = ColumnOf(grid, "UserName");
        ASSERT_GE(row, 1);
        // Queues two answers: the first replaces "*" with "x", the second replaces the user name.
        // Both strings are captured by value because the loop variables are gone when the dialogs
        // open.
        for (auto [what, with] : {std::pair{"*", "x"}, std::pair{"netops-rep", "ops-new"}})
            answers->AnswerDialog("CReplaceDlg", [&, what, with](win32::ModalContext& replace) {
                EXPECT_EQ(replace.ItemText(widgetry::IDC_GRID_FIND_TEXT), "netops-rep")
                    << "the focus cell's text comes preset";
                replace.SetItemText(widgetry::IDC_GRID_FIND_TEXT, what);
                replace.SetItemText(widgetry::IDC_GRID_REPLACE_TEXT, with);
                answers->RecordMessageBoxes(boxes);
                replace.Press(widgetry::IDC_GRID_REPLACE_ALL);
                // Replace All leaves the dialog open, so it has to be closed before the right
                // click that opened it can return.
                replace.Press(IDCANCEL);
            });
        for (int i = 0; i < 2; ++i) {
            // The focus is put back on the user name before each round, since the dialog presets
            // its search text from the focus cell.
            grid.SetFocusCell(row, user);
            RightClick(grid, row, user, ID_RT_REPLACE);
        }
        EXPECT_EQ(grid.GetItemText(row, user), "ops-new");
        m.Press(IDOK); // saves the tables
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Replaced the text in 1 cells.");
    std::vector<KOMP_TelnetInfo> logins;
    ASSERT_TRUE(Store().GetTelnetInfos(logins));
    // Looked up by id, because the user name has just changed.
    auto l = std::find_if(logins.begin(), logins.end(), [&](auto& x) { return x.id == login.id; });
    ASSERT_NE(l, logins.end());
    EXPECT_EQ(l->password, "Rep*Secret") << "a masked password is never replaced";
    EXPECT_EQ(l->userName, "ops-new");
}

TEST_F(DeviceAccessTablesCommandsRoadTest, FindMovesToTheNextCellHoldingTheText) {
    KOMP_TelnetInfo first{0, "find-one", "u1", "p1"}, second{0, "find-two", "u2", "p2"};
    ASSERT_TRUE(Store().AddTelnetInfo(first));
    ASSERT_TRUE(Store().AddTelnetInfo(second));
    OpenFromRibbon([&](win32::ModalContext&, CRtGridDlg& dlg) {
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int alias = ColumnOf(grid, "Alias");
        // The focus starts on a cell that itself contains the text, so a search that began there
        // would stay on the first record.
        grid.SetFocusCell(RowOf(grid, first.id), alias);
        answers->AnswerDialog("CFindDlg", [](win32::ModalContext& find) {
            find.SetItemText(widgetry::IDC_GRID_FIND_TEXT, "FIND-");
            find.Press(IDOK);
        });
        RightClick(grid, RowOf(grid, first.id), alias, ID_RT_FIND);
        EXPECT_EQ(grid.FocusRow(), RowOf(grid, second.id)) << "from the cell after the focus, case ignored";
        EXPECT_EQ(grid.FocusColumn(), alias);
    });
}

TEST_F(DeviceAccessTablesCommandsRoadTest, ColumnProtectionWrittenByItsDialogProtectsTheColumn) {
    {
        // The inner block closes the file before the dialog opens, so the setting is on disk when
        // it is read.
        std::ofstream scheme(QVFileSystem::GetCurrentUserFolder() / "Rtdb.ini");
        scheme << "[Control]\nDebug=1\n";
    }
    OpenFromRibbon([&](win32::ModalContext&, CRtGridDlg& dlg) {
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int user = ColumnOf(grid, "UserName");
        ASSERT_TRUE(grid.IsColumnEditable(user));
        answers->AnswerDialog("CColumnDlg", [](win32::ModalContext& columns) {
            auto* list = static_cast<CDialog*>(columns.Object())->GetWidget()->findChild<QTreeWidget*>();
            ASSERT_NE(list, nullptr);
            const QList<QTreeWidgetItem*> hits = list->findItems("UserName", Qt::MatchExactly);
            ASSERT_EQ(hits.size(), 1);
            EXPECT_TRUE(list->findItems("ID", Qt::MatchExactly).empty()) << "the record id is not offered";
            // Unchecking the field makes its column read-only; the fields left checked stay
            // editable.
            hits.front()->setCheckState(0, Qt::Unchecked);
            columns.Press(IDOK);
        });
        const std::vector<int> offered = RightClick(grid, 0, user, ID_RT_COLUMN_PROTECTION);
        EXPECT_TRUE(Has(offered, ID_RT_COLUMN_VISIBILITY)) << "offered with [Control] Debug";
        EXPECT_FALSE(grid.IsColumnEditable(user)) << "the grid reloads with the new setting";
        EXPECT_TRUE(grid.IsColumnEditable(ColumnOf(grid, "Alias")));
        // One flag for each field in the record's order: id 0, alias 1, user name 0, password 1.
        // The user name is the one switched off above.
        EXPECT_EQ(grid.Settings().GetStringValue("FieldEditable", grid.TableKey()), "0101");
    });
}

// The commands without a menu entry, sent by the dialog as a host sends them.
TEST_F(DeviceAccessTablesCommandsRoadTest, CommandsAHostSendsReachTheGrid) {
    // Three different user names and passwords, so a copied value can be told from one left alone.
    KOMP_TelnetInfo a{0, "copy-a", "u-a", "pa"}, b{0, "copy-b", "u-focus", "pb"}, c{0, "copy-c", "u-c", "pc"};
    for (KOMP_TelnetInfo* l : {&a, &b, &c})
        ASSERT_TRUE(Store().AddTelnetInfo(*l));
    KOMP_SnmpRoInfo ro;
    ro.alias = "ro-v2";
    ro.roCommunity = "public-x";
    ASSERT_TRUE(Store().AddSnmpRoInfo(ro));
    OpenFromRibbon([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int user = ColumnOf(grid, "UserName"), top = RowOf(grid, a.id);
        ASSERT_EQ(RowOf(grid, c.id), top + 2);
        // Copy the focus row's user name into the other selected rows.
        grid.SetSelectedRange({top, user, top + 2, user});
        // The focus is on the middle row, so the copy has to reach the row above it as well as the
        // one below.
        grid.SetFocusCell(top + 1, user);
        // SendMessage returns after the command has been handled, so the cells can be checked at
        // once without pumping events.
        dlg.SendMessage(WM_COMMAND, ID_RT_COPY_FOCUS_ROW, 0);
        EXPECT_EQ(grid.GetItemText(top, user), "u-focus");
        EXPECT_EQ(grid.GetItemText(top + 2, user), "u-focus");

        // The sort column kept for the table.
        dlg.SendMessage(WM_COMMAND, ID_RT_PRESORT, 0);
        // The defaults of the two reads are chosen so that a key never written fails: -1 here,
        // where a column is expected, and 0 below, where -1 is expected.
        EXPECT_EQ(grid.Settings().GetIntValue("PreSortCol", grid.TableKey(), -1), user);
        dlg.SendMessage(WM_COMMAND, ID_RT_NO_PRESORT, 0);
        EXPECT_EQ(grid.Settings().GetIntValue("PreSortCol", grid.TableKey(), 0), -1);

        // Translation off shows the stored codes, on again the texts.
        dlg.SelectTable(kTableSnmpRo);
        const int version = ColumnOf(grid, "Version"), row = RowOf(grid, ro.id);
        ASSERT_GE(row, 1);
        EXPECT_EQ(grid.GetItemText(row, version), "v2c");
        dlg.SendMessage(WM_COMMAND, ID_RT_TRANSLATION, 0);
        // The row is looked up again after each switch instead of reusing the old number, so the
        // check holds even if the rows have moved.
        EXPECT_EQ(grid.GetItemText(RowOf(grid, ro.id), version), "2");
        dlg.SendMessage(WM_COMMAND, ID_RT_TRANSLATION, 0);
        EXPECT_EQ(grid.GetItemText(RowOf(grid, ro.id), version), "v2c");

        // The number column off: the record ids show in column 0.
        dlg.SendMessage(WM_COMMAND, ID_RT_NUMBER_COLUMN, 0);
        EXPECT_EQ(grid.Offset(), 0);
        EXPECT_EQ(grid.GetItemText(0, 0), "ID");
        EXPECT_EQ(grid.GetColumnWidth(0), 20);
        EXPECT_EQ(grid.Settings().GetStringValue("Control", "ID32Column"), "0");
        // Sent a second time, the command turns the number column on again.
        dlg.SendMessage(WM_COMMAND, ID_RT_NUMBER_COLUMN, 0);
        EXPECT_EQ(grid.GetItemText(0, 0), "No.");
        m.Press(IDOK); // saves the copied user names
    });
    std::vector<KOMP_TelnetInfo> logins;
    ASSERT_TRUE(Store().GetTelnetInfos(logins));
    for (const KOMP_TelnetInfo& l : logins)
        if (l.alias.rfind("copy-", 0) == 0) {
            EXPECT_EQ(l.userName, "u-focus") << l.alias;
            // The password's last letter is the alias's: for "copy-a", substr(5) is "a" and the
            // password must still be "pa".
            EXPECT_EQ(l.password, "p" + l.alias.substr(5)) << "the password was not selected";
        }
}

TEST_F(DeviceAccessTablesCommandsRoadTest, RemoveRecordTakesTheSelectedRowsAndLeavesTheOnesBetween) {
    KOMP_EnablePasswd a{0, "rm-a", "", "pa"}, b{0, "rm-b", "", "pb"}, c{0, "rm-c", "", "pc"};
    for (KOMP_EnablePasswd* e : {&a, &b, &c})
        ASSERT_TRUE(Store().AddEnablePassword(*e));
    OpenFromRibbon([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        dlg.SelectTable(kTableEnablePassword);
        CRtdbGrid& grid = *dlg.RtdbGrid();
        const int top = RowOf(grid, a.id);
        // The three records must be neighbours, so that the unselected one really lies between the
        // two that go.
        ASSERT_EQ(RowOf(grid, c.id), top + 2);
        // Two whole rows with the one between them not selected.
        grid.Widget()->selectRow(top - 1);
        // Adds the third record's row to the selection; a second selectRow would replace the
        // first. Model row top + 1 is grid row top + 2.
        grid.Widget()->selectionModel()->select(grid.Widget()->model()->index(top + 1, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const std::vector<int> offered = RightClick(grid, top + 2, 1, ID_RT_REMOVE_RECORD);
        EXPECT_TRUE(Has(offered, ID_RT_REMOVE_RECORD)) << "a whole row is selected";
        EXPECT_EQ(RowOf(grid, a.id), -1);
        EXPECT_EQ(RowOf(grid, c.id), -1);
        // The middle record stood at top + 1 and moves up by one when the row above it goes.
        EXPECT_EQ(RowOf(grid, b.id), top) << "the row between stays";
        // Column 0 numbers the records from 0, so grid row 1 shows "0" and row top shows top - 1.
        EXPECT_EQ(grid.GetItemText(top, 0), std::to_string(top - 1)) << "the rows are numbered again";
        m.Press(IDOK);
    });
    std::vector<KOMP_EnablePasswd> enables;
    ASSERT_TRUE(Store().GetEnablePasswords(enables));
    std::vector<std::string> left;
    for (const KOMP_EnablePasswd& e : enables)
        if (e.alias.rfind("rm-", 0) == 0)
            left.push_back(e.alias);
    // Reading the store shows that the removal was saved with OK, beyond what the grid displayed.
    EXPECT_EQ(left, std::vector<std::string>{"rm-b"});
}

} // namespace
