// The design-map document template's document and view as the shell
// registers them until the map subsystem provides its own: the document
// remembers the file it holds, the view names it.
#pragma once

#include "mfc/CDocument.h"
#include "mfc/CView.h"

class CMapFileDoc : public CDocument {
    DECLARE_DYNCREATE(CMapFileDoc)
public:
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
};

class CMapFileView : public CView {
    DECLARE_DYNCREATE(CMapFileView)
public:
    void OnDraw(CDC* pDC) override;
};
