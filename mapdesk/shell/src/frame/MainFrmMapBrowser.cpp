// The main frame's map browser: one "Preview Map" window at most, made on
// first use with the map browser view as its only pane and brought forward
// afterwards. The window clears the frame's pointer when it goes.
#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_MAPFILES
#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "mfc/CView.h"
#include "resdeck/Resdeck.h"

#include <QWidget>

void CMainFrame::ShowMapBrowserWindow() {
    if (m_pThumbnailWnd && ::IsWindow(m_pThumbnailWnd->GetSafeHwnd())) {
        MDIActivate(m_pThumbnailWnd);
        return;
    }
    auto* window = dynamic_cast<CThumbnailWnd*>(RUNTIME_CLASS(CThumbnailWnd)->CreateObject());
    if (!window)
        return;
    m_pThumbnailWnd = window;
    window->SetOwnerSlot(&m_pThumbnailWnd);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CThumbnailVisioMapView);
    if (!window->LoadFrame(0, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, this, &context)) {
        delete window; // its destructor clears the pointer
        return;
    }
    // The icon first: the tab takes it up with the title.
    if (QWidget* w = window->GetWidget())
        w->setWindowIcon(resdeck::Icon(mapbrowser::IDI_MAP_BROWSER));
    window->SetWindowText(mapbrowser::text::kWindowTitle);
    window->SetTitle(mapbrowser::text::kWindowTitle);
    if (CThumbnailVisioMapView* view = window->GetMapBrowserView()) {
        window->SetActiveView(view);
        if (::IsWindow(view->GetSafeHwnd()))
            view->SendMessage(WM_INITIALUPDATE);
    }
    window->RecalcLayout();
    window->ShowWindow(SW_SHOW);
    MDIActivate(window);
}

#else

void CMainFrame::ShowMapBrowserWindow() {}

#endif
