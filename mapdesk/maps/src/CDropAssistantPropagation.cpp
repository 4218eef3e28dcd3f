// Route propagation over a page's devices and the colours of route changes:
// analyses that run through the drop assistant for its hold on the page.
#include "maps/CDropAssistant.h"

#include "maps/CTopologyView.h"
#include "maps/PropagationHops.h"

#include "mapcommands/CCalDestIPDlg.h"

#include "benchbase/PropagationStore.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "corelib/CoreLog.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "mfc/CDC.h"
#include "mfc/CWinApp.h"
#include "netprims/DataFolder.h"
#include "netprims/IpAddress.h"
#include "pathpanel/RoutePropagation.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

namespace maps {

namespace {

log4cpp::Category& Log() {
    return CoreLog::Get("gui");
}

// The route curves between two devices of the map, either way.
std::vector<canvas::CPathLinkBezier*> PropagationCurves(const canvas::CNetMap& map, const std::string& a,
                                                        const std::string& b) {
    // Counts only live illustrative curves with exactly two hops, the shape ShowPropagationPath
    // gives its own. Names are compared exactly, case included. The map keeps ownership of the
    // curves returned.
    std::vector<canvas::CPathLinkBezier*> out;
    for (const auto& c : map.GetComponentList())
        if (auto* curve = dynamic_cast<canvas::CPathLinkBezier*>(c.get());
            curve && !curve->IsDeleted() &&
            curve->GetPathType() == canvas::CPathLinkBezier::kIllustrativeLink &&
            curve->GetHops().size() == 2) {
            const std::string& x = curve->GetHops()[0].device;
            const std::string& y = curve->GetHops()[1].device;
            if ((x == a && y == b) || (x == b && y == a))
                out.push_back(curve);
        }
    return out;
}

// The set hands the devices over sorted and without repeats, so each gets one line below the
// heading.
std::string UnreachableText(const std::string& destination, const std::set<std::string>& devices) {
    std::string text = "These devices have no route to " + destination + ":";
    for (const std::string& device : devices)
        text += "\n" + device;
    return text;
}

// Keeps the propagation in the open workspace under the name; says why not
// when it cannot.
void SavePropagation(const RoutePropagation& propagation, const std::string& name) {
    std::filesystem::path folder;
    if (!PropagationStore::ForCurrentWorkspace(folder))
        return;
    SavedPropagation saved;
    saved.name = name;
    saved.destination = propagation.GetDestination();
    saved.folders = propagation.GetFolders();
    saved.deviceNumbers = propagation.getLastResult().deviceNumbers;
    // The keys of the result are dropped; each hop carries its device itself, so the saved list
    // needs nothing else.
    for (const auto& [key, hop] : propagation.getLastResult().nextHops)
        saved.hops.push_back({hop.device, hop.nextHopName, hop.nextHopAddress, hop.state});
    PropagationStore store(folder);
    std::string error;
    if (!store.Add(saved, error))
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Draws the result on the map: a curve in the colour from each device to its
// next hop where both are on the map, labelled with the destination; a curve
// the map already has is not drawn twice.
void ShowPropagationPath(canvas::CNetMap& map, const PropagationResult& result,
                         const std::string& destination, COLORREF colour, canvas::CXCmdMultiple& bundle) {
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    const QColor colourOf = AfxColor(colour);
    for (const auto& [key, hop] : result.nextHops) {
        // A hop without a named next device has nowhere to lead, and a curve needs a symbol at
        // both ends. Such hops are passed over without a message.
        if (hop.nextHopName.empty() || !finder.FindDevice(hop.device) || !finder.FindDevice(hop.nextHopName))
            continue;
        const std::vector<canvas::CPathLinkBezier*> between =
            PropagationCurves(map, hop.device, hop.nextHopName);
        // The test for a repeat is narrower than the list: same direction, destination and colour.
        // A curve from B to A does not stop one from A to B, and the second folder's curve is
        // drawn beside the first when their colours differ.
        if (std::any_of(between.begin(), between.end(), [&](const canvas::CPathLinkBezier* c) {
                return c->GetHops()[0].device == hop.device && c->GetName() == destination &&
                       c->GetColor() == colourOf;
            }))
            continue;
        auto curve = std::make_unique<canvas::CPathLinkBezier>();
        // Each curve gets its own id and so forms a path by itself, not one leg of a longer one.
        curve->SetPathId(QVGuid2::GenerateGuid().GetValue());
        curve->SetPathType(canvas::CPathLinkBezier::kIllustrativeLink);
        curve->SetName(destination);
        curve->SetDestination(destination);
        // Each further curve between the two bows further out.
        curve->SetBranch(static_cast<int>(between.size()));
        canvas::PathHopData from, to;
        from.device = hop.device;
        from.nextHop = hop.nextHopAddress;
        to.device = hop.nextHopName;
        // Exactly two hops, or PropagationCurves would not find this curve again and neither the
        // repeat test nor the branch count would work.
        curve->SetHops({from, to});
        curve->SetColor(colourOf);
        canvas::AddComponentAsStep(map, std::move(curve), bundle);
    }
}

} // namespace

std::optional<NetAddress> CDropAssistant::PropagationNetwork(const RoutePropagationParams& params) {
    const std::optional<IpAddress> address = IpAddress::parse(params.destination);
    if (!address)
        return std::nullopt;
    int length = 0;
    const std::string& text = params.maskLength;
    if (!text.empty()) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
        // The end test refuses trailing text: "24x" parses as 24 but stops before the x. A number
        // too large for an int comes back as an error code, and "33" or "-1" fails the range test.
        if (ec != std::errc() || end != text.data() + text.size() || length < 0 || length > 32)
            return std::nullopt;
    }
    // An empty length and a written "0" both arrive here as 0 and are treated alike.
    if (length == 0)
        length = IpAddress::maskLength(IpAddress::classMask(*address));
    return NetAddress(*address, length);
}

// Runs the settings dialog and copies its answers into the parameters. On cancel it returns false
// with out untouched, and RunRoutePropagation stops before it has changed the map.
bool CDropAssistant::GetRoutePropagationParams(RoutePropagationParams& out,
                                               const RoutePropagationRequest& request) {
    // The engineer confirms the settings; the caller's folders and
    // destination are where the dialog starts.
    mapcommands::CCalDestIPDlg dlg(&m_view);
    dlg.SetFirstFolderPath(request.firstFolder);
    dlg.SetSecondFolderPath(request.secondFolder);
    // An empty destination is not passed on, so the dialog keeps whatever it starts with.
    if (!request.destination.empty())
        dlg.SetDestination(request.destination);
    if (dlg.DoModal() != IDOK)
        return false;
    // Starting from a fresh structure leaves the folder names empty when a path below matches no
    // known data folder.
    out = RoutePropagationParams();
    out.destination = dlg.GetDestination();
    out.maskLength = dlg.GetMaskLength();
    out.name = dlg.GetName();
    out.firstFolderPath = dlg.GetFirstFolderPath();
    out.secondFolderPath = dlg.GetSecondFolderPath();
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    if (const QVDataFolder* first = folders->GetDataFolderByPath(out.firstFolderPath))
        out.firstFolderName = first->GetDisplayName();
    if (const QVDataFolder* second = folders->GetDataFolderByPath(out.secondFolderPath))
        out.secondFolderName = second->GetDisplayName();
    out.clearOld = dlg.GetClearOld() ? 1 : 0;
    out.useSecond = dlg.GetUseSecond() ? 1 : 0;
    out.save = dlg.GetSave() ? 1 : 0;
    out.details = dlg.GetDetails() ? 1 : 0;
    out.firstFlag = dlg.GetFirstSimulation();
    out.secondFlag = dlg.GetSecondSimulation();
    // Colours travel as plain ints and are turned back into COLORREF when the curves are drawn.
    out.firstColour = static_cast<int>(dlg.GetFirstColour());
    out.secondColour = static_cast<int>(dlg.GetSecondColour());
    return true;
}

// Fills the same structure without a dialog, so it cannot be cancelled. The destination comes from
// m_destination and not from the request, both folders are always compared, and the fields not set
// here keep their defaults.
bool CDropAssistantForDocument::GetRoutePropagationParams(RoutePropagationParams& out,
                                                          const RoutePropagationRequest& request) {
    out = RoutePropagationParams();
    // The folder path serves as the display name too; no data folder is looked up.
    out.firstFolderName = out.firstFolderPath = request.firstFolder;
    out.secondFolderName = out.secondFolderPath = request.secondFolder;
    const std::size_t slash = m_destination.rfind('/');
    out.destination = slash == std::string::npos ? m_destination : m_destination.substr(0, slash);
    out.maskLength = slash == std::string::npos ? "32" : m_destination.substr(slash + 1);
    // As COLORREF values, with red in the lowest byte, 255 is red for the first folder and
    // 0xFF0000 is blue for the second.
    out.firstColour = 255;
    out.secondColour = 0xFF0000;
    out.clearOld = 1;
    out.useSecond = 1;
    return true;
}

void CDropAssistant::TellPropagation(const std::string& text) {
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Leaves the text as the last error instead of opening a message box, so a run for a document does
// not wait for someone to press OK.
void CDropAssistantForDocument::TellPropagation(const std::string& text) {
    QVLastError::Instance()->SetQVError(text, -1);
}

// Asks for the settings, runs the analysis for one or two folders and then draws the results.
// False means no map, no baseline file system, a cancelled dialog, a bad destination or a failed
// analysis. True means that the analysis ran, even if it produced no curve.
bool CDropAssistant::RunRoutePropagation(const RoutePropagationRequest& request) {
    canvas::CNetMap* map = Map();
    if (!map || !GetCurrBaselineFileSystem())
        return false;
    RoutePropagationParams params;
    if (!GetRoutePropagationParams(params, request))
        return false;
    const std::optional<NetAddress> network = PropagationNetwork(params);
    if (!network) {
        Log().warn("route propagation: \"%s/%s\" is no destination", params.destination.c_str(),
                   params.maskLength.c_str());
        TellPropagation("\"" + params.destination + "/" + params.maskLength +
                        "\" is not a destination network.");
        return false;
    }
    std::vector<std::string> names;
    m_view.GetMapDeviceNames(names);
    // The devices on the page set the scope of the analysis; the set drops any name listed twice.
    const std::set<std::string> devices(names.begin(), names.end());
    // Old curves have to go before the drawing below, where they would count as repeats or push
    // the new curves further out.
    if (params.clearOld) {
        // Earlier propagation drawings go for good: this is no undo step.
        if (map->DeleteIllustrativeCurves()) {
            map->SetModified(true);
            m_view.Invalidate(TRUE);
        }
    }
    RoutePropagation propagation(network->textForm(), devices);
    std::vector<PropagationHop> hops;
    // The settings hold the dialog's simulation choice, and discover takes its opposite. The
    // second folder's call inverts its own flag in the same way.
    if (!propagation.discover(params.firstFolderPath, !params.firstFlag)) {
        TellPropagation(propagation.GetLastError());
        return false;
    }
    // A copy, because the second analysis runs on the same object and its last result is read
    // again for the second drawing.
    const PropagationResult first = propagation.getLastResult();
    m_view.CollectPropagationHops(propagation, hops, params.firstFolderPath, devices, !params.firstFlag, 1);
    if (params.useSecond) {
        // Both analyses stand before anything is drawn: a failed second one
        // leaves the map as it was, unless the first is to be kept alone.
        if (!propagation.discover(params.secondFolderPath, !params.secondFlag)) {
            TellPropagation(propagation.GetLastError());
            if (!KeepsFirstWhenSecondFails())
                return false;
            // Switching the second folder off here also keeps the drawing and the list of
            // unreachable devices below from reading a result that failed.
            params.useSecond = 0;
        } else {
            m_view.CollectPropagationHops(propagation, hops, params.secondFolderPath, devices,
                                          !params.secondFlag, 0);
        }
    }
    // The drawing of the run is one undo step.
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    // The first folder is drawn first, so where both lead between the same two devices the second
    // folder's curve is the one that bows further out.
    ShowPropagationPath(*map, first, propagation.GetDestination(), static_cast<COLORREF>(params.firstColour),
                        *bundle);
    if (params.useSecond)
        ShowPropagationPath(*map, propagation.getLastResult(), propagation.GetDestination(),
                            static_cast<COLORREF>(params.secondColour), *bundle);
    // When every curve was there already or no hop has both ends on the map, the bundle is empty,
    // and an undo step that does nothing would be left on the list.
    if (!bundle->IsEmpty()) {
        map->InvalidateFinder();
        map->SetModified(true);
        m_view.GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
    }
    m_view.Invalidate(TRUE);
    if (params.save)
        SavePropagation(propagation, params.name);
    if (params.details) {
        // Merged as a set, so a device without a route in both folders is named once.
        std::set<std::string> unreachable = first.unreachable;
        if (params.useSecond)
            unreachable.insert(propagation.getLastResult().unreachable.begin(),
                               propagation.getLastResult().unreachable.end());
        if (!unreachable.empty())
            TellPropagation(UnreachableText(propagation.GetDestination(), unreachable));
    }
    return true;
}

// Each step of the middle takes 12 degrees off the hue, from 120 (green) to 0 (red). A range of 3
// to 6 has the integer middle 4 and hue 72, a yellow green; 10 to 30 has middle 20, which is held
// at 10. Without that limit the hue would go negative, which QColor does not accept as a colour.
QColor CDropAssistant::RouteChangeColour(int lower, int upper) {
    // By the middle of the range: green (no change) to red (ten or more).
    const int middle = std::clamp((lower + upper) / 2, 0, 10);
    return QColor::fromHsv(120 - middle * 12, 150, 255);
}

// Sorts the devices into colour categories, one for each distinct range of changes, and recolours
// the page once at the end. Categories are keyed by a name built from the range, so later entries
// and later calls join those already there.
void CDropAssistant::ApplyRouteChangeColors(const std::vector<RouteChangeEntry>& changes) {
    canvas::CNetMap* map = Map();
    if (!map)
        return;
    // Categories another analysis made give way; route-change ones stay
    // and take the new names.
    if (!map->GetColorCategories().empty())
        map->ClearDeviceBackColors(map->GetColorCategories().front()->tag != kRouteChangeTag);
    for (const RouteChangeEntry& change : changes) {
        if (change.device.empty())
            continue;
        // The bounds are put in order first, so that 7 to 3 and 3 to 7 both become the category
        // "3-7".
        const int lower = std::min(change.lower, change.upper), upper = std::max(change.lower, change.upper);
        const std::string name = std::to_string(lower) + "-" + std::to_string(upper);
        if (canvas::ColorCategory* category = map->FindColorCategory(name)) {
            category->AddDevice(change.device);
            continue;
        }
        auto category = std::make_unique<canvas::ColorCategory>();
        category->tag = kRouteChangeTag;
        category->name = name;
        category->lower = lower;
        category->upper = upper;
        category->color = RouteChangeColour(lower, upper);
        // A new category starts with the device that called for it; later devices of the same
        // range are added through the lookup above.
        category->devices = {change.device};
        map->AddColorCategory(std::move(category));
    }
    // Called after the loop, when every category has its devices, so that the symbols are coloured
    // from the finished lists.
    map->ApplyDeviceBackColors();
    m_view.Invalidate(FALSE);
}

} // namespace maps
