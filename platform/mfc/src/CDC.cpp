// GDI drawing over QPainter. The pen draws outlines and lines, the brush
// fills, the text colour and background mode apply to text, as in GDI.
#include "mfc/CDC.h"

#include "mfc/CWnd.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

// Draws through a QPainter on behalf of GDI-style calls. Pens, brushes and fonts wrap Qt values
// that SelectObject copies into the painter, so changing a selected object shows up after it is
// selected again. The painter is either lent by the caller or opened by the context itself on a
// bitmap or a widget, and drawing calls do nothing while there is none. Text colours and
// background mode are kept apart from the pen and applied around text output. The paint context
// opens its painter on the window's widget, the client context on an image the size of the client
// area.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    m_pen = QPen(AfxColor(crColor));
    // Width 0 makes a Qt cosmetic pen, one pixel wide under any scaling; negative widths end up
    // there too.
    m_pen.setWidth(std::max(nWidth, 0));
    switch (nPenStyle) {
    case PS_DASH:
        m_pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        m_pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        m_pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        m_pen.setStyle(Qt::DashDotDotLine);
        break;
    case PS_NULL:
        m_pen.setStyle(Qt::NoPen);
        break;
    default:
        m_pen.setStyle(Qt::SolidLine);
        break;
    }
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    m_brush = QBrush(AfxColor(crColor));
    return TRUE;
}

// The size is in tenths of a point: 105 gives 10.5 points.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC*) {
    m_font = QFont(QString::fromUtf8(lpszFaceName ? lpszFaceName : ""));
    m_font.setPointSizeF(nPointSize / 10.0);
    return TRUE;
}

// The sign of the height is dropped, so 16 and -16 both give 16 pixels, and 0 keeps the font's
// default size. Weight has two steps: 700 and up is bold, 600 is not.
BOOL CFont::CreateFont(int nHeight, int, int, int, int nWeight, BYTE bItalic, BYTE bUnderline,
                       BYTE cStrikeOut, BYTE, BYTE, BYTE, BYTE, BYTE, LPCTSTR lpszFacename) {
    m_font = QFont(QString::fromUtf8(lpszFacename ? lpszFacename : ""));
    if (nHeight != 0)
        m_font.setPixelSize(std::abs(nHeight));
    if (nWeight >= 700)
        m_font.setBold(true);
    m_font.setItalic(bItalic != 0);
    m_font.setUnderline(bUnderline != 0);
    m_font.setStrikeOut(cStrikeOut != 0);
    return TRUE;
}

// A failed load returns FALSE and also discards the image held before, as QImage::load does.
BOOL CBitmap::LoadFromFile(LPCTSTR path) {
    return m_image.load(QString::fromUtf8(path ? path : ""));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight) {
    // A zero-sized QImage is null and cannot be painted on, so a 0 by 0 request yields one white
    // pixel.
    m_image = QImage(std::max(nWidth, 1), std::max(nHeight, 1), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::white);
    return TRUE;
}

CDC::CDC() = default;

// The painter is borrowed: DeleteDC does not end it, so the caller must keep it alive while this
// context draws. Its font becomes the default, which lets a caller that selects the returned old
// font back restore it.
CDC::CDC(QPainter* painter) : painter_(painter) {
    if (painter_ != nullptr) {
        defaultFont_.m_font = painter_->font();
        painter_->setPen(defaultPen_.m_pen);
        painter_->setBrush(defaultBrush_.m_brush);
    }
}

CDC::~CDC() {
    DeleteDC();
}

// There is no painter yet; drawing calls return FALSE until a bitmap is selected.
BOOL CDC::CreateCompatibleDC(CDC*) {
    DeleteDC();
    memoryDC_ = true;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (ownPainter_) {
        // Painting has to end while the image or widget under the painter still exists.
        ownPainter_->end();
        ownPainter_.reset();
        painter_ = nullptr;
    }
    bitmap_ = nullptr;
    return TRUE;
}

// The first call returns the context's own default pen rather than null, so callers can put the
// old pen back. The pointer is kept, not the object, so the pen must outlive its selection. A null
// argument leaves the painter's pen as it was.
CPen* CDC::SelectObject(CPen* pPen) {
    CPen* old = pen_ ? pen_ : &defaultPen_;
    pen_ = pPen;
    if (painter_ && pPen)
        painter_->setPen(pPen->m_pen);
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    CBrush* old = brush_ ? brush_ : &defaultBrush_;
    brush_ = pBrush;
    if (painter_ && pBrush)
        painter_->setBrush(pBrush->m_brush);
    return old;
}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* old = font_ ? font_ : &defaultFont_;
    font_ = pFont;
    if (painter_ && pFont)
        painter_->setFont(pFont->m_font);
    return old;
}

