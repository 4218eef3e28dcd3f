// The map browser view: the folder it shows, the kind filter, the four view
// modes and their fills, the details table's column sort, the tips while the
// mouse moves over the items, the keys and the help.
#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

#include "ThumbnailListWidget.h"
#include "mapfiles/mapbrowser/CDlgMapTip.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#include "mapfiles/mapbrowser/ListColumnSorter.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"
#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

#include "chartroom/ChartroomCenter.h"
#include "corelib/CConf.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "mfc/CFrameWnd.h"
#include "outside/help/HelpViewer.h"
#include "outside/modhub/GuiCenter.h"
#include "resdeck/Resdeck.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>

using namespace mapbrowser;
namespace fs = std::filesystem;

namespace {

// Process-wide: a new browser starts as the last one was left.
int g_viewMode = 2;
// Follows modes 1 and 2 only; the list and details modes leave the last thumbnail size in place.
QSize g_thumbnailSize{96, 98};

constexpr QSize kSmallThumbnail{96, 98};
constexpr QSize kLargeThumbnail{192, 196};
constexpr QSize kSmallIcon{16, 16};
constexpr UINT kKeyF5 = VK_F1 + 4;

// The keys of the view's accelerator table and the commands they send.
struct Accelerator {
    UINT key;
    bool control;
    UINT command;
};
// Both the key and the Control state must match. Return without Control is therefore not caught
// here and goes on to the base class.
constexpr Accelerator kAccelerators[] = {
    {VK_RETURN, true, ID_THUMBNAIL_LOCATEONDISK},
    {VK_DELETE, true, ID_THUMBNAIL_DELETEFROMDISK},
};

// The source picture of a placeholder: the kind's icon on white with a
// light frame and the kind's name under it.
QImage PlaceholderSource(int kind) {
    // Drawn once at the large size; MakePlaceholder scales it to the current thumbnail size, so a
    // mode change needs no new drawing.
    QImage source(kLargeThumbnail, QImage::Format_RGB32);
    source.fill(Qt::white);
    QPainter p(&source);
    p.setPen(QColor(190, 198, 210));
    // A one-pixel pen draws the right and bottom lines one pixel outside the rectangle's size.
    // With a width of 192 the frame covers columns 4 to 187, which leaves four pixels free on both
    // sides.
    p.drawRect(source.rect().adjusted(4, 4, -5, -5));
    const QIcon icon = resdeck::Icon(kind == 1 ? IDI_ICON_TOVISO : IDI_ICON_L3MAP);
    const QRect box((source.width() - 96) / 2, 30, 96, 96);
    if (!icon.isNull())
        icon.paint(&p, box);
    p.setPen(QColor(90, 110, 140));
    QFont font = p.font();
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(QRect(0, 136, source.width(), 40), Qt::AlignCenter, kind == 1 ? "Visio" : "Map");
    return source;
}

QImage SmallIcon(unsigned id) {
    const QIcon icon = resdeck::Icon(id);
    // A missing icon still gives a transparent image of full size, so the images after it in the
    // list keep their numbers.
    QImage image(kSmallIcon, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!icon.isNull()) {
        QPainter p(&image);
        icon.paint(&p, image.rect());
    }
    return image;
}

// The entries to list, in label order (file name, case ignored): the list
// keeps its items sorted, whatever order the entries were collected in.
std::vector<int> InLabelOrder(const std::vector<MapFileEntry>& entries,
                              const std::function<bool(int)>& listed) {
    // The result holds indexes into entries, not copies, and the entries themselves never move.
    // The stable sort keeps names that differ only in case in the order they were collected.
    std::vector<int> order;
    for (int i = 0; i < int(entries.size()); ++i)
        if (listed(i))
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::fromStdString(entries[a].name)
                   .compare(QString::fromStdString(entries[b].name), Qt::CaseInsensitive) < 0;
    });
    return order;
}

std::string CanvasIni() {
    return (QVFileSystem::GetCurrentUserFolder() / "canvas.ini").string();
}

} // namespace

CThumbnailVisioMapView::CThumbnailVisioMapView() = default;

