// The procedure roads' shared set-up: Mapdesk started locally on the sample
// workspace, the sample map open with three devices selected, a run through
// the Run Procedure dialog, the output pane's rows, and the sample
// procedures opened from the studio's catalog pane.
#pragma once

#include "centres/MessageRecords.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "testsupport/GuiTest.h"

#include "mfc/CDocument.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESName.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace procedureroad {

const std::vector<std::string> kDevices{"HQ-CORE1", "HQ-CORE2", "HQ-FW1"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// True when a message box shown since `from` held `text`; `from` then moves
// past it.
inline bool SeenSince(const testsupport::ModalAnswerers& answers, const std::string& text, size_t& from) {
    const auto& seen = answers.Seen();
    for (size_t i = from; i < seen.size(); ++i)
        if (seen[i].find(text) != std::string::npos) {
            from = i + 1;
            return true;
        }
    return false;
}

// In a procedure selection dialog: Find, the name typed into the find box as
// the engineer types it, Find Next; the tree's item then selected.
inline QTreeWidgetItem* FindInSelection(win32::ModalContext& select, const std::string& procedure) {
    constexpr int kSelectFind = 693, kFindWhat = 1055;
    QWidget* dialog = static_cast<CWnd*>(select.Object())->GetWidget();
    select.Press(kSelectFind);
    CWnd* find = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (CWnd* wnd = CWnd::FromWidget(w); wnd && w->windowTitle() == "Find" && w->isVisible())
            find = wnd;
    EXPECT_NE(find, nullptr) << "the find box shows";
    if (!find)
        return nullptr;
    find->GetDlgItem(kFindWhat)->SetWindowText(procedure.c_str());
    find->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    auto* tree = dialog->findChild<QTreeWidget*>();
    return tree ? tree->currentItem() : nullptr;
}

// Where the sample workspace's procedure (or group) `name` of the "Samples"
// catalog lives.
inline QVPESLocation SampleLocation(const std::string& name, enumQVPESType type = enumQVPESTypeProcedure) {
    QVPESLocation location;
    location.SetAnchorId(CGuiApp::kSampleProcedureAnchor);
    location.SetCatalogName(QVPESCatalogName("Samples"));
    location.SetName(QVPESName(name));
    location.SetType(type);
    return location;
}

// The studio's catalog pane: the tree of the procedure library.
inline QTreeWidget* CatalogTree(QWidget* studio) {
    QTreeWidget* tree = nullptr;
    for (QTreeWidget* t : studio->findChildren<QTreeWidget*>())
        if (t->objectName() == "ProcedureCatalogTree")
            tree = t;
    return tree;
}

// In the catalog pane: the "Samples" catalog opened and its item `name`
// scrolled into view; nullptr (and a failure) where either is missing.
inline QTreeWidgetItem* ShowSampleItem(QTreeWidget* tree, const std::string& name) {
    const QList<QTreeWidgetItem*> samples = tree->findItems("Samples", Qt::MatchRecursive);
    EXPECT_EQ(samples.size(), 1);
    if (samples.size() != 1)
        return nullptr;
    samples.front()->setExpanded(true);
    testsupport::PumpEvents(20);
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < samples.front()->childCount(); ++i)
        if (samples.front()->child(i)->text(0).toStdString() == name)
            item = samples.front()->child(i);
    EXPECT_NE(item, nullptr) << name << " is listed under its catalog";
    if (!item)
        return nullptr;
    tree->scrollToItem(item);
    testsupport::PumpEvents(20);
    return item;
}

// Opens the sample procedure or group `name` as the engineer does: a double
// click on it in the studio's catalog pane.
inline void OpenFromCatalog(QWidget* studio, const std::string& name) {
    QTreeWidget* tree = CatalogTree(studio);
    ASSERT_NE(tree, nullptr) << "the catalog pane holds the library's tree";
    QTreeWidgetItem* item = ShowSampleItem(tree, name);
    ASSERT_NE(item, nullptr);
    const QPoint click = tree->visualItemRect(item).center();
    ASSERT_TRUE(tree->isVisible() && tree->viewport()->rect().contains(click))
        << click.x() << "," << click.y() << " in " << tree->viewport()->width() << "x"
        << tree->viewport()->height();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, click);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, click);
    testsupport::PumpEvents(20);
}

// The output pane's rows as (target, result) pairs.
std::vector<std::pair<std::string, std::string>> PaneRows(CWnd* pane) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (pane == nullptr || pane->GetWidget() == nullptr)
        return rows;
    for (QTreeWidget* tree : pane->GetWidget()->findChildren<QTreeWidget*>()) {
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            if (!item->text(2).isEmpty())
                rows.emplace_back(item->text(2).toStdString(), item->text(3).toStdString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
    }
    return rows;
}

class ProcedureRoadTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        PrepareFolders();
        CMainFrame::SetFirstWorkspace(true);
        CGuiApp::SetHardExit([](int) {});
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        setenv("MAPDESK_AUTOLOGIN_LOCAL", sample.c_str(), 1);
        app = std::make_unique<CGuiApp>();
        char* argv[] = {const_cast<char*>("mapdesk")};
        app->SetCommandLine(1, argv);
    }
    void TearDown() override {
        if (app) {
            if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) {
                answers->AnswerMessageBox("", IDNO);
                frame->SendMessage(WM_CLOSE);
            }
            app->ExitInstance();
            app.reset();
        }
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        RestoreFolders();
        answers.reset();
        GuiTest::TearDown();
    }
    // A road that changes the installation's files runs on a copy of them:
    // it prepares the copy before the program starts and puts the settings
    // back after it ends.
    virtual void PrepareFolders() {}
    virtual void RestoreFolders() {}
    // The sample procedures live in the installation's folder: a road that
    // changes them runs on a copy of that folder in its home.
    void UseCopyOfSystemFolder() {
        const char* system = std::getenv("MAPDESK_SYSTEM_DIR");
        savedSystem = system ? system : "";
        const fs::path copy = fs::path(HomeFolder()) / "system";
        fs::copy(testsupport::SystemFolder(), copy, fs::copy_options::recursive);
        setenv("MAPDESK_SYSTEM_DIR", copy.c_str(), 1);
    }
    void RestoreSystemFolder() {
        if (savedSystem.empty())
            unsetenv("MAPDESK_SYSTEM_DIR");
        else
            setenv("MAPDESK_SYSTEM_DIR", savedSystem.c_str(), 1);
    }

    // Starts the program and opens the sample map with the three devices selected.
    CTopologyView* OpenSampleMapWithDevicesSelected(CMainFrame*& frame) {
        EXPECT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        if (!frame)
            return nullptr;
        return OpenSampleMap(kDevices);
    }

    // In the running program: the sample map opened with `devices` selected.
    CTopologyView* OpenSampleMap(const std::vector<std::string>& devices) {
        const fs::path map = fs::path(HomeFolder()) / "Sample Network.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Sample Network.map", map);
        CView* opened = app->OpenMapFile(map.string());
        CDocument* doc = opened ? opened->GetDocument() : nullptr;
        if (!doc)
            return nullptr;
        testsupport::PumpEvents(50);
        CExcelTabView* tabs = nullptr;
        for (CView* v : doc->Views())
            if (!tabs)
                tabs = dynamic_cast<CExcelTabView*>(v);
        auto* page = tabs ? dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow()) : nullptr;
        if (!page || !page->GetNetMap())
            return nullptr;
        for (const std::string& name : devices) {
            canvas::CCompDevice* device = page->GetNetMap()->GetMapCompFinder().FindDevice(name);
            EXPECT_NE(device, nullptr) << name;
            if (device)
                page->GetMapEditCtrl()->SetObjectSelect(device, true);
        }
        return page;
    }

    // Runs the sample procedure `location` on the selected devices through the
    // Run Procedure dialog (offered as the device procedure) and waits for its end.
    void RunFromTheDialog(CTopologyView* page, const QVPESLocation& location) {
        ASSERT_TRUE(fs::exists(location.GetFilePath())) << location.GetFilePath();
        const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();
        ASSERT_FALSE(workspace.empty());
        std::ofstream(workspace / "RecentProcedures.xml")
            << "<Procedures Name=\"\"><CDevice Name=\"CDevice\"><Catalog Name=\"Samples\" Procedure=\""
            << location.GetFileName() << "\" Anchor=\"3\" IsCheck=\"1\"/></CDevice></Procedures>";
        page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
        CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
        ASSERT_NE(dialog, nullptr) << "the Run Procedure dialog opens";
        answers->AnswerMessageBox("Finished running procedure.", IDOK);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] {
                size_t from = 0;
                return SeenSince(*answers, "Finished running procedure.", from);
            },
            60000, "the run to finish"));
        testsupport::PumpEvents(50);
        EXPECT_FALSE(ScriptbenchCenter::Instance()->IsRunning());
    }

    std::unique_ptr<CGuiApp> app;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::string savedSystem;
};

} // namespace procedureroad
