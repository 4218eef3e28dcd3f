// One map page: its identity and file (the page document), its settings and
// the list of components in drawing order. A page is loaded and saved as one
// XML file; a file that cannot be read leaves the page as it was.
#pragma once

#include "canvas/CDrawObject.h"

#include <QColor>
#include <QSize>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace canvas {

// The order commands: the moved components go over (front, forward) or
// under (back, backward) the others, all of them or one live component at a
// time. Deleted components keep their places.
enum class OrderChange { ToFront, ToBack, Forward, Backward };
std::vector<CCompBase*> ReorderedComponents(const std::vector<CCompBase*>& order,
                                            const std::vector<const CCompBase*>& moved, OrderChange change);

class CNetMap;
class CPathLinkBezier;
class CCompPathlet;
class CXCmdMultiple;

// How one device of a page differs from the workspace: a code (0 when it does
// not differ) and the rows that say where, grouped by element (the device's
// own data under "Device Data", each interface under its name). A row holds
// four texts: element type, data, value in the map, value in the workspace.
struct DeviceDifference {
    int code = 0;
    std::map<std::string, std::vector<std::array<std::string, 4>>> rows;
};

// Finds components by name. Its index is rebuilt on demand, so a rename that
// went round the map is still found.
class CMapCompFinder {
public:
    explicit CMapCompFinder(const CNetMap& map) : m_map(map) {}
    // caseSensitive false compares names without regard to case.
    CCompDevice* FindDevice(const std::string& name, bool caseSensitive = false) const;
    CCompLink* FindLink(const std::string& dev0, const std::string& port0, const std::string& dev1,
                        const std::string& port1) const;
    CCompSwitchPort* FindSwitchPort(const std::string& switchName, const std::string& port) const;
    CCompBase* FindById(ObjectId id) const;
    // A live link object (a site, a device group) of that type and name,
    // names compared without regard to case.
    CCompBase* FindLinkObj(const std::string& name, int type) const;
    void Invalidate() { m_valid = false; }

private:
    void Rebuild() const;
    const CNetMap& m_map;
    mutable bool m_valid = false;
    mutable std::unordered_map<std::string, std::vector<CCompDevice*>> m_byName; // upper-cased names
};

// A colour category of a map: the devices it names are drawn on its
// colour. Its tag tells which analysis made it; its bounds are the range of
// the counted value that put a device into it.
struct ColorCategory {
    std::string tag;
    std::string name;
    int lower = 0;
    int upper = 0;
    QColor color;
    int index = 0;
    std::vector<std::string> devices;
    // Adds the name unless the category holds it (without regard to case).
    void AddDevice(const std::string& device);
};

class CNetMap {
public:
    CNetMap();
    ~CNetMap();
    CNetMap(const CNetMap&) = delete;
    CNetMap& operator=(const CNetMap&) = delete;

    // --- the page document ---
    ObjectId GetId() const { return m_id; }
    void SetId(ObjectId id) { m_id = id; }
    void AssignNewGuid() { m_id = NewObjectId(); }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::filesystem::path& GetFullName() const { return m_fullName; }
    void SetFullName(const std::filesystem::path& path) { m_fullName = path; }
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    bool IsModified() const { return m_modified; }
    // Every change of the mark is reported to the listener (the document that
    // shows the page keeps its title and close question in step with it).
    void SetModified(bool modified) {
        if (modified == m_modified)
            return;
        m_modified = modified;
        if (m_modifiedListener)
            m_modifiedListener(*this);
    }
    using ModifiedListener = std::function<void(CNetMap&)>;
    void SetModifiedListener(ModifiedListener listener) { m_modifiedListener = std::move(listener); }
    bool IsNeedSaveDlg() const { return m_needSaveDlg; }
    void SetNeedSaveDlg(bool need) { m_needSaveDlg = need; }

    // Reads only the page's head (id, name, type, state) from its file.
    bool LoadHead();
    // Reads the whole page; on failure nothing of the page changes.
    bool Load();
    // Writes the page file through a temporary file; state becomes complete.
    bool Save();

