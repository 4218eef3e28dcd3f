// Loading the maps of a documentation run into hidden frames, the lists
// gathered from them, and Reset, which closes and deletes what a run made.
#include "netdoc/CNetworkDocAction.h"

#include "netdoc/DocMapContents.h"
#include "netdoc/NetDocTexts.h"

#include "maps/CTempTopoView.h"
#include "maps/CTopologyDoc.h"
#include "maps/HiddenMapFrame.h"

#include "benchbase/Baseline.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/Pathname.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "corelib/TempFiles.h"
#include "netmodel/Groups.h"
#include "netprims/RoutingPath.h"
#include "topostore/WorkspaceDb.h"

#include "mfc/CFrameWnd.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Records the file in the last error and yields false, so a caller can return the result directly.
bool OpenFailed(const std::string& file) {
    return SetQVErrorFalse(StrFormat(netdoc::kMapOpenFailed, file));
}

// The name a map file is shown by: its file name without folder and extension.
std::string DisplayName(const std::string& file) {
    // Just the last extension goes: "site.v2.map" is shown as "site.v2".
    return fs::path(file).stem().string();
}

// SendMessage returns after the close has been handled, so the frame pointer must not be used once
// this returns.
void CloseFrame(CFrameWnd* frame) {
    // The frame's document goes with its last view; the frame deletes itself.
    if (frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_CLOSE);
}

} // namespace

bool CNetworkDocAction::CreateHiddenMapFrame(const char* file, CFrameWnd*& frame, CTopologyBaseView*& view,
                                             bool openInPlace) {
    // With a file name the map is opened from disk, and openInPlace matters only here. A null name
    // asks for a new map, built by the callback below.
    if (file)
        return maps::OpenInHiddenFrame(std::string(file), openInPlace, frame, view);
    // A new layer-3 map. The page lives in the document's own folder, so the
    // reserved name is not kept.
    return maps::OpenInHiddenFrame(
        [](CExTopDoc& doc) {
            const std::string name = GetTempFileOfTempPath(netdoc::kTempPrefix, netdoc::kMapExt);
            if (name.empty())
                return false;
            canvas::CNetMap* page = doc.CreateFirstPage(name.c_str(), netdoc::kMapTypeL3);
            const bool made = page && doc.InitialCreateMapData(page, "");
            // The name is removed whether or not the page was made. The error code overload keeps
            // a failed removal from throwing, and the result still speaks for the page alone.
            std::error_code ec;
            fs::remove(name, ec);
            return made;
        },
        frame, view);
}

bool CNetworkDocAction::ComparePageFilesByGuid(const std::string& a, const std::string& b) {
    return maps::ComparePageFilesByGuid(a, b);
}

// Takes the first list whose name matches exactly, case included. The group is left untouched when
// there is no workspace database, the lists can't be loaded or no name matches.
bool CNetworkDocAction::FindDeviceGroup(const std::string& name, DeviceList& group) {
    CBaseline* baseline = CBaseline::Instance();
    WorkspaceDb* db = baseline ? baseline->GetDB() : nullptr;
    std::vector<DeviceList> lists;
    if (!db || !NetmodelStore(*db).LoadDeviceLists(lists))
        return false;
    for (DeviceList& list : lists)
        if (list.GetName() == name) {
            group = std::move(list);
            return true;
        }
    return false;
}

// Adds to names without clearing it, and adds nothing when the group is not found.
bool CNetworkDocAction::DeviceGroupNames(const std::string& group, std::vector<std::string>& names) {
    DeviceList found;
    if (!FindDeviceGroup(group, found))
        return false;
    for (const DeviceEntry& entry : found.GetDeviceList())
        names.push_back(entry.name);
    return true;
}

