// The stand-in map document: it checks that the file can be read and shows
// its name, so that opening a map from the command line has a visible result.
#include "shell/MapFileDoc.h"

#include "mfc/CDC.h"

#include <filesystem>

IMPLEMENT_DYNCREATE(CMapFileDoc, CDocument)
IMPLEMENT_DYNCREATE(CMapFileView, CView)

BOOL CMapFileDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    std::error_code ec;
    if (lpszPathName == nullptr || !std::filesystem::is_regular_file(lpszPathName, ec))
        return FALSE;
    return CDocument::OnOpenDocument(lpszPathName);
}

void CMapFileView::OnDraw(CDC* pDC) {
    CDocument* doc = GetDocument();
    const CString name = doc ? doc->GetPathName() : CString();
    CString text("Map: ");
    text += name;
    pDC->TextOut(12, 12, text);
}
