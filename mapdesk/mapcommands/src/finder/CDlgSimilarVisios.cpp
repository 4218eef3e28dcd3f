// The relevant-maps finder's window: the list, the preview, the options and
// opening a hit. What passes the filters, the count line and the placement
// are RelevantMapsRules'.
#include "mapcommands/finder/CDlgSimilarVisios.h"

#include "mapcommands/finder/CDlgMultiSelectFolder.h"
#include "mapcommands/finder/RelevantMapsRules.h"
#include "mapcommands/finder/ShellThumbnail.h"

#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"

#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/INetMapMediator.h"
#include "corelib/CGlobalSet.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

#include <cstdio>
#include <cstring>
#include <functional>

using mapcommands::finder::HitKind;
using mapcommands::finder::RelevantMapsRules;
using mapcommands::finder::RelevantMapsTexts;

namespace {

constexpr QRgb kBackground = qRgb(189, 211, 239);
constexpr QRgb kPane = qRgb(246, 246, 255);

// The template's dialog units in pixels (8-point font).
RECT Du(int x, int y, int cx, int cy) {
    // Integer division rounds down. The right and bottom edges are converted from x + cx and y +
    // cy, not from a converted width, so controls that share an edge in dialog units share it in
    // pixels too. The list at (317, 34, 86, 164) becomes left 475, top 55, right 604, bottom 321.
    auto px = [](int v) { return LONG(v * 3 / 2); };
    auto py = [](int v) { return LONG(v * 13 / 8); };
    return RECT{px(x), py(y), px(x + cx), py(y + cy)};
}

// The buffer holds the pattern, both texts and some spare room, so a pattern with up to two %s is
// not cut off. A pattern with one %s simply ignores b.
std::string Format(const char* pattern, const std::string& a, const std::string& b = {}) {
    std::vector<char> text(pattern ? std::strlen(pattern) + a.size() + b.size() + 16 : 16);
    std::snprintf(text.data(), text.size(), pattern, a.c_str(), b.c_str());
    return text.data();
}

// Stands in a row until the loader delivers the real thumbnail, and stays there when none can be
// made.
QImage Placeholder(HitKind kind) {
    QImage cell(CDlgSimilarVisios::kCellCx, CDlgSimilarVisios::kCellCy, QImage::Format_RGB32);
    cell.fill(kPane);
    QPainter p(&cell);
    p.setPen(QColor(120, 140, 170));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep the frame inside the cell.
    p.drawRect(cell.rect().adjusted(0, 0, -1, -1));
    p.drawText(cell.rect(), Qt::AlignCenter, kind == HitKind::Drawing ? "Visio" : "Map");
    return cell;
}

// The thumbnail stretched over a white cell with a grey frame.
QImage Cell(const QImage& thumbnail) {
    // Runs on the loader thread, which is why it paints on a QImage; a QPixmap belongs to the GUI
    // thread and is made later in SetThumbnail.
    QImage cell(CDlgSimilarVisios::kCellCx, CDlgSimilarVisios::kCellCy, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter p(&cell);
    p.drawImage(cell.rect(), thumbnail);
    p.setPen(QColor(192, 192, 192));
    p.drawRect(cell.rect().adjusted(0, 0, -1, -1));
    return cell;
}

// Hands the finder the events of its window, its preview and its list.
class FinderEvents : public QObject {
public:
    // One filter object serves several widgets; the watched pointer tells FilterEvent which of
    // them an event belongs to.
    explicit FinderEvents(std::function<bool(QObject*, QEvent*)> onEvent) : m_onEvent(std::move(onEvent)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_onEvent(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_onEvent;
};

} // namespace

// ---- the list -----------------------------------------------------------------------------

BOOL CDlgSimilarVisios::CSelListCtrl::Create(const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

QListWidget* CDlgSimilarVisios::CSelListCtrl::List() const {
    return qobject_cast<QListWidget*>(GetWidget());
}

QWidget* CDlgSimilarVisios::CSelListCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* list = new QListWidget(parent);
    list->setObjectName("RelevantMapsList");
    list->setViewMode(QListView::ListMode);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(kCellCx, kCellCy));
    // With both scroll bars off, the list moves through the Previous and Next buttons, the wheel
    // and the keyboard, and SelectItem scrolls the chosen row into view.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMovement(QListView::Static);
    return list;
}

// ---- the finder -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSimilarVisios, CDialog)

BEGIN_MESSAGE_MAP(CDlgSimilarVisios, CDialog)
ON_BN_CLICKED(CDlgSimilarVisios::kVisioCheck, &CDlgSimilarVisios::OnVisioCheck)
ON_BN_CLICKED(CDlgSimilarVisios::kDgraphCheck, &CDlgSimilarVisios::OnDgraphCheck)
ON_BN_CLICKED(CDlgSimilarVisios::kFolderLink, &CDlgSimilarVisios::OnSpecifyFolders)
ON_BN_CLICKED(CDlgSimilarVisios::kNext, &CDlgSimilarVisios::OnNextButton)
ON_BN_CLICKED(CDlgSimilarVisios::kPrevious, &CDlgSimilarVisios::OnPreviousButton)
ON_BN_CLICKED(CDlgSimilarVisios::kCloseButton, &CDlgSimilarVisios::OnCloseButton)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSimilarVisios::CDlgSimilarVisios(CWnd* pParent) : CDialog(IDD, pParent) {}

// A std::thread that is still joinable when it is destroyed ends the program, so the loader is
// joined first.
CDlgSimilarVisios::~CDlgSimilarVisios() {
    StopThumbnailLoader();
}

void CDlgSimilarVisios::BuildLayout() {
    const RECT all = Du(0, 0, 406, 239);
    SetDialogSize(all.right, all.bottom);
    m_count.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, Du(3, 3, 150, 17), this, kCountText);
    m_link.Create(RelevantMapsTexts::kFolderLink, WS_CHILD | WS_VISIBLE, Du(152, 4, 140, 12), this,
                  kFolderLink);
    m_visio.Create("Visio Map", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, Du(293, 5, 56, 12), this,
                   kVisioCheck);
    m_dgraph.Create("Dgraph", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, Du(349, 5, 42, 12), this,
                    kDgraphCheck);
    m_close.Create("x", WS_CHILD | WS_VISIBLE, Du(393, 5, 12, 12), this, kCloseButton);
    m_preview.Create("", WS_CHILD | WS_VISIBLE, Du(5, 21, 308, 198), this, kPreview);
    m_previous.Create("Previous", WS_CHILD | WS_VISIBLE, Du(317, 21, 86, 12), this, kPrevious);
    m_list.Create(Du(317, 34, 86, 164), this, kList);
    m_next.Create("Next", WS_CHILD | WS_VISIBLE, Du(317, 199, 86, 19), this, kNext);
    m_details.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, Du(1, 225, 198, 12), this, kDetails);
    m_modified.Create("Last modified:", WS_CHILD | WS_VISIBLE, Du(202, 226, 138, 10), this, kModified);
    m_size.Create("Size:", WS_CHILD | WS_VISIBLE, Du(341, 226, 64, 10), this, kSize);
    // Created without WS_VISIBLE: the line is not drawn, but InDragBand reads its position as the
    // lower limit of the top drag band.
    m_topLine.Create("", WS_CHILD, Du(4, 20, 401, 1), this, kTopBandLine);
    m_bottomLine.Create("", WS_CHILD | WS_VISIBLE, Du(0, 221, 405, 1), this, kBottomBandLine);
}

