// The map browser's window: the MDI child around the view, its tool bar
// (search box, tip switch, view modes, kind buttons) and its status bar
// (previous/next switches and the shown folder).
#include "mapfiles/mapbrowser/CThumbnailWnd.h"

#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"
#include "mapfiles/mapbrowser/ThumbnailListWidget.h"

#include "chartroom/ChartroomCenter.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "mapcommands/finder/RelevantMapsRules.h"
#include "xtp/CommandBars.h"
#include "xtp/StatusBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

using namespace mapbrowser;

// Creation by runtime class needs the default constructor to stay. The map of CButtonOptions is
// empty because button clicks are handled by the window: ON_CONTROL_RANGE sends them to
// OnOptionClicked, which passes them back to the button. That range and the index arithmetic below
// both rely on the three option ids being consecutive.
IMPLEMENT_DYNCREATE(CThumbnailWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CButtonOptions, CButton)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CThumbnailWnd, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_CONTROL_RANGE(BN_CLICKED, IDC_OPTION_VIEWALL, IDC_OPTION_VIEWDGRAPH, &CThumbnailWnd::OnOptionClicked)
ON_COMMAND(ID_INDICATOR_PREVIEWMAPS_NEXT, &CThumbnailWnd::OnPreviewNext)
ON_COMMAND(ID_INDICATOR_PREVIEWMAPS_PREVIOUS, &CThumbnailWnd::OnPreviewPrevious)
END_MESSAGE_MAP()

namespace {

// The tool bar "Standard": its commands in order (0 a separator).
const std::vector<UINT> kToolBarLayout = {ID_THUMBNIAL_SEARCH, ID_THUMBNIAL_SHOWTIP, ID_THUMBNIAL_VIEWS,   0,
                                          IDC_OPTION_VIEWALL,  IDC_OPTION_VIEWVISIO, IDC_OPTION_VIEWDGRAPH};
// Indexed by the button's id minus IDC_OPTION_VIEWALL, so the order must follow the ids: all,
// Visio, maps.
constexpr int kOptionWidths[3] = {70, 80, 90};

// The switch icons: an arrow to the left (previous) or to the right (next).
QIcon ArrowIcon(bool right) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x36, 0x5f, 0x91));
    // The left arrow is the right one mirrored by x -> 16 - x: 5 becomes 11 and 12 becomes 4,
    // while the y values stay.
    const QPolygon arrow = right ? QPolygon({QPoint(5, 3), QPoint(12, 8), QPoint(5, 13)})
                                 : QPolygon({QPoint(11, 3), QPoint(4, 8), QPoint(11, 13)});
    painter.drawPolygon(arrow);
    return QIcon(pixmap);
}

// Puts the text in place of the first "%s" by plain replacement, not by printf, so a folder name
// holding a percent sign comes through unchanged. A format without "%s" is returned as it is.
std::string FormatMarkup(const char* format, const std::string& text) {
    std::string out = format;
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, text);
    return out;
}

} // namespace

// The result is a filter value for PassesKindFilter: 1 lets .vsd drawings through, 2 the map kinds
// 2 and 3, and 0 everything. An id other than the Visio and map buttons gives 0.
int CButtonOptions::KindOfButton(UINT id) {
    return id == IDC_OPTION_VIEWVISIO ? 1 : id == IDC_OPTION_VIEWDGRAPH ? 2 : 0;
}

// Called from CThumbnailWnd::OnOptionClicked. The button holds no filter itself: it finds the view
// through its parent frame and hands over the kind its own id stands for. Without a map browser
// view the click changes nothing.
void CButtonOptions::OnClicked() {
    // Only a button standing on a tool bar of the window sets the filter.
    QWidget* w = GetWidget();
    if (w == nullptr || qobject_cast<QToolBar*>(w->parentWidget()) == nullptr)
        return;
    auto* frame = dynamic_cast<CThumbnailWnd*>(GetParentFrame());
    if (CThumbnailVisioMapView* view = frame ? frame->GetMapBrowserView() : nullptr)
        view->SetKindFilter(KindOfButton(static_cast<UINT>(GetDlgCtrlID())), false);
}

CThumbnailWnd::CThumbnailWnd() = default;

// Clears the owner's pointer only while it still points to this window, so a newer window stored
// there is left alone. OnDestroy does the same, and the slot is read again here, so it has to
// outlive the window.
CThumbnailWnd::~CThumbnailWnd() {
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this)
        *m_ppOwnerSlot = nullptr;
}

