// The settings-database grid in the device access tables dialog, offscreen:
// how a table is laid out under the column settings, the column kinds and
// the translation of coded values, edits typed into the grid's editor that
// are converted and stored or refused with the old text put back, and the
// refresh that keeps sorting and selection.
#include "AccessSettingsFixture.h"

#include "discovery/CDeviceAccessTablesDlg.h"
#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "corelib/QVFileSystem.h"
#include "coretest/TestFolders.h"
#include "testsupport/GuiTest.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

using namespace discovery;

namespace {

// Gives each test a GUI environment, a workspace store holding two logins, one jumpbox and one
// appliance, and answerers for the dialogs. A test usually writes column settings with Settings,
// opens the real dialog through Run, and does its checks in the callback while the dialog is still
// up. RowOf and Type take grid rows, where row 0 is the header.
class SettingsDbGridTest : public testsupport::GuiTest {
protected:
    // The workspace has to be open before the first store() call. Each Add call writes the new
    // record's id back into the member passed to it, so tests can use login.id, jump.id and
    // server.id to find their rows.
    void SetUp() override {
        GuiTest::SetUp();
        ws.Open();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        // "zeta" is stored before "alpha", so a grid showing alpha first must have been sorted and
        // is not merely in the order of insertion.
        login = {0, "zeta", "netops", "s3cret"};
        second = {0, "alpha", "ops", "pw"};
        jump = {0, "north", "127.0.0.1", KOMP_TelnetProxy::SSH, "u", "p"};
        ASSERT_TRUE(store().AddTelnetInfo(login));
        ASSERT_TRUE(store().AddTelnetInfo(second));
        ASSERT_TRUE(store().AddTelnetProxy(jump));
        // The port holds the jumpbox's id, so the jumpbox must be stored first; until then jump.id
        // is 0. It gives the column kinds that look up another table a value they can find there.
        server = {0, "core", "127.0.0.1", jump.id, "admin", "pw"};
        ASSERT_TRUE(store().AddAppliance(server));
    }
    void TearDown() override {
        // Goes in the reverse order of the set-up: the answerers go first, then the workspace,
        // then the GUI base.
        answers.reset();
        ws.Close();
        GuiTest::TearDown();
    }
    static KOMPlus& store() { return discoverytest::WorkspaceStore::Store(); }
    // The user's column settings for the next dialog.
    static void Settings(const std::string& ini) {
        // Has to run before Run, which constructs the dialog. An empty text leaves the user's file
        // without any setting, so the values come from the installation's file or the defaults.
        coretest::WriteFile(QVFileSystem::GetCurrentUserFolder() / "Rtdb.ini", ini);
    }
    // Runs the dialog on a table; drive acts on its grid, then it is cancelled
    // (unsaved edits dropped).
    void Run(int tableId, const std::function<void(CRtGridDlg&, CRtdbGrid&)>& drive) {
        // Shows that the callback was reached. Without this flag a dialog that never came up would
        // skip each check inside drive and the test would still pass.
        bool ran = false;
        // The answer is registered before DoModal, because DoModal does not return until the
        // dialog has ended. Capturing locals by reference works for the same reason: the callback
        // runs while Run is still on the stack.
        answers->AnswerDialog("CRtGridDlg", [&](win32::ModalContext& m) {
            auto& dlg = *static_cast<CRtGridDlg*>(m.Object());
            dlg.SelectTable(tableId);
            ran = true;
            drive(dlg, *dlg.RtdbGrid());
            // Registered before EndDialog, so that the question about unsaved edits already has
            // its answer if it comes up while the dialog closes.
            answers->AnswerMessageBox(kRtAskSave, IDNO);
            dlg.EndDialog(IDCANCEL);
        });
        CRtGridDlg dlg(nullptr);
        dlg.DoModal();
        EXPECT_TRUE(ran);
    }
    // The grid row of a record id.
    static int RowOf(CRtdbGrid& grid, int id) {
        // Starts at 1 to pass over the header row. Tests look rows up by id because sorting moves
        // records; -1 means that no row shows the record.
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.RecordIdOfRow(row) == id)
                return row;
        return -1;
    }
    // Types into a cell's editor as the engineer does and ends the edit.
    static void Type(CRtdbGrid& grid, int row, int col, const std::string& text) {
        // The widget does not count the header as a row, so grid row 1 is widget row 0. Columns
        // are numbered alike in both.
        QTableWidget* w = grid.Widget();
        w->setCurrentCell(row - 1, col);
        w->editItem(w->item(row - 1, col));
        QComboBox* combo = nullptr;
        QLineEdit* line = nullptr;
        // The column's kind decides whether a combo box or a line edit opens. The search goes down
        // through nested children, so an editable combo box also yields its inner line edit; the
        // combo box is therefore tried first when the text is set.
        for (QWidget* e : w->viewport()->findChildren<QWidget*>()) {
            if (!e->isVisible())
                continue; // a closed editor lingers hidden until deleted
            if (auto* c = qobject_cast<QComboBox*>(e))
                combo = c;
            else if (auto* l = qobject_cast<QLineEdit*>(e))
                line = l;
        }
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
        // own checks.
        ASSERT_TRUE(combo || line) << "an editor opened on row " << row << " column " << col;
        if (combo)
            combo->setCurrentText(QString::fromStdString(text));
        else
            line->setText(QString::fromStdString(text));
        // Ending the edit hands the text to the grid, which converts, stores or refuses it before
        // the caller looks at the result.
        grid.EndEditing();
    }
    discoverytest::WorkspaceStore ws;
    // Held by pointer so that it can be created after the GUI base is set up and destroyed before
    // the workspace closes.
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    KOMP_TelnetInfo login, second;
    KOMP_TelnetProxy jump;
    KOMP_Appliance server;
};