BOOL CDlgSimilarVisios::OnInitDialog() {
    CDialog::OnInitDialog();
    // Has to exist before the installEventFilter calls below, which hand out its raw pointer.
    m_filter = std::make_unique<FinderEvents>(
        [this](QObject* watched, QEvent* event) { return FilterEvent(watched, event); });
    QWidget* w = GetWidget();
    if (w) {
        w->setObjectName("RelevantMapsFinder");
        // Without a system frame the modeless finder has no title bar to drag, which is what the
        // drag bands of InDragBand replace.
        if (!m_bModal)
            w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        w->setStyleSheet(
            QString("QWidget#RelevantMapsFinder { background: %1; }").arg(QColor(kBackground).name()));
        w->installEventFilter(m_filter.get());
        // The cursor follows the drag bands; the texts in them pass the
        // hover on to the window.
        w->setMouseTracking(true);
        for (CStatic* text : {&m_count, &m_modified, &m_size, &m_bottomLine})
            if (QWidget* label = text->GetWidget())
                label->setMouseTracking(true);
    }
    if (QWidget* line = m_bottomLine.GetWidget())
        line->setStyleSheet("border-top: 1px solid #8a9ab4; border-bottom: 1px solid #ffffff;");
    if (auto* link = qobject_cast<QPushButton*>(m_link.GetWidget())) {
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet("QPushButton { color: #0033cc; text-decoration: underline; border: none; }");
    }
    if (auto* preview = qobject_cast<QLabel*>(m_preview.GetWidget())) {
        preview->setAlignment(Qt::AlignCenter);
        preview->setAutoFillBackground(true);
        preview->setStyleSheet(QString("background: %1;").arg(QColor(kPane).name()));
        preview->setCursor(Qt::PointingHandCursor);
        preview->installEventFilter(m_filter.get());
    }
    if (QListWidget* list = m_list.List()) {
        list->setStyleSheet(QString("background: %1;").arg(QColor(kPane).name()));
        list->viewport()->installEventFilter(m_filter.get());
        // Covers selection by mouse or keyboard. SelectItem blocks the list's signals when it sets
        // the row itself, so this connection does not call back into it.
        QObject::connect(list, &QListWidget::currentRowChanged, list,
                         [this](int) { OnListSelectionChanged(); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this](QListWidgetItem*) { OpenHit(); });
    }
    // A modeless finder stays hidden until ShowAt places and shows it.
    if (!m_bModal)
        ShowWindow(SW_HIDE);
    // The search reads the settings once the window is up.
    SearchRelevantMaps(std::vector<MapSearchHit>(m_hits));
    return TRUE;
}