// Puts a QMainWindow inside the MDI sub window so that tool bars and a status bar have a host
// around the view. The sub window takes ownership of the body. If the base made some other widget,
// no body is created here, and OnCreate refuses a window without one.
QWidget* CThumbnailWnd::CreateWidget(QWidget* parent, DWORD dwStyle) {
    QWidget* w = CMDIChildWnd::CreateWidget(parent, dwStyle);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        m_body = new QMainWindow;
        m_body->setObjectName("MapBrowserBody");
        sub->setWidget(m_body);
    }
    return w;
}

// The view becomes the body's central widget. QMainWindow takes ownership of it and deletes a
// central widget set before.
void CThumbnailWnd::SetClientWidget(QWidget* w) {
    if (m_body)
        m_body->setCentralWidget(w);
}

// Null when no view is active or the active one has another class; callers have to check.
CThumbnailVisioMapView* CThumbnailWnd::GetMapBrowserView() const {
    return dynamic_cast<CThumbnailVisioMapView*>(GetActiveView());
}

CXTPControlComboBox* CThumbnailWnd::GetSearchBox() const {
    return m_pSearchBox;
}

// Null for an index outside 0 to 2, and also for a button that OnCreateControl has not made yet.
CButtonOptions* CThumbnailWnd::GetOptionButton(int index) const {
    return index >= 0 && index < 3 ? m_buttons[index].get() : nullptr;
}

// Builds the bars in a fixed order: status bar, captions, font, tool bar, status panes, then the
// mover. Returning -1 on a failed step makes the creation of the window fail.
int CThumbnailWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    ModifyStyle(WS_THICKFRAME, 0);
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1 || m_body == nullptr)
        return -1;

    m_statusBar = std::make_unique<CXTPStatusBar>();
    const UINT indicators[] = {ID_SEPARATOR};
    if (!m_statusBar->Create(this) || !m_statusBar->SetIndicators(indicators, 1))
        return -1;

    m_commandBars = std::make_unique<CXTPCommandBars>(this);
    // The commands' texts (the tool bar's resources).
    const std::pair<UINT, const char*> captions[] = {{ID_THUMBNIAL_SEARCH, text::kSearchCaption},
                                                     {ID_THUMBNIAL_SHOWTIP, text::kShowTipCaption},
                                                     {ID_THUMBNIAL_VIEWS, text::kViewsCaption},
                                                     {IDC_OPTION_VIEWALL, text::kViewAllCaption},
                                                     {IDC_OPTION_VIEWVISIO, text::kViewVisioCaption},
                                                     {IDC_OPTION_VIEWDGRAPH, text::kViewMapsCaption},
                                                     {ID_VIEW_LARGEICON, text::kLargeIconsCaption},
                                                     {ID_VIEW_SMALLICON, text::kSmallIconsCaption},
                                                     {ID_VIEW_LIST, text::kListCaption},
                                                     {ID_VIEW_DETAILS, text::kDetailsCaption}};
    // Must come before AddToolBar: OnCreateControl takes the text of the option buttons from these
    // actions.
    for (const auto& [id, caption] : captions)
        m_commandBars->SetCommandCaption(id, caption);
    // The icon-title font of the system: the application's font here.
    m_font = QApplication::font();
    // The callback uses m_commandBars and m_font while the bar is being built, so both are set by
    // now.
    if (!m_commandBars->AddToolBar(
            text::kToolBarName, kToolBarLayout,
            [this](XTPCreateControlRequest& request) { return OnCreateControl(request); }))
        return -1;

    m_statusBar->SetMinHeight(kStatusMinHeight);
    AddSwitchPane();
    AddFolderPane();
    // Looks up both panes by id, so it has to follow the two Add calls.
    LayoutStatusPanes();

    // The previous/next switches move the selection of this window's list.
    ChartroomCenter::Instance()->SetPreviewMapMover([this](bool next) {
        // The view is looked up at each move, not captured, because the active view may change or
        // be gone. The captured window pointer is why OnDestroy takes the mover away again.
        CThumbnailVisioMapView* view = GetMapBrowserView();
        ThumbnailListWidget* list = view ? view->GetList() : nullptr;
        // Besides having nothing to select, an empty list would give std::clamp an upper bound of
        // -1 below its lower bound 0, which is undefined.
        if (list == nullptr || list->GetItemCount() == 0)
            return;
        const std::vector<int> rows = list->GetSelectedRows();
        const int now = rows.empty() ? -1 : rows.front();
        // Without a selection either direction starts at row 0. Otherwise the move stops at the
        // ends: with 5 rows, next from row 4 gives 5, clamped back to 4, and previous from row 0
        // stays at 0. With several rows selected, the first one reported counts.
        const int to = std::clamp(now < 0 ? 0 : now + (next ? 1 : -1), 0, list->GetItemCount() - 1);
        list->SelectRow(to, true);
        if (QAbstractItemView* shown = list->GetShownList())
            shown->scrollTo(shown->currentIndex());
    });
    return 0;
}

