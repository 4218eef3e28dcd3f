// The mini-map window: border, close box and open button drawn by the
// window itself, and inside them a frame with the map page view and its
// single-page document.
#include "maps/minimap/CMinMapWnd.h"

#include "maps/CExTopView.h"
#include "maps/CTopologyDoc.h"
#include "maps/minimap/CMinMapWndManager.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CDC.h"
#include "mfc/CFrameWnd.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>
#include <QWidget>

#include <filesystem>

namespace fs = std::filesystem;

// Hosts a map page view inside a small window that draws its own border, close box and open
// button. Create makes the window, then MakeMap builds document, frame and view inside it and sets
// m_pFrame and m_pView once all of them exist. OnDestroy clears both pointers, so code that uses
// them tests them first. Painting, layout and hit testing take their rectangles from the same
// helpers, which depend on the client size alone. Closing and opening as a map go through posted
// messages, and PostNcDestroy frees the object after its window.
BEGIN_MESSAGE_MAP(CMinMapWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
ON_COMMAND(CMinMapWnd::kCmdOpenAsMap, &CMinMapWnd::OnOpenAsMap)
END_MESSAGE_MAP()

namespace {

// The open button's three looks (normal, hot, pressed): a small map sheet
// with an arrow out of it.
QPixmap OpenButtonStrip() {
    constexpr int w = 22, h = 18;
    QPixmap strip(w * 3, h);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor faces[] = {QColor(214, 214, 196), QColor(240, 236, 200), QColor(190, 190, 170)};
    for (int i = 0; i < 3; ++i) {
        // The half-pixel offset puts the outline on whole pixels, and w - 1 keeps it inside its
        // own cell: the second face runs from 22.5 to 43.5.
        const QRectF face(i * w + 0.5, 0.5, w - 1, h - 1);
        p.setPen(QColor(120, 120, 100));
        p.setBrush(faces[i]);
        p.drawRoundedRect(face, 3, 3);
        p.setPen(QPen(QColor(60, 90, 140), 1.5));
        p.drawRect(QRectF(i * w + 5, 5, 9, 8));
        p.drawLine(QPointF(i * w + 11, 9), QPointF(i * w + 17, 3));
        p.drawLine(QPointF(i * w + 13, 3), QPointF(i * w + 17, 3));
        p.drawLine(QPointF(i * w + 17, 3), QPointF(i * w + 17, 7));
    }
    return strip;
}

// QRect::right() is the last column inside, while CRect's right is the first one outside. Adding
// the width to the left edge bridges that: left 10 and width 100 give 110, not 109.
CRect ToCRect(const QRect& r) {
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace

CMinMapWnd::CMinMapWnd() {
    m_button.Load(OpenButtonStrip(), 0, 3);
    m_button.SetCommand(kCmdOpenAsMap, [this](UINT id) {
        // Posted rather than called, so the button finishes its mouse handling before OnOpenAsMap
        // runs.
        if (GetSafeHwnd())
            PostMessage(WM_COMMAND, id, 0);
    });
}

CMinMapWnd::~CMinMapWnd() {
    // Set before DestroyWindow, because PostNcDestroy would otherwise queue a second delete of
    // this object.
    m_bDeleting = true;
    if (GetSafeHwnd())
        DestroyWindow();
    // Needed for an object whose window was never made. After PostNcDestroy has already called it,
    // a second Forget finds nothing to remove.
    CMinMapWndManager::Instance()->Forget(this);
}

// A QRect built from two points includes both corners, hence the - 1. The width comes out as the
// client width less kMapLeft and kMapRight.
QRect CMinMapWnd::MapRectOf(QSize client) {
    return QRect(QPoint(kMapLeft, kMapTop),
                 QPoint(client.width() - kMapRight - 1, client.height() - kMapBottom - 1));
}

QRect CMinMapWnd::CloseRectOf(QSize client) {
    return QRect(client.width() - kCloseSize - 8, 9, kCloseSize, kCloseSize);
}

QPoint CMinMapWnd::ButtonPosition(QSize client) const {
    return QPoint(10, client.height() - m_button.GetSize().height() - 4);
}

QWidget* CMinMapWnd::CreateWidget(QWidget* parent, DWORD dwStyle) {
    if (dwStyle & WS_CHILD)
        return CWnd::CreateWidget(parent, dwStyle);
    // A popup is a window of its own over its owner, without a title bar:
    // the border is the mini-map's.
    QWidget* w = CWnd::CreateWidget(nullptr, dwStyle);
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if ((m_exStyle & kExToolTopmost) == kExToolTopmost)
        flags |= Qt::WindowStaysOnTopHint;
    // Set before the widget is shown, since Qt hides a visible widget whose window flags change.
    w->setWindowFlags(flags);
    // The flags are passed again because setParent without them would reset them and turn the
    // popup into a plain child.
    if (parent)
        w->setParent(parent->window(), w->windowFlags());
    return w;
}

// FALSE can also mean that the window exists but its map could not be made. The caller then
// deletes the object, and the destructor takes the window down.
BOOL CMinMapWnd::Create(const CRect& rect, CWnd* parent, DWORD exStyle, const char* path, DWORD style) {
    // Stored before CreateEx, as CreateWidget reads it to choose the popup's flags.
    m_exStyle = exStyle;
    if (!CWnd::CreateEx(exStyle, nullptr, "", style, rect, parent, 0))
        return FALSE;
    if (QWidget* w = GetWidget()) {
        // Qt no longer clears the background before painting, so OnPaint has to fill the whole
        // client area itself.
        w->setAttribute(Qt::WA_OpaquePaintEvent);
        w->setObjectName("MiniMap");
    }
    const QSize client(rect.Width(), rect.Height());
    m_button.SetPosition(ButtonPosition(client));
    return MakeMap(rect, path) ? TRUE : FALSE;
}

// Builds the page from a file, or as a blank layer-3 page when path is null or empty. A path that
// does not open leaves the document without a map, which ends in the failure branch.
bool CMinMapWnd::MakeMap(const CRect& rect, const char* path) {
    const QRect mapRect = MapRectOf(QSize(rect.Width(), rect.Height()));
    auto* doc = new CExTopDoc;
    // Off while building, so that losing its view does not free the document and the failure
    // branch can delete it exactly once.
    doc->m_bAutoDelete = FALSE;
    auto* frame = new CFrameWnd;
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(CExTopView);
    ctx.m_pCurrentDoc = doc;
    m_path.clear();
    bool made = frame->Create(nullptr, "", WS_CHILD | WS_VISIBLE, ToCRect(mapRect), this, nullptr, 0, &ctx);
    // The frame creates the view from ctx, so the view is picked up from the document's list
    // rather than returned.
    auto* view = made && !doc->Views().empty() ? dynamic_cast<CExTopView*>(doc->Views().front()) : nullptr;
    if (view && path && *path) {
        if (doc->OnOpenDocument(path))
            m_path = path;
    } else if (view) {
        if (canvas::CNetMap* map = doc->CreateFirstPage(nullptr, canvas::kMapL3)) {
            map->SetNetMapSize(QSize(rect.Width() - 50, rect.Height() - 50));
            // Setting up the blank page is not an edit by the user.
            map->SetModified(false);
        }
    }
    if (view && doc->GetNetMap()) {
        doc->GetNetMap()->SetBackColor(kBackground);
        // From here on the document belongs to its views and goes with the last one.
        doc->m_bAutoDelete = TRUE;
        frame->InitialUpdateFrame(doc, TRUE);
        if (QWidget* fw = frame->GetWidget()) {
            fw->setGeometry(mapRect);
            fw->show();
        }
        m_pFrame = frame;
        m_pView = view;
        return true;
    }
    // No map: the frame and its view go, and the document with them.
    if (frame->GetSafeHwnd())
        frame->DestroyWindow();
    else
        delete frame;
    // Comes after the frame, because the view still refers to the document while it is being
    // destroyed.
    delete doc;
    m_pFrame = nullptr;
    return false;
}

void CMinMapWnd::ResetMap() {
    if (!m_pView || !m_pView->GetSafeHwnd())
        return;
    CRect window;
    GetWindowRect(&window);
    // The same margin of 50 that MakeMap leaves for a blank page.
    m_pView->ResetMap(window.Width() - 50, window.Height() - 50);
}

void CMinMapWnd::PlaceChildren(QSize client) {
    m_button.SetPosition(ButtonPosition(client));
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        if (QWidget* fw = m_pFrame->GetWidget())
            fw->setGeometry(MapRectOf(client));
}

void CMinMapWnd::OnSize(UINT, int cx, int cy) {
    Default();
    // The border's rounded corners shape the window.
    if (QWidget* w = GetWidget()) {
        QPainterPath outline;
        // The radius of 6 matches the outline drawn in OnPaint; change both together or the border
        // is cut off.
        outline.addRoundedRect(QRectF(0, 0, cx, cy), 6, 6);
        w->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
    PlaceChildren(QSize(cx, cy));
}

void CMinMapWnd::OnPaint() {
    CPaintDC dc(this);
    QPainter* painter = dc.GetPainter();
    QWidget* w = GetWidget();
    if (!painter || !w)
        return;
    const QSize client = w->size();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(QRect(QPoint(0, 0), client), kBackground);
    painter->setPen(QPen(QColor(150, 150, 130), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(0.5, 0.5, client.width() - 1, client.height() - 1), 6, 6);
    // The title strip and its close box.
    painter->fillRect(QRect(1, 1, client.width() - 2, kMapTop - 6), QColor(208, 208, 188));
    const QRect close = CloseRectOf(client);
    painter->setPen(QPen(m_closePressed ? QColor(160, 40, 40) : QColor(90, 90, 80), 2));
    painter->drawLine(close.topLeft() + QPoint(3, 3), close.bottomRight() - QPoint(3, 3));
    painter->drawLine(close.topRight() + QPoint(-3, 3), close.bottomLeft() + QPoint(3, -3));
    m_button.Draw(*painter, QPoint(0, 0));
}

void CMinMapWnd::OnLButtonDown(UINT, CPoint point) {
    const QPoint p(point.x, point.y);
    if (QWidget* w = GetWidget(); w && CloseRectOf(w->size()).contains(p)) {
        // The press only arms the close box. OnLButtonUp closes the window if the release falls
        // inside the box too, so dragging off it cancels.
        m_closePressed = true;
        Invalidate(FALSE);
        return;
    }
    if (m_button.DoButtonDown(p))
        Invalidate(FALSE);
    else
        Default();
}

void CMinMapWnd::OnLButtonUp(UINT, CPoint point) {
    const QPoint p(point.x, point.y);
    if (m_closePressed) {
        m_closePressed = false;
        if (QWidget* w = GetWidget(); w && CloseRectOf(w->size()).contains(p))
            PostMessage(WM_CLOSE);
        Invalidate(FALSE);
        return;
    }
    if (m_button.DoButtonUp(p))
        Invalidate(FALSE);
    else
        Default();
}

void CMinMapWnd::OnMouseMove(UINT, CPoint point) {
    if (m_button.DoMouseMove(QPoint(point.x, point.y)))
        Invalidate(FALSE);
    else
        Default();
}

void CMinMapWnd::OnDestroy() {
    Default();
    // The frame and view are children and go with this window. Once the pointers are null,
    // ResetMap and OnOpenAsMap return early.
    m_pView = nullptr;
    m_pFrame = nullptr;
}

void CMinMapWnd::PostNcDestroy() {
    // The window has gone; the object goes once the current event is done,
    // as its children may still be looked up through it until then.
    CMinMapWndManager::Instance()->Forget(this);
    // When the destructor started this, the object is already being freed and nothing may be
    // queued.
    if (!m_bDeleting)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

// Closes the mini-map and opens its map as a full one, from m_path if it has one and otherwise
// from a temporary file. Any failure before the close is posted leaves the mini-map open.
void CMinMapWnd::OnOpenAsMap() {
    if (!m_pView || !m_pView->GetSafeHwnd())
        return;
    canvas::CNetMap* map = m_pView->GetNetMap();
    std::string path = m_path;
    bool temporary = false;
    if (path.empty()) {
        if (!map)
            return;
        // A map never saved is stored in a temporary file first.
        QTemporaryFile file(QString::fromStdString((QVFileSystem::GetTempFolder() / "MapXXXXXX").string()));
        // The temporary file only yields a unique name. The file itself is removed and the map
        // saved under that name with its own extension, so MapAbCdEf becomes MapAbCdEf.dgraph for
        // a layer-3 map.
        file.setAutoRemove(false);
        if (!file.open())
            return;
        const fs::path named = fs::path(file.fileName().toStdString());
        file.close();
        std::error_code ec;
        fs::remove(named, ec);
        path = (named.parent_path() / named.stem()).string() +
               (map->GetNetMapType() == canvas::kMapL3 ? ".dgraph" : ".l2map");
        map->SetStatus(0);
        map->SetFullName(path);
        if (!map->Save())
            return;
        m_path = path;
        temporary = true;
    }
    // Posted, so this object outlives the rest of the handler, although the window is to close.
    PostMessage(WM_CLOSE);
    CTopologyBaseView* view = ChartroomCenter::Instance()->OpenMap(path);
    canvas::CNetMap* opened = view ? view->GetNetMap() : nullptr;
    // A map opened from its own file keeps its colour and its saved state.
    if (!temporary || !opened)
        return;
    // The map from the temporary file is a new map of the engineer's: drawn
    // on white and not yet saved anywhere of theirs.
    opened->SetBackColor(Qt::white);
    opened->SetStatus(0);
    opened->SetModified(true);
    view->Invalidate(TRUE);
}
