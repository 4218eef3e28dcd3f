// The map centre.
#include "chartroom/ChartroomCenter.h"

#include "chartroom/CTopologyBaseView.h"

#include "benchbase/Baseline.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CWinApp.h"

#include <algorithm>

namespace {
ChartroomCenter* g_center = nullptr;
}

// The first call creates the centre, and a call after Destroy creates a new one, so a pointer kept
// from before Destroy must not be used.
ChartroomCenter* ChartroomCenter::Instance() {
    if (!g_center)
        g_center = new ChartroomCenter;
    return g_center;
}

void ChartroomCenter::Destroy() {
    delete g_center;
    g_center = nullptr;
}

// Null and a view already in the list are ignored, so a view is held once. The centre does not own
// the views, and RefreshOpenMaps dereferences them, so a view has to be removed before it is
// destroyed.
void ChartroomCenter::AddMapView(CTopologyBaseView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void ChartroomCenter::RemoveMapView(CTopologyBaseView* view) {
    std::erase(m_views, view);
    if (m_activeView == view)
        m_activeView = nullptr;
}

void ChartroomCenter::RefreshOpenMaps() {
    for (CTopologyBaseView* view : m_views)
        if (view->GetSafeHwnd())
            view->Invalidate();
}

// A view that is no longer the active one changes nothing here, so a late deactivation does not
// wipe out its successor.
void ChartroomCenter::OnViewDeactivated(CTopologyBaseView* view) {
    if (m_activeView == view)
        m_activeView = nullptr;
}

void ChartroomCenter::SetMapOpeners(OpenMapFn open, NewMapFn create) {
    m_open = std::move(open);
    m_new = std::move(create);
}

CTopologyBaseView* ChartroomCenter::OpenMap(const std::filesystem::path& file) {
    return m_open ? m_open(file) : nullptr;
}

CTopologyBaseView* ChartroomCenter::NewMap(int kind, int a, int b) {
    return m_new ? m_new(kind, a, b) : nullptr;
}

void ChartroomCenter::SetPortHighlight(CTopologyBaseView* view, int flag) {
    // Flag 0 clears the highlight; other values do nothing.
    if (view && flag == 0)
        view->ClearPortHighlight();
}

void ChartroomCenter::HighlightPort(CTopologyBaseView* view, const std::string& device,
                                    const std::string& port) {
    if (view)
        view->HighlightPort(device, port);
}

bool ChartroomCenter::IsWorkspaceOpen() const {
    return CBaseline::Instance() != nullptr;
}

// --- map browser: the window ---

void ChartroomCenter::ShowMapBrowserItem() {
    if (!m_browserOpener)
        return;
    // The last folder reported by NotifyBrowserFolder wins, then the workspace's document folder,
    // then the fixed name.
    std::string folder = m_browserFolder;
    if (folder.empty())
        if (QVFileSystem* files = GetCurrBaselineFileSystem())
            folder = files->GetDocumentFolder(1).string();
    if (folder.empty())
        folder = "\\\\Recent Maps";
    m_browserOpener(folder);
}

void ChartroomCenter::NotifyBrowserFolder(const std::string& folder, bool) {
    m_browserFolder = folder;
}

// --- map browser: file commands ---

bool ChartroomCenter::DeleteMapFiles(const std::vector<std::string>& paths) {
    if (paths.empty())
        return false;
    std::string question = kDeleteMapFilesQuestion;
    // The question must contain "%d", since replace throws when find has no position to give it.
    question.replace(question.find("%d"), 2, std::to_string(paths.size()));
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    bool deleted = false;
    for (const std::string& path : paths) {
        std::error_code ec;
        // The status is that of the path itself, so a symbolic link is skipped like a folder or a
        // missing file.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
            continue;
        // The removal stands left of the || so that it still runs after an earlier success.
        deleted = std::filesystem::remove(path, ec) || deleted;
    }
    return deleted;
}
