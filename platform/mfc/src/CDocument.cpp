// Documents, their views and the save-before-close question.
#include "mfc/CDocument.h"

#include "mfc/CDocTemplate.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"

#include <QFileInfo>

#include <algorithm>

// Keeps a document's path, title, modified flag and list of views, and decides when the document
// ends. Views join through AddView and leave through RemoveView; when the last one goes, an
// auto-deleting document closes itself. Closing also works the other way, by destroying the
// frames, which in turn removes views, so closing_ and m_bAutoDelete together stop the two paths
// from running into each other.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    if (lpszPathName == nullptr || !QFileInfo::exists(QString::fromUtf8(lpszPathName)))
        return FALSE;
    // The base class checks that the file exists and clears the old content, but reads nothing
    // from it.
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR) {
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Destroying the frames below can lead back here through OnChangedViewList.
    if (closing_)
        return;
    closing_ = true;
    bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // the views' going must not delete us midway
    // Frames are gathered before any is destroyed, because destroying them changes views_. A frame
    // holding two views is listed once, so it isn't destroyed twice.
    std::vector<CFrameWnd*> frames;
    for (CView* v : views_)
        if (CFrameWnd* f = v->GetParentFrame();
            f && std::find(frames.begin(), frames.end(), f) == frames.end())
            frames.push_back(f);
    for (CFrameWnd* f : frames)
        f->DestroyWindow();
    // The saved flag decides whether the object survives. After the delete no member may be
    // touched, and callers must treat the pointer as dead.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
    else
        closing_ = false;
}

// TRUE means that closing may go on, not that anything was saved: answering No also returns TRUE.
// Answering Yes returns FALSE if the save fails or the document has no path yet.
BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString prompt;
    prompt.Format("Save changes to %s?", m_strTitle.IsEmpty() ? "Untitled" : m_strTitle.GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, 0)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    // Another frame of this document keeps it open: no question.
    for (CView* v : views_)
        if (v->GetParentFrame() != pFrame)
            return TRUE;
    return SaveModified();
}

BOOL CDocument::DoFileSave() {
    if (m_strPathName.IsEmpty())
        return FALSE; // no file dialog in this layer; callers save with a path
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    // Saving comes before the rename, so a failed save leaves the old path and title in place.
    if (lpszPathName == nullptr || !OnSaveDocument(lpszPathName))
        return FALSE;
    if (bReplace)
        SetPathName(lpszPathName);
    return TRUE;
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    for (CView* v : views_)
        if (CFrameWnd* f = v->GetParentFrame())
            f->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    // The title is the bare file name: "/data/a.map" shows as "a.map".
    SetTitle(CString(QFileInfo(m_strPathName.ToQString()).fileName()));
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView) {
    if (pView == nullptr || std::find(views_.begin(), views_.end(), pView) != views_.end())
        return;
    views_.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(views_.begin(), views_.end(), pView);
    if (it == views_.end())
        return;
    views_.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // closing_ keeps views that leave during a close from starting another one. With m_bAutoDelete
    // off, the document stays alive without views.
    if (views_.empty() && m_bAutoDelete && !closing_)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const {
    return views_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    auto i = reinterpret_cast<std::uintptr_t>(rPosition);
    if (i == 0 || i > views_.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    CView* v = views_[i - 1];
    rPosition = i < views_.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A copy is walked, so a view may add or remove views from OnUpdate without upsetting the
    // loop.
    for (CView* v : std::vector<CView*>(views_))
        if (v != pSender)
            v->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A command that the document doesn't handle goes on to its template.
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
