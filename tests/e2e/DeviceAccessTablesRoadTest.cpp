// The device access tables in the running program: message 1100 of the
// message receiver opens the dialog over the open sample workspace; edits
// typed into the grid of two tables are saved together by Save; closing with
// unsaved edits asks, and No drops them; passwords are masked in the grid and
// in the CSV export unless the engineer reveals one.
#include "MapRoad.h"

#include "dataport/KOMPlus.h"
#include "discovery/CDeviceAccessTablesDlg.h"
#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "corelib/CsvRecords.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <fstream>

using namespace maproad;
using namespace discovery;

namespace {

// The fixture adds one login and one enable password to the open workspace, then drives the access
// tables dialog as a user would. Open registers a handler for the dialog and sends the frame the
// message, so a test's steps run in its lambda while the dialog is up. There ShowTab picks a
// table, RowOf finds a record's row in it and Type leaves an edit open in a cell. Tests that check
// what was stored read it back through KOMPlus after Open returns, and compare by record id or
// whole record.
class DeviceAccessTablesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        ASSERT_TRUE(KOMPlus::Instance()->IsAttached()) << "the sample workspace is open";
        // Both records start with id 0. The tests later find their rows by login.id and enable.id,
        // so they count on the add calls below to fill in the ids.
        login = {0, "road-login", "netops", "r0ad-Secret"};
        enable = {0, "road-enable", "", "en-Secret"};
        ASSERT_TRUE(KOMPlus::Instance()->AddTelnetInfo(login));
        ASSERT_TRUE(KOMPlus::Instance()->AddEnablePassword(enable));
    }
    // Opens the dialog as a module does and hands it to drive.
    void Open(const std::function<void(win32::ModalContext&, CRtGridDlg&)>& drive) {
        bool opened = false;
        // The handler has to be registered before the message is sent, because the dialog comes up
        // in response to it. It captures locals by reference, so it must run before Open returns.
        answers->AnswerDialog("CRtGridDlg", [&](win32::ModalContext& m) {
            opened = true;
            // The cast is unchecked and rests on the class name given to AnswerDialog.
            drive(m, *static_cast<CRtGridDlg*>(m.Object()));
        });
        frame->SendMessage(kMsgDeviceAccessTables, 0, 0);
        testsupport::PumpEvents(5);
        // Without this check a dialog that never appeared would skip every expectation inside
        // drive, and the test could still pass.
        EXPECT_TRUE(opened);
    }
    // Searches only the table whose tab is current, so call ShowTab first. The result is -1 when
    // the record is not there, and rows should be looked up again after a tab change.
    static int RowOf(CRtGridDlg& dlg, int recordId) {
        SettingsDbTable* t = dlg.Table(dlg.CurrentTableId());
        for (int row = 0; row < t->RowCount(); ++row)
            if (t->Row(row).recordId == recordId)
                return row;
        return -1;
    }
    // Types text into the cell's editor as the engineer does; the edit is
    // committed by whatever comes next (a tab change, Save, closing).
    static void Type(CRtGridDlg& dlg, int row, int field, const std::string& text) {
        QTableWidget* grid = dlg.Grid();
        // Grid columns are one ahead of table fields: field 3, the login's password, is column 4.
        // Callers pass fields to Type but columns to item().
        grid->setCurrentCell(row, field + 1);
        grid->editItem(grid->item(row, field + 1));
        QList<QLineEdit*> editors; // a closed editor lingers hidden until deleted
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editors.push_back(e);
        // Stops here when no editor opened, so that front() is not called on an empty list.
        ASSERT_EQ(editors.size(), 1);
        editors.front()->setText(QString::fromStdString(text));
    }
    static QTabBar* Tabs(CRtGridDlg& dlg) { return dlg.GetWidget()->findChild<QTabBar*>(); }
    // Matches the visible tab text, which can differ from the dialog's caption: the tab "Telnet
    // Info" goes with the caption "TelnetInfo". An unknown text leaves the current tab as it is.
    static void ShowTab(CRtGridDlg& dlg, const char* caption) {
        QTabBar* tabs = Tabs(dlg);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
    }
    KOMP_TelnetInfo login;
    KOMP_EnablePasswd enable;
};

