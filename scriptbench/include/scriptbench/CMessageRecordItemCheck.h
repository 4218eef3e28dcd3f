// A report cell that is only a check box: the "Select" column of the
// show-command list. Grouping and sorting by its column follow the tick.
#pragma once

#include "xtp/ReportControl.h"

namespace scriptbench {

// Captions of the checked and the unchecked group.
constexpr UINT IDS_GROUP_CHECKED_TRUE = 33074;
constexpr UINT IDS_GROUP_CHECKED_FALSE = 33075;

class CMessageRecordItemCheck : public CXTPReportRecordItem {
public:
    CMessageRecordItemCheck();
    static CXTPReportRecordItem* CreateObject() { return new CMessageRecordItemCheck; }

    CString GetCaption(CXTPReportColumn*) const override { return CString(); }
    int GetGroupCaptionID(CXTPReportColumn* pColumn) const override;
    // 1 or 0 for this item's tick minus the other's: unticked items first.
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

} // namespace scriptbench
