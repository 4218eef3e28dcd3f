// The map tip's window: its layout, the preview and texts of the file the
// mouse rests on, the show and hide delays, its placement and the click that
// opens the file. The texts, zones and placement are MapTipRules'.
#include "mapfiles/mapbrowser/CDlgMapTip.h"

#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"
#include "mapfiles/mapbrowser/MapTipRules.h"
#include "mapfiles/mapbrowser/OpenFileInProgram.h"
#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/TipPreviewSource.h"

#include "corelib/CGlobalSet.h"
#include "outside/modhub/GuiCenter.h"
#include "widgetry/WindowAlpha.h"

#include "mfc/CFrameWnd.h"

#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include <functional>

using mapbrowser::MapTipRules;
using mapbrowser::TipZone;
namespace tip = mapbrowser::tip;

namespace {

// Used for the tip itself and for the path line, so that the read-only edit looks like plain text
// on the band.
constexpr QRgb kBackground = qRgb(189, 211, 239);

// Set from the picture each time a path is shown.
QSize s_previewSize(269, 157);

// The template's dialog units in pixels (8-point font).
RECT Du(int x, int y, int cx, int cy) {
    // Both factors are whole-number divisions that drop the fraction, so y 7 becomes 11 (91 / 8).
    auto px = [](int v) { return LONG(v * 3 / 2); };
    auto py = [](int v) { return LONG(v * 13 / 8); };
    // The far edges are converted from x + cx and y + cy, not from a rounded width, so controls
    // that meet in dialog units still meet in pixels. The picture, Du(5, 7, 301, 168), becomes
    // left 7, top 11, right 459, bottom 284.
    return RECT{px(x), py(y), px(x + cx), py(y + cy)};
}

// Passes the events of the watched Qt widgets to a callback of the dialog. What the callback
// returns is the filter's answer: true keeps the event from the widget.
class TipEvents : public QObject {
public:
    explicit TipEvents(std::function<bool(QObject*, QEvent*)> onEvent) : m_onEvent(std::move(onEvent)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_onEvent(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_onEvent;
};

// The rectangle is in the parent's coordinates, which for the tip's controls are the tip's own, as
// ZoneAt needs them. A control without a widget gives an empty one.
QRect GeometryOf(const CWnd& control) {
    const QWidget* w = control.GetWidget();
    return w ? w->geometry() : QRect();
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgMapTip, CDialog)

BEGIN_MESSAGE_MAP(CDlgMapTip, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgMapTip::CDlgMapTip(CWnd* pParent) : CDialog(mapbrowser::IDD_DIALOG_MAPTIP, pParent) {
    // Only the source is set here; the worker and its thread are made by the first preview that
    // the cache does not have.
    m_source = MakeTipPreview;
}

CDlgMapTip::~CDlgMapTip() {
    // The worker goes first: nothing it posts reaches a tip that is gone.
    m_worker.reset();
    // Done in this body, while the object is still a CDlgMapTip, so that its own OnDestroy can be
    // reached and its members still exist.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgMapTip::Create(CWnd* pParent) {
    if (!CDialog::Create(mapbrowser::IDD_DIALOG_MAPTIP, pParent))
        return FALSE;
    // The size is shared by all tips and read through GetPreviewSize, so it is taken from the real
    // control as soon as there is one. Until then the initial 269 x 157 stands.
    if (QWidget* picture = m_picture.GetWidget())
        s_previewSize = picture->size();
    return TRUE;
}

void CDlgMapTip::SetPreviewCache(std::shared_ptr<PreviewCache> cache) {
    m_cache = std::move(cache);
}

void CDlgMapTip::SetPreviewSource(TipPreviewWorker::Source source) {
    // The worker was built with the old source, so it is ended before the new one is stored. The
    // next preview missing from the cache makes a worker with the new source.
    m_worker.reset();
    m_source = std::move(source);
}

QSize CDlgMapTip::GetPreviewSize() {
    return s_previewSize;
}

void CDlgMapTip::BuildLayout() {
    // 312 x 193 dialog units come to 468 x 313 pixels.
    const RECT all = Du(0, 0, 312, 193);
    SetDialogSize(all.right, all.bottom);
    m_picture.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, Du(5, 7, 301, 168), this, tip::IDC_PICTURE);
    m_bandLine.Create("", WS_CHILD | WS_VISIBLE, Du(2, 178, 308, 1), this, tip::IDC_BAND_LINE);
    // The time takes more room than the template gives it (this font is
    // wider); the path line, which scrolls, gives it up.
    m_details.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, Du(3, 180, 122, 10), this, tip::IDC_DETAILS);
    m_modified.Create(tip::text::kModified, WS_CHILD | WS_VISIBLE, Du(128, 180, 133, 9), this,
                      tip::IDC_MODIFIED);
    m_size.Create(tip::text::kSizeLabel, WS_CHILD | WS_VISIBLE, Du(262, 180, 46, 9), this, tip::IDC_SIZE);
    // This label and the next are created without WS_VISIBLE: their places overlap the path line
    // and the picture, which they would cover.
    m_folder.Create(tip::text::kFolder, WS_CHILD, Du(5, 180, 24, 9), this, tip::IDC_FOLDER);
    m_created.Create(tip::text::kCreated, WS_CHILD, Du(152, 167, 90, 9), this, tip::IDC_CREATED);
}

void CDlgMapTip::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, tip::IDC_PICTURE, m_picture);
    DDX_Control(pDX, tip::IDC_DETAILS, m_details);
}

