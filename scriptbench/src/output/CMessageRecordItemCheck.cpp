// The check-box cell of the show-command list.
#include "scriptbench/CMessageRecordItemCheck.h"

namespace scriptbench {

// Gives a report cell a check box, clear at first, whose state picks the group caption and the
// sort order.
CMessageRecordItemCheck::CMessageRecordItemCheck() {
    HasCheckbox(TRUE);
    SetChecked(FALSE);
}

int CMessageRecordItemCheck::GetGroupCaptionID(CXTPReportColumn*) const {
    return IsChecked() ? IDS_GROUP_CHECKED_TRUE : IDS_GROUP_CHECKED_FALSE;
}

// Clear against ticked gives -1; a null item counts as clear.
int CMessageRecordItemCheck::Compare(CXTPReportColumn*, CXTPReportRecordItem* pItem) {
    const int mine = IsChecked() ? 1 : 0;
    const int other = pItem && pItem->IsChecked() ? 1 : 0;
    return mine - other;
}

} // namespace scriptbench
