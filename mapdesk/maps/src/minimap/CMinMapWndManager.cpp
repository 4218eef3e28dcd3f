// The mini-map manager: the limit, the cascade, the preview and closing
// every mini-map with the workspace.
#include "maps/minimap/CMinMapWndManager.h"

#include "maps/CExTopView.h"
#include "maps/minimap/CMinMapWnd.h"

#include "mfc/CWinApp.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

CRect ToCRect(const QRect& r) {
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

// A mini-map just made is shown in front without its view's corner buttons.
void ShowInFront(CMinMapWnd& wnd) {
    if (CExTopView* view = wnd.GetView())
        view->SetButtonsVisible(false);
    wnd.ShowWindow(SW_SHOW);
    wnd.SetForegroundWindow();
}

} // namespace

CMinMapWndManager* CMinMapWndManager::Instance() {
    // Lives to the end of the process; its windows are gone by then.
    static CMinMapWndManager* manager = new CMinMapWndManager;
    return manager;
}

CMinMapWndManager::CMinMapWndManager() : m_subscriber(*this) {
    for (int event : kEvents)
        EventDispatcher::Instance()->Register(event, &m_subscriber);
}

void CMinMapWndManager::Subscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID == kWorkspaceEvent && data.nCode == kWorkspaceClosing)
        m_owner.CloseAll();
}

void CMinMapWndManager::Forget(CMinMapWnd* wnd) {
    m_windows.erase(wnd);
    if (m_preview == wnd)
        m_preview = nullptr;
}

QPoint CMinMapWndManager::NextCascade(QPoint pos, QSize screen) {
    pos += QPoint(100, 50);
    if (pos.x() > screen.width() - kWidth)
        pos.setX(10);
    if (pos.y() > screen.height() - kHeight)
        pos.setY(10);
    return pos;
}

CMinMapWnd* CMinMapWndManager::CreateMiniMapWnd(std::string& message) {
    if (m_windows.size() >= kLimit) {
        message = kTooMany;
        return nullptr;
    }
    auto* wnd = new CMinMapWnd;
    m_windows.insert(wnd);
    m_cascade = NextCascade(m_cascade, ScreenSize());
    const QRect rect(m_cascade, QSize(kWidth, kHeight));
    if (!wnd->Create(ToCRect(rect), nullptr, CMinMapWnd::kExToolTopmost, nullptr, WS_POPUP)) {
        // A mini-map that could not be made takes no place against the limit.
        delete wnd;
        return nullptr;
    }
    return wnd;
}

CMinMapWnd* CMinMapWndManager::OpenMapInChild(const std::string& path, std::string& message,
                                              canvas::CNetMap*& map, CWnd* parent) {
    map = nullptr;
    if (m_windows.size() >= kLimit) {
        message = kTooMany;
        return nullptr;
    }
    auto* wnd = new CMinMapWnd;
    m_windows.insert(wnd);
    if (!wnd->Create(ToCRect(kChildRect), parent, CMinMapWnd::kExToolWindow, path.c_str(), WS_CHILD)) {
        // A mini-map that could not be made takes no place against the limit.
        delete wnd;
        return nullptr;
    }
    map = wnd->GetView() ? wnd->GetView()->GetNetMap() : nullptr;
    ShowInFront(*wnd);
    return wnd;
}

bool CMinMapWndManager::ShowPreviewMap(const std::string& path) {
    if (path.empty())
        return false;
    CRect rect = ToCRect(kPreviewRect);
    if (CMinMapWnd* old = m_preview) {
        // The new preview takes the place and size of the one before.
        if (old->GetSafeHwnd()) {
            old->GetWindowRect(&rect);
            old->ShowWindow(SW_HIDE);
            old->SendMessage(WM_CLOSE);
        }
        if (m_preview == old) {
            m_preview = nullptr;
            delete old;
        }
    }
    auto* wnd = new CMinMapWnd;
    m_preview = wnd;
    if (!wnd->Create(rect, AfxGetMainWnd(), CMinMapWnd::kExToolWindow, path.c_str(), WS_POPUP)) {
        delete wnd;
        m_preview = nullptr;
        return false;
    }
    ShowInFront(*wnd);
    return true;
}

void CMinMapWndManager::CloseAll() {
    while (!m_windows.empty())
        delete *m_windows.begin();
    if (CMinMapWnd* preview = m_preview) {
        m_preview = nullptr;
        delete preview;
    }
}