// Runs the same checks under both layouts. With the number column, column 0 counts the rows from 0
// and the record id sits in column 1 with width 0; without it, the record id is column 0 and 20
// wide.
TEST_F(SettingsDbGridTest, TheNumberColumnCountsRowsOrTheRecordIdShowsNarrow) {
    for (const bool numbers : {true, false}) {
        Settings(numbers ? "" : "[Control]\nID32Column=0\n");
        Run(kTableTelnetInfo, [&](CRtGridDlg& dlg, CRtdbGrid& grid) {
            // The offset turns a field into its grid column. Alias is field 1, so it is column 2
            // with the number column and column 1 without it.
            const int off = numbers ? 1 : 0;
            EXPECT_EQ(grid.Offset(), off);
            EXPECT_EQ(dlg.GetWindowText(), "TelnetInfo") << "the caption names the table";
            EXPECT_EQ(grid.TableKey(), "KomDb.TelnetInfo");
            // One header row and the two logins.
            ASSERT_EQ(grid.GetRowCount(), 3);
            EXPECT_EQ(grid.GetItemText(0, 0), numbers ? "No." : "ID");
            EXPECT_EQ(grid.GetItemText(0, off + 1), "Alias");
            EXPECT_EQ(grid.GetColumnWidth(off), numbers ? 0 : 20) << "the record id column";
            if (numbers) {
                EXPECT_EQ(grid.GetItemText(1, 0), "0");
                EXPECT_EQ(grid.GetItemText(2, 0), "1");
            }
            const int row = RowOf(grid, login.id);
            ASSERT_GE(row, 1);
            EXPECT_EQ(grid.GetItemText(row, off + 1), "zeta");
            // The mask has one star per character: "s3cret" gives six.
            EXPECT_EQ(grid.GetItemText(row, off + 3), "******") << "passwords are masked";
            EXPECT_FALSE(grid.IsCellEditable(off)) << "the record id is never edited";
            EXPECT_TRUE(grid.IsCellEditable(off + 1));

            dlg.SelectTable(kTableEnablePassword); // no records
            EXPECT_EQ(dlg.GetWindowText(), "EnablePasswd");
            EXPECT_EQ(grid.GetRowCount(), 1) << "only the header row";
            EXPECT_EQ(grid.GetItemText(0, 0), numbers ? "No." : "ID");
        });
    }
}

