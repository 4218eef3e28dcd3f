// Frames, MDI frames and MDI children over QMainWindow, QMdiArea and
// QMdiSubWindow, with the framework's command routing between them.
#include "mfc/CFrameWnd.h"

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

// Builds frame windows on Qt widgets, fills them with views and carries commands, titles and
// closing between frames, views and documents. LoadFrame creates the widget and attaches it;
// OnCreate then calls OnCreateClient, which makes a view or, in an MDI frame, the area for child
// windows. The create context travels in creatingContext as well as in the create parameters, and
// is set just for the length of one creation. Frames delete themselves once their window is gone,
// so they must be allocated with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The context of the frame being created, for OnCreate.
CCreateContext* creatingContext = nullptr;
} // namespace

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::CreateWidget(QWidget* parent, DWORD) {
    auto* w = new QMainWindow(parent);
    // Closing must not make Qt delete the widget, since OnClose may still refuse.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

QMainWindow* CFrameWnd::GetMainWindowWidget() const {
    return qobject_cast<QMainWindow*>(widget_.data());
}

QWidget* CFrameWnd::GetClientWidget() const {
    if (QMainWindow* mw = GetMainWindowWidget())
        return mw->centralWidget() ? mw->centralWidget() : mw;
    return widget_.data();
}

void CFrameWnd::SetClientWidget(QWidget* w) {
    // QMainWindow takes ownership of the new central widget and deletes the one it replaces.
    if (QMainWindow* mw = GetMainWindowWidget())
        mw->setCentralWidget(w);
}

BOOL CFrameWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR, DWORD, CCreateContext* pContext) {
    // The earlier context is put back afterwards, so a frame created while another is being
    // created doesn't lose the outer one's context.
    CCreateContext* saved = creatingContext;
    creatingContext = pContext;
    QWidget* w = CreateWidget(pParentWnd ? pParentWnd->GetWidget() : nullptr, dwStyle);
    if (lpszWindowName)
        m_strTitle = lpszWindowName;
    // WS_CHILD is removed because this frame stays a window of its own even when it has a parent.
    BOOL ok = AttachWidget(w, nullptr, 0, dwStyle & ~WS_CHILD, &rect, lpszWindowName, pContext);
    creatingContext = saved;
    return ok;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString title;
    // The title is the first line of the string resource: "Editor\nMap" gives "Editor". A title
    // set beforehand is kept.
    if (m_strTitle.IsEmpty() && AfxLoadString(nIDResource, title)) {
        int nl = title.Find('\n');
        m_strTitle = nl >= 0 ? title.Left(nl) : title;
    }
    return Create(nullptr, m_strTitle, dwDefaultStyle, CRect(), pParentWnd, nullptr, 0, pContext);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
    // The file's shared context stands in when the create parameters carry none.
    if (ctx == nullptr)
        ctx = creatingContext;
    // A result of -1 tells the window system to give up the creation.
    return OnCreateClient(lpcs, ctx) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // Without a view class the frame is still valid and simply starts with no view.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    // The cast is to CWnd, so a plain window class can fill the client too; only a CView can
    // become the active view.
    auto* view = dynamic_cast<CWnd*>(obj);
    if (view == nullptr) {
        delete obj;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, nID, pContext)) {
        delete view; // a view that refused creation was never shown
        return nullptr;
    }
    SetClientWidget(view->GetWidget());
    // The first view becomes active without a notice, because its document has not been loaded at
    // this point when a template opens it.
    if (auto* v = dynamic_cast<CView*>(view); v && activeView_ == nullptr)
        SetActiveView(v, FALSE);
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = activeView_;
    if (old == pViewNew)
        return;
    // The member changes before the calls, so handlers that ask for the active view get the new
    // one. The old view is told first, then the new one.
    activeView_ = pViewNew;
    if (bNotify) {
        if (old)
            old->OnActivateView(FALSE, pViewNew, old);
        if (pViewNew)
            pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 stands for the plain show command.
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    // The views get their first update before the frame is shown, so it doesn't appear with
    // unprepared content. The last argument makes the message reach nested windows as well.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (activeView_ == nullptr && pDoc != nullptr && !pDoc->Views().empty())
        SetActiveView(pDoc->Views().front());
    if (bMakeVisible)
        ActivateFrame();
    // The title depends on the active view's document, so it is set after the active view has been
    // chosen.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CDocument* doc = GetActiveDocument();
    // Document "Map1" in a frame titled "Editor" shows "Map1 - Editor".
    if (bAddToTitle && doc != nullptr)
        SetWindowText(doc->GetTitle() + " - " + m_strTitle);
    else
        SetWindowText(m_strTitle);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view first (it passes on to its document and template).
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // After the view come the frame's own handlers, then its extra targets and last the
    // application; the first to handle the command ends the search.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (OnFrameTargetsCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::UpdateCommandUI(CCmdUI* pCmdUI, BOOL bDisableIfNoHndler) {
    pCmdUI->DoUpdate(this, bDisableIfNoHndler);
}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        // Closing the main window closes every document, asking to save.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (m_hWnd == nullptr)
            return;
    } else if (CDocument* doc = GetActiveDocument(); doc != nullptr && !doc->CanCloseFrame(this)) {
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // The view goes with its frame's window, so the pointer must not be used from here on.
    if (activeView_ != nullptr)
        activeView_ = nullptr;
}

