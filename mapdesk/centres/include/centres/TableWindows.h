// The plain document, frame and view a device-data table opens with until
// the device-data windows register their own classes with the GUI centre.
// The plain view says in its window that the table's rows are not in this
// version, so an engineer who opens it is not left with an empty window.
#pragma once

#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <string>

namespace centres {

class CTableDocument : public CDocument {
    DECLARE_DYNCREATE(CTableDocument)
};

class CTableFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTableFrame)
};

class CTableView : public CView {
    DECLARE_DYNCREATE(CTableView)
public:
    // The words the window shows for the table of that caption.
    static std::string NoteFor(const std::string& caption);

protected:
    void OnDraw(CDC* pDC) override;
};

} // namespace centres