BOOL CDlgMapTip::OnInitDialog() {
    CDialog::OnInitDialog();
    // One filter serves the tip, the picture and the path line, and FilterEvent tells them apart
    // by the watched object. It has to exist before the installEventFilter calls below.
    m_filter = std::make_unique<TipEvents>(
        [this](QObject* watched, QEvent* event) { return FilterEvent(watched, event); });
    QWidget* w = GetWidget();
    if (w) {
        w->setObjectName("MapTip");
        // Without a frame there is no title bar to move the tip by, which is why OnTipMouse does
        // the dragging.
        w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        // Hovering keeps the keyboard in the browser's list.
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        // The rule names the tip's object, so the border does not spread to the child widgets.
        w->setStyleSheet(QString("QWidget#MapTip { background: %1; border: 1px solid #6f86a8; }")
                             .arg(QColor(kBackground).name()));
        // Without tracking, moves arrive only while a button is held, and hovering could not stop
        // the hide timer.
        w->setMouseTracking(true);
        w->installEventFilter(m_filter.get());
        // The template's small font: the details line fits its texts.
        QFont font = w->font();
        font.setPointSize(8);
        w->setFont(font);
    }
    // The texts and the band line let the mouse through to the tip, which
    // drags by them.
    for (CStatic* text : {&m_bandLine, &m_modified, &m_size, &m_folder, &m_created})
        if (QWidget* label = text->GetWidget())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (CStatic* text : {&m_modified, &m_size})
        if (auto* label = qobject_cast<QLabel*>(text->GetWidget()))
            label->setWordWrap(false);
    // "Folder:" and "Created:" are not used.
    m_folder.ShowWindow(SW_HIDE);
    m_created.ShowWindow(SW_HIDE);
    if (QWidget* line = m_bandLine.GetWidget())
        line->setStyleSheet("border-top: 1px solid #8a9ab4; border-bottom: 1px solid #ffffff;");
    if (auto* picture = qobject_cast<QLabel*>(m_picture.GetWidget())) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setWordWrap(false);
        picture->setAutoFillBackground(true);
        picture->setStyleSheet("background: white;");
        picture->setCursor(Qt::PointingHandCursor);
        picture->setMouseTracking(true);
        picture->installEventFilter(m_filter.get());
    }
    if (auto* details = qobject_cast<QLineEdit*>(m_details.GetWidget())) {
        details->setFrame(false);
        details->setCursor(Qt::ArrowCursor);
        details->setStyleSheet(QString("background: %1;").arg(QColor(kBackground).name()));
        details->setMouseTracking(true);
        // Moves over the path line must reach FilterEvent too, or the tip would hide while the
        // mouse rests there. They are not consumed, so the line still handles them itself.
        details->installEventFilter(m_filter.get());
    }
    widgetry::SetWindowAlpha(this, tip::kAlpha);
    return TRUE;
}

// Fills the tip for a file at once but opens it only when the show timer fires. The path is stored
// first because LoadPreview and ShowFileTexts read it. Each call drops both timers and starts the
// show delay again, so moving quickly over several files opens the tip only for the last one.
void CDlgMapTip::ShowTip(const std::string& path) {
    m_shownPath = path;
    if (QWidget* picture = m_picture.GetWidget())
        s_previewSize = picture->size();
    LoadPreview();
    m_details.SetWindowText(MapTipRules::FileLine(path).c_str());
    // The line shows the path from its start.
    if (auto* details = qobject_cast<QLineEdit*>(m_details.GetWidget()))
        details->setCursorPosition(0);
    ShowFileTexts();
    KillTimers();
    if (m_hWnd)
        m_nShowTimer = SetTimer(tip::kShowTimer, tip::kShowDelayMs);
}

