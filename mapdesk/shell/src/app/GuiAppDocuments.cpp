// The application object's documents: opening maps by path or node (an open
// map is activated, not opened twice), finding open maps, the recent-file
// list, and the application's own commands (About, print set-up).
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "shell/AboutDlg.h"
#include "shell/PrintSetupDlg.h"
#include "shell/RecentFiles.h"
#include "shell/ShellIds.h"
#include "shell/StartupRules.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/INetMapMediator.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#endif

#include "corelib/QVEnvironment.h"
#include "corelib/QVGuid2.h"
#include "mfc/AfxRes.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CFileException.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CString.h"
#include "mfc/CView.h"
#include "outside/modhub/GuiCenter.h"
#include "win32/MessageBox.h"

#include <QString>

#include <filesystem>

// Turns paths, node names and GUIDs into map documents and views, and routes three menu commands.
// OpenMapFile checks the path and calls OpenDocumentFile, which looks for an open map and
// otherwise goes on to OpenMapThroughTemplate; OpenMapDocumentOfNode goes straight to that last
// step. The finders walk the documents of m_pMapTemplate, and the recent-file methods copy
// m_pRecentFileList into plain lists for the rules in shell. Both members may be null, and each
// user here tests for that. Without MAPDESK_SHELL_HAS_MAPS, opening falls back to plain MFC
// documents.
BEGIN_MESSAGE_MAP(CGuiApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, &CGuiApp::OnAppAbout)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CGuiApp::OnFilePrintSetup)
ON_COMMAND(33458, &CGuiApp::OnNothing)
END_MESSAGE_MAP()

namespace {

// Works on the text alone once the path is absolute: links are not resolved and the file need not
// exist. With /work as the current folder, "a/../b.map" gives "/work/b.map". If absolute fails,
// the path as given is normalised instead.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : full).lexically_normal().string();
}

// QString does the comparison because it folds case beyond ASCII, which a byte-wise comparison
// would not.
bool SamePathNoCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(FullPath(a))
               .compare(QString::fromStdString(FullPath(b)), Qt::CaseInsensitive) == 0;
}

// Null for a null document as well as for one without views, so callers can pass the result of an
// open or a search straight in.
CView* FirstView(CDocument* doc) {
    return doc != nullptr && !doc->Views().empty() ? doc->Views().front() : nullptr;
}

} // namespace

std::string CGuiApp::ProductIdText() {
    return shell::ProductIdText(QVEnvironment::Instance()->GetCurrentVersion().ToString(),
                                GuiCenter::Instance()->GetCurrentProductId());
}

// Key presses (and F10) pass the main frame's shortcut filter first.
BOOL CGuiApp::PreTranslateMessage(MSG* pMsg) {
    // Windows sends F10 as WM_SYSKEYDOWN, not WM_KEYDOWN, so it needs its own test. Other system
    // keys, such as Alt combinations, skip the filter.
    constexpr WPARAM kF10 = 0x79;
    if (pMsg->message == WM_KEYDOWN || (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == kF10))
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame && frame->FilterShortcutKey(pMsg))
            return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

// False while the main window is missing or is not a CMainFrame.
bool CGuiApp::IsAnyMapMonitoring() const {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr && frame->IsAnyMapMonitoring();
}

CDocument* CGuiApp::OpenMapThroughTemplate(const std::string& path) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    ChartroomCenter* maps = ChartroomCenter::Instance();
    // A refusal returns before PrepareMapOpen runs, and callers see the same null as for an open
    // that failed.
    if (!maps->IsMapOpenAllowed())
        return nullptr;
    maps->PrepareMapOpen(0);
    // The CWinApp:: prefix is needed: an unqualified call would reach this class's
    // OpenDocumentFile, which calls back here without end.
    CDocument* doc = CWinApp::OpenDocumentFile(path.c_str());
    // The cast gives null for a failed open too, so monitoring starts only on a map document that
    // exists.
    if (auto* mapDoc = dynamic_cast<CTopologyBaseDoc*>(doc))
        mapDoc->StartMonitorDir(0);
    return doc;
#else
    return CWinApp::OpenDocumentFile(path.c_str());
#endif
}

// Returns the open document if one has this path, otherwise the newly opened one; null for a null
// or empty name, or when the open fails.
CDocument* CGuiApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return nullptr;
#ifdef MAPDESK_SHELL_HAS_MAPS
    // An open map, named in whatever case, is brought forward.
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    for (CTopologyBaseView* view : views) {
        auto* mapView = dynamic_cast<CTopologyView*>(view);
        CDocument* doc = mapView != nullptr ? mapView->GetDocument() : nullptr;
        // Views of other kinds and documents without a path have nothing to compare and are passed
        // over. Both paths go through FullPath, so a relative name still finds a map opened by its
        // absolute one.
        if (doc == nullptr || doc->GetPathName().IsEmpty() ||
            !SamePathNoCase(doc->GetPathName().GetString(), lpszFileName))
            continue;
        if (CFrameWnd* frame = mapView->GetParentFrame())
            frame->ActivateFrame();
        return doc;
    }
#endif
    return OpenMapThroughTemplate(lpszFileName);
}

