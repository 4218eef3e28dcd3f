// The document of a script procedure. Its text lives in the editor of its one
// view; the document ties that text to the procedure's location, saves it,
// asks before changes are dropped and keeps the title in step ("*" while
// modified).
#pragma once

#include "scriptbench/CQVGDocument.h"

namespace scriptbench {

class CDPEView;

class CDPDoc : public CQVGDocument {
    DECLARE_DYNCREATE(CDPDoc)
public:
    CDPDoc();
    ~CDPDoc() override;

    bool NewForLocation() override;
    bool OpenLocation(const QVGuid2& id, QVPESLocation* location) override;
    CView* GetMainView() override;
    CDPEView* GetScriptView();

    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Writes the editor text to the document's location; the path is not used.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL SaveModified() override;

    // A document opened from a plain file path has no procedure object.
    bool HasLocation() const { return m_procedure != nullptr; }

    afx_msg void OnSave();

private:
    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