void CDlgMapTip::LoadPreview() {
    // Only the cache is read here: unpacking, the index and the renderer's
    // work are the worker's (and, for a page to draw, the reply's).
    m_preview = QImage();
    // The old picture goes before anything else, so a slow or failed preview leaves a blank area
    // and not the picture of another file.
    if (auto* picture = qobject_cast<QLabel*>(m_picture.GetWidget()))
        picture->clear();
    if (m_shownPath.empty())
        return;
    if (m_cache) {
        if (std::optional<QImage> cached = m_cache->Get(m_shownPath)) {
            ShowPreview(*cached);
            return;
        }
    }
    // Made once and reused for later files. The callback may hold this because the destructor ends
    // the worker before the other members go.
    if (!m_worker && m_source)
        m_worker = std::make_unique<TipPreviewWorker>(
            m_source,
            [this](const std::string& path, const TipPreview& preview) { OnPreviewMade(path, preview); });
    if (m_worker)
        m_worker->Request(m_shownPath, MapTipRules::PreviewKind(m_shownPath), s_previewSize);
}

// Shows the image within the picture, shrunk if needed but never enlarged: in a picture of 452 x
// 273, an image of 904 x 400 is shown at 452 x 200 and one of 96 x 98 stays as it is. A null image
// changes nothing.
void CDlgMapTip::ShowPreview(const QImage& image) {
    auto* picture = qobject_cast<QLabel*>(m_picture.GetWidget());
    if (!picture || image.isNull())
        return;
    const QSize fit = MapTipRules::FitInto(image.size(), picture->size());
    m_preview =
        fit == image.size() ? image : image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(QPixmap::fromImage(m_preview));
}

// Receives the worker's results on the GUI thread, possibly after the mouse has moved on to
// another file.
void CDlgMapTip::OnPreviewMade(const std::string& path, const TipPreview& preview) {
    QImage image = preview.image;
    // The renderer runs on the GUI thread only: a page comes back to be drawn
    // here, at the tip's size.
    if (image.isNull() && preview.pageToDraw)
        image = DrawTipPage(*preview.pageToDraw, s_previewSize);
    if (image.isNull())
        return;
    // Stored before the path is compared, so a preview that came too late for its file is not
    // lost: the next hover over that file finds it in the cache.
    if (m_cache)
        m_cache->Put(path, image);
    // A late result must not replace the picture of the file shown now.
    if (path == m_shownPath)
        ShowPreview(image);
}

void CDlgMapTip::ShowFileTexts() {
    const QFileInfo file(QString::fromStdString(m_shownPath));
    if (m_shownPath.empty() || !file.exists())
        return;
    m_modified.SetWindowText(
        MapTipRules::ModifiedLine(std::time_t(file.lastModified().toSecsSinceEpoch())).c_str());
    // The rounding goes up past the next whole KB: an empty file reads 1 KB, and 1500 bytes read 2
    // KB (2524 / 1024).
    m_size.SetWindowText(MapTipRules::SizeLine(std::uint64_t(file.size())).c_str());
}

void CDlgMapTip::KillTimers() {
    if (!m_hWnd)
        return;
    KillTimer(tip::kShowTimer);
    KillTimer(tip::kHideTimer);
    // The ids are cleared with the timers, since FilterEvent takes a non-zero m_nHideTimer to mean
    // that a hide is pending.
    m_nShowTimer = 0;
    m_nHideTimer = 0;
}

// Leaves the hide timer running, so a tip already up still goes away after its delay.
void CDlgMapTip::CancelPendingShow() {
    if (!m_hWnd)
        return;
    KillTimer(tip::kShowTimer);
    m_nShowTimer = 0;
}

void CDlgMapTip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == tip::kHideTimer) {
        // A window timer repeats until it is killed, so each of the two is killed on its first
        // tick to act only once.
        KillTimer(tip::kHideTimer);
        m_nHideTimer = 0;
        ShowWindow(SW_HIDE);
        return;
    }
    if (nIDEvent != tip::kShowTimer)
        return;
    KillTimer(tip::kShowTimer);
    m_nShowTimer = 0;
    // The browser's window comes to the front; the tip opens only while the
    // cursor is still over it.
    CFrameWnd* frame = m_pParentWnd ? m_pParentWnd->GetParentFrame() : nullptr;
    // With a parent frame of another type the cast gives null and the tip does not open.
    if (auto* browser = dynamic_cast<CThumbnailWnd*>(frame)) {
        browser->MDIActivate();
        RECT r{};
        browser->GetWindowRect(&r);
        const QPoint cursor = QCursor::pos();
        // The right and bottom edges of a RECT lie just outside it, hence the strict comparison
        // there.
        if (cursor.x() >= r.left && cursor.x() < r.right && cursor.y() >= r.top && cursor.y() < r.bottom)
            ShowAt(CPoint(cursor.x(), cursor.y()));
    }
    KillTimer(tip::kHideTimer);
    // Started even when the tip did not open, so that one still up from an earlier file is hidden
    // too.
    m_nHideTimer = SetTimer(tip::kHideTimer, tip::kHideDelayMs);
}