// The loader is stopped (and joined) before the lists and the cache go.
CThumbnailVisioMapView::~CThumbnailVisioMapView() {
    StopThumbnailLoader();
    if (m_pTip && m_pTip->GetSafeHwnd())
        m_pTip->DestroyWindow();
}

QWidget* CThumbnailVisioMapView::CreateWidget(QWidget* parent, DWORD) {
    m_pList = new ThumbnailListWidget(parent);
    m_pList->setObjectName(text::kListViewName);
    ThumbnailListWidget::Handlers handlers;
    // The handlers hold a bare pointer to this view. OnDestroy replaces them with empty ones, so
    // the list cannot call into the view after that.
    handlers.mouseMove = [this](const QPoint& point) { OnListMouseMove(point); };
    handlers.contextMenu = [this](const QPoint& point) { OnContextMenuAt(point); };
    handlers.activated = [this] { OnOpenActivated(); };
    handlers.hideTip = [this] { HideTip(); };
    handlers.headerClicked = [this](int column) { SortByColumn(column); };
    m_pList->SetHandlers(std::move(handlers));
    // The mode is process-wide, so a new list has to be brought into it before it is first filled.
    ApplyListMode();
    return m_pList;
}

int CThumbnailVisioMapView::GetFileKind(const std::string& path) {
    return MapFileKind(path);
}

bool CThumbnailVisioMapView::PassesKindFilter(int kind) const {
    return mapbrowser::PassesKindFilter(m_nKindFilter, kind);
}

bool CThumbnailVisioMapView::PassesSearch(const std::string& fullPath) const {
    // An empty search text lets every path through and the hits are then ignored. With a text set,
    // an empty hit set lists nothing. The hits are lower-cased keys, hence the lower-casing here.
    return m_searchText.empty() || m_searchHits.count(StlHelper::toLower(fullPath)) != 0;
}

bool CThumbnailVisioMapView::IsListed(const MapFileEntry& entry) const {
    const std::string path = entry.FullPath();
    return !entry.deleted && PassesKindFilter(GetFileKind(path)) && PassesSearch(path);
}

std::string CThumbnailVisioMapView::GetDisplayFolder() const {
    return DisplayFolder(m_shownFolder, QVFileSystem::GetCurrentBaselineFolder().string());
}

int CThumbnailVisioMapView::GetViewMode() {
    return g_viewMode;
}

QSize CThumbnailVisioMapView::GetThumbnailSize() {
    return g_thumbnailSize;
}

QImage CThumbnailVisioMapView::MakePlaceholder(int kind) const {
    // Kind 1 gets the drawing picture, any other kind the map picture. Before OnInitialUpdate has
    // made the sources they are null, and the slot stays plain white.
    const QImage& source = kind == 1 ? m_visioPlaceholder : m_mapPlaceholder;
    QImage slot(g_thumbnailSize, QImage::Format_RGB32);
    slot.fill(Qt::white);
    if (!source.isNull()) {
        QPainter p(&slot);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(slot.rect(), source);
    }
    return slot;
}

void CThumbnailVisioMapView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_visioPlaceholder = PlaceholderSource(1);
    m_mapPlaceholder = PlaceholderSource(2);
    // A cache that is already there is kept, so earlier previews are not thrown away. The cache
    // must exist before the tip is given one below.
    if (!m_previewCache)
        m_previewCache = std::make_shared<PreviewCache>();
    m_pTip = std::make_unique<CDlgMapTip>(this);
    if (m_pTip->Create(this))
        m_pTip->ShowWindow(SW_HIDE);
    m_pTip->SetPreviewCache(GetPreviewCache());
    // OnShowTip writes this same key; without a stored value the tips are on.
    m_bShowTip = CConf(CanvasIni()).GetBoolValue(setting::kPreviewMapSection, setting::kShowTipKey, true);
}

// The list's style of the current mode, and in details mode its columns.
void CThumbnailVisioMapView::ApplyListMode() {
    if (!m_pList)
        return;
    // Modes 1 and 2 are large and small thumbnails, 3 is the list and 4 the details table. The
    // last two show the small kind icons instead of previews.
    if (g_viewMode <= 2)
        m_pList->SetMode(g_viewMode, g_thumbnailSize);
    else
        m_pList->SetMode(g_viewMode, kSmallIcon);
    if (g_viewMode == 4)
        SetUpDetailsColumns();
}

