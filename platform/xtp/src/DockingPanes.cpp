// Docking panes over QDockWidget; the layout is QMainWindow's saved state,
// kept in the profile as base64 text.
#include "xtp/DockingPanes.h"

#include "mfc/CWinApp.h"
#include "win32/Messages.h"

#include <QBitmap>
#include <QDockWidget>
#include <QMainWindow>
#include <QPixmap>

// Wraps QDockWidgets as panes known by id, which the manager creates, places, shows and saves.
// CreatePane docks an empty pane and notes the size wanted for it; ShowPane asks the owner window
// for the content if the pane has none, and then Select shows it and applies that size once.
// Closing only hides a pane, so it can be shown again. InstallDockingPanes must come first, as the
// manager reaches the main window through its site, and panes must exist before LoadState can
// place them.
void CXTPDockingPane::SetTitle(LPCTSTR title) {
    dock_->setWindowTitle(QString::fromUtf8(title ? title : ""));
}
CString CXTPDockingPane::GetTitle() const {
    return CString(dock_->windowTitle());
}

void CXTPDockingPane::Attach(CWnd* pWnd) {
    child_ = pWnd;
    // Null makes the pane invalid but leaves the widget already in the dock where it is.
    if (pWnd && pWnd->GetWidget())
        dock_->setWidget(pWnd->GetWidget());
}

// ShowPane relies on this test to decide whether the owner must supply a window: a pointer alone
// is not enough, its handle must still name a window.
bool CXTPDockingPane::IsValid() const {
    return child_ != nullptr && child_->GetSafeHwnd() != nullptr && IsWindow(child_->GetSafeHwnd());
}

BOOL CXTPDockingPane::IsClosed() const {
    return dock_->isHidden();
}
// A pane has a single hidden state, so closed and hidden give the same answer.
BOOL CXTPDockingPane::IsHidden() const {
    return dock_->isHidden();
}

void CXTPDockingPane::SetOptions(DWORD options) {
    options_ = options;
    if (options & xtpPaneNoDockable) {
        // With no area allowed the user cannot dock the pane, so it must be able to float.
        // Clearing the option later opens all areas again but leaves the floating feature on.
        dock_->setAllowedAreas(Qt::NoDockWidgetArea);
        dock_->setFeatures(dock_->features() | QDockWidget::DockWidgetFloatable);
    } else {
        dock_->setAllowedAreas(Qt::AllDockWidgetAreas);
    }
}

void CXTPDockingPane::SetIcon(const QIcon& icon) {
    dock_->setWindowIcon(icon);
}

void CXTPDockingPane::SetIconId(UINT iconId) {
    // The id is kept even if no icon is known for it yet, so that SetIcons can supply the picture
    // later.
    iconId_ = iconId;
    SetIcon(manager_ ? manager_->GetIcon(iconId) : QIcon());
}

void CXTPDockingPane::SetMinTrackSize(QSize size) {
    // An invalid size, such as a default QSize, lifts the limit; SetMaxTrackSize does likewise
    // with Qt's largest size.
    dock_->setMinimumSize(size.isValid() ? size : QSize(0, 0));
}