// Opens the group's stored map, or draws one from its devices, and enters it in the same lists as
// the maps loaded from files. Nothing is entered on failure.
bool CNetworkDocAction::OpenGroupMap(const DeviceList& group) {
    CFrameWnd* frame = nullptr;
    CTopologyBaseView* view = nullptr;
    const std::string& file = group.GetDGraphFullPath();
    std::error_code ec;
    // The error code overload doesn't throw; a path that can't be checked counts as having no
    // file, and the map is drawn instead.
    if (!file.empty() && fs::exists(file, ec)) {
        if (!CreateHiddenMapFrame(file.c_str(), frame, view, false))
            return false;
    } else {
        // The group has no map of its own: its devices on a new map, placed,
        // linked and laid out as the group's mapping draws them.
        if (!CreateHiddenMapFrame(nullptr, frame, view, false))
            return false;
        std::vector<std::string> names;
        for (const DeviceEntry& entry : group.GetDeviceList())
            names.push_back(entry.name);
        auto* page = dynamic_cast<CTopologyView*>(view);
        // A group without devices skips the drawing and keeps its empty map. With devices, a
        // result of zero or less means nothing was placed and fails the group.
        if (!page || (!names.empty() && page->AutoDiagramDeviceLists({names}, false, false) <= 0)) {
            // The frame is not yet in m_openedMaps, so ReleaseRun would not close it; it has to be
            // closed here.
            CloseFrame(frame);
            return false;
        }
        view->GetNetMap()->SetName(group.GetName());
    }
    // These three lists are filled together, because a map's number is its position in each of
    // them.
    m_openedMaps.emplace_back(frame, view);
    m_mapFileNames.push_back(view->GetNetMap()->GetFullName().string());
    m_mapNames.push_back(group.GetName());
    return true;
}

// Works in two stages: first all maps are opened, those of the files and then those of the groups,
// which settles their numbers; then the device, interface, path and note lists are gathered from
// the open maps. A false return leaves the maps opened so far in place until the next Reset.
bool CNetworkDocAction::LoadMaps(UseBlockParam* params) {
    // A load starts afresh: what an earlier one opened and handed out goes
    // first, so that nothing of it is left behind.
    Reset();

    m_pBlockParams = params;
    // A load without parameters succeeds with every list empty, since Reset has already run.
    if (!params)
        return true;
    const std::vector<std::string> files = params->StrListValue(docpanel::kParamMapFiles);
    const BlockParam_Check* packages = params->FindCheck(docpanel::kParamPackages);

    for (const std::string& file : files) {
        CFrameWnd* frame = nullptr;
        CTopologyBaseView* view = nullptr;
        if (!CreateHiddenMapFrame(file.c_str(), frame, view, false))
            return OpenFailed(file);
        if (packages && packages->GetValue()) {
            // The package's own frame is kept apart because it is no numbered map. It must be
            // stored now: the loop below reuses the frame variable for the pages.
            m_packageFrames.push_back(frame);
            CTopologyBaseDoc* doc = view->GetDocument();
            std::vector<std::string> pages;
            if (doc)
                for (const fs::path& page : canvas::MapPackage::ListPageFiles(doc->GetUnZipPath()))
                    pages.push_back(page.string());
            // Sorting makes the page numbers follow the comparison by GUID and not the order in
            // which the folder lists its files.
            std::sort(pages.begin(), pages.end(), &CNetworkDocAction::ComparePageFilesByGuid);
            for (const std::string& page : pages) {
                if (!CreateHiddenMapFrame(page.c_str(), frame, view, true))
                    return OpenFailed(page);
                m_openedMaps.emplace_back(frame, view);
                m_mapFileNames.push_back(page);
                // Pages share the package's name, so a package "campus" with three pages adds
                // "campus" three times; the file names tell them apart.
                m_mapNames.push_back(DisplayName(file));
            }
        } else {
            m_openedMaps.emplace_back(frame, view);
            m_mapFileNames.push_back(view->GetNetMap()->GetFullName().string());
            m_mapNames.push_back(DisplayName(file));
        }
    }

    // Each named device group brings its map when the run asks for it.
    if (const BlockParam_Check* groupMaps = params->FindCheck(docpanel::kParamGroupMaps);
        groupMaps && groupMaps->GetValue())
        for (const std::string& name : params->StrListValue(docpanel::kParamDeviceGroups)) {
            DeviceList group;
            // A group name that is not found is passed over, while a known group whose map can't
            // be opened ends the load.
            if (FindDeviceGroup(name, group) && !OpenGroupMap(group))
                return OpenFailed(name);
        }

    // The set drops repeats and sorts: maps with {R2, R1} and {R1, S1} and a group with {S1, A1}
    // give A1, R1, R2, S1.
    std::set<std::string> selected;
    for (const OpenedMap& opened : m_openedMaps) {
        m_mapDeviceLists.push_back(netdoc::MapDeviceNames(*opened.second->GetNetMap()));
        selected.insert(m_mapDeviceLists.back().begin(), m_mapDeviceLists.back().end());
    }
    // Devices of the named groups count as selected even when the group maps were not asked for.
    for (const std::string& group : params->StrListValue(docpanel::kParamDeviceGroups)) {
        std::vector<std::string> names;
        if (DeviceGroupNames(group, names))
            selected.insert(names.begin(), names.end());
    }
    m_deviceNames.assign(selected.begin(), selected.end());

    // Keyed by device across all maps, unlike the per-map lists; an interface drawn on two maps is
    // held once.
    for (const OpenedMap& opened : m_openedMaps)
        for (const auto& [device, interfaceName] : netdoc::MapDeviceInterfaces(*opened.second->GetNetMap()))
            m_mapInterfaces[device].insert(interfaceName);

    // One list is added for each map, even an empty one, so that positions keep matching the map
    // numbers. The objects are made with new and stay owned by m_mapPathObjects until ReleaseRun
    // deletes them.
    for (const OpenedMap& opened : m_openedMaps) {
        std::vector<std::unique_ptr<RoutingPath>> paths;
        CTempTopoView::AddPathsToMap(opened.second, paths);
        docpanel::ObjectList objects;
        for (auto& path : paths) {
            // Built before the path is moved into its object, as the pointer is null afterwards.
            const std::string name = path->getSrcIp().textForm() + "-" + path->getDestIp().textForm();
            objects.push_back(
                new docpanel::DocPathObject(name, std::shared_ptr<const RoutingPath>(std::move(path))));
        }
        m_mapPathObjects.push_back(std::move(objects));
    }

    // The texts are merged into the run-wide table first, because moving them into the per-map
    // list gives up their contents.
    for (const OpenedMap& opened : m_openedMaps) {
        DeviceTexts texts = netdoc::LinkedDeviceTexts(*opened.second->GetNetMap());
        for (const auto& [device, set] : texts)
            m_allNoteTexts[device].insert(set.begin(), set.end());
        m_mapNoteTexts.push_back(std::move(texts));
    }
    return true;
}