// Tells whether a point of the window may start a drag. The top band lies above the hidden line
// and ends at the preview's right edge, so the check boxes and the close button are outside it.
// The bottom band is everything below the bottom line. The folder link and the details field are
// cut out because they need the mouse themselves.
bool CDlgSimilarVisios::InDragBand(QPoint client) const {
    const QWidget* top = m_topLine.GetWidget();
    const QWidget* bottom = m_bottomLine.GetWidget();
    const QWidget* preview = m_preview.GetWidget();
    const QWidget* link = m_link.GetWidget();
    const QWidget* details = m_details.GetWidget();
    if (!top || !bottom || !preview || !link || !details)
        return false;
    if (client.y() < top->geometry().top() && client.x() < preview->geometry().right() + 1)
        return !link->geometry().contains(client);
    if (client.y() > bottom->geometry().bottom())
        return !details->geometry().contains(client);
    return false;
}

// The cast holds because FilterEvent passes on press, move and release events only. A true result
// stops the event from reaching the window.
bool CDlgSimilarVisios::OnFinderMouse(QEvent* event) {
    QWidget* w = GetWidget();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return w && m_drag.OnMouse(*w, *event, InDragBand(mouse->position().toPoint()));
}

// Mouse events of the window itself go to dragging first; those of the preview and the list fall
// through to the switch. Returning true consumes an event, returning false lets the widget handle
// it as usual.
bool CDlgSimilarVisios::FilterEvent(QObject* watched, QEvent* event) {
    if (watched == GetWidget() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease))
        return OnFinderMouse(event);
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // A modeless finder hides when the user turns to another window. The folder dialog also
        // takes the activation away, so m_bFolderDlgOpen keeps the finder up meanwhile.
        if (watched == GetWidget() && !m_bModal && !m_bFolderDlgOpen)
            ShowWindow(SW_HIDE);
        return false;
    case QEvent::MouseButtonDblClick:
        if (watched == m_preview.GetWidget()) {
            OpenHit();
            return true;
        }
        return false;
    case QEvent::Wheel: {
        // One wheel event moves one hit, whatever the size of its delta. The event is consumed
        // even at delta 0, so the list does not scroll on its own.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0)
            SelectPreviousHit();
        else if (delta < 0)
            SelectNextHit();
        return true;
    }
    default:
        return false;
    }
}

