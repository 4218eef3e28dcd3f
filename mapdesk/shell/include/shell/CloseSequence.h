// The ordered close of the main window. Every question that can still stop
// the close (workspace data in use, an update downloading, unsaved maps, the
// studio's unsaved documents, the unsaved workspace) is asked before anything is destroyed or closed, so that
// an abandoned close leaves the program fully working. A close abandoned
// because the workspace data is in use or the workspace would not close also
// disarms a pending restart; one the user abandoned (No to the update
// question, Cancel to the map question, a map that could not be saved) keeps it. After the questions the
// modules are closed in a fixed order, each step logged on the "gui" category.
#pragma once

#include "win32/Win32Types.h"

#include <string>

namespace shell {

// The restart the update checker asked for: set just before the main window
// is told to close, read at the end of the close.
class RestartRequest {
public:
    static void Set();
    static void Clear();
    static bool IsSet();
};

// What the close needs of the main frame and the session. The frame
// implements it; tests implement it to watch the order.
class CloseHost {
public:
    virtual ~CloseHost() = default;

    // Questions and state.
    virtual bool CanReleaseWorkspaceData() = 0;
    virtual bool IsUpdateRunning() = 0;
    virtual bool HasModifiedMaps() = 0;
    virtual bool HasWorkspace() = 0;
    virtual bool WorkspaceHasUnsavedChanges() = 0;
    virtual bool IsSharedWorkspace() = 0;
    // A message box of the frame with the product title; returns IDYES, IDNO or IDCANCEL.
    virtual int Ask(const std::string& text, UINT type) = 0;
    // The studio asks its own modified documents (Yes saves, No drops);
    // false when one was cancelled or could not be saved.
    virtual bool StudioMayClose() = 0;

    // Steps.
    virtual void CancelUpdate() = 0;
    virtual void DestroyProcedureEngine() = 0;
    virtual void SaveCommandBarsLayout() = 0;
    // Saves every modified map; false when one could not be saved (it said
    // why), which stops the close.
    virtual bool SaveAllMaps() = 0;
    virtual void SaveWorkspace() = 0;
    virtual bool CloseWorkspace() = 0;
    virtual void CloseCliWindows() = 0;
    virtual void ReleaseScheduledUpdate() = 0;
    virtual void StopAllMapMonitors() = 0;
    virtual void Logout() = 0;
    virtual void MarkMapLabelsClosing() = 0;
    virtual void SaveDockingLayout() = 0;
    virtual void DestroyDesignNotePane() = 0;
    virtual void PublishApplicationClose() = 0;
    virtual void HideAndMarkClosing() = 0;
    virtual void CloseEventViewer() = 0;
    virtual void KillFrameTimers() = 0;
    virtual void DestroyFrameWindow() = 0;
    virtual void DestroyStudio() = 0;
    virtual bool StartInstaller() = 0;
    virtual void ShutdownScriptLibrary() = 0;
};

enum class CloseResult { Closed, Abandoned };

class CloseSequence {
public:
    static CloseResult Run(CloseHost& host);
};

} // namespace shell
