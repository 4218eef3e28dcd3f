// Docking panes over QDockWidget; the layout is QMainWindow's saved state,
// kept in the profile as base64 text.
#include "xtp/DockingPanes.h"

#include "mfc/CWinApp.h"

#include <QDockWidget>
#include <QMainWindow>

void CXTPDockingPane::SetTitle(LPCTSTR title) {
    dock_->setWindowTitle(QString::fromUtf8(title ? title : ""));
}
CString CXTPDockingPane::GetTitle() const {
    return CString(dock_->windowTitle());
}

void CXTPDockingPane::Attach(CWnd* pWnd) {
    child_ = pWnd;
    if (pWnd && pWnd->GetWidget())
        dock_->setWidget(pWnd->GetWidget());
}

BOOL CXTPDockingPane::IsClosed() const {
    return dock_->isHidden();
}
BOOL CXTPDockingPane::IsHidden() const {
    return dock_->isHidden();
}

void CXTPDockingPane::Select() {
    dock_->show();
    dock_->raise();
    if (sized_ || dock_->isFloating() || !wanted_.isValid())
        return;
    sized_ = true;
    if (auto* mw = qobject_cast<QMainWindow*>(dock_->parentWidget())) {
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

CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT nID, const RECT& rc,
                                                    XTPDockingPaneDirection direction,
                                                    CXTPDockingPane* pNeighbour) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    if (mw == nullptr || panes_.count(nID) != 0)
        return nullptr;
    auto* dock = new QDockWidget(mw);
    dock->setObjectName(QString("Pane%1").arg(nID)); // the saved layout finds panes by this name
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    switch (direction) {
    case xtpPaneDockRight:
        area = Qt::RightDockWidgetArea;
        break;
    case xtpPaneDockTop:
        area = Qt::TopDockWidgetArea;
        break;
    case xtpPaneDockBottom:
        area = Qt::BottomDockWidgetArea;
        break;
    default:
        break;
    }
    if (pNeighbour != nullptr)
        mw->tabifyDockWidget(pNeighbour->GetDockWidget(), dock);
    else
        mw->addDockWidget(area, dock);
    CRect r(rc);
    if (!r.IsRectEmpty())
        dock->resize(r.Width(), r.Height());
    auto pane = std::make_unique<CXTPDockingPane>(nID, dock);
    if (!r.IsRectEmpty())
        pane->wanted_ = QSize(r.Width(), r.Height());
    CXTPDockingPane* raw = pane.get();
    panes_[nID] = std::move(pane);
    return raw;
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(UINT nID) const {
    auto it = panes_.find(nID);
    return it == panes_.end() ? nullptr : it->second.get();
}

void CXTPDockingPaneManager::ShowPane(UINT nID) {
    if (CXTPDockingPane* p = FindPane(nID))
        p->Select();
}

void CXTPDockingPaneManager::ClosePane(UINT nID) {
    if (CXTPDockingPane* p = FindPane(nID))
        p->Close();
}

void CXTPDockingPaneManager::HidePane(UINT nID) {
    ClosePane(nID);
}

BOOL CXTPDockingPaneManager::SaveState(LPCTSTR lpszName) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    CWinApp* app = AfxGetApp();
    if (mw == nullptr || app == nullptr)
        return FALSE;
    QByteArray state = mw->saveState().toBase64();
    return app->WriteProfileString("Layout", lpszName, state.constData());
}

BOOL CXTPDockingPaneManager::LoadState(LPCTSTR lpszName) {
    QMainWindow* mw = site_ ? site_->GetMainWindowWidget() : nullptr;
    CWinApp* app = AfxGetApp();
    if (mw == nullptr || app == nullptr)
        return FALSE;
    CString text = app->GetProfileString("Layout", lpszName, "");
    if (text.IsEmpty())
        return FALSE;
    // A damaged entry leaves the current layout as it is.
    return mw->restoreState(QByteArray::fromBase64(QByteArray(text.GetString())));
}