void CThumbnailVisioMapView::SetUpDetailsColumns() {
    // The first column's title marks the table as already set up. Returning here keeps the rows
    // and columns when details mode is applied again.
    if (m_pList->GetColumnTitle(0) == text::kName)
        return;
    m_pList->DeleteAllItems();
    m_pList->GetModel()->setColumnCount(0);
    m_pList->AddColumn(text::kName, 200, Qt::AlignLeft);
    m_pList->AddColumn(text::kSize, 100, Qt::AlignRight);
    m_pList->AddColumn(text::kDateModified, 150, Qt::AlignLeft);
    // Indexed by column number, so these must stay in step with the AddColumn calls above.
    // SortByColumn picks the comparison from them; sizes and dates would sort wrongly as plain
    // text.
    m_sortType[0] = ListColumnSorter::kText;
    m_sortType[1] = ListColumnSorter::kNumber;
    m_sortType[2] = ListColumnSorter::kDate;
}

// Shows a folder: collects its paths, turns them into entries and refills the list through
// SetKindFilter. An empty name does nothing, and the folder already shown is read again only with
// force.
void CThumbnailVisioMapView::ShowFolder(const std::string& folder, bool force) {
    if (folder.empty())
        return;
    const std::string trimmed = TrimFolder(folder);
    if (!force && SameFolder(trimmed, m_shownFolder))
        return;
    // The loader has to stop before m_entries is replaced, since its slots are numbered by entry.
    // Returning before m_shownFolder is set means a failed attempt is not remembered, and a later
    // call for the same folder is not dropped as a repeat.
    if (!StopThumbnailLoader() || !GetSafeHwnd())
        return;
    m_shownFolder = trimmed;
    const bool recent = IsRecentFolder(trimmed);
    std::vector<std::string> paths;
    if (recent) {
        // The recent folder is no directory on disk; its paths come from the program's list of
        // recent files. Without a GuiCenter the list is simply empty.
        if (GuiCenter* gui = GuiCenter::Instance())
            gui->GetRecentFiles(paths, 0);
    } else {
        paths = CollectFolder(trimmed);
    }
    m_entries = MakeEntries(paths);
    // The filter value is unchanged, so without force SetKindFilter would return at once and the
    // new entries would never be listed.
    SetKindFilter(m_nKindFilter, true);
    if (auto* window = dynamic_cast<CThumbnailWnd*>(GetParentFrame()))
        window->UpdateFolderPane();
    if (recent)
        ChartroomCenter::Instance()->NotifyBrowserFolder(trimmed, true);
}

void CThumbnailVisioMapView::SetKindFilter(int kind, bool force) {
    if (!force && kind == m_nKindFilter)
        return;
    // If the loader does not stop, the old filter stays in force and the list is left as it is.
    if (!StopThumbnailLoader())
        return;
    m_nKindFilter = kind;
    if (g_viewMode <= 2)
        FillThumbnailList();
    else
        FillFileList();
}

void CThumbnailVisioMapView::MarkDeleted(const std::vector<std::string>& paths) {
    if (!StopThumbnailLoader())
        return;
    // Entries are flagged and never erased: rows, images and loader slots all refer to them by
    // index, and erasing one would shift the rest. Paths are compared without regard to case.
    for (MapFileEntry& entry : m_entries)
        for (const std::string& path : paths)
            if (StlHelper::toLower(entry.FullPath()) == StlHelper::toLower(path))
                entry.deleted = true;
    Refill();
}

void CThumbnailVisioMapView::SetViewMode(int mode) {
    if (!StopThumbnailLoader())
        return;
    // The mode and the size must both be set before ApplyListMode, which reads them.
    // OnUpdateViewMode uses the mode as an array index, so it has to stay within 1 to 4.
    g_viewMode = mode;
    if (mode == 1)
        g_thumbnailSize = kLargeThumbnail;
    else if (mode == 2)
        g_thumbnailSize = kSmallThumbnail;
    ApplyListMode();
    Refill();
}

