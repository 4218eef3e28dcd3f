// The design reader as the engineer reaches it: the ribbon opens the design
// reader manager on the shipped and the engineer's own filters; through the
// tree's menu a folder and a filter are made, the filter's script is written,
// checked and tried on a workspace device's configuration ("Config Let"),
// saved with its description and found again after the manager is gone; a
// shipped filter shows its sample map and what it finds there, in the page
// and in the separate window that "Preview" opens.
#include "MapRoad.h"

#include "shell/FrameWorkspaceCommandIds.h"

#include "devicedata/CBestPracticeDlg.h"
#include "devicedata/CDRManagerDlg.h"
#include "devicedata/CFilterScriptDlg.h"
#include "devicedata/DesignReaderIds.h"

#include "notepanel/DesignNoteData.h"
#include "remarkscan/DRScriptFile.h"

#include "corelib/QVFileSystem.h"
#include "mfc/AfxCtrls.h"
#include "outside/modhub/GuiCenter.h"

#include <QTreeWidget>

using namespace maproad;
using devicedata::CBestPracticeDlg;
using devicedata::CDRManagerDlg;
using devicedata::CFilterScriptDlg;
using notepanel::CDesignNoteData;
namespace dr = devicedata::designreader;

namespace {

constexpr const char* kScript = "# The vty lines take SSH only, and the device has a default route.\n"
                                "require /^ip route 0\\.0\\.0\\.0 / \"a default route\"\n"
                                "block /^line vty/\n"
                                "  match /transport input/\n"
                                "  forbid /telnet/ \"telnet on the vty lines\"\n"
                                "end\n";

std::string TextOf(CWnd& page, UINT id) {
    CString text;
    page.GetDlgItem(static_cast<int>(id))->GetWindowText(text);
    return text.GetString();
}

void SetText(CWnd& page, UINT id, const std::string& text) {
    page.GetDlgItem(static_cast<int>(id))->SetWindowText(text.c_str());
}

void Click(CWnd& page, UINT id) {
    auto* button = dynamic_cast<CButton*>(page.GetDlgItem(static_cast<int>(id)));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsWindowVisible()) << id;
    button->Click();
    testsupport::PumpEvents(5);
}

class DesignReaderRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        QVFileSystem::SetShellOpenHook({});
        MapRoadTest::TearDown();
    }
    CDRManagerDlg* OpenManager() {
        QAction* action = RibbonAction(shell::ID_DESIGN_READER_MANAGER);
        EXPECT_NE(action, nullptr) << "the ribbon offers the design reader manager";
        if (!action)
            return nullptr;
        action->trigger();
        testsupport::PumpEvents(10);
        return devicedata::CurrentDesignReaderManager();
    }
    // A right click on the tree item of a design-note path, answered with a
    // command of the menu.
    void RunMenu(CDRManagerDlg& manager, const std::string& path, UINT command) {
        HTREEITEM item = CDesignNoteData::FindTreeItem(manager.GetTree(), path);
        ASSERT_NE(item, nullptr) << path;
        QTreeWidgetItem* row = CTreeCtrl::ItemOf(item);
        row->treeWidget()->scrollToItem(row);
        const QPoint at = row->treeWidget()->visualItemRect(row).center();
        answers->ChooseMenuItem(static_cast<int>(command));
        QTest::mouseClick(manager.GetTree().GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(5);
    }
    // The name dialog answered with each name in turn until one is taken.
    void AnswerName(std::vector<std::string> names) {
        answers->AnswerDialog("CDRNameDlg", [names](win32::ModalContext& m) {
            for (const std::string& name : names) {
                m.SetItemText(dr::kNameEditId, name);
                m.Press(IDOK);
                if (m.Ended())
                    return;
            }
            m.Press(IDCANCEL);
        });
    }
    void AnswerDevice(const std::string& host) {
        answers->AnswerDialog("CDRSelectDeviceDlg", [host](win32::ModalContext& m) {
            auto* dialog = static_cast<CDialog*>(m.Object());
            auto* list = dynamic_cast<CListBox*>(dialog->GetDlgItem(dr::kDeviceListId));
            ASSERT_NE(list, nullptr);
            const int row = list->FindStringExact(-1, host.c_str());
            EXPECT_GE(row, 0) << host << " is offered";
            list->SetCurSel(row);
            m.Press(IDOK);
        });
    }
    static std::string UserFolder() {
        return (QVFileSystem::GetCurrentUserFolder() / "DesignReader").string();
    }
};

} // namespace

