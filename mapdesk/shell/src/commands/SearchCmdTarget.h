// The frame's search commands: the search module's option, window and tips, the ribbon group options that
// hand on to other commands, the map browser item and the discussion forum.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameSearchCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameSearchCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnToggleSearchOption();
    afx_msg void OnUpdateToggleSearchOption(CCmdUI* pCmdUI);
    afx_msg void OnOpenSearch();
    afx_msg void OnSearchGroupOption();
    afx_msg void OnTrafficPathGroupOption();
    afx_msg void OnAnalyzeGroupOption();
    afx_msg void OnExportGroupOption();
    afx_msg void OnSearchTip();
    afx_msg void OnShowMapBrowserItem();
    afx_msg void OnOpenDiscussionForum();
    afx_msg void OnCommandWithoutWork();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