// Fills in the request for the commands that need more than a plain button and returns true. False
// means the request was left as it came, either for another id or because a button could not be
// created.
bool CThumbnailWnd::OnCreateControl(XTPCreateControlRequest& request) {
    switch (request.id) {
    case ID_THUMBNIAL_VIEWS:
        request.controlType = xtpControlButtonPopup;
        request.popupCommands = {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS};
        return true;
    case IDC_OPTION_VIEWALL:
    case IDC_OPTION_VIEWVISIO:
    case IDC_OPTION_VIEWDGRAPH: {
        // Offset from the first option id, used for both kOptionWidths and m_buttons; the second
        // button gets index 1 and a width of 80.
        const int index = static_cast<int>(request.id - IDC_OPTION_VIEWALL);
        auto button = std::make_unique<CButtonOptions>();
        const CRect rect(0, 0, kOptionWidths[index], 20);
        const CString caption(m_commandBars->GetAction(request.id)->text());
        if (!button->Create(caption, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, rect, this, request.id))
            return false;
        if (QWidget* w = button->GetWidget()) {
            w->setFont(m_font);
            w->setMinimumWidth(kOptionWidths[index]);
        }
        // "All" starts checked, the button whose filter value is 0.
        button->SetCheck(request.id == IDC_OPTION_VIEWALL ? 1 : 0);
        // The control gets only a plain pointer; m_buttons keeps the button alive. The pointer is
        // taken before the move below empties the local one.
        auto custom = std::make_unique<CXTPControlCustom>(m_commandBars.get(), request.id, button.get());
        custom->SetVerticalPositionOption(0);
        custom->SetFlags(xtpFlagManualUpdate);
        m_buttons[index] = std::move(button);
        request.control = std::move(custom);
        return true;
    }
    case ID_THUMBNIAL_SEARCH: {
        auto combo = std::make_unique<CXTPControlComboBox>(m_commandBars.get(), request.id);
        combo->SetDropDownListStyle(FALSE);
        combo->SetEditHint(text::kSearchHint);
        combo->SetWidth(kSearchBoxWidth);
        combo->SetStyle(xtpButtonCaption);
        if (QWidget* w = combo->GetWidget())
            w->setToolTip(text::kSearchCaption);
        // A plain pointer for GetSearchBox, taken before ownership passes to the request. It is
        // valid only as long as the tool bar keeps the control.
        m_pSearchBox = combo.get();
        request.control = std::move(combo);
        return true;
    }
    case ID_THUMBNIAL_SHOWTIP:
        request.controlType = xtpControlCheckBox;
        request.buttonStyle = xtpButtonCaption;
        return true;
    default:
        return false;
    }
}

// Ids and icons are parallel lists, previous first. Clicks come back as commands to
// OnPreviewPrevious and OnPreviewNext through the message map.
void CThumbnailWnd::AddSwitchPane() {
    m_statusBar->AddSwitchPane(ID_INDICATOR_VIEW,
                               {ID_INDICATOR_PREVIEWMAPS_PREVIOUS, ID_INDICATOR_PREVIEWMAPS_NEXT},
                               {ArrowIcon(false), ArrowIcon(true)});
    if (QToolButton* previous = m_statusBar->GetSwitch(ID_INDICATOR_PREVIEWMAPS_PREVIOUS))
        previous->setToolTip(text::kPreviousMapTip);
    if (QToolButton* next = m_statusBar->GetSwitch(ID_INDICATOR_PREVIEWMAPS_NEXT))
        next->setToolTip(text::kNextMapTip);
}