void CThumbnailVisioMapView::FillFileList() {
    if (!m_pList || !StopThumbnailLoader())
        return;
    m_pList->DeleteAllItems();
    // In the order of the kinds, so that image kind - 1 fits: a drawing of kind 1 uses image 0,
    // kind 2 image 1 and kind 3 image 2.
    m_pList->SetImages({SmallIcon(IDI_ICON_TOVISO), SmallIcon(IDI_ICON_L3MAP), SmallIcon(IDI_ICON_L2MAP)});
    // Redraw is off while the rows go in, so the list is not painted for each one. Every path
    // through the loop must reach the call that turns it on again.
    m_pList->SetRedraw(false);
    const bool details = g_viewMode == 4;
    for (int i : InLabelOrder(m_entries, [this](int i) { return IsListed(m_entries[i]); })) {
        const MapFileEntry& entry = m_entries[i];
        const std::string path = entry.FullPath();
        const int kind = GetFileKind(path);
        // The entry number i goes with the row, because sorting and filtering make row and entry
        // numbers differ. With entries b, a the first row is a and carries entry 1. The commands
        // and tips get back to the file through GetItemEntry.
        const int row = m_pList->InsertItem(QString::fromStdString(entry.name), i, kind - 1);
        if (!details)
            continue;
        // The error_code overloads keep a file that vanished meanwhile from throwing. Its row
        // stays in the list with the size and date cells empty.
        std::error_code error;
        const auto bytes = fs::file_size(path, error);
        if (error)
            continue;
        const auto modified = fs::last_write_time(path, error);
        if (error)
            continue;
        // File times have their own clock, whose epoch may differ from the system clock's;
        // to_time_t needs the converted value.
        const auto system = std::chrono::file_clock::to_sys(modified);
        m_pList->SetItemText(row, 1, QString::fromStdString(SizeText(bytes)));
        m_pList->SetItemText(row, 2,
                             QString::fromStdString(DateText(std::chrono::system_clock::to_time_t(system))));
    }
    m_pList->SetRedraw(true);
}

void CThumbnailVisioMapView::FillThumbnailList() {
    if (!m_pList || !StopThumbnailLoader())
        return;
    m_pList->SetMode(g_viewMode, g_thumbnailSize);
    m_pList->DeleteAllItems();
    // Image i is entry i's, deleted entries included, so that the loader's
    // slots stay in place.
    const QImage visio = MakePlaceholder(1);
    const QImage map = MakePlaceholder(2);
    std::vector<QImage> images;
    images.reserve(m_entries.size());
    for (const MapFileEntry& entry : m_entries)
        images.push_back(GetFileKind(entry.FullPath()) == 1 ? visio : map);
    m_pList->SetImages(std::move(images));
    m_pList->SetRedraw(false);
    // Entry number and image number are the same here, which lets a finished preview replace the
    // placeholder of its own entry wherever the row stands.
    for (int i : InLabelOrder(m_entries, [this](int i) { return IsListed(m_entries[i]); }))
        m_pList->InsertItem(QString::fromStdString(m_entries[i].name), i, i);
    m_pList->SetRedraw(true);
    // Last: the loader begins once the list is complete.
    StartThumbnailLoader();
}

void CThumbnailVisioMapView::SortByColumn(int column) {
    // The column is range-checked before it is used as an index into the sort arrays.
    if (!m_pList || column < 0 || column >= 32 || m_sortType[column] == ListColumnSorter::kNotSortable)
        return;
    // Each column remembers its own direction, and a click turns it round before sorting, so
    // repeated clicks alternate.
    m_sortAscending[column] = !m_sortAscending[column];
    std::vector<std::string> texts;
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        texts.push_back(m_pList->GetItemText(row, column).toStdString());
    // The sorter works on the cell texts as shown and returns an order of rows; m_entries is not
    // touched. The next fill goes back to label order.
    m_pList->ReorderRows(ListColumnSorter(m_sortType[column], m_sortAscending[column]).Order(texts));
}

