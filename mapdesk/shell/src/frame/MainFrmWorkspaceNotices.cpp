// Notices about the workspace that reach the frame as messages: its tree
// changed (the object browser and the layer-2 map centre refresh), and the
// server-side topology changed (the engineer may sync up at once).
#include "browser/ObjectBrowser.h"
#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "win32/MessageBox.h"

#include <QApplication>
#include <QWidget>

using namespace shell;
using mainframe::GuiLog;

namespace {

// Set while the topology question is open: one notice is handled at a time.
bool g_topologyNoticeOpen = false;

// The windows that pick device groups from the topology that is about to change.
constexpr const char* kGroupWindowTitles[] = {"Map Device Group", "Select Device Group", "Map Switch Group",
                                              "Batch Export Device Groups"};

void CloseTopLevelWindowsTitled(const char* title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->windowTitle() == QString::fromUtf8(title))
            w->close();
}

} // namespace

LRESULT CMainFrame::OnWorkspaceTreeChanged(WPARAM, LPARAM) {
    if (QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() == 6)
        return 0;
    if (ObjectBrowser* browser = GetObjectBrowser())
        browser->Refresh();
    BridgeviewCenter::Instance()->Refresh();
    return 0;
}

LRESULT CMainFrame::OnServerTopologyChanged(WPARAM, LPARAM) {
    if (g_topologyNoticeOpen)
        return 0;
    g_topologyNoticeOpen = true;
    if (MessageBox(kTopologyModified, kProductTitle, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        for (const char* title : kGroupWindowTitles)
            CloseTopLevelWindowsTitled(title);
        GuiSearchCenter::Instance()->Reset();
        if (CBaseline* workspace = QVRoot::Instance()->GetCurrentWorkspace()) {
            if (workspace->ReloadTopology()) {
                OnWorkspaceTreeChanged(0, 0);
            } else {
                GuiLog().warn("The workspace could not be synced with the server's topology");
                MessageBox(kTopologySyncFailed, kProductTitle, MB_OK | MB_ICONWARNING);
            }
        }
    }
    g_topologyNoticeOpen = false;
    return 0;
}
