// One map of a map update run.
#include "mapupdate/MapFileUpdater.h"

#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateRules.h"

#include "mapfiles/MapValidation.h"
#include "maps/CTopologyDoc.h"
#include "maps/HiddenMapFrame.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/INetMapMediator.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "findindex/FindindexCenter.h"
#include "outside/collaboration/ShareMapOperation.h"
#include "topostore/Topostore.h"
#include "widgetry/CShowProgressInfo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace mapupdate {

namespace {

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing. A folder is not a regular file, so it gives false too.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// A null environment counts as not shared, so a caller takes the local path.
bool SharedOnline() {
    const QVEnvironment* env = QVEnvironment::Instance();
    return env && env->IsShareWorkspace() && !env->IsOffline();
}

// The workspace's folder of shared maps, with a closing separator, or empty.
std::string ShareMapFolder() {
    CBaseline* baseline = CBaseline::Instance();
    QVFileSystem* files = baseline ? baseline->GetFileSystem() : nullptr;
    if (!files)
        return {};
    // The closing separator is needed because MapTypeByLocation appends names such as "Site"
    // straight to this string.
    return files->GetInnerFolder("ShareMap").string() + "/";
}

} // namespace

MapFileUpdater::MapFileUpdater(std::string path, CShowDetailProgressInfo* progress, int index, bool share,
                               bool exportToVisio, std::string exportFolder)
    : m_progress(progress), m_path(std::move(path)), m_share(share), m_exportToVisio(exportToVisio),
      m_exportFolder(std::move(exportFolder)), m_index(index) {}

// Process closes the frames on its own returns; this covers an exception that leaves it halfway.
MapFileUpdater::~MapFileUpdater() {
    CloseFrames();
}

void MapFileUpdater::SetStatus(const std::string& text) {
    if (m_progress)
        m_progress->SetItemStatus(m_index, text.c_str());
}

bool MapFileUpdater::Stopped() {
    return m_progress && m_progress->IsCancelled();
}

// Runs open, update, export and close in that order. A step that fails with an empty message, as a
// stop does, is shown as kFailedToUpdate.
void MapFileUpdater::Process() {
    std::string message;
    if (!Open(message)) {
        SetStatus(message.empty() ? text::kFailedToUpdate : message);
        CloseFrames();
        return;
    }
    message.clear();
    const bool updated = UpdateAndSave(message);
    if (!updated)
        SetStatus(message.empty() ? text::kFailedToUpdate : message);
    // A map whose update failed keeps the status that says why; it is not
    // exported in the state it was left in.
    int exported = 1;
    // ExportToVisio gives 0 for a stop, 1 when there was nothing to export, and 2 when it has set
    // a final status itself. Only 1 lets kFinishedUpdated follow, so a 2 keeps its own text on the
    // row.
    if (updated && m_exportToVisio) {
        exported = ExportToVisio();
        if (exported == 0)
            SetStatus(text::kFailedToExportVisio);
    }
    if (updated && exported == 1)
        SetStatus(text::kFinishedUpdated);
    CloseFrames();
}

// Fills m_pages with the pages to update and m_frames with the package's own frame. A false with
// no message means the run was stopped; frames opened by then stay listed for CloseFrames.
bool MapFileUpdater::Open(std::string& message) {
    CloseFrames();
    m_pageFile = false;
    bool available = FileExists(m_path);
    // Only a shared map that is not on disk is asked for here; a local file is used as it is.
    if (!available && m_share && QVEnvironment::Instance()->IsShareWorkspace())
        available = CShareMapOperation::CheckShareMapSilent(m_path);
    // With m_pages left empty, UpdateAndSave skips its page loop and reaches its own file check,
    // which sets the message.
    if (!available)
        return true; // nothing to open; the update says "No such file"
    if (Stopped())
        return false;

    CFrameWnd* frame = nullptr;
    CTopologyBaseView* view = nullptr;
    if (!maps::OpenInHiddenFrame(m_path, false, frame, view)) {
        message = StrFormat(text::kFailedToOpenMapFile, m_path);
        return false;
    }
    if (CTopologyBaseDoc* doc = view->GetDocument())
        m_mapPath = doc->GetMapPath();
    if (m_mapPath.GetZipPath().empty()) {
        // A page file of its own, not a package: it is the map's one page.
        m_pageFile = true;
        m_pages.emplace_back(frame, view);
        return true;
    }
    // The package's frame is kept apart from m_pages, so UpdatePage never handles it; it is held
    // only to be closed.
    m_frames.push_back(frame);

    std::vector<std::string> pages;
    for (const fs::path& page : canvas::MapPackage::ListPageFiles(m_mapPath.GetUnZipPath()))
        pages.push_back(page.string());
    // The order matters beyond looks: UpdatePage gives the map type to the page at index 0.
    std::sort(pages.begin(), pages.end(), &maps::ComparePageFilesByGuid);
    for (const std::string& page : pages) {
        if (Stopped())
            return false;
        if (!maps::OpenInHiddenFrame(page, true, frame, view)) {
            message = StrFormat(text::kFailedToOpenMapFile, page);
            return false;
        }
        // Each page is listed as soon as it opens, so a failure on a later page still gets this
        // one closed.
        m_pages.emplace_back(frame, view);
    }
    return true;
}

