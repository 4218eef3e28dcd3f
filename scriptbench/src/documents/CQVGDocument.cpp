// The studio's document base and template: opening a location's file or a
// new document for it, always inside the studio frame.
#include "scriptbench/CQVGDocument.h"

#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/StudioDocManager.h"

#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

namespace scriptbench {

// Opens and creates studio documents and keeps their titles in step with path and modified state.
// OpenOrCreate takes an id of 0 to CreateForLocation and any other id through OpenDocumentFile,
// then lets the document read its location. FrameFor makes the frame in both paths and frees the
// document if that fails, so a null frame means the document is gone. Later failures destroy the
// frame or close the document instead.
IMPLEMENT_DYNAMIC(CQVGDocument, CDocument)
IMPLEMENT_DYNAMIC(CQVGMultiDocTemplate, CMultiDocTemplate)

namespace {
constexpr UINT kMsgCreateEmptyFailed = 61700;

void ShowCreateFailed() {
    CString text;
    // The built-in text covers a resource string that is missing or empty.
    if (!AfxLoadString(kMsgCreateEmptyFailed, text) || text.IsEmpty())
        text = "Failed to create empty document.";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, 0);
}
} // namespace

void CQVGDocument::RefreshViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // Raised just while the views update, so code reached from them can tell a refresh from a
    // user's change.
    m_refreshing = true;
    UpdateAllViews(sender, hint, hintObject);
    m_refreshing = false;
}

// The last argument is ignored and FALSE passed on, which keeps the path off the recent list.
// Setting the unchanged flag again rebuilds the title from the new path.
void CQVGDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
    CDocument::SetPathName(lpszPathName, FALSE);
    SetModifiedFlag(m_bModified);
}

// Stores the flag and derives the title from the file name without its last suffix: "Clean.up.py"
// gives "Clean.up", and "Clean.up*" when modified.
void CQVGDocument::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified;
    std::string title =
        QFileInfo(QString::fromStdString(GetPathName().str())).completeBaseName().toStdString();
    if (bModified)
        title += "*";
    // An unchanged title ends here, so repeated calls while typing do not refresh the frame each
    // time.
    if (title == GetTitle().str())
        return;
    SetTitle(title.c_str());
    // Asks for an existing frame, so changing the flag does not open the studio.
    if (CDPEditMainFrame* studio = StudioDocManager::Instance()->FrameIfAny())
        studio->RefreshTitle();
}

void CQVGDocument::ShowMessage(const char* text) {
    if (text == nullptr || *text == '\0')
        return;
    CWnd* owner = views_.empty() ? nullptr : views_.front();
    ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, "Procedure", MB_OK);
}

// Brings forward the frame of the document's first view; a null document or one without views is
// ignored.
void ActivateDocumentFrame(CDocument* doc) {
    if (doc == nullptr || doc->Views().empty())
        return;
    if (CFrameWnd* frame = doc->Views().front()->GetParentFrame())
        frame->ActivateFrame();
}

CFrameWnd* CQVGMultiDocTemplate::FrameFor(CDocument* doc, CFrameWnd* parent) {
    // A frame that fails must not take the document with it: the document
    // is freed here, once.
    const bool autoDelete = doc->m_bAutoDelete;
    // With the flag on, a frame that fails could delete the document on its way out, and the
    // delete below would be a second one. The old value is put back before either outcome.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, parent);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        ShowCreateFailed();
        RemoveDocument(doc);
        delete doc;
    }
    return frame;
}

// Opens a path, or an untitled document when the path is null or empty. Null means failure, and no
// document is left for the caller to free.
CDocument* CQVGMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDPEditMainFrame* studio = StudioDocManager::Instance()->GetMainFrame();
    if (studio == nullptr)
        return nullptr;
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr) {
        ShowCreateFailed();
        return nullptr;
    }
    CFrameWnd* frame = FrameFor(doc, studio);
    if (frame == nullptr)
        return nullptr;
    if (lpszPathName != nullptr && *lpszPathName != '\0') {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const BOOL opened = doc->OnOpenDocument(lpszPathName);
        // Restored before the result is tested, so a failure does not leave the wait cursor on.
        QApplication::restoreOverrideCursor();
        if (!opened) {
            // m_bAutoDelete has been restored by now, so the document goes with its frame and must
            // not be deleted here.
            frame->DestroyWindow();
            return nullptr;
        }
        // The program's recent list holds maps; procedures stay out of it.
        doc->SetPathName(lpszPathName, FALSE);
    } else {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

CQVGDocument* CQVGMultiDocTemplate::OpenOrCreate(const QVGuid2& id, QVPESLocation* location, int kind,
                                                 CFrameWnd* parent) {
    // kind and parent are used on this path alone; opening an existing file takes the studio frame
    // as parent.
    if (id.GetValue() == 0)
        return CreateForLocation(location, kind, parent);
    auto* doc = dynamic_cast<CQVGDocument*>(OpenDocumentFile(location->GetFilePath().c_str(), TRUE));
    if (doc == nullptr)
        return nullptr;
    if (!doc->OpenLocation(id, location)) {
        // The document already has its frame and views here, so it is closed as a whole rather
        // than deleted.
        doc->OnCloseDocument();
        return nullptr;
    }
    doc->m_objectId = id;
    ActivateDocumentFrame(doc);
    doc->m_location = *location;
    // Comes after the id and location are set, so the views redraw from the complete document.
    doc->RefreshViews(nullptr, 0, nullptr);
    return doc;
}

CQVGDocument* CQVGMultiDocTemplate::CreateForLocation(QVPESLocation* location, int kind, CFrameWnd* parent) {
    CDocument* created = CreateNewDocument();
    auto* doc = dynamic_cast<CQVGDocument*>(created);
    if (doc == nullptr) {
        if (created == nullptr)
            ShowCreateFailed();
        else {
            // Taken off the template's list before the delete, so docs_ keeps no dead pointer.
            RemoveDocument(created);
            delete created;
        }
        return nullptr;
    }
    // Set before the frame is made, so views created with it can already read the kind.
    doc->m_kind = kind;
    CFrameWnd* frame = FrameFor(doc, parent);
    if (frame == nullptr)
        return nullptr;
    if (!doc->NewForLocation()) {
        frame->DestroyWindow();
        return nullptr;
    }
    doc->m_objectId = QVGuid2(0);
    doc->m_location = *location;
    // The file need not exist yet: the path only names the document, and nothing is read from it.
    doc->SetPathName(location->GetFilePath().c_str(), FALSE);
    ++untitledCount_;
    InitialUpdateFrame(frame, doc, TRUE);
    return doc;
}

void CQVGMultiDocTemplate::CloseDocumentsOfKind(int kind) {
    // Loops over a copy, because closing a document takes it out of docs_ and would upset an
    // iteration over the list itself.
    for (CDocument* d : std::vector<CDocument*>(docs_))
        if (auto* doc = dynamic_cast<CQVGDocument*>(d); doc && doc->m_kind == kind)
            doc->OnCloseDocument();
}

} // namespace scriptbench
