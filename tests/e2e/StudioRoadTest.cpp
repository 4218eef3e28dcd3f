// The procedure studio's road in one process: Mapdesk starts on the sample
// workspace, the ribbon opens the studio, the catalog pane opens the sample
// procedure "ConfigNote" in the editor, the engineer changes what it writes,
// checks its syntax (which writes nothing into the library: no cache folder,
// no new catalog in the pane) and saves it; run on two selected devices of
// the sample map, the changed text comes back in the result.
#include "ProcedureRoadFixture.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "maps/CTopologyView.h"
#include "scriptbench/ScintillaApi.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "testsupport/GuiTest.h"

#include "corelib/QVFileSystem.h"
#include "taskcore/QVPESLocation.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using Sci = QsciScintillaBase;

namespace {

constexpr UINT kCmdOpenFile = 34477, kCmdSave = 34478, kCmdCheckSyntax = 34514, kCmdOpenStudio = 34470;
const std::vector<std::string> kDevices{"HQ-CORE1", "HQ-FW1"};

using procedureroad::ReadFile;

std::string EditorText(Sci* editor) {
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    editor->SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), text.data());
    text.resize(static_cast<size_t>(length));
    return text;
}

// The editor of the studio's active tab, and the one in the results pane.
Sci* ScriptEditor(QWidget* studio) {
    auto* area = studio->findChild<QMdiArea*>();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? sub->findChild<Sci*>() : nullptr;
}

// Every entry of the pane's tree (catalogs and procedures), as paths of
// their labels.
std::set<std::string> TreePaths(QTreeWidget* tree) {
    std::set<std::string> paths;
    std::function<void(QTreeWidgetItem*, const std::string&)> walk = [&](QTreeWidgetItem* item,
                                                                         const std::string& path) {
        paths.insert(path);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), path + "/" + item->child(i)->text(0).toStdString());
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), tree->topLevelItem(i)->text(0).toStdString());
    return paths;
}

// The pane's "Refresh" on its root, as the engineer's right click chooses it.
void RefreshCatalogs(testsupport::ModalAnswerers& answers, QTreeWidget* tree) {
    answers.ChooseMenuItem(264);
    QMetaObject::invokeMethod(tree, "customContextMenuRequested",
                              Q_ARG(QPoint, tree->visualItemRect(tree->topLevelItem(0)).center()));
    testsupport::PumpEvents(20);
}

// Every folder below root.
std::set<std::string> Folders(const fs::path& root) {
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory())
            folders.insert(fs::relative(entry.path(), root).string());
    return folders;
}

Sci* ResultsEditor(QWidget* studio) {
    for (QDockWidget* dock : studio->findChildren<QDockWidget*>())
        if (dock->windowTitle() == "Syntax Check Results")
            return dock->findChild<Sci*>();
    return nullptr;
}

class StudioRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    void PrepareFolders() override { UseCopyOfSystemFolder(); }
    void RestoreFolders() override { RestoreSystemFolder(); }
};

} // namespace

