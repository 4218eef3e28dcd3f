// The context operations on paths and route tables: a path between two
// devices drawn on a map, a module's path shown on the map that shows it,
// a device's stored route table, and the route tables and configurations of
// devices compared between two data folders.
#include "centres/ConfigDiff.h"
#include "centres/ContextHelper.h"

#include "centres/MessageRecords.h"
#include "centres/PathColour.h"
#include "devicedata/PropertyPaneIds.h"

#include "mapcommands/CRouteTableCompareDlg.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/PathCommands.h"

#include "benchbase/Baseline.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "pathpanel/PathEntity.h"

#include "mfc/CWinApp.h"

#include <QString>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace centres {

namespace {

// Draws device paths on map views and compares devices between two data folders.
// CalculatePathBetween works out a path and draws it on the view it is given, while ShowPathOnMap
// takes a finished path and asks the main window for the view; both draw through ShowPathOnView.
// CompareRouteTables lets the user pick two folders and a choice whose bits open the route table
// differences, the configuration windows or both. The helpers in the unnamed namespace serve that
// comparison.
constexpr const char* kSameConfigurations =
    "The configurations of the {0} devices are the same in both folders.";

// A folder the manager does not know is named by the last part of its path, so /data/run1 shows as
// "run1".
std::string FolderName(const std::string& path) {
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    QVDataFolder* folder = folders ? folders->GetDataFolderByPath(path) : nullptr;
    return folder ? folder->GetDisplayName() : std::filesystem::path(path).filename().string();
}

// Compares the text of the paths without touching the disk, so links are not resolved. /Data/A/./
// normalises to /Data/A/, loses its slash and equals /data/a. An empty path matches nothing, not
// even another empty one.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto text = [](const std::filesystem::path& p) {
        std::string s = p.lexically_normal().string();
        // The size test keeps the root "/" from being stripped to nothing.
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return QString::fromStdString(s);
    };
    return !a.empty() && !b.empty() && text(a).compare(text(b), Qt::CaseInsensitive) == 0;
}

std::string ReadWhole(const std::string& path) {
    // Binary mode keeps line ends as they are, so files that differ only there count as different.
    // A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The configuration compare window for each named device (every device of
// the first folder when none is named) whose files in the two folders differ.
void CompareConfigurations(const std::string& second, const std::string& first,
                           const std::vector<std::string>& names) {
    const QVDataFolder a(first, FolderName(first)), b(second, FolderName(second));
    std::vector<std::string> devices = names.empty() ? a.ListDevices() : names;
    int differing = 0, compared = 0;
    for (const std::string& device : devices) {
        const std::string left = a.FindConfigFile(device), right = b.FindConfigFile(device);
        // A device lacking a file in either folder is left out of both counts: of five devices
        // with two such gaps and three equal pairs, the message names 3.
        if (left.empty() || right.empty())
            continue;
        ++compared;
        if (ReadWhole(left) == ReadWhole(right))
            continue;
        ++differing;
        ConfigDiff::CompareFiles(left, right);
    }
    if (differing == 0)
        AfxMessageBox(StrFormat(kSameConfigurations, compared).c_str(), MB_OK | MB_ICONINFORMATION);
}

} // namespace

void CContextHelper::ShowRouteTable(const std::string& device, int) {
    mapcommands::ShowRouteTable(device);
}

int CContextHelper::CalculatePathBetween(const std::string& first, const std::string& second, CView* view,
                                         int, int) {
    // The cast gives null for a null view as well as for one of another kind, so neither costs a
    // path calculation.
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    if (!map || first.empty() || second.empty())
        return 0;
    const std::optional<PathEntity> path = mapcommands::CalculatePathBetween(first, second);
    return path && mapcommands::ShowPathOnView(*map, *path) ? 1 : 0;
}