void CXTPDockingPane::SetMaxTrackSize(QSize size) {
    dock_->setMaximumSize(size.isValid() ? size : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void CXTPDockingPane::Select() {
    // A pane that may not dock shows floating.
    if ((options_ & xtpPaneNoDockable) && !dock_->isFloating())
        dock_->setFloating(true);
    dock_->show();
    dock_->raise();
    // The wanted size is applied only once, so a width the user drags later survives the next
    // Select. A floating pane leaves sized_ unset and can still get its size when selected docked.
    if (sized_ || dock_->isFloating() || !wanted_.isValid())
        return;
    sized_ = true;
    if (auto* mw = qobject_cast<QMainWindow*>(dock_->parentWidget())) {
        // A pane split off a neighbour gets both measures. Any other gets only the one its area
        // leaves free: 250 x 400 at the left sets the width to 250 and leaves the height to the
        // layout.
        if (splitAxis_ != 0) {
            mw->resizeDocks({dock_}, {wanted_.width()}, Qt::Horizontal);
            mw->resizeDocks({dock_}, {wanted_.height()}, Qt::Vertical);
            return;
        }
        const Qt::DockWidgetArea area = mw->dockWidgetArea(dock_);
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
            mw->resizeDocks({dock_}, {wanted_.width()}, Qt::Horizontal);
        else if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
            mw->resizeDocks({dock_}, {wanted_.height()}, Qt::Vertical);
    }
}

void CXTPDockingPane::Close() {
    dock_->hide();
}

CXTPDockingPaneManager::~CXTPDockingPaneManager() = default;

BOOL CXTPDockingPaneManager::InstallDockingPanes(CFrameWnd* pSite) {
    site_ = pSite;
    return site_ != nullptr && site_->GetMainWindowWidget() != nullptr;
}

namespace {

// Any direction not listed, not just left, gives the left area.
Qt::DockWidgetArea AreaOf(XTPDockingPaneDirection direction) {
    switch (direction) {
    case xtpPaneDockRight:
        return Qt::RightDockWidgetArea;
    case xtpPaneDockTop:
        return Qt::TopDockWidgetArea;
    case xtpPaneDockBottom:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::LeftDockWidgetArea;
    }
}

} // namespace

CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT nID, const RECT& rc,
                                                    XTPDockingPaneDirection direction,
                                                    CXTPDockingPane* pNeighbour) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    // An id already in use gives null, not the existing pane; FindPane returns that one.
    if (mw == nullptr || panes_.count(nID) != 0)
        return nullptr;
    auto* dock = new QDockWidget(mw);
    dock->setObjectName(QString("Pane%1").arg(nID)); // the saved layout finds panes by this name
    int splitAxis = 0;
    if (pNeighbour != nullptr && mw->dockWidgetArea(pNeighbour->GetDockWidget()) != Qt::NoDockWidgetArea) {
        // Beside the neighbour: below or above it in a column, left or right in a row.
        const bool column = direction == xtpPaneDockBottom || direction == xtpPaneDockTop;
        QDockWidget* neighbour = pNeighbour->GetDockWidget();
        // Qt would add the pane as one more tab of a neighbour that has
        // tabs; beside the whole group it then goes into the same area.
        if (mw->tabifiedDockWidgets(neighbour).isEmpty())
            mw->splitDockWidget(neighbour, dock, column ? Qt::Vertical : Qt::Horizontal);
        else
            mw->addDockWidget(mw->dockWidgetArea(neighbour), dock, column ? Qt::Vertical : Qt::Horizontal);
        splitAxis = column ? Qt::Vertical : Qt::Horizontal;
    } else {
        mw->addDockWidget(AreaOf(direction), dock);
    }
    CRect r(rc);
    // Panes in a column share their width and panes in a row their height, so the neighbour's
    // measure replaces the one in rc. Beside a neighbour of 200 x 300, a rectangle of 100 x 150
    // becomes 200 x 150 in a column; otherwise Select would pull the neighbour to 100 as well.
    if (splitAxis != 0 && pNeighbour->wanted_.isValid() && !r.IsRectEmpty()) {
        if (splitAxis == Qt::Vertical)
            r.right = r.left + pNeighbour->wanted_.width();
        else
            r.bottom = r.top + pNeighbour->wanted_.height();
    }
    if (!r.IsRectEmpty())
        dock->resize(r.Width(), r.Height());
    auto pane = std::make_unique<CXTPDockingPane>(nID, dock);
    // An empty rectangle leaves wanted_ as it was constructed, and Select resizes only for a valid
    // size.
    if (!r.IsRectEmpty())
        pane->wanted_ = QSize(r.Width(), r.Height());
    pane->splitAxis_ = splitAxis;
    // The pointer is taken before the move; the pane itself stays where it is, now owned by
    // panes_.
    CXTPDockingPane* raw = pane.get();
    raw->manager_ = this;
    panes_[nID] = std::move(pane);
    // order_ remembers the order of creation for GetPaneList.
    order_.push_back(nID);
    raw->SetIcon(GetIcon(nID));
    return raw;
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPane* pane, CXTPDockingPane* target) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    if (mw == nullptr || pane == nullptr || target == nullptr || pane == target)
        return;
    mw->tabifyDockWidget(target->GetDockWidget(), pane->GetDockWidget());
}

