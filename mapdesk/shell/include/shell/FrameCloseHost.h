// The main frame as the close sequence's host. It lives on the stack of the
// frame's close handler, so the steps that run after the frame window is gone
// (studio, installer, script library) never touch the destroyed frame.
#pragma once

#include "shell/CloseSequence.h"

class CMainFrame;

class FrameCloseHost : public shell::CloseHost {
public:
    explicit FrameCloseHost(CMainFrame* frame) : m_frame(frame) {}

    bool CanReleaseWorkspaceData() override;
    bool IsUpdateRunning() override;
    bool HasModifiedMaps() override;
    bool HasWorkspace() override;
    bool WorkspaceHasUnsavedChanges() override;
    bool IsSharedWorkspace() override;
    int Ask(const std::string& text, UINT type) override;
    bool StudioMayClose() override;
    void CancelUpdate() override;
    void DestroyProcedureEngine() override;
    void SaveCommandBarsLayout() override;
    bool SaveAllMaps() override;
    void SaveWorkspace() override;
    bool CloseWorkspace() override;
    void CloseCliWindows() override;
    void ReleaseScheduledUpdate() override;
    void StopAllMapMonitors() override;
    void Logout() override;
    void MarkMapLabelsClosing() override;
    void SaveDockingLayout() override;
    void DestroyDesignNotePane() override;
    void PublishApplicationClose() override;
    void HideAndMarkClosing() override;
    void CloseEventViewer() override;
    void KillFrameTimers() override;
    void DestroyFrameWindow() override;
    void DestroyStudio() override;
    bool StartInstaller() override;
    void ShutdownScriptLibrary() override;

private:
    CMainFrame* m_frame; // null once the window is destroyed
};
