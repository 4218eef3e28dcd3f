// The sheet tabs of a multi-page map: a tab row along the bottom of the page
// area, drawn as slanted sheet tabs with per-tab colours and a marker in
// front of the master page's name. A right-button release goes to the owner
// as message 0x437; a click on another tab goes through the page container.
#pragma once

#include "mfc/CWnd.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

class QTabBar;
class CExcelTabView;

constexpr UINT WM_TAB_RBUTTONUP = 0x0437;

// Sent with WM_TAB_RBUTTONUP: the click point in screen coordinates.
struct TabRightClickRecord {
    NMHDR hdr;
    int reserved[4];
    int x;
    int y;
};

class CQVExcelTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CQVExcelTabCtrl)
public:
    CQVExcelTabCtrl();
    ~CQVExcelTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetPageTheme();
    void SetGripperPosition(int pos, BOOL redraw) { m_gripper = pos; }

    int GetItemCount() const;
    int InsertItem(int index, LPCTSTR text, CWnd* window);
    BOOL DeleteItem(int index);
    CWnd* GetItemWindow(int index) const;
    int FindItemWindow(const CWnd* window) const; // the count when absent
    CString GetItemText(int index) const;
    void SetItemText(int index, LPCTSTR text);
    int GetCurSel() const;
    void SetCurSel(int index);
    // Index of the tab under a client point, or -1.
    int HitTest(CPoint client) const;
    void SetTabBackColor(int index, QColor color);
    void SetSelTabBackColor(int index, QColor color);
    QColor GetTabBackColor(int index) const;
    QColor GetSelTabBackColor(int index) const;

    int GetCurrentPage() const { return m_nCurrentPage; }
    void SetCurrentPage(int page) { m_nCurrentPage = page; }

    QTabBar* GetTabBar() const { return m_bar; }
    // Screen point of a tab's centre, for tests and the keyboard.
    CPoint GetTabCenter(int index) const;

    // A right-button release at a client point of the tab row.
    void OnTabRButtonUp(CPoint client);
    // A left click on tab index (the page change).
    void OnTabLButtonDown(int index);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    QWidget* GetClientWidget() const override;

private:
    CExcelTabView* GetContainer() const;
    QTabBar* m_bar = nullptr;
    QWidget* m_area = nullptr;
    int m_nCurrentPage = -1;
    int m_gripper = 30;
    std::vector<CWnd*> m_windows;
};

// Draws one sheet tab: a trapezoid in the tab's colour, its text, and the
// master marker over a leading "$  " of the text.
class CQVExcelTabCtrlTheme {
public:
    static constexpr const char* kMasterMarker = "$  ";
    // Returns the horizontal advance of the tab (text width plus slants).
    static int DrawTab(QPainter& painter, QPoint topLeft, int height, const QString& text, bool selected,
                       QColor back, QColor textColor, bool bottom);
    static int TabWidth(const QFontMetrics& fm, const QString& text, int height);
    static QColor EdgeColor() { return QColor(128, 128, 128); }
};
