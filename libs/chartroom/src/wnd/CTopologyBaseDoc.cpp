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
    const bool pageFile = path.extension() == ".dgraph" || path.extension() == ".l2map";
    const bool ok = pageFile ? m_pages.OpenPageFile(path) : m_pages.OpenPackage(path);
    if (!ok)
        return FALSE;
    m_pNetMap = m_pages.GetActiveNetMap();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTopologyBaseDoc::OnSaveDocument(LPCTSTR) {
    return SaveAction();
}

BOOL CTopologyBaseDoc::SaveAction() {
    if (!m_pages.HasChanges())
        return TRUE; // nothing to write
    if (!m_pages.SavePages(!m_pages.GetMapPath().GetZipPath().empty()))
        return FALSE;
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

void CTopologyBaseDoc::GetPageMaps(std::vector<canvas::CNetMap*>& maps) {
    maps = m_pages.GetNetMaps();
}
