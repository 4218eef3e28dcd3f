// A mini-map: a small skinned window beside the program's documents with a
// map document and map page view of its own, as a floating popup, a preview
// or a child of another window. A button at its bottom left opens the map
// as a normal map document. The window object owns itself: it goes once its
// window has been destroyed and leaves the manager then.
#pragma once

#include "maps/CBmpButton.h"

#include "mfc/CWnd.h"

#include <QColor>

#include <string>

class CExTopView;
class CFrameWnd;

class CMinMapWnd : public CWnd {
public:
    static constexpr UINT kCmdOpenAsMap = 6287;
    // Extended styles: a tool window, and a topmost one.
    static constexpr DWORD kExToolWindow = 128;
    static constexpr DWORD kExToolTopmost = 136;
    static inline const QColor kBackground{231, 231, 214};
    // The map sits inside the border: this much is left free on each side.
    static constexpr int kMapLeft = 24, kMapTop = 32, kMapRight = 24, kMapBottom = 37;
    // The close box at the top right of the border.
    static constexpr int kCloseSize = 14;
    static constexpr int kMinWidth = 200, kMinHeight = 300;

    CMinMapWnd();
    ~CMinMapWnd() override;

    // Makes the window with its frame, view, document and map: the map file
    // at path, or a new empty map without one. False when any is missing.
    BOOL Create(const CRect& rect, CWnd* parent, DWORD exStyle, const char* path, DWORD style);
    // Empties the view's map and sizes it to the window.
    void ResetMap();

    CExTopView* GetView() const { return m_pView; }
    CFrameWnd* GetFrame() const { return m_pFrame; }
    const std::string& GetPath() const { return m_path; }
    const CBmpButton& GetOpenButton() const { return m_button; }

    // Where the map goes in a client area of that size, and the close box.
    static QRect MapRectOf(QSize client);
    static QRect CloseRectOf(QSize client);
    // The button's place in a client area of that size.
    QPoint ButtonPosition(QSize client) const;

    // Opens the mini-map as a map document (the button's command): a new map
    // is stored in a temporary file first; the mini-map then closes.
    afx_msg void OnOpenAsMap();

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    void PostNcDestroy() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool MakeMap(const CRect& rect, const char* path);
    void PlaceChildren(QSize client);

    CBmpButton m_button;
    CFrameWnd* m_pFrame = nullptr;
    CExTopView* m_pView = nullptr;
    std::string m_path;
    DWORD m_exStyle = 0;
    bool m_closePressed = false;
    bool m_bDeleting = false;
};