// A folder and a filter made through the menu, its script written, checked,
// tried on two workspace devices and saved with a description, then found
// again in a new manager after the first has gone.
TEST_F(DesignReaderRoadTest, AFilterIsMadeWrittenTriedSavedAndReopened) {
    CDRManagerDlg* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsWindowVisible());
    ASSERT_NE(CDesignNoteData::FindTreeItem(manager->GetTree(), "System\\Security\\Management access"),
              nullptr);

    // New Folder under the engineer's root: a name that would leave the
    // folder is refused, a good one made; the same again exists already.
    for (const char* refusal : {dr::kBadInput, dr::kBadInput})
        answers->AnswerMessageBox(refusal, IDOK);
    AnswerName({"../Outside", "a\\b", "Edge"});
    RunMenu(*manager, "User", dr::kMenuNewFolder);
    EXPECT_TRUE(fs::is_directory(fs::path(UserFolder()) / "Edge"));
    EXPECT_FALSE(fs::exists(fs::path(UserFolder()).parent_path() / "Outside"));
    answers->AnswerMessageBox(dr::kFolderExists, IDOK);
    AnswerName({"edge"});
    RunMenu(*manager, "User", dr::kMenuNewFolder);

    AnswerName({"Vty access"});
    RunMenu(*manager, "User\\Edge", dr::kMenuNewFile);
    const fs::path file = fs::path(UserFolder()) / "Edge" / "Vty access.drs";
    ASSERT_TRUE(fs::exists(file));
    CFilterScriptDlg& script = manager->GetFilterScriptPage();
    EXPECT_EQ(script.GetScriptPath(), file.string()) << "the new filter is selected";
    answers->AnswerMessageBox(dr::kFileExists, IDOK);
    AnswerName({"VTY ACCESS"});
    RunMenu(*manager, "User\\Edge", dr::kMenuNewFile);

    // The script written on the "Filter Script" page and checked.
    Click(*manager, dr::kTabId + 1);
    EXPECT_EQ(manager->GetCurrentTab(), 1);
    EXPECT_TRUE(script.IsWindowVisible());
    answers->AnswerMessageBox(dr::kEnterContent, IDOK);
    Click(script, dr::kSave);
    SetText(script, dr::kScriptEdit, "match /x/\nblock /^line/\n  find /telnet/\n");
    Click(script, dr::kCheckSyntax);
    EXPECT_EQ(TextOf(script, dr::kSyntaxEdit),
              "Line 3: unknown statement \"find\"\nLine 2: \"block\" without \"end\"\n");
    SetText(script, dr::kScriptEdit, kScript);
    Click(script, dr::kCheckSyntax);
    EXPECT_EQ(TextOf(script, dr::kSyntaxEdit).rfind("OK", 0), 0u);

    // Tried on a distribution switch, which has no default route, and on
    // the internet router, which is as the filter wants it.
    AnswerDevice("HQ-DIST1");
    Click(script, dr::kSelectDevice);
    EXPECT_NE(TextOf(script, dr::kSampleEdit).find("hostname HQ-DIST1"), std::string::npos);
    Click(script, dr::kRun);
    EXPECT_EQ(TextOf(script, dr::kResultEdit),
              "line vty 0 4\n transport input ssh\n!! Missing: a default route\n");
    AnswerDevice("HQ-INET-R1");
    Click(script, dr::kSelectDevice);
    Click(script, dr::kRun);
    EXPECT_EQ(TextOf(script, dr::kResultEdit), "line vty 0 4\n transport input ssh\n");
    SetText(script, dr::kSampleEdit, "hostname lab\nip route 0.0.0.0 0.0.0.0 10.0.0.1\n");
    Click(script, dr::kRun);
    EXPECT_EQ(TextOf(script, dr::kResultEdit), dr::kNoMatch);
    // Run stops at a script longer than the page takes.
    answers->AnswerMessageBox("Enter no more than 40000 characters.", IDOK);
    SetText(script, dr::kScriptEdit, std::string(40001, '#'));
    Click(script, dr::kRun);
    EXPECT_EQ(TextOf(script, dr::kResultEdit), dr::kNoMatch);
    SetText(script, dr::kScriptEdit, kScript);

    // The description of the "Best Practice" page goes with the script; its
    // Save is the script page's.
    Click(*manager, dr::kTabId);
    CBestPracticeDlg& practice = manager->GetBestPracticePage();
    SetText(practice, dr::kDescriptionEdit, "SSH only on the vty lines & a <logging> host.");
    answers->AnswerMessageBox(dr::kSaved, IDOK);
    Click(practice, dr::kBpSave);
    const remarkscan::DRScriptFile saved(file.string());
    EXPECT_EQ(saved.getContext(), kScript);
    EXPECT_EQ(saved.getDescription(), "SSH only on the vty lines & a <logging> host.");

    // "Import Map": a page file with its side folder of configurations
    // becomes the filter's sample map, and the page tries the filter on its
    // first router; a package without configurations keeps that text.
    const fs::path pageCopy = fs::path(HomeFolder()) / "pages";
    fs::create_directories(pageCopy / "HQ Campus" / "Config");
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus" / "DGraphs" /
                      "HQ Campus.dgraph",
                  pageCopy / "HQ Campus.dgraph");
    fs::copy_file(fs::path(sample) / "Config" / "Current" / "HQ-INET-R1.config",
                  pageCopy / "HQ Campus" / "Config" / "HQ-INET-R1.config");
    answers->AnswerFileDialog((pageCopy / "HQ Campus.dgraph").string());
    Click(practice, dr::kImportMap);
    EXPECT_TRUE(fs::exists(fs::path(UserFolder()) / "Edge" / "Vty access.map"));
    ASSERT_NE(practice.GetPreviewMap(), nullptr);
    EXPECT_EQ(practice.GetSampleDevice(), "HQ-INET-R1");
    EXPECT_EQ(practice.GetResultText(), "line vty 0 4\n transport input ssh\n");
    answers->AnswerFileDialog((fs::path(sample) / "Maps" / "Branch Access.map").string());
    Click(practice, dr::kImportMap);
    ASSERT_NE(practice.GetPreviewMap(), nullptr);
    EXPECT_EQ(practice.GetResultText(), "line vty 0 4\n transport input ssh\n");

    // The manager goes with its window; the next one reads the filter back.
    manager->DestroyWindow();
    testsupport::PumpEvents(10);
    EXPECT_EQ(devicedata::CurrentDesignReaderManager(), nullptr);
    manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    manager->SelectItem("User\\Edge\\Vty access");
    testsupport::PumpEvents(5);
    EXPECT_EQ(TextOf(manager->GetFilterScriptPage(), dr::kScriptEdit), kScript);
    EXPECT_EQ(manager->GetBestPracticePage().GetDescriptionText(),
              "SSH only on the vty lines & a <logging> host.");
    EXPECT_EQ(TextOf(manager->GetFilterScriptPage(), dr::kSyntaxEdit).rfind("OK", 0), 0u);
    // Asked again, the same manager shows the path asked for.
    GuiCenter::Instance()->ShowDesignReaderManager("System\\Security\\Management access");
    testsupport::PumpEvents(5);
    EXPECT_EQ(devicedata::CurrentDesignReaderManager(), manager);
    EXPECT_EQ(manager->GetBestPracticePage().GetScriptPath(),
              CDesignNoteData::GetScriptFileFullPath("System\\Security\\Management access"));
}

