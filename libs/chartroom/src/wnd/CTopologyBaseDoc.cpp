// The base document of a map: the package and its pages.
#include "chartroom/CTopologyBaseDoc.h"

#include "chartroom/ChartroomCenter.h"

#include "chartroom/INetMapMediator.h"

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "mfc/CFileDialog.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"

#include <set>

// Holds a map package as an MFC document, with m_pages owning the pages and m_pNetMap pointing at
// the active one. Saving runs from DoFileSave or DoFileSaveAs through SavePre, which asks for a
// path when one is needed, then DoSave, which comes back through OnSaveDocument to SaveAction,
// where the pages are written. The document counts as modified when either its own flag or a page
// says so, and the frame titles follow that state. m_pNetMap is cleared before the pages are
// replaced or closed.
IMPLEMENT_DYNCREATE(CTopologyBaseDoc, CDocument)

CTopologyBaseDoc::CTopologyBaseDoc() {
    m_pages.SetChangeListener([this] { OnPagesChanged(); });
}

CTopologyBaseDoc::~CTopologyBaseDoc() {
    // The listener holds this, so it is removed before the members are destroyed and can't call
    // into a document that is partly gone.
    m_pages.SetChangeListener(nullptr);
    // The centre keeps a plain pointer to the current document, which must not outlive it.
    if (ChartroomCenter::Instance()->GetCurrentMapDocument() == this)
        ChartroomCenter::Instance()->SetCurrentMapDocument(nullptr);
}

BOOL CTopologyBaseDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    // A new document has no active page until InitialCreateMapData makes one.
    m_pNetMap = nullptr;
    return TRUE;
}

BOOL CTopologyBaseDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // Cleared before the checks, so every failed open leaves no active page.
    m_pNetMap = nullptr;
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    const std::filesystem::path path(lpszPathName);
    // The extension picks the loader and is compared with its case: "core.dgraph" opens as a
    // single page, "core.map" and everything else as a package.
    const bool pageFile = path.extension() == ".dgraph" || path.extension() == ".l2map";
    const bool ok = pageFile ? m_pages.OpenPageFile(path) : m_pages.OpenPackage(path);
    if (!ok)
        return FALSE;
    m_pNetMap = m_pages.GetActiveNetMap();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTopologyBaseDoc::OnSaveDocument(LPCTSTR) {
    // The path argument is ignored: the pages are written to the package path set earlier, in
    // SavePre or on opening.
    return SaveAction();
}

BOOL CTopologyBaseDoc::IsModified() {
    return CDocument::IsModified() || m_pages.HasChanges();
}

void CTopologyBaseDoc::SetModifiedFlag(BOOL bModified) {
    // Clearing the flag doesn't make the document unmodified while a page still has changes, so
    // the full answer is compared before and after, and the titles are redrawn only if it flipped.
    const BOOL was = IsModified();
    CDocument::SetModifiedFlag(bModified);
    if (was != IsModified())
        OnPagesChanged();
}

void CTopologyBaseDoc::OnPagesChanged() {
    // Several views can share a frame; the set gives each frame one title update. Frames without a
    // window are left out.
    std::set<CFrameWnd*> frames;
    for (CView* v : Views())
        if (CFrameWnd* f = v->GetParentFrame(); f && f->GetSafeHwnd())
            frames.insert(f);
    for (CFrameWnd* f : frames)
        f->OnUpdateFrameTitle(TRUE);
}

bool CTopologyBaseDoc::NeedSaveDialog() {
    return m_pMediator ? m_pMediator->NeedSaveDialog() : m_pages.NeedSaveDialog();
}

