// Document templates and the document manager: which template opens which
// file, and the frame-document-view triple each open makes.
#include "mfc/CDocTemplate.h"

#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"

#include <QFileInfo>

#include <algorithm>

// Matches file paths to templates and builds the document, frame and view that belong together.
// The manager asks its templates in turn how well a path fits, then has the best one open it; that
// template creates the document, then the frame with its view, then loads the content and runs the
// first update. A template's list and each document's m_pDocTemplate point at each other, and
// AddDocument, RemoveDocument and both destructors keep the two in step. The manager owns its
// templates, while a template merely lists its documents.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
    AfxLoadString(nIDResource, docStrings_);
}

CDocTemplate::~CDocTemplate() {
    // Documents may outlive their template. Clearing the back pointer keeps ~CDocument from
    // calling RemoveDocument on a template that is gone.
    for (CDocument* d : docs_)
        d->m_pDocTemplate = nullptr;
}

// The fields are separated by newlines, and index is the number of newlines to skip. With
// "A\nB\nC", index 1 moves start to 2 and finds the next newline at 3, giving "B"; index 2 finds
// no further newline and takes the rest, "C". An empty field returns FALSE just like a missing
// one, so callers need one test before using a default.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    int start = 0;
    CString s = docStrings_;
    for (int i = 0; i < index; ++i) {
        int nl = s.Find('\n', start);
        if (nl < 0) {
            rString.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    int end = s.Find('\n', start);
    rString = end < 0 ? s.Mid(start) : s.Mid(start, end - start);
    return !rString.IsEmpty();
}

// An open document is found by comparing the path text exactly as given, and this comes first
// because it outranks a match by extension.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    CString path(lpszPathName);
    for (CDocument* d : docs_) {
        if (!d->GetPathName().IsEmpty() && d->GetPathName() == path) {
            rpDocMatch = d;
            return yesAlreadyOpen;
        }
    }
    CString exts;
    if (GetDocString(exts, filterExt)) {
        // Extensions compare without regard to case: ".MAP" is a map.
        int pos = 0;
        // Tokenize turns pos negative once no token is left, which ends the loop. For
        // "*.map;*.dgraph" the star is dropped from each part, and the last 4 or 7 characters of
        // the path are compared with it. The length test keeps a path shorter than the extension
        // from being compared.
        for (CString ext = exts.Tokenize(";", pos); pos >= 0; ext = exts.Tokenize(";", pos)) {
            ext.Trim();
            if (ext.Left(1) == "*")
                ext = ext.Mid(1);
            if (!ext.IsEmpty() && path.GetLength() >= ext.GetLength() &&
                path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
                return yesAttemptNative;
        }
    }
    // An extension that doesn't fit lowers the answer but doesn't rule the template out, so the
    // manager can still fall back on it.
    return maybeAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (doc == nullptr) {
        // An object of some other class is freed here; deleting null does nothing, so a failed
        // creation takes the same way out.
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    // The context lives on this stack frame, so what it points to may be used during LoadFrame,
    // but the context itself must not be kept afterwards.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr)
        return nullptr;
    CObject* obj = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (frame == nullptr) {
        delete obj;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (frame->m_hWnd == nullptr)
            delete frame; // never became a window, so nothing else frees it
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString name;
    if (!GetDocString(name, docName))
        name = "Untitled";
    CString title;
    // A document name of "Map" gives "Map1", then "Map2". The count rises before OnNewDocument is
    // asked, so a refused document still uses up its number.
    title.Format("%s%d", name.GetString(), ++untitledCount_);
    pDocument->SetTitle(title);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    if (std::find(docs_.begin(), docs_.end(), pDoc) == docs_.end())
        docs_.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    docs_.erase(std::remove(docs_.begin(), docs_.end(), pDoc), docs_.end());
    // The document may have been added to another template since, and that link must stay.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const {
    // A POSITION is a one-based index cast to a pointer, so that null is free to mean the end.
    return docs_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const {
    auto i = reinterpret_cast<std::uintptr_t>(rPos);
    if (i == 0 || i > docs_.size()) {
        rPos = nullptr;
        return nullptr;
    }
    // With two documents, position 1 returns docs_[0] and moves to 2; position 2 returns docs_[1]
    // and becomes null. Removing a document during the walk shifts the later indexes.
    rPos = i < docs_.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return docs_[i - 1];
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // The loop runs over a copy because closing can delete a document, and its destructor takes it
    // out of docs_.
    for (CDocument* d : std::vector<CDocument*>(docs_))
        d->OnCloseDocument();
}

BOOL CDocTemplate::SaveAllModified() {
    // The first refusal stops the round; documents asked before it may already have been saved.
    for (CDocument* d : std::vector<CDocument*>(docs_))
        if (!d->SaveModified())
            return FALSE;
    return TRUE;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr)
        return nullptr;
    bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE; // a failed frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        // The document leaves the list before it is deleted, and the destructor then finds no
        // template to report to.
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            // The document goes with its frame's views.
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is set after loading has succeeded, so a file that failed to open reaches
        // neither the title nor the recent files.
        doc->SetPathName(lpszPathName);
    }
    // The first update comes last, when the views have loaded content to show.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

CDocManager::~CDocManager() {
    for (CDocTemplate* t : templates_)
        delete t;
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    // A duplicate would be deleted twice by the destructor.
    if (pTemplate && std::find(templates_.begin(), templates_.end(), pTemplate) == templates_.end())
        templates_.push_back(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const {
    return templates_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    auto i = reinterpret_cast<std::uintptr_t>(pos);
    if (i == 0 || i > templates_.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i < templates_.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return templates_[i - 1];
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : templates_) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        // The strict comparison lets the template added first win a tie: if two both answer
        // yesAttemptNative, the second doesn't replace the first.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            open = match;
        }
        if (c == CDocTemplate::yesAlreadyOpen)
            break;
    }
    // A file that is already open is brought to the front through its first view's frame, and no
    // second document is made.
    if (open != nullptr) {
        if (!open->Views().empty())
            if (CFrameWnd* f = open->Views().front()->GetParentFrame())
                f->ActivateFrame();
        return open;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CDocManager::SaveAllModified() {
    for (CDocTemplate* t : templates_)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* t : templates_)
        t->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() const {
    int n = 0;
    for (CDocTemplate* t : templates_)
        n += static_cast<int>(t->Documents().size());
    return n;
}

void CDocManager::OnFileNew() {
    // New documents come from the template that was added first.
    if (!templates_.empty())
        templates_.front()->OpenDocumentFile(nullptr);
}
