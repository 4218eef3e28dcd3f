// The map documents: opening a design map into its page view with clear
// messages, the close checks, saving under a new path, and the single-page
// document of preview and hidden frames.
#include "maps/CTopologyDoc.h"

#include "maps/CExNetMapMediator.h"
#include "maps/CTempTopoView.h"
#include "maps/CTopologyView.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/INetMapMediator.h"

#include "benchbase/Baseline.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "mapcommands/MonitorCmdTarget.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <strings.h>

namespace fs = std::filesystem;
using canvas::CNetMap;

IMPLEMENT_DYNCREATE(CTopologyDoc, CTopologyBaseDoc)

CTopologyDoc::CTopologyDoc() = default;
CTopologyDoc::~CTopologyDoc() = default;

INetMapMediator* CTopologyDoc::FirstViewMediator() const {
    return Views().empty() ? nullptr : dynamic_cast<INetMapMediator*>(Views().front());
}

BOOL CTopologyDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    m_pMediator = FirstViewMediator();
    return OpenMap(lpszPathName) ? TRUE : FALSE;
}

bool CTopologyDoc::OpenMap(LPCTSTR path) {
    std::error_code ec;
    if (!path || !*path || !fs::exists(path, ec)) {
        m_pMediator = nullptr;
        if (!path)
            return false;
        AfxMessageBox((std::string(path) + kMapNotFoundSuffix).c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    // Extracting and reading the package; a package that cannot be read is
    // refused as a whole, with the reason and the file it names.
    const auto refuse = [this](const std::string& why) {
        std::string text = chartroom::MapPages::kOpenFailed;
        if (!why.empty())
            text += "\n" + why;
        AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
        m_pMediator = nullptr;
        return false;
    };
    // Extracting and reading a large package takes a moment.
    CWaitCursor wait;
    if (!CTopologyBaseDoc::OnOpenDocument(path))
        return refuse(QVLastError::Instance()->GetLastErrorText());
    SetPathName(
        m_pages.GetMapPath().GetZipPath().empty() ? path : m_pages.GetMapPath().GetZipPath().string().c_str(),
        TRUE);
    if (!m_pMediator)
        return false;
    std::vector<std::string> files;
    for (CNetMap* m : m_pages.GetNetMaps())
        files.push_back(m->GetFullName().string());
    if (!m_pMediator->LoadPages(files, nullptr))
        return refuse(QVLastError::Instance()->GetLastErrorText());
    m_pNetMap = m_pMediator->GetActiveNetMap();
    ChartroomCenter::Instance()->SetCurrentMapDocument(this);
    return true;
}

BOOL CTopologyDoc::SaveAction() {
    if (!m_pages.HasChanges())
        return TRUE; // nothing to write
    const bool zip = !m_pages.GetMapPath().GetZipPath().empty();
    // Saving writes every page and the package; it can take a moment on a
    // large map, so the wait is shown.
    CWaitCursor wait;
    const bool ok = m_pMediator ? m_pMediator->SavePages(zip, nullptr) : m_pages.SavePages(zip);
    if (!ok)
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTopologyDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    // A failed write is reported; the map stays open and modified, and the
    // package on disk keeps its previous content.
    if (!CTopologyBaseDoc::OnSaveDocument(lpszPathName)) {
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        AfxMessageBox((kSaveFailed + (why.empty() ? std::string() : "\n" + why)).c_str(), MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (ChartroomCenter::Instance()->GetCurrentMapDocument() == this)
        ChartroomCenter::Instance()->SetCurrentMapDocument(this);
    return TRUE;
}

namespace {

// Whether the engineer sees the document: it has a view other than the
// hidden view in which the program opens maps to read and export them.
bool ShownToEngineer(const CDocument& doc) {
    for (CView* view : doc.Views())
        if (!dynamic_cast<CTempTopoView*>(view))
            return true;
    return false;
}

} // namespace

void CTopologyDoc::OnCloseDocument() {
    if (ChartroomCenter::Instance()->GetCurrentMapDocument() == this)
        ChartroomCenter::Instance()->SetCurrentMapDocument(nullptr);
    ChartroomCenter::Instance()->NotifyMapClosing();
    // Configurations copied from any map are pasted only while every map
    // the engineer sees stays open; a hidden map cannot have been copied
    // from, and its closing leaves the copy alone.
    if (ShownToEngineer(*this))
        devicedata::DeviceConfigClipboard::Instance().Clear();
    CTopologyBaseDoc::OnCloseDocument();
}

namespace {

constexpr const char* kMonitorRunningText = "Monitor is running. Please stop the monitor first.";

// Before a map closes, the monitors running on its pages stop, once the
// engineer agrees; false when the engineer keeps them running.
bool StopPageMonitors(INetMapMediator* mediator, CFrameWnd* pFrame) {
    if (!mediator)
        return true;
    std::vector<CWnd*> pages;
    mediator->GetPageWindows(pages);
    WatchpaneCenter* watch = WatchpaneCenter::Instance();
    for (CWnd* page : pages) {
        auto* view = dynamic_cast<CTopologyView*>(page);
        if (!view)
            continue;
        auto* target =
            dynamic_cast<mapcommands::CMonitorCmdTarget*>(view->GetCmdByType(mapcommands::kCmdMonitor));
        const CNetMap* map = view->GetNetMap();
        if (map && map->IsMonitoring()) {
            const int answer = pFrame && pFrame->GetSafeHwnd()
                                   ? pFrame->MessageBox(kMonitorRunningText, nullptr, MB_OKCANCEL)
                                   : AfxMessageBox(kMonitorRunningText, MB_OKCANCEL);
            if (answer == IDCANCEL)
                return false;
            if (target)
                target->OnStopAllMonitors();
        }
        if (watch->IsMonitorActive(view)) {
            watch->StopInstantMonitor(view);
            if (target)
                target->OnStopAllMonitors();
        }
    }
    return true;
}

} // namespace

BOOL CTopologyDoc::CanCloseFrame(CFrameWnd* pFrame) {
    // The save question comes first: Yes saves (asking for a name when the
    // map has none), a failed save or Cancel keeps the frame.
    if (!CTopologyBaseDoc::CanCloseFrame(pFrame))
        return FALSE;
    if (!CanReleaseMapWorkspace())
        return FALSE;
    return StopPageMonitors(m_pMediator, pFrame) ? TRUE : FALSE;
}

bool CanReleaseMapWorkspace() {
    if (!QVRootImpl::Instance()->IsVadCanBeClean(QVGuid2(-1), true))
        return false;
    if (SlapanelCenter::Instance()->IsDiscovering()) {
        AfxMessageBox(kDiscoveringText, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

BOOL CTopologyDoc::InitialCreateMapData(CNetMap* map, LPCTSTR name) {
    if (!CTopologyBaseDoc::InitialCreateMapData(map, name))
        return FALSE;
    m_pMediator = FirstViewMediator();
    if (m_pMediator) {
        // The first page of a new map gets its view in the page container.
        std::vector<std::string> files{GetNetMap()->GetFullName().string()};
        m_pMediator->LoadPages(files, nullptr);
    }
    return TRUE;
}

void CTopologyDoc::GetPageMaps(std::vector<CNetMap*>& maps) {
    if (m_pMediator)
        m_pMediator->GetNetMaps(maps);
    else
        CTopologyBaseDoc::GetPageMaps(maps);
}

void CTopologyDoc::SaveAs(LPCTSTR path, BOOL) {
    if (!path || !*path)
        return;
    m_pages.SetZipPath(path);
    CDocument::SetPathName(path, TRUE);
    if (CNetMap* map = GetNetMap()) {
        map->SetModified(true);
        map->SetNeedSaveDlg(false);
    }
    if (!m_pMediator)
        return;
    if (m_pMediator->NeedSaveDialog() && !SavePre())
        return;
    if (!DoSave(path, TRUE))
        return;
    SavePost();
}

// --- the single-page document ---

IMPLEMENT_DYNCREATE(CExTopDoc, CTopologyDoc)

CExTopDoc::CExTopDoc() = default;

CExTopDoc::~CExTopDoc() {
    FreeMediator();
}

void CExTopDoc::FreeMediator() {
    if (m_ownMediator && m_pMediator == m_ownMediator.get())
        m_pMediator = nullptr;
    m_ownMediator.reset();
}

BOOL CExTopDoc::OnNewDocument() {
    return CTopologyBaseDoc::OnNewDocument();
}

BOOL CExTopDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    if (m_bOpenInPlace && !lpszPathName)
        return FALSE;
    if (!m_pMediator) {
        m_ownMediator = std::make_unique<CExNetMapMediator>(this);
        m_pMediator = m_ownMediator.get();
    }
    if (!CTopologyBaseDoc::OnOpenDocument(lpszPathName)) {
        FreeMediator();
        return FALSE;
    }
    // One page is shown: the page of the active map view when the package
    // holds it, else the page with the smallest identifier (the first).
    int chosen = 0;
    if (CTopologyBaseView* active = ChartroomCenter::Instance()->GetActiveView();
        active && active->GetNetMap()) {
        const std::string head = active->GetNetMap()->GetFullName().stem().string();
        for (int i = 0; i < m_pages.GetPageCount(); ++i)
            if (m_pages.GetPage(i)->GetFullName().filename().string().find(head) != std::string::npos) {
                chosen = i;
                break;
            }
    }
    m_pages.ActivatePage(chosen);
    m_pMediator->LoadPages({m_pages.GetPage(chosen)->GetFullName().string()}, nullptr);
    m_pNetMap = m_pages.GetPage(chosen);
    return TRUE;
}

void CExTopDoc::OnCloseDocument() {
    FreeMediator();
    CTopologyDoc::OnCloseDocument();
}

BOOL CExTopDoc::InitialCreateMapData(CNetMap* map, LPCTSTR name) {
    if (!CTopologyBaseDoc::InitialCreateMapData(map, name))
        return FALSE;
    if (!m_pMediator) {
        m_ownMediator = std::make_unique<CExNetMapMediator>(this);
        m_ownMediator->SetMap(GetNetMap());
        m_pMediator = m_ownMediator.get();
    }
    return TRUE;
}

CNetMap* CExTopDoc::CreateFirstPage(LPCTSTR, int mapType) {
    if (GetNetMap())
        return nullptr;
    const fs::path folder = QVFileSystem::GetTempFolder() / "maps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!m_pages.CreateNew(folder / "Untitled.map", mapType))
        return nullptr;
    const std::string name = mapType == canvas::kMapL2 ? "L2 Page1" : "L3 Page1";
    if (!m_pages.RenamePage(0, name))
        return nullptr;
    m_pNetMap = m_pages.GetPage(0);
    m_pNetMap->Save();
    if (!m_pMediator) {
        m_ownMediator = std::make_unique<CExNetMapMediator>(this);
        m_pMediator = m_ownMediator.get();
    }
    m_ownMediator->SetMap(m_pNetMap);
    return m_pNetMap;
}