// Updates one page from the workspace and saves it. True also covers a page that is passed over, a
// site overview or one without a mediator; false ends the whole map.
bool MapFileUpdater::UpdatePage(size_t index) {
    CTopologyBaseView* view = m_pages[index].second;
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (!map)
        return false;
    // The type comes from the folder in the map's path: under ShareMap/LinkGroup it is 2. A 0
    // means no known folder matched, and the page keeps the type it has.
    if (index == 0 && m_share)
        if (const int type = MapTypeByLocation(m_path, ShareMapFolder()))
            map->SetTopologyMapType(type);
    if (view->IsOverviewSiteMap())
        return true;

    // The page's own setting is put back after the comparison and validation, before SavePages
    // runs.
    const bool showed = map->IsShowCheckFailState();
    map->ShowCheckFailState(true);
    map->SetModified(true);
    const mapfiles::MapElementComparer comparer(*map, GetCurrentGlobalDevstock(false));
    map->CompareAllDevicesBetweenMapAndWorkspace(comparer.AsComparer());
    view->DGraphValidate(nullptr, false);
    // The links come in as one undo step; a hidden page has no undo to keep.
    canvas::CXCmdMultiple discarded;
    view->UpdateByWorkspaceTopo(&discarded, 1);
    map->ShowCheckFailState(showed);

    auto* doc = dynamic_cast<CExTopDoc*>(view->GetDocument());
    INetMapMediator* mediator = doc ? doc->GetNetMapMediator() : nullptr;
    if (!mediator)
        return true;
    if (!mediator->SavePages(false, nullptr))
        return false;
    // The page is saved where it was opened; when that is not the package's
    // own page folder, the page and its data folder are copied there.
    const fs::path saved = map->GetFullName();
    // The target keeps the page's file name and changes only the folder.
    const fs::path target = m_mapPath.GetDGraphsFolder() / saved.filename();
    std::error_code ec;
    // If the target does not exist yet, equivalent gives false and the copy goes ahead. A page
    // file of its own has no package folder, so it is left where it was saved.
    if (!m_pageFile && !fs::equivalent(saved, target, ec)) {
        if (!fs::copy_file(saved, target, fs::copy_options::overwrite_existing, ec))
            return false;
        const fs::path data = canvas::CDGraphFileSystem(saved).GetMapFolder(false);
        // A page without a data folder is fine: only a copy that was tried and failed ends the
        // update.
        if (fs::is_directory(data, ec) &&
            !QVFileSystem::CopyFolder(data, canvas::CDGraphFileSystem(target).GetMapFolder(true)))
            return false;
    }
    // A map's share of the bar is split over its pages by whole division: three pages move it 33
    // each, or 6 each when an export is to follow.
    if (m_progress)
        m_progress->SetPos(m_progress->GetPos() + PageAdvance(m_exportToVisio, m_pages.size()));
    return true;
}

bool MapFileUpdater::UpdateAndSave(std::string& message) {
    SetStatus(text::kUpdating);
    // A page file is written by the page's own save: it is tested first.
    if (m_pageFile && !CanReplaceFile(m_path)) {
        message = text::kPermissionDenied;
        return false;
    }
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // Stopping here comes before Zip, so the package file keeps its old content.
        if (Stopped())
            return false;
        if (!UpdatePage(i))
            return false;
    }
    // Open lets a missing file through with no pages, so this is where it is reported. It must
    // come before the package path is used, since m_mapPath was never filled for such a map.
    if (!FileExists(m_path)) {
        message = text::kNoSuchFile;
        return false;
    }
    const fs::path package = m_pageFile ? fs::path(m_path) : m_mapPath.GetZipPath();
    if (!m_pageFile) {
        if (!CanReplaceFile(package)) {
            message = text::kPermissionDenied;
            return false;
        }
        if (!canvas::MapPackage::Zip(m_mapPath.GetUnZipPath(), package))
            return false;
        // The find index is told only after Zip succeeded, so it is not sent to a package that was
        // not written.
        FindindexCenter::Instance()->MapPackageWritten(package.string());
    }
    // Only a map that was written back counts as gone through.
    SetStatus(text::kFinishedNoChange);
    // From here on the local file is already written; a failure below changes the status but does
    // not undo that write.
    if (!m_share || !SharedOnline())
        return true;
    // The closing separator keeps a sibling folder such as "SharedMapsOld" from matching.
    const std::string shared = (QVFileSystem::GetCurrentBaselineFolder() / "SharedMaps").string() + "/";
    if (package.string().find(shared) != std::string::npos) {
        if (!CShareMapOperation::UpdateSharedMapFile(package.string(), false)) {
            message = text::kFailedToUpdateServer;
            return false;
        }
        return true;
    }
    return CShareMapOperation::CheckShareMapSave(package.string(), false, m_logDialog);
}

int MapFileUpdater::ExportToVisio() {
    if (!m_exportToVisio || !FileExists(m_path))
        return 1;
    SetStatus(text::kExportingVisio);
    // Trailing separators are trimmed first, so "/exports/" is tested as "/exports".
    if (!CanWriteFolder(TrimFolder(m_exportFolder))) {
        SetStatus(text::kPermissionDenied);
        return 2;
    }
    if (Stopped())
        return 0;
    SetStatus(text::kVisioExportNotYet);
    return 2;
}

// Both lists are emptied after closing, so the repeated calls from Open, Process and the
// destructor do not close a frame twice.
void MapFileUpdater::CloseFrames() {
    for (const auto& page : m_pages)
        maps::CloseHiddenFrame(page.first);
    m_pages.clear();
    for (CFrameWnd* frame : m_frames)
        maps::CloseHiddenFrame(frame);
    m_frames.clear();
}

} // namespace mapupdate