TEST_F(DeviceAccessTablesRoadTest, EditsOfTwoTablesAreSavedTogether) {
    Open([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        QTabBar* tabs = Tabs(dlg);
        ASSERT_EQ(tabs->count(), 6);
        EXPECT_EQ(tabs->tabText(0), "Appliance");
        EXPECT_EQ(tabs->tabText(5), "Telnet Info");
        EXPECT_EQ(tabs->currentIndex(), 5);
        EXPECT_EQ(m.Caption(), "TelnetInfo") << "the caption names the table shown";
        const int row = RowOf(dlg, login.id);
        ASSERT_GE(row, 0);
        // Column 4 is field 3. The mask has eleven asterisks, as many as "r0ad-Secret" has
        // characters.
        EXPECT_EQ(dlg.Grid()->item(row, 4)->text(), "***********") << "the password is masked";

        Type(dlg, row, 2, "road-user");
        ShowTab(dlg, "Enable Password"); // ends the edit in the table it was made in
        EXPECT_EQ(m.Caption(), "EnablePasswd");
        // This edit is still open in its editor when Save is pressed, so the test also covers Save
        // committing it, while the first edit was ended by the tab change.
        Type(dlg, RowOf(dlg, enable.id), 3, "new-Enable");
        m.Press(IDC_RT_SAVE);
        EXPECT_TRUE(m.Ended());
    });
    std::vector<KOMP_TelnetInfo> logins;
    ASSERT_TRUE(KOMPlus::Instance()->GetTelnetInfos(logins));
    auto l = std::find_if(logins.begin(), logins.end(), [&](auto& x) { return x.id == login.id; });
    ASSERT_NE(l, logins.end());
    EXPECT_EQ(l->userName, "road-user");
    EXPECT_EQ(l->password, "r0ad-Secret") << "an untouched password stays";
    std::vector<KOMP_EnablePasswd> enables;
    ASSERT_TRUE(KOMPlus::Instance()->GetEnablePasswords(enables));
    auto e = std::find_if(enables.begin(), enables.end(), [&](auto& x) { return x.id == enable.id; });
    ASSERT_NE(e, enables.end());
    EXPECT_EQ(e->password, "new-Enable");
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(DeviceAccessTablesRoadTest, ClosingWithEditsAsksFirst) {
    std::vector<std::string> asked;
    Open([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        Type(dlg, RowOf(dlg, login.id), 1, "renamed");
        answers->Add([&](win32::ModalContext& box) {
            // Returning false leaves modals other than message boxes to the other handlers.
            if (box.Kind() != win32::ModalKind::MessageBox)
                return false;
            asked.push_back(box.Text());
            // The text is pushed before the size is read, so the first question sees size 1 and
            // gets Cancel, and the second sees 2 and gets No.
            box.End(asked.size() == 1 ? IDCANCEL : IDNO);
            return true;
        });
        m.Press(IDCANCEL);
        EXPECT_FALSE(m.Ended()) << "Cancel in the question keeps the dialog open";
        EXPECT_TRUE(dlg.IsModified());
        m.Press(IDCANCEL);
        EXPECT_TRUE(m.Ended()) << "No closes without saving";
    });
    EXPECT_EQ(asked, (std::vector<std::string>{kRtAskSave, kRtAskSave}));
    std::vector<KOMP_TelnetInfo> logins;
    ASSERT_TRUE(KOMPlus::Instance()->GetTelnetInfos(logins));
    // Compares the whole record, so the typed name "renamed" must not have reached the workspace.
    EXPECT_TRUE(std::any_of(logins.begin(), logins.end(), [&](auto& x) { return x == login; }));
}

TEST_F(DeviceAccessTablesRoadTest, TheCsvExportMasksPasswordsUnlessOneIsRevealed) {
    const std::string path = HomeFolder() + "/TelnetInfo.csv";
    Open([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        const int row = RowOf(dlg, login.id);
        // The reveal command below carries no cell, so the current one has to be the password
        // cell.
        dlg.Grid()->setCurrentCell(row, 4);
        answers->AnswerFileDialog(path);
        dlg.SendMessage(WM_COMMAND, ID_RT_SAVE_CSV, 0);
        std::ifstream in(path);
        // The empty braces become the end-of-stream iterator, so the whole file is read.
        std::string all((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(all.find("r0ad-Secret"), std::string::npos);
        // Also guards the check above, which an empty or absent file would pass.
        EXPECT_NE(all.find("road-login,netops,***********"), std::string::npos) << all;

        dlg.SendMessage(WM_COMMAND, ID_RT_REVEAL, 0);
        EXPECT_EQ(dlg.Grid()->item(row, 4)->text(), "r0ad-Secret");
        // The same command a second time hides the password again.
        dlg.SendMessage(WM_COMMAND, ID_RT_REVEAL, 0);
        EXPECT_EQ(dlg.Grid()->item(row, 4)->text(), "***********");
        m.Press(IDCANCEL);
        EXPECT_TRUE(m.Ended()) << "nothing was edited: no question";
    });
    EXPECT_TRUE(win32::ModalHook::TakeUnanswered().empty());
}

TEST_F(DeviceAccessTablesRoadTest, SaveTableDataFromTheMenuSavesTheShownTableAlone) {
    std::vector<std::string> boxes;
    Open([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        ShowTab(dlg, "Enable Password");
        Type(dlg, RowOf(dlg, enable.id), 1, "kept-unsaved");
        ShowTab(dlg, "Telnet Info");
        const int row = RowOf(dlg, login.id);
        Type(dlg, row, 2, "saved-user");
        // Both answers are set up before the menu is requested, since the menu and its message box
        // appear while that request is handled.
        answers->ChooseMenuItem(ID_RT_SAVE_TABLE);
        answers->RecordMessageBoxes(boxes);
        QTableWidget* grid = dlg.Grid();
        // Emits the grid's signal directly in place of a right click. visualItemRect gives
        // viewport coordinates, and the centre falls inside the login's cell.
        grid->customContextMenuRequested(grid->visualItemRect(grid->item(row, 2)).center());
        testsupport::PumpEvents(5);
        EXPECT_EQ(boxes, std::vector<std::string>{"Successfully saved 'TelnetInfo' data."});
        EXPECT_TRUE(dlg.IsModified()) << "the enable password is not saved yet";
        // Ends the dialog directly, because the Cancel button would ask about the enable password
        // edit that is still unsaved.
        dlg.EndDialog(IDCANCEL);
    });
    std::vector<KOMP_TelnetInfo> logins;
    ASSERT_TRUE(KOMPlus::Instance()->GetTelnetInfos(logins));
    EXPECT_TRUE(std::any_of(logins.begin(), logins.end(),
                            [&](auto& x) { return x.id == login.id && x.userName == "saved-user"; }));
    std::vector<KOMP_EnablePasswd> enables;
    ASSERT_TRUE(KOMPlus::Instance()->GetEnablePasswords(enables));
    EXPECT_TRUE(std::any_of(enables.begin(), enables.end(), [&](auto& x) { return x == enable; }));
}

TEST_F(DeviceAccessTablesRoadTest, TheGridFillsTheDialogShowsCodesAsTextsAndRefusesBadValues) {
    KOMP_TelnetProxy jump{0, "road-jump", "127.0.0.1", KOMP_TelnetProxy::Telnet, "u", "p"};
    ASSERT_TRUE(KOMPlus::Instance()->AddTelnetProxy(jump));
    KOMP_Appliance server{0, "road-server", "127.0.0.1", 2222, "admin", "pw"};
    ASSERT_TRUE(KOMPlus::Instance()->AddAppliance(server));
    std::vector<std::string> boxes;
    Open([&](win32::ModalContext& m, CRtGridDlg& dlg) {
        // The tabs along the top, the grid below, the lowest 33 pixels to the buttons.
        dlg.GetWidget()->resize(700, 400);
        testsupport::PumpEvents(0);
        EXPECT_EQ(Tabs(dlg)->geometry(), QRect(0, 0, 700, 25));
        // The 58 is 25 pixels of tabs plus 33 for the buttons, so the grid is 342 high and ends at
        // 367.
        EXPECT_EQ(dlg.Grid()->geometry(), QRect(0, 25, 700, 400 - 58));

        ShowTab(dlg, "Jumpbox");
        EXPECT_EQ(m.Caption(), "TelnetProxy");
        int row = RowOf(dlg, jump.id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(dlg.Grid()->horizontalHeaderItem(4)->text(), "Mode");
        // The record holds the enum value KOMP_TelnetProxy::Telnet, while the cell shows its text.
        EXPECT_EQ(dlg.Grid()->item(row, 4)->text(), "Telnet") << "the installed settings name the mode";

        ShowTab(dlg, "Appliance");
        row = RowOf(dlg, server.id);
        ASSERT_GE(row, 0);
        answers->RecordMessageBoxes(boxes);
        Type(dlg, row, 3, "70000");
        // Commits the open editor, which is when the value is checked. 70000 is above 65535, the
        // highest port number, so it is refused with a message box.
        dlg.RtdbGrid()->EndEditing();
        EXPECT_EQ(dlg.Grid()->item(row, 4)->text(), "2222") << "the old text is back";
        EXPECT_FALSE(dlg.IsModified());
        Type(dlg, row, 3, "2223");
        // The 2223 is still in its editor here, so OK has to commit the edit before it saves.
        m.Press(IDOK);
        EXPECT_TRUE(m.Ended());
    });
    // Exactly one box: 2223 was accepted and saved without a message.
    EXPECT_EQ(boxes, std::vector<std::string>{"'70000' is not a valid value of 'Port'."});
    std::vector<KOMP_Appliance> servers;
    ASSERT_TRUE(KOMPlus::Instance()->GetAppliances(servers));
    EXPECT_TRUE(std::any_of(servers.begin(), servers.end(), [&](auto& x) {
        return x.id == server.id && x.port == 2223;
    })) << "OK saves";
}

} // namespace
