// Frame windows. A frame is a QMainWindow; an MDI frame holds its children in
// a QMdiArea and an MDI child is a QMdiSubWindow around its view. Commands
// route as the framework routes them: the MDI frame offers a command to its
// active child first, a frame to its active view (and through it the
// document and template), then to itself, then to the application.
#pragma once

#include "mfc/CWnd.h"

#include <vector>

class CView;
class CDocument;
class CDocTemplate;
class CMDIChildWnd;
class QMdiArea;
class QMainWindow;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT FWS_ADDTOTITLE = 0x00008000L;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = CRect(), CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    virtual CView* GetActiveView() const { return activeView_; }
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void RecalcLayout(BOOL bNotify = TRUE) {}
    BOOL IsFrameWnd() const { return TRUE; }
    // Asks every command target of the routing for ON_UPDATE_COMMAND_UI.
    void UpdateCommandUI(CCmdUI* pCmdUI, BOOL bDisableIfNoHndler = TRUE);
    // The main window the frame's bars and panes go into; a frame whose
    // widget is no main window (an MDI child) may give one of its own.
    virtual QMainWindow* GetMainWindowWidget() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The frame's handlers kept outside its own message map (command groups of
    // their own), asked after that map and before the application.
    virtual BOOL OnFrameTargetsCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
        return FALSE;
    }

    // Places w as the frame's client area (the view, or an MDI area).
    virtual void SetClientWidget(QWidget* w);

    CString m_strTitle;
    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    QWidget* GetClientWidget() const override;
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();

    CView* activeView_ = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                   CCreateContext* pContext = nullptr) override;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile();
    QMdiArea* GetMdiArea() const { return mdiArea_; }
    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The children in creation order.
    std::vector<CMDIChildWnd*> GetChildFrames() const;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Tells the child that lost the MDI activation and the one that gained
    // it (WM_MDIACTIVATE, wParam the child losing it, lParam the one gaining
    // it). A change of the application's activation leaves the current child
    // as it is, so it sends nothing.
    void NotifyMdiActivation();
    friend class CMDIChildWnd;
    QMdiArea* mdiArea_ = nullptr;
    HWND mdiActive_ = nullptr;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                   CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return mdiFrame_; }
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    void MDIMaximize();
    void ActivateFrame(int nCmdShow = -1) override;
    void SetClientWidget(QWidget* w) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    QWidget* GetClientWidget() const override;
    CMDIFrameWnd* mdiFrame_ = nullptr;
    afx_msg void OnClose();
    // The active child that goes is told it lost the activation first.
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