TEST_F(StudioRoadTest, ConfigNoteIsChangedCheckedSavedAndRunFromTheStudio) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);

    // The ribbon's Procedure Studio button.
    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(studio, nullptr);
    QWidget* studioWidget = studio->GetWidget();
    ASSERT_NE(studioWidget, nullptr);
    EXPECT_TRUE(studioWidget->isVisible());
    // It opens over the program's window, never past it.
    EXPECT_TRUE(frame->GetWidget()->frameGeometry().contains(studioWidget->frameGeometry()))
        << "studio " << studioWidget->frameGeometry().width() << "x" << studioWidget->frameGeometry().height()
        << " main " << frame->GetWidget()->frameGeometry().width() << "x"
        << frame->GetWidget()->frameGeometry().height();

    // File > Open offers the workspace's procedures; ConfigNote opens in a tab.
    const QVPESLocation location = procedureroad::SampleLocation("ConfigNote");
    const fs::path file = location.GetFilePath();
    ASSERT_TRUE(fs::exists(file)) << file;
    ASSERT_EQ(file.string().rfind(HomeFolder(), 0), 0u) << "the road changes a copy: " << file;
    // The catalog pane lists the sample catalog; a double click on the
    // procedure opens it in a tab.
    QTreeWidget* catalogTree = procedureroad::CatalogTree(studioWidget);
    ASSERT_NE(catalogTree, nullptr) << "the catalog pane holds the library's tree";
    ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "ConfigNote"));
    Sci* editor = ScriptEditor(studioWidget);
    ASSERT_NE(editor, nullptr) << "the procedure opens in the editor";
    auto* area = studioWidget->findChild<QMdiArea*>();
    // File Open of the same file activates the open tab; it is not read twice.
    answers->AnswerFileDialog(file.string());
    studio->SendMessage(WM_COMMAND, kCmdOpenFile, 0);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().rfind("ConfigNote", 0), 0u);
    EXPECT_EQ(EditorText(editor), ReadFile(file));

    // The change: the summary line says the lines were checked.
    const std::string before = "%d configuration lines%s";
    const std::string text = EditorText(editor);
    const size_t at = text.find(before);
    ASSERT_NE(at, std::string::npos) << text;
    editor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(at + 3), static_cast<long>(at + 22));
    editor->setFocus();
    QTest::keyClicks(editor, "lines checked");
    EXPECT_NE(EditorText(editor).find("'%s: %d lines checked%s'"), std::string::npos) << EditorText(editor);
    EXPECT_NE(area->currentSubWindow()->windowTitle().toStdString().find("ConfigNote*"), std::string::npos)
        << area->currentSubWindow()->windowTitle().toStdString();

    // Check Syntax saves and compiles; the results pane opens with no errors.
    const fs::path library = file.parent_path().parent_path();
    const std::set<std::string> foldersBefore = Folders(library);
    RefreshCatalogs(*answers, catalogTree);
    const std::set<std::string> listedBefore = TreePaths(catalogTree);
    ASSERT_EQ(listedBefore.count("Catalog/Samples/ConfigNote"), 1u) << "the pane lists the procedure";
    studio->SendMessage(WM_COMMAND, kCmdCheckSyntax, 0);
    Sci* results = ResultsEditor(studioWidget);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return !EditorText(results).empty(); }, 30000, "the syntax report"));
    EXPECT_EQ(EditorText(results), "Build: 0 error(s), 0 warning(s)");
    EXPECT_TRUE(results->isVisible());
    // The check wrote nothing into the library: the pane's Refresh lists the
    // catalogs it listed before.
    EXPECT_EQ(Folders(library), foldersBefore);
    for (const auto& entry : fs::recursive_directory_iterator(library))
        EXPECT_NE(entry.path().filename(), "__pycache__") << entry.path();
    RefreshCatalogs(*answers, catalogTree);
    EXPECT_EQ(TreePaths(catalogTree), listedBefore);
    EXPECT_EQ(catalogTree->findItems("__pycache__", Qt::MatchRecursive).size(), 0);

    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().find('*'), std::string::npos);
    EXPECT_NE(ReadFile(file).find("'%s: %d lines checked%s'"), std::string::npos);

    studioWidget->resize(1100, 720);
    testsupport::PumpEvents(50);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    EXPECT_TRUE(studioWidget->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-studio-editor.png")));

    // Run on two selected devices of the sample map.
    CTopologyView* page = OpenSampleMap(kDevices);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(RunFromTheDialog(page, location));
    const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();

    // The result page carries the changed summary line of each device.
    const std::string html = ReadFile(workspace / "TempPREResult" / "temptask" / "html" / "Loc_Sum_1.html");
    for (const std::string& name : kDevices) {
        const size_t line = html.find(name + ": ");
        ASSERT_NE(line, std::string::npos) << name << "\n" << html;
        EXPECT_NE(html.find("lines checked", line), std::string::npos) << name;
    }

    // With the studio closed, the output pane's "Edit Procedure" opens the
    // procedure again, with the saved change.
    studio->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(output, nullptr);
    QTreeWidget* catalog = nullptr;
    for (QTreeWidget* tree : output->GetWidget()->findChildren<QTreeWidget*>())
        if (!catalog && tree->topLevelItemCount() > 0)
            catalog = tree;
    ASSERT_NE(catalog, nullptr);
    answers->ChooseMenuItem(100); // "Edit Procedure" of the procedure's group
    QMetaObject::invokeMethod(catalog, "customContextMenuRequested",
                              Q_ARG(QPoint, catalog->visualItemRect(catalog->topLevelItem(0)).center()));
    CWnd* reopened = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(reopened, nullptr);
    Sci* again = ScriptEditor(reopened->GetWidget());
    ASSERT_NE(again, nullptr) << "Edit Procedure opens the procedure in the studio";
    EXPECT_NE(EditorText(again).find("'%s: %d lines checked%s'"), std::string::npos);
}