void CThumbnailWnd::AddFolderPane() {
    m_statusBar->AddIndicator(ID_INDICATOR_LOGO);
    m_statusBar->EnableMarkup(TRUE);
    // The index exists only after AddIndicator has added the pane, and the calls below address the
    // pane by it.
    const int index = m_statusBar->CommandToIndex(ID_INDICATOR_LOGO);
    m_statusBar->SetPaneText(index, text::kFolderPaneInitial);
    m_statusBar->SetPaneCaption(index, text::kLogoCaption);
    m_statusBar->SetPaneStyle(index, m_statusBar->GetPaneStyle(index) | kFolderPaneStyle);
    m_statusBar->SetPaneWidth(index, kFolderPaneWidth);
}

void CThumbnailWnd::UpdateFolderPane() {
    CThumbnailVisioMapView* view = GetMapBrowserView();
    if (view == nullptr || !m_statusBar)
        return;
    std::string folder = view->GetDisplayFolder();
    // The pane has markup switched on, where an ampersand is not ordinary text, so it is shown as
    // a space: "/maps/A&B" reads "/maps/A B". Only this local copy changes, so the text in the
    // pane must not be used as a path.
    std::replace(folder.begin(), folder.end(), '&', ' ');
    // The separator the folder is written with (slashes on this platform).
    folder = mapcommands::finder::RelevantMapsRules::WithSeparator(folder);
    const int index = m_statusBar->CommandToIndex(ID_INDICATOR_LOGO);
    if (index >= 0)
        m_statusBar->SetPaneText(index, FormatMarkup(text::kFolderPaneFormat, folder).c_str());
}

// Gives the switch pane its configured width and the folder pane the rest. The early return covers
// a size message that arrives before OnCreate has made the status bar.
void CThumbnailWnd::LayoutStatusPanes() {
    QStatusBar* bar = m_statusBar ? m_statusBar->GetStatusBar() : nullptr;
    if (bar == nullptr)
        return;
    const int width = CGlobalSet::GetConf().GetIntValue(setting::kMapCenterSection, setting::kStatusWidthKey,
                                                        kStatusWidthDefault);
    const int view = m_statusBar->CommandToIndex(ID_INDICATOR_VIEW);
    const int folder = m_statusBar->CommandToIndex(ID_INDICATOR_LOGO);
    m_statusBar->SetPaneWidth(view, width);
    m_statusBar->SetPaneStyle(view, 0);
    // With a bar of 1000 and a setting of 200 the folder pane gets 800. abs keeps the width from
    // going negative while the bar is narrower than the setting: 150 against 200 gives 50.
    m_statusBar->SetPaneWidth(folder, std::abs(bar->width() - width));
    m_statusBar->SetPaneStyle(folder, 0);
}

void CThumbnailWnd::OnSize(UINT nType, int cx, int cy) {
    CMDIChildWnd::OnSize(nType, cx, cy);
    LayoutStatusPanes();
}

void CThumbnailWnd::OnClose() {
    // A loader that cannot be stopped now (a stop already under way) keeps
    // the window; the engineer may close it again.
    if (CThumbnailVisioMapView* view = GetMapBrowserView(); view && !view->StopThumbnailLoader())
        return;
    CMDIChildWnd::OnClose();
}

// The window may be destroyed without passing through OnClose, so the loader is stopped here as
// well; at this point its answer can no longer keep the window open. The view is still needed for
// that, so the base class runs last.
void CThumbnailWnd::OnDestroy() {
    if (CThumbnailVisioMapView* view = GetMapBrowserView())
        view->StopThumbnailLoader();
    // The mover captured this window and would otherwise be called on a destroyed object.
    ChartroomCenter::Instance()->SetPreviewMapMover({});
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this)
        *m_ppOwnerSlot = nullptr;
    CMDIChildWnd::OnDestroy();
}

void CThumbnailWnd::OnOptionClicked(UINT nID) {
    const int index = static_cast<int>(nID - IDC_OPTION_VIEWALL);
    if (CButtonOptions* button = GetOptionButton(index))
        button->OnClicked();
}

// Goes through ChartroomCenter, where OnCreate registered this window's mover, instead of moving
// the row here. True means next.
void CThumbnailWnd::OnPreviewNext() {
    ChartroomCenter::Instance()->MovePreviewMap(true);
}

void CThumbnailWnd::OnPreviewPrevious() {
    ChartroomCenter::Instance()->MovePreviewMap(false);
}
