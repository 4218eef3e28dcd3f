// The frame's workspace commands: a new workspace and its wizard, opening and closing, import of
// configuration files, backup, restore and reset, the shared workspace's pane and sync indicator, and adding
// devices by type.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameWorkspaceCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameWorkspaceCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    // Workspace commands.
    afx_msg void OnImportConfigFiles();
    // The workspace wizard: a new workspace, or
    // the open one revisited.
    afx_msg void OnNewWorkspace();
    afx_msg void OnWorkspaceWizard();
    void RunWorkspaceWizard(bool askSave);
    // Workspace, map, procedure and search commands
    // (MainFrmWorkspaceCommands, MainFrmMapCommands, MainFrmMapStateCommands,
    // MainFrmProcedureCommands, MainFrmSearchCommands).
    afx_msg void OnWorkspaceBackup();
    afx_msg void OnWorkspaceRestore();
    afx_msg void OnResetWorkspace();
    afx_msg void OnOpenServerWorkspace();
    afx_msg void OnUpdateOpenServerWorkspace(CCmdUI* pCmdUI);
    afx_msg void OnAddDeviceOfType(UINT nID);
    afx_msg void OnWorkspacePaneCommand();
    afx_msg void OnSyncPaneClicked();
    afx_msg void OnSearchIndexToggle();
    afx_msg void OnOpenWorkspace();
    afx_msg void OnCloseWorkspace();
    afx_msg void OnUpdateCloseWorkspace(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