// Gives up what needs closing or deleting. Page frames are closed before the package frames their
// pages were listed from, and files are removed after the frames. Each list is emptied once
// handled, so a second call finds nothing to release twice.
void CNetworkDocAction::ReleaseRun() {
    for (const OpenedMap& opened : m_openedMaps)
        CloseFrame(opened.first);
    m_openedMaps.clear();
    for (CFrameWnd* frame : m_packageFrames)
        CloseFrame(frame);
    m_packageFrames.clear();
    for (const std::string& file : m_tempFiles) {
        std::error_code ec;
        fs::remove(file, ec); // one that will not go is passed over
    }
    m_tempFiles.clear();
    for (const docpanel::ObjectList& objects : m_mapPathObjects)
        DeleteObjects(objects);
    m_mapPathObjects.clear();
}

// ReleaseRun deals with windows, files and path objects; the rest are plain values that just need
// clearing.
bool CNetworkDocAction::Reset() {
    ReleaseRun();
    m_mapFileNames.clear();
    m_mapNames.clear();
    m_deviceNames.clear();
    m_mapInterfaces.clear();
    m_mapDeviceLists.clear();
    m_mapNoteTexts.clear();
    m_allNoteTexts.clear();
    return true;
}

// The reference is to the member itself, so its contents change with the next load or Reset; a
// caller that needs them longer takes a copy.
const std::vector<std::string>& CNetworkDocAction::GetMapFileNames() {
    return m_mapFileNames;
}

const std::vector<std::string>& CNetworkDocAction::GetMapNames() {
    return m_mapNames;
}

std::vector<std::string> CNetworkDocAction::GetMapDeviceNames(int n) {
    // The sign is tested before the size, so a negative number never reaches the cast. A map
    // without devices also gives an empty list, but without setting the index error.
    if (n < 0 || n >= static_cast<int>(m_mapDeviceLists.size())) {
        SetQVErrorFalse(netdoc::kIndexError);
        return {};
    }
    return m_mapDeviceLists[static_cast<size_t>(n)];
}

// A bad index comes through as an empty set, with the error already set by GetMapDeviceNames.
std::set<std::string> CNetworkDocAction::GetMapDeviceSet(int n) {
    const std::vector<std::string> names = GetMapDeviceNames(n);
    return {names.begin(), names.end()};
}

// Replaces what out held. The names are sorted and free of repeats, as LoadMaps fills them from a
// set.
void CNetworkDocAction::GetSelectedDeviceNames(std::vector<std::string>& out) {
    out = m_deviceNames;
}
