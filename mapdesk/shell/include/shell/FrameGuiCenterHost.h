// The GUI centre's host in the running program: what the centre needs of
// the application and the main frame beyond the map windows (which the
// centre's own host already reaches): the recent files, the Workspace pane,
// and the global tips shown on the status line.
#pragma once

#include "centres/GuiCenterHost.h"

class FrameGuiCenterHost : public centres::GuiCenterHost {
public:
    bool RefreshObjectBrowser(bool now) override;
    std::vector<std::string> GetRecentFiles(int kind) override;
    std::vector<std::string> GetVisioRecentFiles() override;
    // The program's own temporary folder, where new maps live until saved.
    std::string GetTempFolder() override;
    void ShowGlobalTip(const std::string& text, bool show) override;

    // Installs the host with the GUI centre (start-up does this once the
    // main frame exists).
    static void Install();
};
