// The base document of a map: the package and its pages.
#include "chartroom/CTopologyBaseDoc.h"

#include "chartroom/ChartroomCenter.h"

#include "corelib/QVLastError.h"

IMPLEMENT_DYNCREATE(CTopologyBaseDoc, CDocument)

CTopologyBaseDoc::CTopologyBaseDoc() = default;

CTopologyBaseDoc::~CTopologyBaseDoc() {
    if (ChartroomCenter::Instance()->GetCurrentMapDocument() == this)
        ChartroomCenter::Instance()->SetCurrentMapDocument(nullptr);
}

BOOL CTopologyBaseDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_pNetMap = nullptr;
    return TRUE;
}

BOOL CTopologyBaseDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    m_pNetMap = nullptr;
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    const std::filesystem::path path(lpszPathName);
    bool ok;
    if (path.extension() == ".dgraph" || path.extension() == ".l2map") {
        // A page file on its own is opened as a package of that one page.
        ok = m_pages.CreateNew(path.parent_path() / (path.stem().string() + ".map")) && m_pages.GetPageCount() == 1;
        if (ok) {
            canvas::CNetMap* page = m_pages.GetPage(0);
            const auto target = page->GetFullName().parent_path() / path.filename();
            std::error_code ec;
            std::filesystem::remove(page->GetFullName(), ec);
            std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, ec);
            ok = !ec && m_pages.LoadPages({target});
        }
    } else {
        ok = m_pages.OpenPackage(path);
    }
    if (!ok)
        return FALSE;
    m_pNetMap = m_pages.GetActiveNetMap();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTopologyBaseDoc::OnSaveDocument(LPCTSTR) { return SaveAction(); }

BOOL CTopologyBaseDoc::SaveAction() {
    if (!m_pages.SavePages(true))
        return !m_pages.IsModified() && !QVLastError::Instance()->GetLastErrorText().empty() ? FALSE : !m_pages.IsModified();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CTopologyBaseDoc::OnCloseDocument() {
    if (ChartroomCenter::Instance()->GetCurrentMapDocument() == this)
        ChartroomCenter::Instance()->SetCurrentMapDocument(nullptr);
    m_pNetMap = nullptr;
    CDocument::OnCloseDocument();
}

BOOL CTopologyBaseDoc::InitialCreateMapData(canvas::CNetMap*, LPCTSTR name) {
    const std::filesystem::path package(name && *name ? name : "Untitled.map");
    if (!m_pages.CreateNew(package))
        return FALSE;
    m_pNetMap = m_pages.GetActiveNetMap();
    return TRUE;
}

void CTopologyBaseDoc::GetPageMaps(std::vector<canvas::CNetMap*>& maps) { maps = m_pages.GetNetMaps(); }