// Works on memory contexts alone; others return null and stay unchanged. The first selection also
// returns null, and selecting that null back ends painting on the bitmap.
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    CBitmap* old = bitmap_;
    if (!memoryDC_)
        return nullptr;
    // The old painter ends before the new one opens, because Qt allows one active painter per
    // image and the same bitmap may be selected again.
    if (ownPainter_) {
        ownPainter_->end();
        ownPainter_.reset();
        painter_ = nullptr;
    }
    bitmap_ = pBitmap;
    if (pBitmap != nullptr && !pBitmap->m_image.isNull()) {
        ownPainter_ = std::make_unique<QPainter>(&pBitmap->m_image);
        painter_ = ownPainter_.get();
        // A new painter starts with Qt's defaults, so the earlier selections are copied in again.
        painter_->setPen(pen_ ? pen_->m_pen : defaultPen_.m_pen);
        painter_->setBrush(brush_ ? brush_->m_brush : defaultBrush_.m_brush);
        if (font_)
            painter_->setFont(font_->m_font);
    }
    return old;
}

// The stock objects are static and shared by all contexts, so a returned or stored pointer to them
// stays valid. An index other than these two returns null and changes no selection.
CGdiObject* CDC::SelectStockObject(int nIndex) {
    static CBrush nullBrush = [] {
        CBrush b;
        b.m_brush = QBrush(Qt::NoBrush);
        return b;
    }();
    static CPen nullPen = [] {
        CPen p;
        p.m_pen = QPen(Qt::NoPen);
        return p;
    }();
    if (nIndex == NULL_BRUSH)
        return SelectObject(&nullBrush);
    if (nIndex == NULL_PEN)
        return SelectObject(&nullPen);
    return nullptr;
}

COLORREF CDC::SetTextColor(COLORREF c) {
    return std::exchange(textColor_, c);
}
COLORREF CDC::SetBkColor(COLORREF c) {
    return std::exchange(bkColor_, c);
}
int CDC::SetBkMode(int nBkMode) {
    return std::exchange(bkMode_, nBkMode);
}

// translate() is relative, so the painter moves by the difference: going from (10, 10) to (25, 5)
// shifts it by (15, -5).
CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old = viewportOrg_;
    if (painter_)
        painter_->translate(x - old.x, y - old.y);
    viewportOrg_ = CPoint(x, y);
    return old;
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(current_, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    if (!painter_)
        return FALSE;
    painter_->drawLine(current_.x, current_.y, x, y);
    current_ = CPoint(x, y);
    return TRUE;
}

// With a one-pixel pen Qt's outline covers one pixel more than its width and height. Corners (0,
// 0) and (10, 10) give drawRect(0, 0, 9, 9), which touches pixels 0 to 9.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    if (!painter_)
        return FALSE;
    // GDI's rectangle excludes the right and bottom edges.
    painter_->drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    return TRUE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!painter_)
        return FALSE;
    // GDI gives the full width and height of the corner ellipse, Qt wants radii: 12 becomes 6.
    painter_->drawRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), x3 / 2.0, y3 / 2.0);
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    if (!painter_)
        return FALSE;
    painter_->drawEllipse(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int n) {
    if (!painter_ || pts == nullptr || n < 2)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < n; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    painter_->drawPolyline(poly);
    return TRUE;
}

// Qt joins the last point to the first and fills with the selected brush, so the caller need not
// repeat the first point.
BOOL CDC::Polygon(const POINT* pts, int n) {
    if (!painter_ || pts == nullptr || n < 3)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < n; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    painter_->drawPolygon(poly);
    return TRUE;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, c);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    if (painter_)
        painter_->fillRect(x, y, cx, cy, AfxColor(c));
    bkColor_ = c; // GDI sets the background colour doing this
}

void CDC::FillRect(LPCRECT r, CBrush* pBrush) {
    if (painter_ && pBrush)
        painter_->fillRect(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top), pBrush->m_brush);
}

void CDC::FrameRect(LPCRECT r, CBrush* pBrush) {
    if (!painter_ || !pBrush)
        return;
    // save and restore keep the selected pen and brush, since the frame is a one-pixel line in the
    // given brush's colour.
    painter_->save();
    painter_->setPen(QPen(pBrush->m_brush.color()));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(r->left, r->top, r->right - r->left - 1, r->bottom - r->top - 1);
    painter_->restore();
}

