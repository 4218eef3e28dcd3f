// The base of every studio document and the studio's template class. A
// document belongs to one procedure location; the template opens a location's
// file, or makes a new document for it, inside the studio frame.
#pragma once

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"

#include "corelib/QVGuid2.h"
#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"

#include <string>

class CView;
class QVPESBase;

namespace scriptbench {

class CQVGDocument : public CDocument {
    DECLARE_DYNAMIC(CQVGDocument)
public:
    // 1: editable (asked to save when the studio closes); 2: a procedure
    // group opened as a new document.
    int m_kind = 1;
    QVGuid2 m_objectId{-1};
    QVPESBase* m_procedure = nullptr; // made and freed by the subclass
    QVPESLocation m_location;
    QVPESCatalog m_catalog;

    virtual bool NewForLocation() { return true; }
    virtual bool OpenLocation(const QVGuid2&, QVPESLocation*) { return true; }
    // Updates the views; meanwhile IsRefreshing() tells them the change is
    // the document's own.
    virtual void RefreshViews(CView* sender, LPARAM hint, CObject* hintObject);
    virtual CView* GetMainView() { return nullptr; }

    // The program's recent list holds maps: studio documents stay out of it.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    // The title is the file name without its extension, "*" while modified.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void SetModified(bool modified) { SetModifiedFlag(modified); }
    void SetTitleText(const std::string& text) { SetTitle(text.c_str()); }
    bool IsEditable() const { return m_kind == 1; }
    bool IsRunKind() const { return false; }
    bool IsRefreshing() const { return m_refreshing; }
    // A message box over the document's first view.
    void ShowMessage(const char* text);

private:
    bool m_refreshing = false;
};

class CQVGMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CQVGMultiDocTemplate)
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    // The child frame always lives inside the studio frame (made and shown
    // first when missing).
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    virtual CQVGDocument* OpenOrCreate(const QVGuid2& id, QVPESLocation* location, int kind,
                                       CFrameWnd* parent);
    virtual CQVGDocument* CreateForLocation(QVPESLocation* location, int kind, CFrameWnd* parent);
    virtual void CloseDocumentsOfKind(int kind);

private:
    // The document's child frame inside parent; null (document freed) when
    // it cannot be made.
    CFrameWnd* FrameFor(CDocument* doc, CFrameWnd* parent);
};

// Brings a document's first frame to the top of the studio's tabs.
void ActivateDocumentFrame(CDocument* doc);

} // namespace scriptbench