// False means only that no path was given. A missing main window, or no view to draw on, still
// returns true.
bool CContextHelper::ShowPathOnMap(const PathEntity* path, bool flag) {
    if (path == nullptr) {
        AfxMessageBox(kNoPathText, MB_OK);
        return false;
    }
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || !::IsWindow(main->GetSafeHwnd()))
        return true;
    // A path without an id of its own gets one, so that it replaces no
    // other path of the page.
    PathEntity shown = *path;
    if (!shown.GetId().IsValid())
        shown.SetId(QVGuid2::GenerateGuid());
    LentFramePayload<propertypane::MapViewRequest> query;
    query.Payload().pathId = shown.GetId().GetValue();
    query.Payload().pathOrActive = flag;
    LentFramePayload<propertypane::MapViewAnswer> answer(nullptr);
    // SendMessage returns only after the receiver has handled the message, so the query and answer
    // objects outlive the use of their handles. A posted message would not give that.
    main->SendMessage(kMsgPathViewQuery, static_cast<WPARAM>(query.Handle()),
                      static_cast<LPARAM>(answer.Handle()));
    auto* view = dynamic_cast<CTopologyBaseView*>(answer.Payload().value);
    if (view == nullptr || view->GetNetMap() == nullptr)
        return true;

    // Without a seed, rand would repeat the same sequence in each run of the program.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const std::uint32_t rgb = NonPalePathColour([] { return std::rand(); });
    // Red sits in the lowest byte: 0x203040 gives red 0x40, green 0x30 and blue 0x20.
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);

    std::vector<std::string> devicesBefore, interfacesBefore, devicesAfter, interfacesAfter;
    // This snapshot must be taken before the drawing; OnDevicesDrawn gets it together with the one
    // taken afterwards, and the two differ by what the path brought in.
    view->GetDevicesAndIfs(devicesBefore, interfacesBefore);
    if (mapcommands::ShowPathOnView(*view, shown)) {
        // The links are found by the path's id, the one given above if the path came without.
        for (canvas::CPathLinkBezier* link : view->GetNetMap()->GetPathLinks(shown.GetId().GetValue()))
            link->SetColor(colour);
    }
    view->GetDevicesAndIfs(devicesAfter, interfacesAfter);
    view->OnDevicesDrawn(devicesAfter, devicesBefore, interfacesAfter, interfacesBefore);

    const auto& branches = shown.GetBranches();
    // Both emptiness tests must precede front(), which is undefined on an empty container. The
    // view centres on the first hop of the first branch.
    if (!branches.empty() && !branches.front().path.hops().empty())
        view->CenterComp(view->GetNetMap()->GetMapCompFinder().FindDevice(
            branches.front().path.hops().front().deviceName));
    view->Invalidate(TRUE);
    return true;
}

void CContextHelper::CompareRouteTables(CView* view, const std::vector<std::string>& names) {
    CBaseline* ws = CBaseline::Instance();
    if (ws == nullptr)
        return;
    std::string first, second;
    int choice = 3; // route tables and configurations
    CWnd* owner = view != nullptr ? static_cast<CWnd*>(view) : AfxGetMainWnd();
    if (!ShowcmdpanelCenter::Instance()->SelectCompareFolders(owner, names, first, second, choice))
        return;
    // Bit 1 stands for route tables and bit 2 for configurations, so a choice of 3 runs both parts
    // and 2 only the second.
    if (choice & 1)
        mapcommands::ShowRouteTableDifferences(first, FolderName(first), second, FolderName(second), names);
    if (choice & 2) {
        // The workspace's own configuration root is never compared as a
        // data folder of configurations.
        const std::filesystem::path root =
            ws->GetFileSystem() ? ws->GetFileSystem()->GetConfigRootFolder() : "";
        // Without a file system the root is empty and matches neither folder, so the comparison
        // runs. The second folder is passed first, as the parameter order demands; the first still
        // appears on the left.
        if (!SameFolder(root, first) && !SameFolder(root, second))
            CompareConfigurations(second, first, names);
    }
}

} // namespace centres
