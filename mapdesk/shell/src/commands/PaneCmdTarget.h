// The frame's pane commands: the View commands of the docking panes, pane toggles, the layer-2 and other
// panes shown by command, design notes, the shortcut bar's items and the tab groups.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFramePaneCmdTarget : public CFrameCmdTarget {
public:
    explicit CFramePaneCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnShortcutItemCommand(UINT nID);
    afx_msg void OnShortcutItemChoice(UINT nID);
    afx_msg void OnUpdateShortcutItemCommand(CCmdUI* pCmdUI);
    afx_msg void OnTogglePane(UINT nID);
    afx_msg void OnUpdateTogglePane(CCmdUI* pCmdUI);
    afx_msg void OnShowLayer2Pane(UINT nID);
    afx_msg void OnShowPaneCommand(UINT nID);
    afx_msg void OnDesignNotePane(UINT nID);
    afx_msg void OnUpdateDesignNotePane(CCmdUI* pCmdUI);
    afx_msg void OnTabGroupCommand(UINT nID);
    afx_msg void OnUpdateTabGroupCommand(CCmdUI* pCmdUI);
    afx_msg void OnViewPane(UINT nID);
    afx_msg void OnUpdateViewPane(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
