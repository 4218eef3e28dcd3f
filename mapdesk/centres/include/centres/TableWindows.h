// The plain document, frame and view a device-data table opens with until
// the device-data windows register their own classes with the GUI centre.
#pragma once

#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

namespace centres {

class CTableDocument : public CDocument {
    DECLARE_DYNCREATE(CTableDocument)
};

class CTableFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTableFrame)
};

class CTableView : public CView {
    DECLARE_DYNCREATE(CTableView)
};

} // namespace centres
