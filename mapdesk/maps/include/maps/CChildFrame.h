// The frame of a design-map window: the tabbed page view inside an MDI child
// window, which tells the map centre which map document is active.
#pragma once

#include "mfc/CFrameWnd.h"

class CTopologyView;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The map's name, with " *" while it has unsaved changes (the map's tab
    // shows the same text).
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    static constexpr const char* kModifiedMark = " *";

    // The page view shown: the active view when it is a map view, or the
    // current page of the tabbed view.
    CTopologyView* GetMapView() const;
    void ShowDatasetPane(bool) {}
    bool IsDatasetPaneShown() const { return false; }
    void OnMapViewInitialUpdate() {}
    // The "Map Note" pane (1864) of the frame. The frame does not make that
    // pane yet, so it is never there and never shown.
    bool HasMapNotePane() const { return false; }
    bool IsMapNotePaneShown() const { return false; }
};
