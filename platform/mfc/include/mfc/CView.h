// Views: the window that shows a document inside a frame. OnPaint prepares a
// paint DC and calls OnDraw; a scroll view paints its viewport shifted by the
// scroll position.
#pragma once

#include "mfc/CWnd.h"

class CDocument;
class CDC;
struct CCreateContext;

constexpr UINT WM_INITIALUPDATE = 0x0364;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;

    virtual void OnDraw(CDC* pDC) {}
    virtual void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) {}
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocument* m_pDocument = nullptr;

protected:
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = CSize(),
                        const SIZE& sizeLine = CSize());
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return total_; }
    void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) override;
    QWidget* GetPaintWidget() const override;
    // The sizes in use: the total size and the page and line steps of the
    // scroll bars (the defaults when none were given).
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // The scroll view's own wheel handling: the system's number of lines per
    // notch, up for a positive delta; TRUE when the position changed.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    void UpdateBars();
    CSize total_;
    CSize page_;
    CSize line_;
};
