// Device contexts over QPainter, with the GDI objects the drawing code
// selects into them. A CDC either wraps a painter it is given or paints into
// its own bitmap (a memory DC); CPaintDC paints a window inside WM_PAINT.
#pragma once

#include "mfc/AfxTypes.h"
#include "mfc/CString.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>

#include <memory>

// Puts GDI-style drawing calls on top of QPainter, with pens, brushes, fonts and bitmaps as thin
// holders of the matching Qt value. A CDC keeps plain pointers to the selected objects, default
// ones of its own, and the colours, background mode, origin and current point that make up its
// drawing state. Its painter pointer starts null and may refer to a borrowed painter or to one the
// DC owns, so IsValid tells whether there is anything to draw with. The two window DCs at the end
// add a window pointer to that shared base and have their own constructors and destructors.
class QPainter;
class CWnd;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// DT_TOP and DT_LEFT are zero, so a mask test can not find them: they hold when the competing bits
// are absent. The rest combine with OR, e.g. DT_CENTER | DT_VCENTER | DT_SINGLELINE is 0x25.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr int NULL_BRUSH = 5;
constexpr int NULL_PEN = 8;
constexpr int MM_TEXT = 1;
constexpr DWORD SRCCOPY = 0x00CC0020;

// A COLORREF keeps red in the low byte, the reverse of Qt's #rrggbb order, so the channels are
// passed one by one: 0x000000FF becomes QColor(255, 0, 0), opaque red.
inline QColor AfxColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
// Alpha is lost, so a half-transparent red and an opaque one give the same COLORREF.
inline COLORREF AfxColorRef(const QColor& c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    enum class Kind { Pen, Brush, Font, Bitmap };
    // Lets the holder of a plain CGdiObject*, such as the result of SelectStockObject, learn the
    // concrete type before casting.
    virtual Kind GetKind() const = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    Kind GetKind() const override { return Kind::Pen; }
    QPen m_pen{Qt::black};
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit because COLORREF is a plain integer, which would otherwise turn silently into a
    // brush wherever one is expected.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    Kind GetKind() const override { return Kind::Brush; }
    QBrush m_brush{Qt::white};
};

class CFont : public CGdiObject {
public:
    // nPointSize is in tenths of a point, as the framework takes it.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, class CDC* pDC = nullptr);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    Kind GetKind() const override { return Kind::Font; }
    QFont m_font;
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadFromFile(LPCTSTR path);
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    // Read from the image itself, so a bitmap with nothing loaded or created reports 0 by 0.
    CSize GetBitmapDimension() const { return CSize(m_image.width(), m_image.height()); }
    Kind GetKind() const override { return Kind::Bitmap; }
    QImage m_image;
};

class CDC {
public:
    CDC();
    explicit CDC(QPainter* painter);
    // Defined out of line because QPainter is only forward-declared here and unique_ptr needs the
    // full type to delete it.
    virtual ~CDC();

    // A memory DC: it paints into the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    QPainter* GetPainter() const { return painter_; }
    BOOL IsValid() const { return painter_ != nullptr; }

    // The overload follows the static type of the pointer. A CGdiObject* matches none of the four
    // without a cast, and a bare nullptr is ambiguous.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectStockObject(int nIndex);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return bkColor_; }
    int SetBkMode(int nBkMode);
    // The argument is ignored and the mode stays MM_TEXT, so asking for another mapping mode does
    // not rescale coordinates.
    int SetMapMode(int nMapMode) { return MM_TEXT; }
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const { return viewportOrg_; }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    // Reads r without a null check, so the caller must pass a real rectangle; the LPCRECT form of
    // Ellipse does the same.
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Polyline(const POINT* pts, int n);
    BOOL Polygon(const POINT* pts, int n);
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void FillRect(LPCRECT r, CBrush* pBrush);
    void FrameRect(LPCRECT r, CBrush* pBrush);
    BOOL TextOut(int x, int y, const CString& str);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(const CString& str) const;
    // One width and height serve both source and destination, so the parameters leave no way to
    // ask for scaling.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL DrawBitmap(const CBitmap& bitmap, int x, int y);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF c);

protected:
    void ApplyTextPen();
    QPainter* painter_ = nullptr;
    // Set only when the DC owns its painter; being a unique_ptr, it also makes a CDC non-copyable.
    std::unique_ptr<QPainter> ownPainter_;
    CBitmap* bitmap_ = nullptr;
    // These selections are not owned: deleting a selected object while the DC still points to it
    // leaves the pointer dangling.
    CPen* pen_ = nullptr;
    CBrush* brush_ = nullptr;
    CFont* font_ = nullptr;
    // Held by value, so they live as long as the DC; their own initialisers make the pen black and
    // the brush white.
    CPen defaultPen_;
    CBrush defaultBrush_;
    CFont defaultFont_;
    // QPainter has no current position, so the point that links MoveTo to the next LineTo has to
    // be kept here.
    CPoint current_;
    CPoint viewportOrg_;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
    bool memoryDC_ = false;
};

// Paints a window; valid only while the window handles WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    CRect m_rcPaint;

private:
    CWnd* wnd_;
};

// Outside WM_PAINT a window's surface can not be painted under Qt; a client
// DC paints an off-screen bitmap of the window's size and asks for a repaint.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    CWnd* wnd_;
    // Destroyed before the CDC base and its ownPainter_, while Qt wants a painter ended before its
    // paint device goes. The destructor body is the last point at which both still exist.
    CBitmap surface_;
};