// The stored settings win over the members: each search calls this first, so a change must be
// written to the configuration before searching again. With nothing stored, Visio maps are on and
// Dgraph maps are off. The check boxes are touched only once the window exists.
void CDlgSimilarVisios::ReadSettings() {
    const CConf& conf = CGlobalSet::GetConf();
    m_folders = RelevantMapsRules::ParseFolders(
        conf.GetStringValue(RelevantMapsRules::FolderSection(), RelevantMapsTexts::kFoldersKey, ""));
    m_nVisio = conf.GetBoolValue(RelevantMapsTexts::kSection, RelevantMapsTexts::kVisioKey, true) ? 1 : 0;
    m_nDgraph = conf.GetBoolValue(RelevantMapsTexts::kSection, RelevantMapsTexts::kDgraphKey, false) ? 1 : 0;
    if (m_hWnd) {
        m_visio.SetCheck(m_nVisio);
        m_dgraph.SetCheck(m_nDgraph);
    }
}

bool CDlgSimilarVisios::PassesFilters(const MapSearchHit& hit) const {
    return RelevantMapsRules::PassesFilters(hit, m_folders, m_nVisio != 0, m_nDgraph != 0);
}

// Keeps the full, unfiltered hits and rebuilds the list from them. Called before the window
// exists, it merely stores the hits, and OnInitDialog repeats the search with them. The settings
// must be read before the list is filled, because PassesFilters works on the members ReadSettings
// sets.
void CDlgSimilarVisios::SearchRelevantMaps(const std::vector<MapSearchHit>& hits) {
    m_nCurrent = -1;
    if (!StopThumbnailLoader())
        return;
    m_hits = hits;
    if (!m_hWnd)
        return;
    ReadSettings();
    FillThumbnailList();
    if (!m_itemHits.empty()) {
        SelectItem(0);
    } else {
        ClearPreview();
        // Only the first folder of the sorted set is named in the message, even when several are
        // chosen.
        if (!m_folders.empty())
            m_details.SetWindowText(
                Format(RelevantMapsTexts::kNoMatchIn, RelevantMapsRules::WithSeparator(*m_folders.begin()))
                    .c_str());
    }
    ShowFoundCount();
}

void CDlgSimilarVisios::FillThumbnailList() {
    QListWidget* list = m_list.List();
    if (!list || !StopThumbnailLoader())
        return;
    // Thumbnails of an earlier fill may still be queued for the GUI thread; the new number makes
    // SetThumbnail drop them.
    ++m_generation;
    list->setUpdatesEnabled(false);
    {
        // Rows and m_itemHits are briefly out of step while the list is rebuilt, so its signals
        // are blocked and OnListSelectionChanged cannot look up a wrong hit.
        const QSignalBlocker quiet(list);
        list->clear();
    }
    m_itemHits.clear();
    const QIcon drawing(QPixmap::fromImage(Placeholder(HitKind::Drawing)));
    const QIcon map(QPixmap::fromImage(Placeholder(HitKind::Map)));
    std::vector<std::pair<int, MapSearchHit>> work;
    for (int n = 0; n < int(m_hits.size()); ++n) {
        const MapSearchHit& hit = m_hits[n];
        if (!PassesFilters(hit))
            continue;
        auto* item = new QListWidgetItem(
            RelevantMapsRules::KindOf(hit.fullPath) == HitKind::Drawing ? drawing : map, "");
        item->setSizeHint(QSize(kCellCx, kCellCy + 3));
        item->setToolTip(QString::fromStdString(hit.fullPath));
        const QSignalBlocker quiet(list);
        list->addItem(item);
        // The size before the push is the row just added. If hit 1 of four hits is filtered out,
        // m_itemHits becomes {0, 2, 3} and row 1 stands for hit 2. The hit is copied into the work
        // list, so the loader does not read m_hits.
        work.emplace_back(int(m_itemHits.size()), hit);
        m_itemHits.push_back(n);
    }
    list->setUpdatesEnabled(true);
    list->viewport()->update();
    if (work.empty())
        return;
    // Assigning to a std::thread that is still joinable would end the program; the
    // StopThumbnailLoader call at the top rules that out.
    m_loader = std::thread(&CDlgSimilarVisios::LoadThumbnails, this, std::move(work), m_generation);
}

