// The map browser's window: an MDI child holding the map browser view, with a
// tool bar (the search box, the tip switch, the view-mode button and the
// three kind buttons) and a status bar (previous/next and the shown folder).
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CFrameWnd.h"

#include <memory>

class CThumbnailVisioMapView;
class CXTPCommandBars;
class CXTPControlComboBox;
class CXTPStatusBar;

// One kind button of the tool bar: all kinds, drawings only, maps only.
class CButtonOptions : public CButton {
public:
    // The kind filter a click on the button of this id sets.
    static int KindOfButton(UINT id);

protected:
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CThumbnailWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CThumbnailWnd)
public:
    CThumbnailWnd();
    ~CThumbnailWnd() override;

    // The owner's pointer to this window, cleared when the window goes.
    void SetOwnerSlot(CThumbnailWnd** slot) { m_ppOwnerSlot = slot; }
    CThumbnailVisioMapView* GetMapBrowserView() const;
    CXTPControlComboBox* GetSearchBox() const;
    void UpdateFolderPane();
    void LayoutStatusPanes();

protected:
    CThumbnailWnd** m_ppOwnerSlot = nullptr;
    // The window's members and handlers follow.
    DECLARE_MESSAGE_MAP()
};
