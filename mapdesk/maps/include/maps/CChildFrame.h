// The frame of a design-map window: the tabbed page view inside an MDI child
// window, with the frame's own "Map Bar" and its own pane group ("Map Note"
// and "Map Data") behind a collapsible splitter. It decides when that group
// opens and which pane is current, and what the main window's map controls
// do when the map window becomes active or inactive.
#pragma once

#include "mfc/CFrameWnd.h"

#include <memory>
#include <string>

class CTopologyView;
class CXTPCommandBars;
class CQVDockingPane;
class CQVDockingPaneManager;
class CQVDockingPaneSplitterWnd;
class QMainWindow;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // The frame's panes, bar, commands, messages and timer.
    static constexpr UINT kPaneMapNote = 1864;
    static constexpr UINT kPaneMapData = 1891;
    static constexpr UINT kMapBarResource = 7059;
    static constexpr UINT kCmdMapNote = 7060;
    static constexpr UINT kCmdMapData = 7061;
    static constexpr UINT kCmdNothing = 33106;
    static constexpr UINT kMsgOpenNoteArea = 1225;        // 0x4C9
    static constexpr UINT kMsgCloseNoteArea = 1226;       // 0x4CA
    static constexpr UINT kMsgCloseNoteAreaForget = 1227; // 0x4CB
    static constexpr UINT kMsgMapWindowRefresh = 1127;    // 0x467, to the data window
    static constexpr UINT kCreateControlNotify = 0x285E;
    static constexpr UINT_PTR kNoteTimerId = 8000;
    static constexpr int kDefaultNoteTimer = 800;
    static constexpr const char* kMapNoteTitle = "Map Note";
    static constexpr const char* kMapDataTitle = "Map Data";
    static constexpr const char* kMapBarTitle = "Map Bar";
    // The main window's right-hand map pane, closed while no map is active.
    static constexpr UINT kMainMapPane = 167;

    // What the frame does to the main window's map controls. The program's
    // main frame installs its own; without one the frame leaves them alone.
    class MainWindowControls {
    public:
        virtual ~MainWindowControls() = default;
        virtual void EnableZoomBox(bool enable) = 0;
        // The zoom box shows a rate ("150%"); a rate it does not list
        // leaves it showing none.
        virtual void ShowZoomRate(const std::string& rate) = 0;
        virtual void CloseMainPane(UINT paneId) = 0;
    };
    static void SetMainWindowControls(std::shared_ptr<MainWindowControls> controls);
    // Shows a page's zoom in the main window's zoom box.
    static void ShowMainZoom(double zoom);

    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The map's name, with " *" while it has unsaved changes (the map's tab
    // shows the same text).
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    static constexpr const char* kModifiedMark = " *";
    QMainWindow* GetMainWindowWidget() const override;
    void SetClientWidget(QWidget* w) override;

    // The page view shown: the active view when it is a map view, or the
    // current page of the tabbed view.
    CTopologyView* GetMapView() const;
    void ShowDatasetPane(bool) {}
    bool IsDatasetPaneShown() const { return false; }
    void OnMapViewInitialUpdate() {}

    // Shows the pane of the frame's own manager, or closes it.
    void ShowPane(UINT paneId, bool show);
    bool HasMapNotePane() const;
    // The note area is open and the note (data) pane is current.
    bool IsMapNotePaneShown() const;
    bool IsMapDataPaneShown() const;
    bool IsNoteAreaOpen() const;
    // Where floating map windows go: the client area's right edge less the
    // map view's scroll bar, 28 pixels below its top, on screen.
    CPoint GetTopRightAnchor();
    // Posts 1127 to the data window when it is a live window.
    void PostMapWindowMessage();
    CQVDockingPaneManager* GetDockingPaneManager() const { return m_paneManager.get(); }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars.get(); }
    UINT_PTR GetNoteTimer() const { return m_nNoteTimer; }
    int GetNoteTimerPeriod() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnMdiActivateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenNoteArea(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseNoteArea(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseNoteAreaForget(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMapNote();
    afx_msg void OnMapData();
    afx_msg void OnUpdateMapNote(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMapData(CCmdUI* pCmdUI);
    afx_msg void OnNothing() {}
    afx_msg void OnUpdateNothing(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnMDIActivate(BOOL bActivate);
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    CQVDockingPaneSplitterWnd* NoteSplitter() const;
    // A left click at the centre of the splitter, which toggles it.
    void ClickSplitterCentre();
    // Makes the pane current in an open area, opening it first when needed.
    void ShowInArea(UINT paneId, bool note);
    void StartNoteTimer();

    std::unique_ptr<CQVDockingPaneManager> m_paneManager;
    std::unique_ptr<CXTPCommandBars> m_commandBars;
    QMainWindow* m_body = nullptr;
    QWidget* m_pendingClient = nullptr;
    bool m_bFirstActivation = true;
    UINT_PTR m_nNoteTimer = 0;
    bool m_bNoteCurrent = false;
    bool m_bDataCurrent = false;

    DECLARE_MESSAGE_MAP()
};