    // --- settings ---
    int GetNetMapType() const { return m_type; }
    void SetNetMapType(int type) { m_type = type; }
    QColor GetBackColor() const { return m_back; }
    void SetBackColor(QColor color) { m_back = color; }
    bool IsMaster() const { return m_master; }
    void SetMaster(bool master) { m_master = master; }
    bool IsLock() const { return m_locked; }
    void Lock() { m_locked = true; }
    void Unlock() { m_locked = false; }
    void SetLock(bool locked) { m_locked = locked; }
    // Marks of what drew the map (2: laid out as the overview's site tree);
    // kept while the map is open, not written with the page.
    unsigned GetStamp() const { return m_stamp; }
    void SetStamp(unsigned stamp) { m_stamp = stamp; }
    // Whether the page marks the devices that failed the comparison with the
    // workspace; stored with the page.
    bool IsShowCheckFailState() const { return m_showCheckFail; }
    void ShowCheckFailState(bool show) { m_showCheckFail = show; }
    // What a shared map shows, by the folder of the server workspace it lies
    // in: 0 not said, 1 a device list, 2 a link group, 3 a site; stored with
    // the page.
    int GetTopologyMapType() const { return m_topologyType; }
    void SetTopologyMapType(int type) { m_topologyType = type; }
    // Which workspace facts the device labels may carry besides the name:
    // vendor and model, management address, software version, serial
    // number and device type; stored with the page, off unless switched on.
    bool IsShowVendorModel() const { return m_showVendorModel; }
    void SetShowVendorModel(bool show) { m_showVendorModel = show; }
    bool IsShowMngIp() const { return m_showMngIp; }
    void SetShowMngIp(bool show) { m_showMngIp = show; }
    bool IsShowIosVersion() const { return m_showIosVersion; }
    void SetShowIosVersion(bool show) { m_showIosVersion = show; }
    bool IsShowSerialNumber() const { return m_showSerialNumber; }
    void SetShowSerialNumber(bool show) { m_showSerialNumber = show; }
    bool IsShowDevType() const { return m_showDevType; }
    void SetShowDevType(bool show) { m_showDevType = show; }
    bool IsMonitoring() const { return m_monitoring; }
    void SetMonitoring(bool on) { m_monitoring = on; }
    // Whether devices in alarm show their alarm mark while the page is
    // monitored; stored with the page, on unless switched off.
    bool IsShowAlarmIcon() const { return m_showAlarmIcon; }
    void SetShowAlarmIcon(bool show) { m_showAlarmIcon = show; }
    bool IsShowNoteWhenOpen() const { return m_showNotes; }
    void SetShowNoteWhenOpen(bool show) { m_showNotes = show; }
    // Whether the page's frame opens its note pane for it (the same flag).
    bool IsShowNotePane() const { return m_showNotes; }

    // Zoom is kept between 5 % and 500 %.
    double GetActiveZoom() const { return m_zoom; }
    void SetActiveZoom(double zoom);
    QSize GetNetMapSize() const { return m_size; }
    void SetNetMapSize(QSize size) { m_size = size; }
    QSize GetZoomSize() const;

    // The window that shows the page; opaque to the model.
    void* GetParentWnd() const { return m_parentWnd; }
    void SetParentWnd(void* wnd) { m_parentWnd = wnd; }

    // --- components ---
    const std::vector<std::unique_ptr<CCompBase>>& GetComponentList() const { return m_comps; }
    // Takes the component; gives it an id when it has none.
    CCompBase* AddComponent(std::unique_ptr<CCompBase> comp);
    // A new device symbol of that device type (a switch as its own class) in
    // the rectangle; symbolId other than 0 picks another picture. A locked
    // page, or a code that is no device type, refuses it: null, nothing
    // added. The addition is not recorded for undo.
    CCompDevice* AddDeviceComponent(const QRect& rect, int deviceType, int symbolId = 0);
    void DeleteAllComponent();
    // Deleted components are dropped for good (after the undo list is reset).
    void PurgeDeleted();
    const CMapCompFinder& GetMapCompFinder() const { return m_finder; }
    void InvalidateFinder() { m_finder.Invalidate(); }
    // The drawing order: later components are drawn over earlier ones of
    // their kind, hit first and written in this order.
    std::vector<CCompBase*> GetComponentOrder() const;
    // Puts the components in the given order; refused (false, nothing
    // changed) unless it holds exactly the map's components.
    bool SetComponentOrder(const std::vector<CCompBase*>& order);

