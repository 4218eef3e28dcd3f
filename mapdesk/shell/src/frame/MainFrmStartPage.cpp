// The start page child of the main frame: made on first use, brought
// forward when it exists, and told to load its page afresh.
#include "shell/MainFrm.h"

#include "shell/FrameCommandIds.h"
#include "shell/ShellIds.h"
#include "shell/StartupView.h"

#include "mfc/CDocTemplate.h"

using namespace shell;

void CMainFrame::ShowStartPage() {
    // The pointer alone isn't enough: a frame whose window has been destroyed fails IsWindow and a
    // new page is built.
    if (m_pStartPageFrame && ::IsWindow(m_pStartPageFrame->GetSafeHwnd())) {
        MDIActivate(m_pStartPageFrame);
        return;
    }
    m_pStartPageFrame = nullptr;
    if (!m_startPageTemplate)
        m_startPageTemplate = std::make_unique<CMultiDocTemplate>(
            0, RUNTIME_CLASS(CStartPageDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CStartupView));
    CDocument* doc = m_startPageTemplate->CreateNewDocument();
    if (!doc)
        return;
    CFrameWnd* child = m_startPageTemplate->CreateNewFrame(doc, nullptr);
    if (!child) {
        // Without a frame no window would ever close this document, so it is taken off the
        // template's list and deleted here.
        m_startPageTemplate->RemoveDocument(doc);
        delete doc;
        return;
    }
    doc->SetTitle(CStartupView::kTitle);
    m_startPageTemplate->InitialUpdateFrame(child, doc, TRUE);
    child->SetWindowText(CStartupView::kTitle);
    // The view gets the address of the member, not its value, so this may precede the assignment
    // below.
    if (auto* view = dynamic_cast<CStartupView*>(child->GetActiveView()))
        view->SetOwnerSlot(&m_pStartPageFrame);
    m_pStartPageFrame = child;
    MDIActivate(child);
}

void CMainFrame::RelayStartPageRefresh() {
    if (!m_pStartPageFrame || !::IsWindow(m_pStartPageFrame->GetSafeHwnd()))
        return;
    // Posted, not sent: the caller goes on before the page starts to load.
    if (CView* view = m_pStartPageFrame->GetActiveView())
        view->PostMessage(CStartupView::kMsgLoadPage, 0, 0);
}