// Renaming keeps names unique ignoring case and follows the file on disk;
// Open Folder hands the desktop opener the folder inside the design-reader
// folder; Delete asks and removes the filter; shipped entries are fixed.
TEST_F(DesignReaderRoadTest, EntriesAreRenamedOpenedAndDeleted) {
    const fs::path folder = fs::path(UserFolder()) / "Core";
    fs::create_directories(folder);
    ASSERT_TRUE(remarkscan::DRScriptFile((folder / "Old name.drs").string()).setContext("match /a/", true));
    ASSERT_TRUE(remarkscan::DRScriptFile((folder / "Other.drs").string()).save());
    CDRManagerDlg* manager = OpenManager();
    ASSERT_NE(manager, nullptr);

    answers->AnswerMessageBox(dr::kNameExists, IDOK);
    AnswerName({"OTHER"});
    RunMenu(*manager, "User\\Core\\Old name", dr::kMenuRename);
    answers->AnswerMessageBox(dr::kNameExists, IDOK);
    AnswerName({"old NAME"});
    RunMenu(*manager, "User\\Core\\Old name", dr::kMenuRename);
    EXPECT_TRUE(fs::exists(folder / "Old name.drs"));
    AnswerName({"New name"});
    RunMenu(*manager, "User\\Core\\Old name", dr::kMenuRename);
    EXPECT_FALSE(fs::exists(folder / "Old name.drs"));
    EXPECT_EQ(remarkscan::DRScriptFile((folder / "New name.drs").string()).getContext(), "match /a/");
    ASSERT_NE(CDesignNoteData::FindTreeItem(manager->GetTree(), "User\\Core\\New name"), nullptr);
    EXPECT_EQ(manager->GetFilterScriptPage().GetScriptPath(), (folder / "New name.drs").string());

    // A right click beside the items shows no menu (a menu would be left
    // unanswered).
    QWidget* viewport = manager->GetTree().GetPaintWidget();
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(40, viewport->height() - 4));
    testsupport::PumpEvents(5);
    // The favourite mark is kept in the filter's file.
    RunMenu(*manager, "User\\Core\\New name", dr::kMenuFavourite);
    EXPECT_TRUE(remarkscan::DRScriptFile((folder / "New name.drs").string()).isFavourite());
    RunMenu(*manager, "User\\Core\\New name", dr::kMenuFavourite);
    EXPECT_FALSE(remarkscan::DRScriptFile((folder / "New name.drs").string()).isFavourite());
    // Escape closes nothing; the close box hides the manager, which keeps its state.
    QTest::keyClick(manager->GetTree().GetWidget(), Qt::Key_Escape);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(manager->IsWindowVisible());
    manager->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(5);
    EXPECT_FALSE(manager->IsWindowVisible());
    EXPECT_EQ(OpenManager(), manager);
    EXPECT_EQ(manager->GetFilterScriptPage().GetScriptPath(), (folder / "New name.drs").string());

    std::vector<std::string> opened;
    QVFileSystem::SetShellOpenHook([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    RunMenu(*manager, "User\\Core", dr::kMenuOpenFolder);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]), fs::canonical(folder));

    answers->AnswerMessageBox("Are you sure you want to delete \"New name\"?", IDNO);
    RunMenu(*manager, "User\\Core\\New name", dr::kMenuDelete);
    EXPECT_TRUE(fs::exists(folder / "New name.drs"));
    answers->AnswerMessageBox("Are you sure you want to delete \"New name\"?", IDYES);
    RunMenu(*manager, "User\\Core\\New name", dr::kMenuDelete);
    EXPECT_FALSE(fs::exists(folder / "New name.drs"));
    EXPECT_EQ(CDesignNoteData::FindTreeItem(manager->GetTree(), "User\\Core\\New name"), nullptr);

    // The shipped filters stay as they are.
    const std::string shipped = CDesignNoteData::GetScriptFileFullPath("System\\Security\\Management access");
    const std::string before = ReadBytes(shipped);
    answers->AnswerMessageBox(dr::kDefaultFilter, IDOK);
    manager->RunMenuCommand(dr::kMenuRename, CDesignNoteData::FindTreeItem(
                                                 manager->GetTree(), "System\\Security\\Management access"));
    answers->AnswerMessageBox(dr::kFixedFolder, IDOK);
    manager->RunMenuCommand(dr::kMenuRename,
                            CDesignNoteData::FindTreeItem(manager->GetTree(), "System\\Security"));
    manager->SelectItem("System\\Security\\Management access");
    testsupport::PumpEvents(5);
    Click(*manager, dr::kTabId + 1);
    SetText(manager->GetFilterScriptPage(), dr::kScriptEdit, "match /changed/");
    answers->AnswerMessageBox(dr::kSystemFilterReadOnly, IDOK);
    Click(manager->GetFilterScriptPage(), dr::kSave);
    EXPECT_EQ(ReadBytes(shipped), before);
}