// Asks for a file name and records it in both the pages and the document, but writes nothing.
// Cancelling leaves both paths as they were.
BOOL CTopologyBaseDoc::SavePre() {
    std::string name = m_pages.GetMapPath().GetMapName();
    if (name.empty())
        name = GetTitle().GetString();
    CFileDialog dlg(FALSE, "map", (name + ".map").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kMapFilter,
                    AfxGetMainWnd());
    dlg.SetTitle("Save Map As");
    // A map saved before is saved beside itself; a new one (still in the
    // temporary folder) goes to the user's map folder.
    std::filesystem::path folder = m_pages.GetMapPath().GetZipPath().parent_path();
    const std::filesystem::path temp = QVFileSystem::GetTempFolder();
    // Searching from position 0 with rfind matches only at the start, so this tests whether the
    // folder begins with the temporary path.
    if (folder.empty() || folder.string().rfind(temp.string(), 0) == 0) {
        folder = QVFileSystem::GetCurrentUserFolder() / "Maps";
        // With an error code the call doesn't throw, so the dialog still opens if the folder can't
        // be made.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    dlg.SetInitialFolder(folder.string().c_str());
    if (dlg.DoModal() != IDOK)
        return FALSE;
    const std::string path = dlg.GetPathName().GetString();
    m_pages.SetZipPath(path);
    SetPathName(path.c_str(), TRUE);
    return TRUE;
}

BOOL CTopologyBaseDoc::DoFileSave() {
    if (NeedSaveDialog() && !SavePre())
        return FALSE;
    // The package path comes first; the document's own path name serves only when the pages have
    // none.
    const CString path = m_pages.GetMapPath().GetZipPath().empty()
                             ? GetPathName()
                             : CString(m_pages.GetMapPath().GetZipPath().string().c_str());
    if (!DoSave(path, TRUE))
        return FALSE;
    SavePost();
    return TRUE;
}

BOOL CTopologyBaseDoc::DoFileSaveAs() {
    // SavePre overwrites both paths, so they are kept here to be put back if the save fails.
    const std::filesystem::path before = m_pages.GetMapPath().GetZipPath();
    const CString beforeName = GetPathName();
    if (!SavePre())
        return FALSE;
    // Everything goes into the new package, changed or not.
    for (canvas::CNetMap* page : m_pages.GetNetMaps())
        page->SetModified(true);
    if (!DoSave(m_pages.GetMapPath().GetZipPath().string().c_str(), TRUE)) {
        // The map stays where it was; its changes are still unsaved.
        m_pages.SetZipPath(before);
        // FALSE keeps the restored name from being added to the recent files again.
        CDocument::SetPathName(beforeName, FALSE);
        return FALSE;
    }
    SavePost();
    return TRUE;
}

BOOL CTopologyBaseDoc::SaveAction() {
    if (!m_pages.HasChanges()) {
        SetModifiedFlag(FALSE); // nothing to write: the map is as on disk
        return TRUE;
    }
    // On failure the flag isn't cleared, so the document still asks to be saved.
    if (!m_pages.SavePages(!m_pages.GetMapPath().GetZipPath().empty()))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CTopologyBaseDoc::OnCloseDocument() {
    if (ChartroomCenter::Instance()->GetCurrentMapDocument() == this)
        ChartroomCenter::Instance()->SetCurrentMapDocument(nullptr);
    // Must come before the base call, which in MFC may delete the document; no member can be
    // touched after it.
    m_pNetMap = nullptr;
    CDocument::OnCloseDocument();
}

// Creates the package with its first page, of type m_firstPageType, named "Untitled.map" when no
// name is given. The map argument isn't used; the active page comes from m_pages.
BOOL CTopologyBaseDoc::InitialCreateMapData(canvas::CNetMap*, LPCTSTR name) {
    const std::filesystem::path package(name && *name ? name : "Untitled.map");
    if (!m_pages.CreateNew(package, m_firstPageType))
        return FALSE;
    m_pNetMap = m_pages.GetActiveNetMap();
    return TRUE;
}

void CTopologyBaseDoc::GetPageMaps(std::vector<canvas::CNetMap*>& maps) {
    maps = m_pages.GetNetMaps();
}