// Overwrites the painter's pen, so callers wrap it in save and restore; it also needs a painter.
void CDC::ApplyTextPen() {
    painter_->setPen(AfxColor(textColor_));
    painter_->setBackground(AfxColor(bkColor_));
    painter_->setBackgroundMode(bkMode_ == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    if (!painter_)
        return FALSE;
    painter_->save();
    ApplyTextPen();
    QFontMetrics fm(painter_->font());
    // y is the top of the text but Qt draws from the baseline: with y 20 and an ascent of 12, the
    // baseline is at 32.
    painter_->drawText(x, y + fm.ascent(), str.ToQString());
    painter_->restore();
    return TRUE;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    // Measuring works without a painter, from the selected font or else Qt's default.
    QFontMetrics fm(painter_ ? painter_->font() : (font_ ? font_->m_font : QFont()));
    QRect r(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    int flags = 0;
    flags |=
        (nFormat & DT_CENTER) ? Qt::AlignHCenter : ((nFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    flags |=
        (nFormat & DT_VCENTER) ? Qt::AlignVCenter : ((nFormat & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
    if (nFormat & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (nFormat & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    QString text = str.ToQString();
    // Shortened before measuring, so the bounds and the returned height are those of the text with
    // its ellipsis.
    if (nFormat & DT_END_ELLIPSIS)
        text = fm.elidedText(text, Qt::ElideRight, r.width());
    QRect bounds = fm.boundingRect(r, flags, text);
    // A measuring call moves the right and bottom edges and draws nothing.
    if (nFormat & DT_CALCRECT) {
        lpRect->right = lpRect->left + bounds.width();
        lpRect->bottom = lpRect->top + bounds.height();
        return bounds.height();
    }
    if (painter_) {
        painter_->save();
        ApplyTextPen();
        painter_->drawText(r, flags, text);
        painter_->restore();
    }
    return bounds.height();
}

CSize CDC::GetTextExtent(const CString& str) const {
    QFontMetrics fm(painter_ ? painter_->font() : (font_ ? font_->m_font : QFont()));
    return CSize(fm.horizontalAdvance(str.ToQString()), fm.height());
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD) {
    // The source needs a selected bitmap, as the pixels are read from its image and not from a
    // screen.
    if (!painter_ || !pSrcDC || !pSrcDC->bitmap_)
        return FALSE;
    painter_->drawImage(QRect(x, y, nWidth, nHeight), pSrcDC->bitmap_->m_image,
                        QRect(xSrc, ySrc, nWidth, nHeight));
    return TRUE;
}

BOOL CDC::DrawBitmap(const CBitmap& bitmap, int x, int y) {
    if (!painter_ || bitmap.m_image.isNull())
        return FALSE;
    painter_->drawImage(x, y, bitmap.m_image);
    return TRUE;
}

// Reads the selected bitmap, so a context drawing straight on a widget gets -1, as does a point
// outside the image.
COLORREF CDC::GetPixel(int x, int y) const {
    if (!bitmap_ || !bitmap_->m_image.valid(x, y))
        return static_cast<COLORREF>(-1);
    return AfxColorRef(bitmap_->m_image.pixelColor(x, y));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    if (painter_) {
        painter_->save();
        painter_->setPen(AfxColor(c));
        painter_->drawPoint(x, y);
        painter_->restore();
    }
    return c;
}

CPaintDC::CPaintDC(CWnd* pWnd) : wnd_(pWnd) {
    QWidget* w = pWnd ? pWnd->GetPaintWidget() : nullptr;
    // A widget takes one painter at a time. If it is busy, or begin fails, painter_ stays as it
    // was and m_rcPaint is not set here.
    if (w != nullptr && w->paintingActive() == false) {
        ownPainter_ = std::make_unique<QPainter>();
        if (ownPainter_->begin(w)) {
            painter_ = ownPainter_.get();
            painter_->setPen(defaultPen_.m_pen);
            painter_->setBrush(defaultBrush_.m_brush);
            m_rcPaint = CRect(0, 0, w->width(), w->height());
        } else {
            ownPainter_.reset();
        }
    }
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd) : wnd_(pWnd) {
    CRect rc;
    if (pWnd)
        pWnd->GetClientRect(&rc);
    surface_.CreateCompatibleBitmap(this, rc.Width(), rc.Height());
    // Must be set before SelectObject, which refuses bitmaps on a context that is not a memory
    // one.
    memoryDC_ = true;
    SelectObject(&surface_);
}

CClientDC::~CClientDC() {
    // surface_ is destroyed before the base destructor runs, so painting on it has to end here.
    // The window is used after that and must still exist.
    DeleteDC();
    if (wnd_)
        wnd_->Invalidate();
}