// A shipped filter with a sample map: the page shows the map and what the
// filter finds in the configuration of its first router; "Preview" opens the
// separate window on the same filter without the page's own buttons; a
// filter without a sample map says so on "Edit Map".
TEST_F(DesignReaderRoadTest, TheBestPracticePageShowsTheSampleMapAndItsConfiglet) {
    CDRManagerDlg* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    manager->SelectItem("System\\Security\\Management access");
    testsupport::PumpEvents(10);
    CBestPracticeDlg& page = manager->GetBestPracticePage();
    ASSERT_NE(page.GetPreviewMap(), nullptr) << page.GetSampleMapPath();
    EXPECT_EQ(page.GetSampleDevice(), "HQ-INET-R1");
    EXPECT_EQ(page.GetResultText(), "logging host 10.1.100.11\nntp server 10.1.100.11\nline vty 0 4\n"
                                    " transport input ssh\n");
    EXPECT_NE(page.GetDescriptionText().find("management access"), std::string::npos);

    // A folder keeps what the pages show.
    manager->SelectItem("System\\Security");
    testsupport::PumpEvents(5);
    EXPECT_EQ(page.GetSampleDevice(), "HQ-INET-R1");
    EXPECT_NE(page.GetPreviewMap(), nullptr);
    EXPECT_EQ(manager->GetFilterScriptPage().GetScriptPath(),
              CDesignNoteData::GetScriptFileFullPath("System\\Security\\Management access"));

    // "Preview": a window of its own on the same filter.
    std::vector<CBestPracticeDlg*> windows;
    Click(page, dr::kPreview);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<CBestPracticeDlg*>(CWnd::FromWidget(w)); dlg && dlg != &page)
            windows.push_back(dlg);
    ASSERT_EQ(windows.size(), 1u);
    CBestPracticeDlg& window = *windows.front();
    EXPECT_EQ(window.GetScriptPath(), page.GetScriptPath());
    EXPECT_EQ(window.GetResultText(), page.GetResultText());
    for (UINT hidden : {dr::kBpSave, dr::kPreview, dr::kImportMap})
        EXPECT_FALSE(window.GetDlgItem(static_cast<int>(hidden))->IsWindowVisible()) << hidden;
    window.SendMessage(WM_COMMAND, IDCANCEL, 0);
    testsupport::PumpEvents(10);

    // The preview goes with the next filter, which has no sample map.
    CWnd* preview = page.GetPreviewWindow();
    ASSERT_NE(preview, nullptr);
    const HWND previewHandle = preview->GetSafeHwnd();
    manager->SelectItem("System\\Interfaces\\Interface descriptions");
    testsupport::PumpEvents(10);
    EXPECT_EQ(CWnd::FromHandle(previewHandle), nullptr) << "the old preview is freed";
    EXPECT_EQ(page.GetPreviewMap(), nullptr);
    answers->AnswerMessageBox("does not have sample map configured", IDOK);
    Click(page, dr::kEditMap);
}