CView* CGuiApp::OpenMapFile(const std::string& path) {
    std::error_code ec;
    // With an error code exists does not throw but returns false, so a path that cannot be
    // examined gets the same message as a missing one.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        CString text;
        text.Format("'%s' doesn't exist.", path.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    CDocument* doc = OpenDocumentFile(path.c_str());
#ifdef MAPDESK_SHELL_HAS_MAPS
    auto* mapDoc = dynamic_cast<CTopologyDoc*>(doc);
    // Covers both a failed open and a document of another kind.
    if (mapDoc == nullptr)
        return nullptr;
    // The title is the file name with its extension: "/maps/core.map" gives "core.map".
    mapDoc->SetTitle(std::filesystem::path(path).filename().string().c_str());
    // OpenMapThroughTemplate starts monitoring only on a map it opens; one that OpenDocumentFile
    // merely activated gets the call here. For a newly opened map this is the second call.
    mapDoc->StartMonitorDir(0);
    INetMapMediator* mediator = mapDoc->GetNetMapMediator();
    // The result is the window of the page now active, not the document's first view; null if
    // there is no mediator or no such window.
    return mediator != nullptr ? dynamic_cast<CView*>(mediator->GetActivePageWindow()) : nullptr;
#else
    return FirstView(doc);
#endif
}

// The node's full name serves as the document path, without the existence check of OpenMapFile or
// the search of OpenDocumentFile.
CView* CGuiApp::OpenMapDocumentOfNode(const std::string& nodeFullName) {
    if (nodeFullName.empty())
        return nullptr;
    return FirstView(OpenMapThroughTemplate(nodeFullName));
}

// Unlike OpenDocumentFile, this compares the path exactly, case included and without making it
// absolute, so callers must pass it as the document holds it.
CDocument* CGuiApp::FindOpenMapDocument(const std::string& path) const {
    if (m_pMapTemplate == nullptr)
        return nullptr;
    for (CDocument* doc : m_pMapTemplate->Documents()) {
#ifdef MAPDESK_SHELL_HAS_MAPS
        if (dynamic_cast<CTopologyDoc*>(doc) == nullptr)
            continue;
#endif
        if (path == doc->GetPathName().GetString())
            return doc;
    }
    return nullptr;
}

// An id that is zero or negative as a signed 64-bit number matches nothing. Without map support
// the result is null for every id.
CView* CGuiApp::FindMapViewByGuid(const QVGuid2& id) const {
    if (id.ToInt64() <= 0 || m_pMapTemplate == nullptr)
        return nullptr;
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (auto* view = dynamic_cast<CTopologyView*>(GuiCenter::Instance()->FindMapViewByGuid(id)))
        return view;
    // When the GUI centre knows no topology view for the id, the open documents are searched by
    // the id of their net map.
    for (CDocument* doc : m_pMapTemplate->Documents()) {
        auto* mapDoc = dynamic_cast<CTopologyDoc*>(doc);
        if (mapDoc != nullptr && mapDoc->GetNetMap() != nullptr &&
            QVGuid2(static_cast<std::uint64_t>(mapDoc->GetNetMap()->GetId())) == id)
            return FirstView(mapDoc);
    }
#endif
    return nullptr;
}

// Empty slots are dropped before filtering, so a position in the result is not a slot number of
// m_pRecentFileList.
std::vector<std::string> CGuiApp::GetRecentFiles(int kind) const {
    std::vector<std::string> list;
    if (m_pRecentFileList)
        for (int i = 0; i < m_pRecentFileList->GetSize(); ++i)
            if (!(*m_pRecentFileList)[i].IsEmpty())
                list.push_back((*m_pRecentFileList)[i].GetString());
    return shell::RecentFilesOfKind(list, kind);
}

// The GUI centre can refuse a path, which then never reaches the list.
void CGuiApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (GuiCenter::Instance()->CanAddToRecentFiles(lpszPathName))
        CWinApp::AddToRecentFileList(lpszPathName);
}

void CGuiApp::RemoveFromRecentFileList(const std::string& path) {
    // Empty entries are kept here, unlike in GetRecentFiles, because the index found must equal
    // the slot to remove.
    std::vector<std::string> list;
    if (m_pRecentFileList)
        for (int i = 0; i < m_pRecentFileList->GetSize(); ++i)
            list.push_back((*m_pRecentFileList)[i].GetString());
    int slot = -1;
    // False means the path itself is unusable and raises badPath. A usable path that is not listed
    // leaves slot at -1, and nothing is removed.
    if (!shell::FindRecentFileSlot(list, path, slot))
        AfxThrowFileException(CFileException::badPath, -1, path.c_str());
    // A null list also ends with slot -1, as there was nothing to search, so the pointer is not
    // used then.
    if (slot >= 0)
        m_pRecentFileList->Remove(slot);
}

// A new design map with one empty page, made active; it lives in the
// temporary folder until the first save asks for its name.
void CGuiApp::NewMap() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0);
#else
    if (m_pMapTemplate)
        m_pMapTemplate->OpenDocumentFile(nullptr);
#endif
}

void CGuiApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

void CGuiApp::OnFilePrintSetup() {
    CPrintSetupDlg setup(m_pMainWnd);
    setup.DoModal();
}

// MFC greys a menu item whose command has no handler; this empty one keeps command 33458 enabled.
void CGuiApp::OnNothing() {}