    std::vector<CCompDevice*> GetRealDevices(bool onlyLive = true) const;
    std::vector<CCompDevice*> GetDeletedRealDevices(bool onlyReal = true) const;
    // Live links with an end on the device (compared without case).
    std::vector<CCompLink*> GetLinksOf(const std::string& device) const;
    // The topmost live component at a map point; tolerance in map units.
    CCompBase* HitTest(QPoint mapPoint, int tolerance = 3) const;
    // Adds the page's map note when it has none; leaves the modified mark.
    void AddDefaultMapNote();
    // Bounds of all live components.
    QRect GetExtent() const;
    // The end points of a link, or false when an end device is missing.
    // Several links between the same two devices lie side by side, as the
    // last IndexParallelLinks found them.
    bool GetLinkLine(const CCompLink& link, QPoint& from, QPoint& to) const;
    // Finds again which live links join the same two devices (drawing and
    // hit testing do this first, so they see the page as it is).
    void IndexParallelLinks() const;
    // The live links that join the same two devices and come before this
    // one on the page, as last indexed.
    std::vector<const CCompLink*> ParallelLinksBefore(const CCompLink& link) const;
    // True when a label names an owner (a device or a link) that is no longer
    // on the page: deleted, or absent from a page written before labels were
    // deleted with their owner. Free labels (no owner) are never gone.
    bool IsLabelOwnerGone(const CCompLabel& label) const;

    // --- calculated paths ---
    // The live branches of a path, in branch order, and its path object.
    std::vector<CPathLinkBezier*> GetPathLinks(ObjectId pathId) const;
    CCompPathlet* GetPathlet(ObjectId pathId) const;
    // Every live path object of the page, in page order.
    std::vector<CCompPathlet*> GetPathlets() const;
    // Marks every illustrative curve (a route propagation's drawing) deleted,
    // with no undo step, and refreshes the finder; true when one went.
    bool DeleteIllustrativeCurves();
    // Deletes the path's branches and its object, each as a step of bundle
    // when one is given (else without undo). Returns how many.
    int DeletePathBezierByGuid(ObjectId pathId, CXCmdMultiple* bundle);

    // --- colour categories (kept while the page is open, not saved) ---
    // Takes the category; false (the category dropped) for one without a
    // name or with the name of one the map has.
    bool AddColorCategory(std::unique_ptr<ColorCategory> category);
    ColorCategory* FindColorCategory(const std::string& name) const;
    // Takes the category of that name away; false when the map has none.
    bool RemoveColorCategory(const std::string& name);
    const std::vector<std::unique_ptr<ColorCategory>>& GetColorCategories() const { return m_categories; }
    // Takes every device's background colour off; with removeCategories the
    // categories go as well.
    void ClearDeviceBackColors(bool removeCategories);
    // Each device a category names is drawn on that category's colour (a
    // later category over an earlier one).
    void ApplyDeviceBackColors();

    // --- comparison with the workspace ---
    // The page does not know the workspace: the caller's comparer tells how
    // one device differs. The table is rebuilt from the page's live real
    // devices, keyed by device name (so read in name order).
    using DeviceComparer = std::function<DeviceDifference(const CCompDevice&)>;
    void CompareAllDevicesBetweenMapAndWorkspace(const DeviceComparer& compare);
    const std::map<std::string, DeviceDifference>& GetMapWorkspaceDiffs() const { return m_diffs; }
    void ClearMapWorkspaceDiffs() { m_diffs.clear(); }
    // True when the last comparison found the named device different.
    bool IsCheckFailed(const std::string& device) const;

private:
    friend class MapPageXml;
    ObjectId m_id = 0;
    std::string m_name;
    std::filesystem::path m_fullName;
    int m_status = kStatusNew;
    bool m_modified = false;
    bool m_needSaveDlg = true;
    int m_type = kMapL3;
    QColor m_back = Qt::white;
    bool m_master = false;
    bool m_locked = false;
    unsigned m_stamp = 0;
    bool m_showCheckFail = false;
    int m_topologyType = 0;
    bool m_showVendorModel = false;
    bool m_showMngIp = false;
    bool m_showIosVersion = false;
    bool m_showSerialNumber = false;
    bool m_showDevType = false;
    std::map<std::string, DeviceDifference> m_diffs;
    bool m_monitoring = false;
    bool m_showNotes = false;
    bool m_showAlarmIcon = true;
    double m_zoom = 1.0;
    QSize m_size{2000, 1500};
    void* m_parentWnd = nullptr;
    std::vector<std::unique_ptr<CCompBase>> m_comps;
    std::vector<std::unique_ptr<ColorCategory>> m_categories;
    CMapCompFinder m_finder;
    ModifiedListener m_modifiedListener;
    // Each link joined by others to the same pair of devices, with its place
    // among them, and the links of each such pair in page order.
    struct ParallelPlace {
        size_t pair = 0;
        int index = 0;
    };
    mutable std::unordered_map<const CCompLink*, ParallelPlace> m_parallel;
    mutable std::vector<std::vector<const CCompLink*>> m_parallelPairs;
};

// Page files: ".dgraph" for layer-3 pages, ".l2map" for layer-2 pages.
const char* PageExtension(int mapType);

} // namespace canvas