void CDlgMapTip::ShowAt(CPoint point) {
    QWidget* w = GetWidget();
    if (!w)
        return;
    // The bounds come from the screen under the cursor, else the primary screen, else the parent
    // window; this fixed rectangle is the last resort. The available geometry leaves out task
    // bars, so the tip does not open beneath them.
    QRect bounds(100, 100, 400, 400);
    if (const QScreen* screen = QGuiApplication::screenAt(QPoint(point.x, point.y)))
        bounds = screen->availableGeometry();
    else if (const QScreen* primary = QGuiApplication::primaryScreen())
        bounds = primary->availableGeometry();
    else if (m_pParentWnd) {
        RECT parent{};
        m_pParentWnd->GetWindowRect(&parent);
        bounds = QRect(parent.left, parent.top, parent.right - parent.left, parent.bottom - parent.top);
    }
    // A tip 468 wide opened at x 1800 on a screen ending at 1920 would reach 2268, so it is placed
    // to the left of the cursor instead.
    const QRect placed = MapTipRules::PlaceAt(w->frameGeometry(), QPoint(point.x, point.y), bounds);
    w->move(placed.topLeft());
    // Recorded before the window shows, because showing it under a resting cursor can itself bring
    // a mouse move, which FilterEvent must recognise by this point.
    m_shownAtCursor = QPoint(point.x, point.y);
    ShowWindow(SW_SHOW);
    w->raise();
}

void CDlgMapTip::OpenShownFile() {
    // A copy, because the question below runs its own event loop, in which a ShowTip could change
    // m_shownPath.
    const std::string path = m_shownPath;
    if (path.empty())
        return;
    if (!MapTipRules::IsDrawing(path)) {
        ShowWindow(SW_HIDE);
        OpenFileInProgram(path);
        return;
    }
    if (!CDlgOpenVisioOption::IsChoiceSaved()) {
        CDlgOpenVisioOption ask(this);
        const INT_PTR answer = ask.DoModal();
        // Any answer but OK opens nothing and only hides the tip.
        if (answer != IDOK) {
            ShowWindow(SW_HIDE);
            return;
        }
    }
    ShowWindow(SW_HIDE);
    // Setting 0 hands the drawing to GuiCenter, and nothing opens if there is none. Any other
    // value opens it as a window of the program, like a map.
    if (CGlobalSet::GetOpenVisioBy() == 0) {
        if (GuiCenter* gui = GuiCenter::Instance())
            gui->OpenVisioFile(path.c_str(), "", true);
    } else {
        OpenFileInProgram(path);
    }
}

// Call it only with mouse events of the tip itself: the cast is unchecked, and the position is
// compared with the controls in the tip's coordinates. The zone is worked out for each event and
// tells m_drag whether the point is one to drag by.
bool CDlgMapTip::OnTipMouse(QEvent* event) {
    QWidget* w = GetWidget();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const TipZone zone = MapTipRules::ZoneAt(mouse->position().toPoint(), GeometryOf(m_picture),
                                             GeometryOf(m_bandLine), GeometryOf(m_details));
    return w && m_drag.OnMouse(*w, *event, zone == TipZone::Drag);
}

bool CDlgMapTip::FilterEvent(QObject* watched, QEvent* event) {
    QWidget* w = GetWidget();
    switch (event->type()) {
    case QEvent::MouseMove: {
        // The mouse over the tip keeps it up until it is shown anew, hidden
        // or deactivated; a tip that opened under a still cursor is not that.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // The id is tested first, so only the first real move after opening does any work.
        if (m_nHideTimer && global != m_shownAtCursor) {
            KillTimer(tip::kHideTimer);
            m_nHideTimer = 0;
        }
        return watched == w ? OnTipMouse(event) : false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_picture.GetWidget()) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            // The file opens on the press, not the release. Returning true keeps the press from
            // the label.
            OpenShownFile();
            return true;
        }
        return watched == w ? OnTipMouse(event) : false;
    case QEvent::MouseButtonRelease:
        return watched == w ? OnTipMouse(event) : false;
    case QEvent::WindowDeactivate:
        if (watched == w) {
            // Without this, a show still waiting would bring the tip up after the user had turned
            // to another window.
            CancelPendingShow();
            ShowWindow(SW_HIDE);
        }
        return false;
    default:
        return false;
    }
}

void CDlgMapTip::OnDestroy() {
    // The timers go while the window still exists, then Stop waits for the worker's thread to end,
    // and the base class comes last. The worker object itself stays until the destructor.
    KillTimers();
    if (m_worker)
        m_worker->Stop();
    CDialog::OnDestroy();
}
