// The procedure roads' shared set-up: Mapdesk started locally on the sample
// workspace, the sample map open with three devices selected, a run through
// the Run Procedure dialog, and the output pane's rows.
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
#include "taskcore/QVPyPGlobalSet.h"

#include <QApplication>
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

// The output pane's rows as (target, result) pairs.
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

    // Starts the program and opens the sample map with the three devices selected.
    CTopologyView* OpenSampleMapWithDevicesSelected(CMainFrame*& frame) {
        EXPECT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        if (!frame)
            return nullptr;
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
        for (const std::string& name : kDevices) {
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
};

} // namespace procedureroad