TEST_F(SettingsDbGridTest, TheTablesSettingsHideProtectSortAndFilterColumns) {
    // Each character of a visibility or protection string stands for one field, beginning with the
    // record id. "0101" therefore hides UserName, field 2, and "1011" protects Alias, field 1. The
    // sort setting 2 is Alias as a grid column, counted with the number column in front.
    Settings("[Control]\nAutoColumn=0\n[KomDb.TelnetInfo]\nFilterCol=ID\n[KomDb.EnablePasswd]\nEditable=0\n"
             "[FieldVisible]\nKomDb.TelnetInfo=0101\n[FieldEditable]\nKomDb.TelnetInfo=1011\n"
             "[PreSortCol]\nKomDb.TelnetInfo=2\n");
    Run(kTableTelnetInfo, [&](CRtGridDlg& dlg, CRtdbGrid& grid) {
        EXPECT_GT(grid.GetColumnWidth(2), 0) << "the first character counts as shown";
        EXPECT_EQ(grid.GetColumnWidth(3), 0) << "UserName hidden";
        EXPECT_EQ(grid.GetColumnWidth(4), grid.Widget()->horizontalHeader()->defaultSectionSize())
            << "AutoColumn 0 leaves the widths alone";
        EXPECT_FALSE(grid.IsCellEditable(2)) << "Alias protected";
        EXPECT_TRUE(grid.IsCellEditable(3));
        EXPECT_EQ(grid.GetItemText(1, 2), "alpha") << "sorted by the Alias column after the load";
        EXPECT_EQ(grid.GetItemText(2, 2), "zeta");
        EXPECT_EQ(grid.FilterField(), -1) << "no filter value: the filter field plays no part";

        // Passing a value brings FilterCol=ID into play: only the record whose ID equals login.id
        // is loaded, leaving the header and zeta. The filter field then reads 0, the index of ID.
        grid.LoadTable(kTableTelnetInfo, login.id, false);
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetItemText(1, 2), "zeta");
        EXPECT_EQ(grid.FilterField(), 0);

        // No protection string is set for this table, so it is Editable=0 for the whole table that
        // blocks column 2.
        dlg.SelectTable(kTableEnablePassword);
        EXPECT_FALSE(grid.IsEditable());
        EXPECT_FALSE(grid.IsCellEditable(2));
    });
}

// Each case gives the same Port cell another column kind and checks the editor, its data, the
// value type and the text shown, then checks them again with translation off.
TEST_F(SettingsDbGridTest, ColumnKindsSetEditorsAndShowCodedValuesAsTexts) {
    const std::string id = std::to_string(jump.id);
    // The first letter of a setting picks the kind and the rest is its data. A value list
    // alternates value and text: were the jumpbox's id 1, kind E would build "0|Null|1|north|"
    // from the other table and the cell would show "north" for 1. Where the lookup finds no match,
    // the table is unknown or the letter is not known, the cell keeps the raw id.
    const struct {
        std::string kind; // of the Appliance's Port column (it holds the jumpbox's id)
        int editKind, valueType;
        std::string data, cell;
    } cases[] = {
        {"A0|none|" + id + "|the jump|", 2, 1, "0|none|" + id + "|the jump|", "the jump"},
        {"B", 1, 3, "", id},
        {"CKomDb.TelnetProxy.ID|Alias|Mode", 6, 1, "KomDb.TelnetProxy.ID|Alias|Mode", "512.north"},
        {"CKomDb.TelnetProxy.Alias|Alias|Mode", 6, 1, "KomDb.TelnetProxy.Alias|Alias|Mode", id},
        {"DSome text", 5, 1, "Some text", id},
        {"EKomDb.TelnetProxy.Alias|ID", 2, 1, "0|Null|" + id + "|north|", "north"},
        {"EKomDb.Nothing.Alias|ID", 0, 1, "", id},
        {"F[0-9]+", 3, 1, "[0-9]+", id},
        {"G999", 4, 1, "999", id},
        {"HKomDb.TelnetProxy.Alias|ID", 5, 1, "0|Null|" + id + "|north|", id},
        {"Z", 0, 1, "", id},
    };
    for (const auto& c : cases) {
        Settings("[KomDb.Appliance]\nPort=" + c.kind + "\n");
        Run(kTableAppliance, [&](CRtGridDlg&, CRtdbGrid& grid) {
            // Port is field 3, which the number column moves to grid column 4.
            const int col = 4, row = RowOf(grid, server.id);
            ASSERT_EQ(grid.GetItemText(0, col), "Port");
            EXPECT_EQ(grid.GetColumnEditInfo(col).kind, c.editKind) << c.kind;
            EXPECT_EQ(grid.GetColumnEditInfo(col).data, c.data) << c.kind;
            EXPECT_EQ(grid.GetColumnValueType(col), c.valueType) << c.kind;
            EXPECT_EQ(grid.GetItemText(row, col), c.cell) << c.kind;
            // Without translation only check boxes stay; cells show raw values.
            grid.SetTranslating(false);
            // With -1 as the table id the current table is loaded again, which the cells and
            // editors need to take up the changed translation flag. The row found earlier still
            // holds the same record.
            grid.LoadTable(-1, -1, true);
            EXPECT_EQ(grid.GetItemText(row, col), id) << c.kind;
            EXPECT_EQ(grid.GetColumnEditInfo(col).kind, c.editKind == 1 ? 1 : 0) << c.kind;
        });
    }
}