namespace {

// The rows of a list of the page, and the row selected.
std::vector<std::string> RowsOf(CWnd& page, UINT id, int* selected = nullptr) {
    auto* list = dynamic_cast<CListCtrl*>(page.GetDlgItem(static_cast<int>(id)));
    std::vector<std::string> rows;
    if (!list)
        return rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i, 0).GetString());
    if (selected)
        *selected = list->GetNextItem(-1, LVNI_SELECTED);
    return rows;
}

std::vector<std::string> EntriesOf(CWnd& page, UINT id, int* selected = nullptr) {
    auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)));
    std::vector<std::string> entries;
    if (!combo)
        return entries;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        entries.push_back(text.GetString());
    }
    if (selected)
        *selected = combo->GetCurSel();
    return entries;
}

// The engineer clicks a row of a list of the page.
void ClickRow(CWnd& page, UINT id, const std::string& text) {
    auto* list = dynamic_cast<CListCtrl*>(page.GetDlgItem(static_cast<int>(id)));
    ASSERT_NE(list, nullptr) << id;
    auto* view = qobject_cast<QTreeWidget*>(list->GetWidget());
    ASSERT_NE(view, nullptr);
    const QList<QTreeWidgetItem*> found = view->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    view->scrollToItem(found.front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(found.front()).center());
    testsupport::PumpEvents(5);
}

