// The OUI table's find object for the general find dialog.
#pragma once

#include "devicedata/OuiIds.h"
#include "tablekit/ListFind.h"

namespace devicedata {

class CMacVendorView;

class CMacInfoFind : public IListCtrlFind {
public:
    CMacInfoFind(CMacVendorView* view, CListCtrl* list, int firstSelected)
        : IListCtrlFind(list, firstSelected), m_pView(view) {}
    std::string GetFindTitle() const override { return oui::kFindTitle; }

private:
    CMacVendorView* m_pView;
};

} // namespace devicedata