void CDlgSimilarVisios::LoadThumbnails(std::vector<std::pair<int, MapSearchHit>> work, unsigned generation) {
    // The results go to the GUI thread through the application, which
    // outlives the finder and its widgets; a finder that is gone drops them.
    std::weak_ptr<int> alive = m_alive;
    for (const auto& [item, hit] : work) {
        // The stop request is looked at between two hits, so a join may have to wait for the
        // extraction in progress.
        if (m_bStopLoader)
            break;
        const QImage thumbnail =
            mapcommands::finder::ExtractShellThumbnail(hit.previewImage, kCellCx, kCellCy);
        if (thumbnail.isNull())
            continue;
        const QImage cell = Cell(thumbnail);
        // The QImage is captured by value and the call is queued, so the loader goes on without
        // waiting for the GUI thread. That is also what lets StopThumbnailLoader join from there
        // without a deadlock.
        QMetaObject::invokeMethod(
            qApp,
            [this, alive, item = item, cell, generation] {
                if (alive.lock())
                    SetThumbnail(item, cell, generation);
            },
            Qt::QueuedConnection);
    }
}

// Drops a result whose generation is outdated, since the same row number may now stand for another
// hit.
void CDlgSimilarVisios::SetThumbnail(int item, const QImage& image, unsigned generation) {
    QListWidget* list = m_list.List();
    if (generation != m_generation || !list || !list->item(item))
        return;
    list->item(item)->setIcon(QIcon(QPixmap::fromImage(image)));
}

// Returns true once no loader is running, and false only when called while another call is still
// stopping it; callers then give up their work. It is also the step that makes m_loader free for a
// new thread.
bool CDlgSimilarVisios::StopThumbnailLoader() {
    if (m_bStopping)
        return false;
    if (!m_loader.joinable())
        return true;
    // The loader never waits for this thread, so waiting for it is safe.
    m_bStopping = true;
    m_bStopLoader = true;
    m_loader.join();
    // Cleared only after the join: earlier, the old loader could miss the request; left set, the
    // next loader would quit at its first hit.
    m_bStopLoader = false;
    m_bStopping = false;
    return true;
}

// The count is worked out from the hits and the folders. The two check boxes are not passed in, so
// the number can differ from the rows listed.
void CDlgSimilarVisios::ShowFoundCount() {
    const std::string text = RelevantMapsRules::FoundCountText(m_hits, m_folders);
    SetWindowText(text.c_str());
    m_count.SetWindowText(text.c_str());
}

int CDlgSimilarVisios::GetListedCount() const {
    return int(m_itemHits.size());
}

// Translates a row into its hit, or null for a row out of range, including the -1 of no selection.
// The pointer leads into m_hits and is good only until the next search replaces that vector.
const MapSearchHit* CDlgSimilarVisios::GetListedHit(int item) const {
    if (item < 0 || item >= int(m_itemHits.size()))
        return nullptr;
    return &m_hits[m_itemHits[item]];
}

// The common path for each change of the current hit: buttons, wheel, list clicks and the first
// hit after a search. It records the row, moves the list to it and shows the details. A hit
// without a path is still selected, but the details are left alone.
void CDlgSimilarVisios::SelectItem(int item) {
    QListWidget* list = m_list.List();
    const MapSearchHit* hit = GetListedHit(item);
    if (!list || !hit)
        return;
    m_nCurrent = item;
    {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(item);
    }
    list->scrollToItem(list->item(item));
    if (!hit->fullPath.empty())
        ShowHitDetails(*hit);
}

void CDlgSimilarVisios::OnListSelectionChanged() {
    QListWidget* list = m_list.List();
    const int row = list ? list->currentRow() : -1;
    // Skips the row that is already current, so its preview is not loaded a second time.
    if (row < 0 || row == m_nCurrent)
        return;
    SelectItem(row);
}

void CDlgSimilarVisios::SelectNextHit() {
    // The cast to int matters: with m_nCurrent at -1, a comparison with the unsigned size would
    // fail. From -1 the step leads to row 0; with three rows it stops at row 2 and does not wrap.
    if (!m_itemHits.empty() && m_nCurrent < int(m_itemHits.size()) - 1)
        SelectItem(m_nCurrent + 1);
}

