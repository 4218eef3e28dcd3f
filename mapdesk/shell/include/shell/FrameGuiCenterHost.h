// The GUI centre's host in the running program: what the centre and the
// module mediators need of the application and the main frame beyond the map
// windows (which the centre's own host already reaches): the recent files,
// the Workspace pane, the global tips on the status line, the docking panes,
// the busy count and status text, and the frame itself while it is created.
#pragma once

#include "centres/GuiCenterHost.h"

class CMainFrame;

class FrameGuiCenterHost : public centres::GuiCenterHost {
public:
    bool RefreshObjectBrowser(bool now) override;
    std::vector<std::string> GetRecentFiles(int kind) override;
    std::vector<std::string> GetVisioRecentFiles() override;
    // The program's own temporary folder, where new maps live until saved.
    std::string GetTempFolder() override;
    void ShowGlobalTip(const std::string& text, bool show) override;

    CWnd* GetMainFrame() override;
    bool IsMainFrame(CWnd* wnd) override;
    CXTPDockingPane* FindPane(unsigned paneId) override;
    void ShowDockingPane(unsigned paneId, bool show) override;
    void PostMapDataPaneRefresh(CView* view) override;
    void SelectPane(unsigned paneId) override;
    bool IsPaneOpen(unsigned paneId) override;
    void SetPaneTitle(unsigned paneId, const std::string& title) override;
    void SetDockingPaneTitle(void* pane, const std::string& title) override;
    centres::IValidateMapPane* CreateValidateMapPane() override;
    int GetBusyCount() override;
    void ChangeBusyCount(int delta) override;
    void StoreStatusText(const std::string& text) override;
    bool LocateDevice(const std::string& hostName) override;
    bool LocateDeviceChild(int deviceType, const std::string& hostName,
                           const std::string& childText) override;
    void DiscoverPath(const std::string& source, const std::string& destination, const std::string& mask,
                      bool flag, bool fromAddress) override;

    // Installs the host with the GUI centre (start-up does this once the
    // main frame exists).
    static void Install();
    // The frame that is being created: the host's main frame until the
    // application takes it as its main window (kept by handle).
    static void SetFrameBeingCreated(CMainFrame* frame);
    // The Workspace pane's id.
    static constexpr unsigned kWorkspacePaneId = 165;
    static constexpr const char* kPathDialog = "The path dialog";
};