// No user settings are written here, so the texts for Mode come from the installation's settings.
TEST_F(SettingsDbGridTest, TheShippedSettingsShowJumpboxModesAsTexts) {
    Run(kTableJumpbox, [&](CRtGridDlg&, CRtdbGrid& grid) {
        const int row = RowOf(grid, jump.id);
        EXPECT_EQ(grid.GetItemText(0, 4), "Mode");
        EXPECT_EQ(grid.GetItemText(row, 4), "SSH");
        Type(grid, row, 4, "Telnet");
        // Two index changes meet here: TableRowOfGridRow turns the grid row into a model row, and
        // grid column 4 is values[3] because the model has no number column.
        EXPECT_EQ(grid.Table().Row(grid.TableRowOfGridRow(row)).values[3], "1024") << "the text maps back";
        EXPECT_EQ(grid.GetItemText(row, 4), "Telnet");
    });
}

TEST_F(SettingsDbGridTest, EditsAreStoredConvertedOrRefusedWithTheOldTextBack) {
    std::vector<std::string> boxes;
    // Boxes are collected in a vector, so the test can count refusals and read the latest message.
    answers->RecordMessageBoxes(boxes);
    Run(kTableAppliance, [&](CRtGridDlg&, CRtdbGrid& grid) {
        SettingsDbTable& t = grid.Table();
        const int row = RowOf(grid, server.id), r = grid.TableRowOfGridRow(row);
        const std::string port = std::to_string(jump.id);
        Type(grid, row, 4, port);
        EXPECT_FALSE(t.IsModified()) << "an unchanged text writes nothing";
        EXPECT_FALSE(t.Row(r).changed);

        // The cases build on one another, and boxes is a running total. After "12" is stored,
        // "70000" is refused, the cell returns to "12" and the total becomes 1; "-1" makes it 2. "
        // 65535 " is taken: the cell keeps the blanks while the model stores the trimmed number.
        // Eighty letters are cut to 63 without a message.
        const struct {
            int col;
            std::string typed, cell, stored;
            size_t boxes;
        } cases[] = {
            {4, "12", "12", "12", 0},
            {4, "70000", "12", "12", 1},
            {4, "-1", "12", "12", 2},
            {4, " 65535 ", " 65535 ", "65535", 2},
            {2, std::string(80, 'a'), std::string(63, 'a'), std::string(63, 'a'), 2},
            {2, "   ", std::string(63, 'a'), std::string(63, 'a'), 3}, // an alias may not be empty
            {6, "n3w-pw", "******", "n3w-pw", 3},
        };
        for (const auto& c : cases) {
            Type(grid, row, c.col, c.typed);
            EXPECT_EQ(grid.GetItemText(row, c.col), c.cell) << c.typed;
            EXPECT_EQ(t.Row(r).values[c.col - 1], c.stored) << c.typed;
            EXPECT_EQ(boxes.size(), c.boxes) << c.typed;
        }
        EXPECT_TRUE(t.Row(r).changed);

        // A secret's editor starts empty; left empty it keeps the secret.
        Type(grid, row, 6, "");
        EXPECT_EQ(t.Row(r).values[5], "n3w-pw");

        // A row whose record id is not a number cannot be written.
        grid.SetItemText(row, 1, "0");
        // The id cell reads "0", which counts as no id. The new alias would be valid by itself, so
        // the message can only come from the row.
        Type(grid, row, 2, "renamed");
        EXPECT_EQ(boxes.back(), kRtRowDataError);
        EXPECT_EQ(grid.GetItemText(row, 2), std::string(63, 'a'));
    });
}