void CDlgSimilarVisios::SelectPreviousHit() {
    if (m_nCurrent >= 1)
        SelectItem(m_nCurrent - 1);
}

void CDlgSimilarVisios::OnNextButton() {
    SelectNextHit();
}

void CDlgSimilarVisios::OnPreviousButton() {
    SelectPreviousHit();
}

void CDlgSimilarVisios::ClearPreview() {
    if (auto* preview = qobject_cast<QLabel*>(m_preview.GetWidget()))
        preview->clear();
}

// Fits the picture into the preview and fills the status fields. The size check comes before
// anything is changed, so an unreadable preview image returns early and leaves picture and texts
// matching each other.
void CDlgSimilarVisios::ShowHitDetails(const MapSearchHit& hit) {
    auto* preview = qobject_cast<QLabel*>(m_preview.GetWidget());
    int cx = 96, cy = 98;
    if (preview) {
        const QSize box = preview->size();
        // QImageReader can usually take the size from the file's header, so the whole picture need
        // not be decoded just to work out the fit.
        const QSize image = QImageReader(QString::fromStdString(hit.previewImage)).size();
        // A picture without size, or a preview that cannot be read, leaves
        // the hit shown before as it was.
        if (box.isEmpty() || !image.isValid() || image.isEmpty())
            return;
        RelevantMapsRules::FitPreview(image.width(), image.height(), box.width(), box.height(), cx, cy);
    }
    if (preview && !hit.previewImage.empty()) {
        // The old picture goes first, so a failed extraction leaves the pane empty and not showing
        // another hit's map.
        preview->clear();
        const QImage shown = mapcommands::finder::ExtractShellThumbnail(hit.previewImage, cx, cy);
        if (!shown.isNull())
            preview->setPixmap(QPixmap::fromImage(shown));
    }
    m_details.SetWindowText(Format(RelevantMapsTexts::kFileLine, hit.fullPath, hit.pageName).c_str());
    const QFileInfo file(QString::fromStdString(hit.fullPath));
    if (file.exists()) {
        const std::string when = file.lastModified().toString("yyyy-MM-dd HH:mm").toStdString();
        m_modified.SetWindowText(Format(RelevantMapsTexts::kLastModified, when).c_str());
        m_size.SetWindowText(RelevantMapsRules::SizeText(std::uint64_t(file.size())).c_str());
    }
}

// Places the finder near a point and brings it up. The limits are the primary screen, else the
// parent window, else a fixed rectangle.
void CDlgSimilarVisios::ShowAt(CPoint point) {
    RECT window{};
    GetWindowRect(&window);
    RECT bounds{100, 100, 500, 500};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // A RECT's right and bottom lie one past the last pixel, while QRect::right() is the last
        // pixel itself; hence left plus width, 1920 and not 1919 on a screen 1920 wide.
        bounds = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    } else if (m_pParentWnd) {
        m_pParentWnd->GetWindowRect(&bounds);
    }
    const RECT placed = RelevantMapsRules::PlaceAt(window, POINT{point.x, point.y}, bounds);
    // Moved before it is shown, so it does not flash up at its old place.
    MoveWindow(&placed, TRUE);
    ShowWindow(SW_SHOWNORMAL);
    if (QWidget* w = GetWidget()) {
        w->raise();
        // The finder has to be active for a later WindowDeactivate to arrive, the event that hides
        // it again.
        w->activateWindow();
    }
}

void CDlgSimilarVisios::OnOK() {
    QListWidget* list = m_list.List();
    if (!list || list->selectedItems().isEmpty()) {
        AfxMessageBox(RelevantMapsTexts::kSelectOne);
        return;
    }
    OpenHit();
}

// A modeless finder is hidden and not destroyed, so its hits and list are still there for the next
// ShowAt.
void CDlgSimilarVisios::OnCancel() {
    if (m_bModal)
        CDialog::OnCancel();
    else
        ShowWindow(SW_HIDE);
}