void CXTPDockingPaneManager::FloatPane(CXTPDockingPane* pane, const RECT& rc) {
    if (pane == nullptr)
        return;
    QDockWidget* dock = pane->GetDockWidget();
    // Floating comes first, since the layout decides the geometry of a docked pane. The rectangle
    // is then in screen coordinates.
    dock->setFloating(true);
    const CRect r(rc);
    dock->setGeometry(r.left, r.top, r.Width(), r.Height());
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(UINT nID) const {
    auto it = panes_.find(nID);
    return it == panes_.end() ? nullptr : it->second.get();
}

std::vector<CXTPDockingPane*> CXTPDockingPaneManager::GetPaneList() const {
    std::vector<CXTPDockingPane*> list;
    for (UINT id : order_)
        list.push_back(FindPane(id));
    return list;
}

void CXTPDockingPaneManager::ShowPane(UINT nID) {
    CXTPDockingPane* p = FindPane(nID);
    if (p == nullptr)
        return;
    // The owner is asked before the pane is shown, and SendMessage returns only when it has
    // answered, so it can Attach a window in time. The pane is shown whatever the answer.
    if (!p->IsValid())
        NotifyOwner(kNotifyShowWindow, reinterpret_cast<LPARAM>(p));
    p->Select();
}

void CXTPDockingPaneManager::ClosePane(UINT nID) {
    if (CXTPDockingPane* p = FindPane(nID))
        p->Close();
}

void CXTPDockingPaneManager::HidePane(UINT nID) {
    ClosePane(nID);
}

void CXTPDockingPaneManager::SetIcons(const QPixmap& strip, const UINT* ids, int count, COLORREF mask) {
    if (strip.isNull() || ids == nullptr || count <= 0)
        return;
    // The images are square, as wide as the strip is high. A strip of 64 x 16 holds four, so with
    // a count of 6 the loop stops after the fourth and the last two ids get none.
    const int side = strip.height();
    QPixmap masked = strip;
    // Pixels of the mask colour become transparent.
    masked.setMask(strip.createMaskFromColor(QColor(GetRValue(mask), GetGValue(mask), GetBValue(mask))));
    for (int i = 0; i < count && (i + 1) * side <= strip.width(); ++i)
        icons_[ids[i]] = QIcon(masked.copy(i * side, 0, side, side));
    // Panes made before the strip arrived get their pictures now; one whose icon id is unknown is
    // left with an empty icon.
    for (auto& [id, pane] : panes_)
        pane->SetIcon(GetIcon(pane->GetIconId()));
}

QIcon CXTPDockingPaneManager::GetIcon(UINT iconId) const {
    auto it = icons_.find(iconId);
    return it == icons_.end() ? QIcon() : it->second;
}

LRESULT CXTPDockingPaneManager::NotifyOwner(WPARAM code, LPARAM lParam) {
    // Without a live site nothing is sent and the result is 0, which a caller cannot tell from an
    // owner that answers 0.
    HWND site = site_ ? site_->GetSafeHwnd() : nullptr;
    return site != nullptr && IsWindow(site) ? ::SendMessage(site, kNotifyMessage, code, lParam) : 0;
}

BOOL CXTPDockingPaneManager::SaveState(LPCTSTR lpszName) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    CWinApp* app = AfxGetApp();
    if (mw == nullptr || app == nullptr)
        return FALSE;
    // The state is binary and may hold zero bytes; as base64 it fits a text value of the profile.
    QByteArray state = mw->saveState().toBase64();
    return app->WriteProfileString("Layout", lpszName, state.constData());
}

BOOL CXTPDockingPaneManager::LoadState(LPCTSTR lpszName) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    CWinApp* app = AfxGetApp();
    if (mw == nullptr || app == nullptr)
        return FALSE;
    // Nothing saved gives FALSE and leaves the layout alone.
    CString text = app->GetProfileString("Layout", lpszName, "");
    if (text.IsEmpty())
        return FALSE;
    // A damaged entry leaves the current layout as it is.
    return mw->restoreState(QByteArray::fromBase64(QByteArray(text.GetString())));
}