TEST_F(SettingsDbGridTest, RefreshKeepsSortingAndSelectionOrSwitchesTable) {
    Run(kTableTelnetInfo, [&](CRtGridDlg&, CRtdbGrid& grid) {
        // False sorts downwards, putting zeta in row 1 and alpha in row 2.
        grid.SortColumn(2, false);
        ASSERT_EQ(grid.GetItemText(1, 2), "zeta");
        Type(grid, 1, 3, "edited");
        // The range is given as top, left, bottom, right: row 2, columns 2 to 3.
        grid.SetSelectedRange({2, 2, 2, 3});
        grid.OnRefresh();
        EXPECT_EQ(grid.GetItemText(1, 2), "zeta") << "the sorting is repeated";
        EXPECT_EQ(grid.GetItemText(1, 3), "edited") << "edits stay in the table until saved";
        const RtdbCellRange sel = grid.GetSelectedRange();
        EXPECT_EQ(std::vector<int>({sel.top, sel.left, sel.bottom, sel.right}),
                  std::vector<int>({2, 2, 2, 3}));

        // The setting is written while the dialog is open and takes effect at the next refresh. A
        // value of 0 keeps the current table, while 205 switches to the jumpbox table.
        coretest::WriteFile(grid.Manager().GetSysIniFile(), "[Routebase]\nRefreshTableID=0\n");
        grid.OnRefresh();
        EXPECT_EQ(grid.TableId(), kTableTelnetInfo);
        coretest::WriteFile(grid.Manager().GetSysIniFile(), "[Routebase]\nRefreshTableID=205\n");
        grid.OnRefresh();
        EXPECT_EQ(grid.TableId(), kTableJumpbox);
        EXPECT_EQ(grid.GetItemText(1, 2), "north");
    });
}

TEST_F(SettingsDbGridTest, ACheckBoxColumnStoresOneOrZero) {
    Settings("[KomDb.Appliance]\nPort=B\n");
    Run(kTableAppliance, [&](CRtGridDlg&, CRtdbGrid& grid) {
        const int row = RowOf(grid, server.id), r = grid.TableRowOfGridRow(row);
        // The item is taken from the widget, whose rows start one below the grid's, because the
        // check state belongs to the item.
        QTableWidgetItem* cell = grid.Widget()->item(row - 1, 4);
        ASSERT_TRUE(cell->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(cell->checkState(), Qt::Checked) << "a nonzero value";
        cell->setCheckState(Qt::Unchecked); // as a click on the box does
        EXPECT_EQ(grid.Table().Row(r).values[3], "0");
        EXPECT_EQ(grid.GetItemText(row, 4), "0");
        // Checking the box again stores "1" and does not bring back the jumpbox's id that the
        // field held at first.
        cell->setCheckState(Qt::Checked);
        EXPECT_EQ(grid.Table().Row(r).values[3], "1");
        EXPECT_TRUE(grid.Table().Row(r).changed);
    });
}

} // namespace
