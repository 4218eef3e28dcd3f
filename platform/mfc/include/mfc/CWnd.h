// CWnd: a window of the program, owning the QWidget that shows it. Its
// handle is registered with the window layer, so posted messages and timers
// find it while it lives; Qt input and resize events reach PreTranslateMessage
// and WindowProc as the Windows messages the handlers expect.
#pragma once

#include "mfc/CCmdTarget.h"
#include "win32/Messages.h"
#include "win32/WindowRegistry.h"
#include "win32/WindowStyles.h"

#include <memory>

#include <QPointer>
#include <QWidget>

class CDC;
class CMenu;
class CFrameWnd;
class CScrollBar;

class CWnd : public CCmdTarget, public win32::MessageTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
    // The CWnd that owns widget w (or its nearest owned ancestor), or null.
    static CWnd* FromWidget(const QWidget* w, bool searchParents = false);

    // Creates a plain child or top-level window with a widget that paints
    // through WM_PAINT.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, void* pParam = nullptr);
    virtual BOOL DestroyWindow();

    // Attaches an existing widget (created by a subclass) as this window's:
    // registers the handle, installs the message filter, sends WM_CREATE.
    // Returns FALSE (and leaves nothing registered) when OnCreate refuses.
    BOOL AttachWidget(QWidget* widget, CWnd* pParentWnd, UINT nID, DWORD dwStyle, const RECT* rect,
                      LPCTSTR lpszWindowName, void* pCreateParams = nullptr);
    QWidget* GetWidget() const { return widget_.data(); }
    QWidget* TargetWidget() const override { return widget_.data(); }
    // Where a paint DC draws (a scroll view's viewport, for one).
    virtual QWidget* GetPaintWidget() const { return widget_.data(); }

    // Messages.
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called with the command's id when a command reaches a window outside
    // any other command's handling (one thing the engineer asked for begins),
    // and with 0 when it has been handled.
    static void SetCommandHook(void (*hook)(unsigned command));
    // A command the engineer chose that its chooser carries out itself (a
    // menu tracked for its choice): told to the hook as a command begun.
    static void NoteCommandChosen(unsigned command);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void PostNcDestroy() {}
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    LRESULT Default();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    // Runs the PreTranslateMessage of every window from pMsg's target up to
    // (and including) this one; TRUE when one of them swallowed the message.
    BOOL WalkPreTranslateTree(MSG* pMsg);

    // Window state.
    BOOL ShowWindow(int nCmdShow);
    // Lets files dropped onto the window arrive as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const;
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT p) const;
    void ScreenToClient(LPPOINT p) const;
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPRECT r) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    void RedrawWindow() { Invalidate(); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return GetParent(); }
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    BOOL IsChild(const CWnd* pWnd) const;
    DWORD GetStyle() const { return style_; }
    DWORD GetExStyle() const { return 0; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const { return static_cast<int>(nID_); }
    int SetDlgCtrlID(int nID);
    CWnd* GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void BringWindowToTop();
    void SetForegroundWindow() { BringWindowToTop(); }
    void SetRedraw(BOOL bRedraw = TRUE);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // The mouse capture: one window at a time holds it. Qt already sends a
    // held button's moves to the pressed widget; the capture says which
    // window a drag belongs to, and losing it sends WM_CAPTURECHANGED.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    // The cursor over the client area from now on, as ::SetCursor does for
    // the window under the mouse; Qt::ArrowCursor gives the default back.
    void SetClientCursor(Qt::CursorShape shape);

    // Default handlers, reached through the ON_WM_* entries.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) { return 0; }
    afx_msg void OnDestroy() {}
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy) {}
    afx_msg void OnMove(int x, int y) {}
    afx_msg void OnTimer(UINT_PTR nIDEvent) {}
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) {}
    afx_msg void OnSetFocus(CWnd* pOldWnd) {}
    afx_msg void OnKillFocus(CWnd* pNewWnd) {}
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point) {}
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {}
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) {}
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) {}
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) {}
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point) {}
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point) {}
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point) {}
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point) {}
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point) {}
    // WM_SETCURSOR reaches only windows whose map has an entry for it.
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) { return FALSE; }
    afx_msg void OnCaptureChanged(CWnd* pWnd) {}
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) {}
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return FALSE; }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) { return FALSE; }
    afx_msg void OnGetMinMaxInfo(void*) {}

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    // Makes the widget for Create; controls override it.
    virtual QWidget* CreateWidget(QWidget* parent, DWORD dwStyle);
    // The widget children are placed into (a frame's client area).
    virtual QWidget* GetClientWidget() const { return widget_.data(); }
    // Called for WM_NCDESTROY after the handle is gone.
    void ReleaseWidget();

    QPointer<QWidget> widget_;
    DWORD style_ = 0;
    UINT nID_ = 0;
    const MSG* currentMsg_ = nullptr;
    bool destroying_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    friend class CWndEventFilter;
};

// The Qt virtual key of e as a Windows virtual-key code (0 when none).
UINT AfxVirtualKeyFromQt(int qtKey);

// Ends the mouse capture; the window that held it gets WM_CAPTURECHANGED.
BOOL ReleaseCapture();

constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
// Hit-test codes of WM_SETCURSOR.
constexpr UINT HTCLIENT = 1;
constexpr UINT HTHSCROLL = 6;
constexpr UINT HTVSCROLL = 7;

// The state of a mouse button or modifier key as of the input message being
// handled (negative while it is down), taken from the events the windows saw.
short GetKeyState(int nVirtKey);
// The cursor in screen coordinates as of the last mouse input a window saw
// (where it was when the message being handled was made), else where the
// system says it is.
BOOL GetCursorPos(LPPOINT lpPoint);

// Raises a Qt widget for the CWnd framework that paints through WM_PAINT.
class CWndWidgetAccess {
public:
    static QWidget* MakePaintingWidget(CWnd* owner, QWidget* parent);
};