bool Enabled(CWnd& page, UINT id) {
    return page.GetDlgItem(static_cast<int>(id))->IsWindowEnabled();
}

} // namespace

// The show-command panel browses the results stored with the sample map of
// "Management access": its devices, their commands and each one's output.
TEST_F(DesignReaderRoadTest, TheShowCommandPanelBrowsesTheSampleMapsStoredResults) {
    CDRManagerDlg* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    HTREEITEM item = CDesignNoteData::FindTreeItem(manager->GetTree(), "System\\Security\\Management access");
    ASSERT_NE(item, nullptr);
    QTreeWidgetItem* row = CTreeCtrl::ItemOf(item);
    row->treeWidget()->scrollToItem(row);
    QTest::mouseClick(manager->GetTree().GetPaintWidget(), Qt::LeftButton, {},
                      row->treeWidget()->visualItemRect(row).center());
    testsupport::PumpEvents(10);
    CBestPracticeDlg& page = manager->GetBestPracticePage();
    ASSERT_EQ(page.GetScriptPath(),
              CDesignNoteData::GetScriptFileFullPath("System\\Security\\Management access"));

    int selected = -2;
    EXPECT_EQ(EntriesOf(page, dr::kDataFolderCombo, &selected), std::vector<std::string>{"Sample results"});
    EXPECT_EQ(selected, 0);
    // The Config Let's router is the device shown first.
    EXPECT_EQ(RowsOf(page, dr::kShowDeviceList, &selected),
              (std::vector<std::string>{"HQ-CORE1", "HQ-INET-R1", "HQ-WAN-R1"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(RowsOf(page, dr::kShowCommandList, &selected),
              (std::vector<std::string>{"show ip ssh", "show users"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(EntriesOf(page, dr::kExecuteTimeCombo, &selected).size(), 1u);
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(Enabled(page, dr::kPreviousResult));
    EXPECT_FALSE(Enabled(page, dr::kNextResult));
    EXPECT_EQ(TextOf(page, dr::kShowResult).rfind("HQ-INET-R1#show ip ssh\nSSH Enabled - version 2.0\n", 0),
              0u)
        << TextOf(page, dr::kShowResult);

    ClickRow(page, dr::kShowCommandList, "show users");
    EXPECT_EQ(TextOf(page, dr::kShowResult).rfind("HQ-INET-R1#show users\n", 0), 0u);
    EXPECT_NE(TextOf(page, dr::kShowResult).find("netadmin   idle"), std::string::npos);

    // Another device: its own commands; "show users" it lacks, so its first.
    ClickRow(page, dr::kShowDeviceList, "HQ-WAN-R1");
    EXPECT_EQ(RowsOf(page, dr::kShowCommandList, &selected),
              (std::vector<std::string>{"show ip ssh", "show ntp associations"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(TextOf(page, dr::kShowResult).rfind("HQ-WAN-R1#show ip ssh\n", 0), 0u);
    ClickRow(page, dr::kShowCommandList, "show ntp associations");
    EXPECT_NE(TextOf(page, dr::kShowResult).find("*~10.1.100.11     .GPS.            1"), std::string::npos)
        << TextOf(page, dr::kShowResult);

    // A filter without a sample map: nothing to browse.
    manager->SelectItem("System\\Interfaces\\Interface descriptions");
    testsupport::PumpEvents(10);
    EXPECT_TRUE(RowsOf(page, dr::kShowDeviceList).empty());
    EXPECT_TRUE(EntriesOf(page, dr::kDataFolderCombo).empty());
    EXPECT_EQ(TextOf(page, dr::kShowResult), "");
}