// Opens the selected hit as a map or as a drawing and then closes the finder. Double clicks in the
// list and the preview and OnOK end up here. Without a selection, or with a hit that has no path,
// nothing happens.
void CDlgSimilarVisios::OpenHit() {
    QListWidget* list = m_list.List();
    const QList<QListWidgetItem*> selected = list ? list->selectedItems() : QList<QListWidgetItem*>();
    const MapSearchHit* found = selected.isEmpty() ? nullptr : GetListedHit(list->row(selected.first()));
    if (!found || found->fullPath.empty())
        return;
    // A copy, because opening a file or asking the question can let other events run, and a new
    // search would replace m_hits under the pointer.
    const MapSearchHit hit = *found;
    GuiCenter* gui = GuiCenter::Instance();
    if (RelevantMapsRules::KindOf(hit.fullPath) != HitKind::Drawing) {
        // The map's document view: its tabbed pages, or a page itself.
        CView* view = gui ? gui->OpenMapFile(hit.fullPath.c_str()) : nullptr;
        // The view may be null or its window already gone, so both are checked before the frame is
        // asked for.
        CFrameWnd* frame = view && ::IsWindow(view->GetSafeHwnd()) ? view->GetParentFrame() : nullptr;
        if (frame) {
            frame->ActivateFrame(-1);
            frame->SetActiveView(view, TRUE);
            // A document of another type gives null here; its view is still activated, but no page
            // is chosen.
            auto* doc = dynamic_cast<CTopologyBaseDoc*>(view->GetDocument());
            if (INetMapMediator* pages = doc ? doc->GetNetMapMediator() : nullptr)
                pages->ActivatePageByName(hit.pageName);
        }
    } else {
        // How a drawing opens is asked unless the engineer saved the choice;
        // a cancelled question opens nothing and keeps the finder.
        if (!CDlgOpenVisioOption::IsChoiceSaved()) {
            CDlgOpenVisioOption ask(this);
            if (ask.DoModal() != IDOK)
                return;
        }
        // In the drawing program, or as a drawing window of this program.
        if (gui)
            gui->OpenDrawingFile(hit.fullPath.c_str(), hit.pageName.c_str(), CGlobalSet::GetOpenVisioBy());
    }
    CloseFinder();
}

void CDlgSimilarVisios::CloseFinder() {
    if (m_bModal)
        EndDialog(IDOK);
    else
        ShowWindow(SW_HIDE);
}

// The new state is saved before the search, because ReadSettings loads both values again and would
// otherwise undo the click. Only the clicked box's key is written. The search starts from all kept
// hits, so ones filtered out before can return.
void CDlgSimilarVisios::OnCheckClicked(bool visio) {
    m_nVisio = m_visio.GetCheck();
    m_nDgraph = m_dgraph.GetCheck();
    CGlobalSet::GetConf().SetValue(RelevantMapsTexts::kSection,
                                   visio ? RelevantMapsTexts::kVisioKey : RelevantMapsTexts::kDgraphKey,
                                   (visio ? m_nVisio : m_nDgraph) != 0);
    SearchRelevantMaps(std::vector<MapSearchHit>(m_hits));
}

void CDlgSimilarVisios::OnVisioCheck() {
    OnCheckClicked(true);
}

void CDlgSimilarVisios::OnDgraphCheck() {
    OnCheckClicked(false);
}

void CDlgSimilarVisios::OnSpecifyFolders() {
    // Set before the dialog opens and cleared after the search, so that losing the activation to
    // the dialog does not hide a modeless finder.
    m_bFolderDlgOpen = true;
    CDlgMultiSelectFolder dlg(this);
    dlg.SetSelection(m_folders);
    if (dlg.DoModal() == IDOK) {
        std::set<std::string> chosen;
        // The result is not tested: an empty choice is saved as well, which is how the folder
        // limit is taken off. After Cancel the settings and the list stay as they were, since the
        // dialog works on its own set.
        dlg.GetSelection(chosen);
        CGlobalSet::GetConf().SetValue(RelevantMapsRules::FolderSection(), RelevantMapsTexts::kFoldersKey,
                                       RelevantMapsRules::JoinFolders(chosen));
        SearchRelevantMaps(std::vector<MapSearchHit>(m_hits));
    }
    m_bFolderDlgOpen = false;
}

void CDlgSimilarVisios::OnDestroy() {
    // The loader is stopped while the window still exists; the destructor repeats the call, which
    // returns at once when no thread is left.
    StopThumbnailLoader();
    CDialog::OnDestroy();
}