void CThumbnailVisioMapView::OnListMouseMove(const QPoint& point) {
    if (!m_bShowTip || !m_pList)
        return;
    const int row = m_pList->HitTest(point);
    if (row >= 0 && row < m_pList->GetItemCount()) {
        // The tip is asked for only when the mouse enters another row. Without this check every
        // small move over the same item would start it again.
        if (m_pTip && row != m_nHoverItem) {
            const int entry = m_pList->GetItemEntry(row);
            if (entry < 0 || entry >= int(m_entries.size()))
                return;
            // Set only once the entry is known to be valid, so a row without one does not count as
            // hovered.
            m_nHoverItem = row;
            m_pTip->ShowTip(m_entries[entry].FullPath());
        }
        return;
    }
    // Off the items the row from the hit test is remembered too, so coming back to the former item
    // counts as a change and shows its tip again.
    m_nHoverItem = row;
    if (m_pTip)
        m_pTip->CancelPendingShow();
}

void CThumbnailVisioMapView::HideTip() {
    if (m_pTip && m_pTip->GetSafeHwnd()) {
        // The pending show goes first; otherwise a delayed tip could still appear after the window
        // was hidden.
        m_pTip->CancelPendingShow();
        m_pTip->ShowWindow(SW_HIDE);
    }
}

BOOL CThumbnailVisioMapView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        // The high bit of the key state means that the key is down.
        const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        for (const Accelerator& key : kAccelerators)
            if (pMsg->wParam == key.key && control == key.control) {
                SendMessage(WM_COMMAND, key.command, 0);
                return TRUE;
            }
        if (pMsg->wParam == kKeyF5) {
            // Force is needed, as the folder is the one already shown and would otherwise be
            // skipped.
            ShowFolder(m_shownFolder, true);
            ChartroomCenter::Instance()->NotifyBrowserFolder(m_shownFolder, true);
            return TRUE;
        }
        if (pMsg->wParam == VK_F1) {
            HelpViewer::ShowTopic(kHelpContext);
            return TRUE;
        }
    }
    return CView::PreTranslateMessage(pMsg);
}

void CThumbnailVisioMapView::OnActivateView(BOOL bActivate, CView*, CView*) {
    if (!bActivate)
        HideTip();
}

void CThumbnailVisioMapView::OnViewLargeIcon() {
    SetViewMode(1);
}
void CThumbnailVisioMapView::OnViewSmallIcon() {
    SetViewMode(2);
}
void CThumbnailVisioMapView::OnViewList() {
    SetViewMode(3);
}
void CThumbnailVisioMapView::OnViewDetails() {
    SetViewMode(4);
}

void CThumbnailVisioMapView::OnUpdateViewMode(CCmdUI* pCmdUI) {
    // Modes count from 1, so slot 0 is a filler that matches no command.
    const UINT current[] = {0, ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS};
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pCmdUI->m_nID == current[g_viewMode] ? 1 : 0);
}

void CThumbnailVisioMapView::OnThumbnailViews() {
    // Steps through the modes in a ring: 1 gives 2, and 4 gives 4 % 4 + 1 = 1.
    SetViewMode(g_viewMode % 4 + 1);
}

void CThumbnailVisioMapView::OnShowTip() {
    m_bShowTip = !m_bShowTip;
    if (!m_bShowTip)
        HideTip();
    // Saved at once, so the next view to open reads the new state in OnInitialUpdate.
    CConf(CanvasIni()).SetValue(setting::kPreviewMapSection, setting::kShowTipKey, m_bShowTip);
}

void CThumbnailVisioMapView::OnUpdateShowTip(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bShowTip ? 1 : 0);
}

void CThumbnailVisioMapView::OnFileNew() {
    // Only the rows go. The entries and the shown folder stay, and a later fill lists them again.
    if (m_pList)
        m_pList->DeleteAllItems();
}

void CThumbnailVisioMapView::OnDestroy() {
    // The loader stops first, while the list and the entries it works for still exist; only then
    // are the handlers cut and the base class called.
    StopThumbnailLoader();
    HideTip();
    if (m_pList)
        m_pList->SetHandlers({});
    CView::OnDestroy();
}