void CFrameWnd::PostNcDestroy() {
    // This is the end of the object: after DestroyWindow, callers must not touch the frame.
    delete this;
}

// ---- MDI frame

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    // An MDI frame makes no view of its own and ignores the context; the area holds the child
    // frames instead.
    mdiArea_ = new QMdiArea(GetMainWindowWidget());
    mdiArea_->setObjectName("MDIClient");
    SetClientWidget(mdiArea_);
    // The area is also the connection's context object, so the lambda is disconnected when the
    // area dies. The signal's argument isn't used, because NotifyMdiActivation looks up the
    // current child itself.
    QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, mdiArea_,
                     [this](QMdiSubWindow*) { NotifyMdiActivation(); });
    return TRUE;
}

void CMDIFrameWnd::NotifyMdiActivation() {
    CMDIChildWnd* now = MDIGetActive();
    HWND gaining = now ? now->GetSafeHwnd() : nullptr;
    // Qt may signal again for the same child; comparing with the remembered handle drops such
    // repeats.
    if (gaining == mdiActive_)
        return;
    HWND losing = mdiActive_;
    // Stored before the messages go out, so a handler that changes the active child starts from
    // the new state. In a move from A to B both children get A as WPARAM and B as LPARAM, and tell
    // from these whether they lose or gain.
    mdiActive_ = gaining;
    const WPARAM w = reinterpret_cast<WPARAM>(losing);
    const LPARAM l = reinterpret_cast<LPARAM>(gaining);
    // A child that has gone is no longer registered and gets nothing.
    if (losing != nullptr && IsWindow(losing))
        ::SendMessage(losing, WM_MDIACTIVATE, w, l);
    if (gaining != nullptr && IsWindow(gaining))
        ::SendMessage(gaining, WM_MDIACTIVATE, w, l);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    // Cleared first, so the caller gets a defined value even when there is no active child.
    if (pbMaximized)
        *pbMaximized = FALSE;
    if (mdiArea_ == nullptr)
        return nullptr;
    // currentSubWindow stays set while the application is not active.
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub));
    if (child && pbMaximized)
        *pbMaximized = sub->isMaximized();
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    if (mdiArea_ == nullptr || pWndActivate == nullptr)
        return;
    // Only a window built on a QMdiSubWindow can be activated; others are ignored.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(pWndActivate->GetWidget()))
        mdiArea_->setActiveSubWindow(sub);
}

void CMDIFrameWnd::MDINext() {
    if (mdiArea_)
        mdiArea_->activateNextSubWindow();
}

void CMDIFrameWnd::MDIPrev() {
    if (mdiArea_)
        mdiArea_->activatePreviousSubWindow();
}

