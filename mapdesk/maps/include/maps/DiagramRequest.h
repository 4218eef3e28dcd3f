// One automatic-diagram request on a map view: devices are placed on the
// grid through the drop assistant, linked and laid out, and everything the
// request changed becomes one undo step when it ends.
#pragma once

#include "maps/CDropAssistant.h"
#include "maps/DiagramGrid.h"

#include <QColor>
#include <QPoint>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AutoLinkFilter;
class CTopologyView;
class CWnd;
namespace canvas {
class CCompBase;
class CCompDevice;
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace maps {

class DiagramRequest {
public:
    // The grid starts at emptyMapStart on a map without components, else at
    // the view's add point (never below 70 either way).
    DiagramRequest(CTopologyView& view, const DiagramSettings& settings, QPoint emptyMapStart);
    ~DiagramRequest();
    DiagramRequest(const DiagramRequest&) = delete;
    DiagramRequest& operator=(const DiagramRequest&) = delete;

    // A workspace topology and a map that may be changed.
    bool Ready() const;
    // The named workspace device at grid index k. A device the workspace
    // does not know, or of a type without a register, is left out; one
    // already on the map is blinked and kept where it is. With copyConfig
    // the device's configuration file is copied into the map's configuration
    // folder (over an older copy). True when it was added.
    bool PlaceByName(const std::string& name, int index, bool copyConfig);
    // The grid begins again at start (a new group).
    void RestartAt(QPoint start);

    // Links and lays out unless more devices than the layout limit were
    // counted (the placed names the workspace knows as devices, LANs and
    // WANs not counted; with countAdded, the devices added): then they stay
    // in the grid, unlinked. With a filter only the listed devices (and the
    // further ones when selectFurther) are linked under it; without one the
    // listed and further devices are linked to whatever the map shows.
    // The whole map is laid out with layoutWholeMap or when the map had no
    // device before, else only the added devices beside the others.
    void LinkAndLayout(const std::vector<std::string>& listed, const std::set<std::string>& further,
                       bool selectFurther, AutoLinkFilter* filter, bool linkFlag, bool autoLink,
                       bool layoutWholeMap, bool countAdded = false);
    // Lays out without linking (the same choice of whole map or new devices).
    void Layout(bool layoutWholeMap);
    // From now on the layout of this request keeps everything the map showed
    // where it is: the devices it adds (with their ports and labels) are laid
    // out among themselves with their top-left corner at the map point, or
    // beside what the map shows when that point is taken.
    void KeepOthersAndPlaceAt(QPoint topLeft) { m_placeAt = topLeft; }

    const std::vector<canvas::CCompDevice*>& Added() const { return m_assistant.GetPlacedDevices(); }
    int Counted() const { return m_counted; }
    bool HadDevices() const { return m_hadDevices; }
    canvas::CXCmdMultiple& Bundle() { return *m_bundle; }
    const DiagramSettings& Settings() const { return m_settings; }
    DiagramGrid& Grid() { return m_grid; }
    CDropAssistant& Assistant() { return m_assistant; }
    // The step goes to the map's undo list when it holds anything; when the
    // request added nothing, the named devices already on the map are left
    // selected and nothing is marked modified. Returns how many devices
    // were added.
    int Finish();

private:
    CTopologyView& m_view;
    canvas::CNetMap* m_map;
    DiagramSettings m_settings;
    DiagramGrid m_grid;
    CDropAssistant m_assistant;
    std::unique_ptr<canvas::CXCmdMultiple> m_bundle;
    std::vector<std::string> m_present; // named devices the map showed already
    int m_counted = 0;
    bool m_hadDevices = false;
    bool m_finished = false;
    std::optional<QPoint> m_placeAt;
    std::set<const canvas::CCompBase*> m_before; // what the map showed at the start

    void LayoutAtPoint();
};

// Copies the workspace's configuration file of the device into the map's
// configuration folder, over an older copy; false when either is missing.
bool CopyConfigurationToMap(const canvas::CNetMap& map, const std::string& device);

// The device centre's choosers: the device lists of the device groups the
// engineer picks, and the devices of the sites picked (each once, in order
// of first appearance). False on cancel.
// The groups' colours (0x00BBGGRR, 0 none) and the chooser's "apply the
// group colours" choice come back through colours and applyColours.
bool ChooseDeviceGroups(CWnd* owner, const char* title, std::vector<std::vector<std::string>>& lists,
                        std::vector<unsigned>* colours = nullptr, bool* applyColours = nullptr);

// Gives each named device on the map the colour behind its symbol, each
// change a step of the bundle (Undo gives the old colour back). Returns how
// many devices changed.
int ColourDevicesAsStep(canvas::CNetMap& map, const std::vector<std::string>& devices, QColor colour,
                        canvas::CXCmdMultiple& bundle);
// A stored colour (0x00BBGGRR) as a colour; 0 is none (invalid).
QColor ColourOfRef(unsigned colorRef);
bool ChooseSiteDevices(CWnd* owner, std::vector<std::string>& devices);

} // namespace maps
