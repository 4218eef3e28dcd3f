// The system menu's recent-file list: one entry per recent file, numbered,
// its full path as the tip, rebuilt each time the menu opens.
#pragma once

#include "xtp/RecentFileList.h"

class CQVCJRecentFileListCtrl : public CXTPRibbonControlSystemRecentFileList {
public:
    using CXTPRibbonControlSystemRecentFileList::CXTPRibbonControlSystemRecentFileList;
    void OnCalcDynamicSize() override;
};