void CMDIFrameWnd::MDICascade() {
    if (mdiArea_)
        mdiArea_->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile() {
    if (mdiArea_)
        mdiArea_->tileSubWindows();
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const {
    std::vector<CMDIChildWnd*> out;
    if (mdiArea_ == nullptr)
        return out;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)); c && c->m_hWnd)
            out.push_back(c);
    return out;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    // Without a child the frame answers with itself, so the result is never null.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CView* CMDIFrameWnd::GetActiveView() const {
    // This is the MDI frame's own view; the active child's view is reached through GetActiveFrame.
    return activeView_;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active child comes first and runs the whole route of CFrameWnd::OnCmdMsg, application
    // included, before this frame's own handlers are asked.
    if (CMDIChildWnd* child = MDIGetActive();
        child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- MDI child

CMDIChildWnd::CMDIChildWnd() = default;

QWidget* CMDIChildWnd::CreateWidget(QWidget*, DWORD) {
    // It has no parent yet; addSubWindow in LoadFrame gives it one.
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    return sub;
}

QWidget* CMDIChildWnd::GetClientWidget() const {
    auto* sub = qobject_cast<QMdiSubWindow*>(widget_.data());
    return sub && sub->widget() ? sub->widget() : widget_.data();
}

void CMDIChildWnd::SetClientWidget(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget_.data()))
        sub->setWidget(w);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    // With no parent given, the main window is used. If that isn't an MDI frame with an area, the
    // load fails before any widget exists, and CreateNewFrame can delete the object.
    mdiFrame_ = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
    if (mdiFrame_ == nullptr || mdiFrame_->GetMdiArea() == nullptr)
        return FALSE;
    m_nIDHelp = nIDResource;
    CCreateContext* saved = creatingContext;
    creatingContext = pContext;
    QWidget* w = CreateWidget(nullptr, dwDefaultStyle);
    // The widget joins the area before it is attached, so it already has its place when OnCreate
    // builds the view.
    mdiFrame_->GetMdiArea()->addSubWindow(w);
    // WS_CHILD is added here, where CFrameWnd::Create removes it. No title is passed;
    // OnUpdateFrameTitle sets it later.
    BOOL ok = AttachWidget(w, nullptr, 0, dwDefaultStyle | WS_CHILD, nullptr, nullptr, pContext);
    creatingContext = saved;
    return ok;
}

void CMDIChildWnd::MDIActivate() {
    if (mdiFrame_)
        mdiFrame_->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize() {
    if (widget_)
        widget_->showMaximized();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    // A window of a tabbed area fills the area, whenever it is shown (also
    // before the frame around the area has its size).
    const QMdiArea* area = mdiFrame_ ? mdiFrame_->GetMdiArea() : nullptr;
    const bool tabbed = area && area->viewMode() == QMdiArea::TabbedView;
    // Only the ordinary show commands are changed; a request to minimize, for example, passes
    // through as given.
    if (nCmdShow == -1 || nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL)
        nCmdShow = tabbed ? SW_SHOWMAXIMIZED : SW_SHOW;
    ShowWindow(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL) {
    CDocument* doc = GetActiveDocument();
    // A child shows the document's title alone, without the frame title that CFrameWnd adds.
    SetWindowText(doc ? doc->GetTitle() : m_strTitle);
}

void CMDIChildWnd::OnDestroy() {
    // The active child is told that it loses its place while its handle is still valid; LPARAM 0
    // means that no child gains. Clearing mdiActive_ first means that the next NotifyMdiActivation
    // doesn't name this child as the loser.
    if (mdiFrame_ != nullptr && m_hWnd != nullptr && mdiFrame_->mdiActive_ == m_hWnd) {
        mdiFrame_->mdiActive_ = nullptr;
        SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }
    CFrameWnd::OnDestroy();
}

void CMDIChildWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr) {
        if (!doc->CanCloseFrame(this))
            return;
        // The last frame of a document closes the document.
        int frames = 0;
        // This counts views in other frames, and only zero matters. Two views in this frame give 0
        // and close the document; one view elsewhere gives 1, and just this frame goes.
        for (CView* v : doc->Views())
            if (v->GetParentFrame() != this)
                ++frames;
        if (frames == 0) {
            // Closing the document destroys this frame along with its others, so the function must
            // return without reaching DestroyWindow.
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}
