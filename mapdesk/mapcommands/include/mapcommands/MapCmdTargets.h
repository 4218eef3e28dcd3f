// The seven command targets of a map view, one per group of map commands.
// Each holds the view it serves (not owned) and is kept and freed by the
// base view once registered under its slot number.
#pragma once

#include "canvas/CanvasIds.h"
#include "chartroom/MapNeighbours.h"
#include "mapcommands/DefPathDrawTool.h"

#include "corelib/QVGuid2.h"
#include "mfc/CCmdTarget.h"

#include <QRect>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include <utility>
#include <vector>

class CTopologyBaseView;
class PathletEntity;
namespace canvas {
class CCompBase;
class CCompPathlet;
class CCompDevice;
class CPathLinkBezier;
class CNetMap;
class CMapEditCtrl;
class CXCmdMultiple;
} // namespace canvas

namespace mapcommands {

class CPathLogWnd;

// Slot numbers under which the view registers the targets.
enum CmdTargetType {
    kCmdMonitor = 1,
    kCmdCollaboration = 2,
    kCmdL2Map = 3,
    kCmdPath = 4,
    kCmdMap = 5,
    kCmdAnalysis = 6,
    kCmdBar = 7,
};

constexpr const char* kReadOnlyText = "The current D-graph is read only.";
constexpr const char* kReadOnlyTextBar = "The current D-graph is readonly.";

// Command ids the targets answer in this build.
enum MapCommandId : unsigned {
    ID_MAP_BACKGROUND = 32868,
    ID_MAP_ICON_LARGE = 34255,
    ID_MAP_ICON_NORMAL = 34256,
    ID_MAP_ICON_SMALL = 34257,
    ID_MAP_CLEAR_HIGHLIGHT = 33911,
    // Selection modes: hand (dragging empty space pans), area select (it
    // draws the selection rectangle), multiple select (clicks add, dragging
    // empty space pans).
    ID_SELECTION_MODES = 6686,
    // The device button and the device entries of its bar (34110-34128).
    ID_DRAW_DEVICE = 6541,
    ID_DRAW_DEVICE_FIRST = 34110,
    ID_DRAW_DEVICE_LAST = 34128,
    ID_SELECT_MODE_HAND = 34250,
    ID_SELECT_MODE_AREA = 34251,
    ID_SELECT_MODE_MULTIPLE = 34252,
    // The bar target opens the design-map frame's "Map Note" pane by
    // sending the frame the pane's own command.
    ID_BAR_SHOW_MAP_NOTE = 33860,
    ID_FRAME_MAP_NOTE_PANE = 7060,
    // Validating the map: the bar's commands send the view's own ones.
    ID_BAR_VALIDATE_MAP = 34198,
    ID_BAR_REVALIDATE_MAP = 34211,
    ID_BAR_CLOSE_VALIDATION = 34213,
    ID_VIEW_SHOW_MAP_VALIDATION = 34109,
    ID_VIEW_CLOSE_MAP_VALIDATION = 34216,
    // Locks or unlocks the configuration files stored with the map.
    ID_BAR_TOGGLE_CONFIG_LOCK = 34690,
    // Drawing: the button repeats or ends the current shape; its entries
    // choose the shape.
    ID_DRAW_SHAPE = 2657,
    ID_SHAPE_RECTANGLE = 33540,
    ID_SHAPE_ELLIPSE = 33538,
    ID_SHAPE_LINE = 33539,
    // Formatting the selection with the edit control's current values.
    ID_LINE_COLOR = 32866,
    ID_FILL_COLOR = 32867,
    ID_TEXT_COLOR = 34243,
    ID_NO_FILL = 34272,
    ID_LINE_WIDTH = 32869,
    ID_DASH_STYLE = 32870,
    ID_ARROW_STYLE = 34241,
    // Text alignment of the selected texts: left, centred, right.
    ID_ALIGN_LEFT = 34244,
    ID_ALIGN_CENTER = 34245,
    ID_ALIGN_RIGHT = 34246,
    // The font dialog for the selected texts (the ribbon's and the menu's).
    ID_TEXT_FONT = 34238,
    ID_TEXT_FONT_MENU = 34458,
    // The pickers' choices, which the map view turns into the current value
    // and the command above: the palettes, "Automatic" and "No Fill".
    ID_LINE_PALETTE = 131,
    ID_FILL_PALETTE = 135,
    ID_TEXT_PALETTE = 34247,
    ID_BACK_PALETTE = 162,
    ID_AUTOMATIC_COLOR = 9948,
    ID_NO_FILL_CHOICE = 9947,
    // The highlight button asks the view for the highlight that fits the
    // map: by routing protocol on a design map, 33976 on other maps.
    ID_HIGHLIGHT_BUTTON = 6693,
    ID_HIGHLIGHT_ROUTING_PROTOCOLS = 34233,
    ID_HIGHLIGHT_OTHER_MAP = 33976,
    // The menu resource of the highlight button's bar on a design map.
    IDR_MENU_HIGHLIGHT = 6726,
};

constexpr const char* kUnlockConfigFilesText = "Unlock Config Files in Map";
constexpr const char* kLockConfigFilesText = "Lock Config Files in Map";

// What every target shares: the view, and the ways a command reaches the map.
class MapCmdTargetBase : public CCmdTarget {
public:
    explicit MapCmdTargetBase(CTopologyBaseView* view) : m_pView(view) {}
    CTopologyBaseView* GetView() const { return m_pView; }
    canvas::CNetMap* GetNetMap() const;
    canvas::CMapEditCtrl* GetMapEditCtrl() const;

    // True (and the refusal shown) when the map is read-only.
    bool RefuseReadOnly(const char* text = kReadOnlyText) const;
    // Runs change with one composite command; a non-empty composite becomes
    // one undo step and the view is repainted. Returns whether it changed.
    bool RunUndoable(const std::function<void(canvas::CXCmdMultiple&)>& change) const;

protected:
    CTopologyBaseView* m_pView;
};

class CMonitorCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    DECLARE_MESSAGE_MAP()
};

class CCollaborationCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    DECLARE_MESSAGE_MAP()
};

class CL2MapCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    DECLARE_MESSAGE_MAP()
};

// The path commands of the map: calculating a path between two selected
// devices (or two addresses the engineer names), and deleting a drawn path.
class CPathCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    void OnCalculatePath();
    void OnPathBetweenSelected();
    void OnUpdateWorkspaceRule(CCmdUI* pCmdUI);
    void OnDeletePath();
    void OnUpdateDeletePath(CCmdUI* pCmdUI);
    // The workspace names of exactly two selected devices.
    bool SelectedDevicePair(std::string& first, std::string& second) const;
    // The selected branch or path object, if that is what is selected, and
    // the branch it stands for (a path object's primary branch).
    canvas::CCompBase* SelectedPathPart() const;
    const canvas::CPathLinkBezier* SelectedBranch() const;
    void OnViewSiteModePath();
    void OnViewL2Path();
    void OnRunProcedureOnPath();
    bool SaveMapBeforeRun();
    // Define Path (33572, 33502): the define-path draw tool becomes the
    // view's tool; the map view hands it the mouse while it is.
    void OnDefinePath();
    void OnUpdateDefinePath(CCmdUI* pCmdUI);
    CDefPathDrawTool* ActiveDefinePathTool();

    // Saved paths (D-routes): a new one at the add point, the selected one
    // activated, opened on the map, run as a task or deleted, and the
    // selected device made the active path's source or destination.
    bool ShowPathletOnMap(QVGuid2 entity, int symbol, const QRect& rect);
    int DropPathletItem(QVGuid2 entity, int kind, const std::string& marker, int x, int y);
    void OnNewPathlet();
    // Where the map's context menu was opened (map units), so that a new
    // path object goes where the engineer asked for it; used once.
    void SetMenuPoint(QPoint mapPoint) { m_menuPoint = mapPoint; }
    void OnActivatePathlet();
    void OnSetPathEnd(UINT id);
    void OnOpenPathlet(UINT id);
    void OnRunPathTask();
    void OnUpdateBaselineRule(CCmdUI* pCmdUI);
    // The selected path object that names a saved path, and that path.
    canvas::CCompPathlet* SelectedPathlet() const;
    PathletEntity* SelectedPathletEntity() const;
    // Drawn paths: saved as a D-route, their texts, a fresh calculation,
    // the hop-by-hop log.
    void OnSaveAsDRoute();
    void OnEditPathTexts();
    void OnChangePath();
    void OnTogglePathLog();
    void OnConsumed() {}
    void StartBezierTracer();
    // Route propagations (an outside module).
    void OnPropagation(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool DeleteSelectedPathlet(canvas::CCompPathlet& path);
    CDefPathDrawTool m_defPathTool;
    bool m_defPathHintShown = false;
    std::shared_ptr<CPathLogWnd> m_pathLog; // made on first use
    std::optional<QPoint> m_menuPoint;
};

// What a formatting command says when it has nothing to change.
struct FormattingRefusal;

class CMapCmdTarget : public MapCmdTargetBase {
public:
    explicit CMapCmdTarget(CTopologyBaseView* view);
    int GetCurrentSymbol() const { return m_nCurrentSymbol; }

    void OnBackground();
    void OnIconSize(UINT id);
    void OnClearHighlight();
    void OnUpdateClearHighlight(CCmdUI* pCmdUI);
    void OnSelectMode(UINT id);
    void OnUpdateSelectMode(CCmdUI* pCmdUI);
    void OnSelectionModes();
    // Device drawing: an entry of the device bar picks the symbol, and the
    // next click on the map places a device of it.
    void OnDrawDevice(UINT id);
    void OnDrawDevice6541();
    void OnUpdateDrawDevice(CCmdUI* pCmdUI);
    // The device type whose symbol an entry draws, or 0 for entries that
    // choose no symbol.
    static int DeviceTypeOfEntry(UINT id);
    // The entries of the device bar, in bar order, with the device type each
    // places.
    static const std::vector<std::pair<UINT, int>>& DeviceEntries();
    int GetCurrentDeviceType() const { return m_nDeviceType; }
    void OnUpdateSelectionModes(CCmdUI* pCmdUI);
    // Shapes: an entry chooses the shape and starts drawing it; the button
    // draws the current shape again, or ends drawing while it is drawn.
    void OnDrawShape(UINT id);
    void OnDrawShapeButton();
    void OnUpdateDrawShape(CCmdUI* pCmdUI);
    int GetCurrentDrawShape() const { return m_nDrawShape; }
    static int ShapeOfCommand(UINT id);
    // Formatting the selection; each refuses a read-only map.
    void OnLineColor();
    void OnFillColor();
    void OnNoFill();
    void OnTextColor();
    void OnLineStyle(UINT id);
    void OnTextAlignment(UINT id);
    void OnTextFont();
    // The menu's Background Color: the colour dialog, then the fill.
    void OnBackgroundColor();
    void OnUpdateFormatting(CCmdUI* pCmdUI);
    // Bring to Front, Send to Back, Bring Forward, Send Backward (32842 to
    // 32845): the selection's drawing order, one undo step.
    void OnOrder(UINT id);
    // A site's "Open Site Map": the site goes onto a map of its own, as a
    // double click on it does.
    void OnOpenSiteMap();
    // The overview map's "Copy Map to" Image and Folder, and its
    // "Properties..." (the map in the property pane).
    void OnCopyMapImage();
    void OnCopyMapFolder();
    void OnMapProperties();
    static constexpr const char* kNoBackgroundText = "The selected objects have no background to change.";
    static constexpr const char* kNoFontText = "The selected objects have no text whose font could change.";
    // What an Extend Neighbors entry says when it drew nothing: the device is
    // not in the workspace, or the map shows all the neighbours of the kind.
    static std::string NoNeighboursText(const std::string& device, chartroom::NeighbourKind kind, bool known);
    static constexpr const char* kSiteNotInWorkspaceText =
        "The site \"{0}\" is not a site of the open workspace, so it has no map of its own.";
    // The highlight button's state: the workspace rule.
    void OnUpdateHighlightButton(CCmdUI* pCmdUI);
    // Extend Neighbors of the selected device: all, IP, layer-2 or switch
    // neighbours from the workspace, drawn as one undo step.
    void OnExtendNeighbours(UINT id);
    // The Edit items of the objects' menus: the selection copied to the map
    // clipboard (Cut also takes it off the map as one undo step), and the
    // clipboard pasted where the menu was opened. "Copy Device(s)" copies
    // the selected devices for pasting on another map.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    // "Manual Link" (34700 for link ends, 34101 for two devices): the links
    // PlanManualLink gives for the selection, no interface named, one undo
    // step.
    void OnManualLink();
    // Where the map's context menu was opened (map units); the menu clears
    // it after the chosen command ran.
    void SetMenuPoint(std::optional<QPoint> mapPoint) { m_menuPoint = mapPoint; }
    // Resolve an unknown device (33115): the one selected device that the
    // workspace does not know, named by an address, becomes the workspace
    // device the engineer picks for the address, as one undo step.
    void OnResolveUnknownDevice();
    void OnUpdateResolveUnknownDevice(CCmdUI* pCmdUI);
    static constexpr const char* kNothingToPaste = "The copied objects are on this map already.";
    static constexpr const char* kManualLinkExists = "The two devices are linked on this map already.";

private:
    std::optional<QPoint> m_menuPoint;
    canvas::CMapEditCtrl* m_pEditCtrl;
    int m_nDeviceType = canvas::kTypeRouter; // the symbol the device button places
    int m_nCurrentSymbol = 1;
    int m_nDrawShape = canvas::kShapeRectangle;
    // Repaints the changed objects and marks the map modified.
    void AfterFormatting(bool changed);
    // True (and the text shown) when the selection holds nothing the
    // command could change.
    bool TellUnchangeable(bool changeable, const char* text) const;
    // The selection a formatting command changes, or null when it says why
    // it cannot: nothing selected, a read-only map (readOnlyText, unless
    // null), nothing selected that the command changes.
    const std::list<canvas::CCompBase*>* FormattableSelection(const FormattingRefusal& refusal,
                                                              const char* readOnlyText) const;
    DECLARE_MESSAGE_MAP()
};

class CAnalysisCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    // The commands of a device's context menu, for the one selected device:
    // handed to the context helper, which carries them out.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    static bool IsDeviceMenuCommand(UINT id);

    // Its own analysis commands: 33143 and 33144 end here and change
    // nothing; 33145 (route table of the current data set, through the
    // device menu's route) and 34090 (live configuration as text) need a
    // show-command data set.
    enum : UINT {
        ID_ANALYSIS_DEVICE_CHECK = 33143,
        ID_ANALYSIS_PROPAGATION = 33144,
        ID_ANALYSIS_DATASET_ROUTE_TABLE = 33145,
        ID_ANALYSIS_LIVE_CONFIG_TEXT = 34090,
    };
    void OnConsumed() {}
    void OnUpdateDeviceInWorkspace(CCmdUI* pCmdUI);
    void OnUpdateWorkspaceActive(CCmdUI* pCmdUI);
    void OnUpdateDataSetRouteTable(CCmdUI* pCmdUI);
    void OnUpdateLiveConfigText(CCmdUI* pCmdUI);
    void OnLiveConfigText();
    // The current object, else the first selected one, when it is a device.
    const canvas::CCompDevice* SelectedDevice() const;
    DECLARE_MESSAGE_MAP()
};

class CBarCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    void OnClearHighlight();
    void OnUpdateClearHighlight(CCmdUI*) {}
    void OnShowMapNotePane();
    void OnValidateMap();
    void OnUpdateValidateMap(CCmdUI* pCmdUI);
    void OnUpdateRevalidateMap(CCmdUI* pCmdUI);
    void OnCloseValidation();
    void OnToggleConfigLock();
    void OnUpdateToggleConfigLock(CCmdUI* pCmdUI);
    void OnHighlightRoutingProtocols();
    void OnUpdateHighlightRoutingProtocols(CCmdUI* pCmdUI);

    // The bars' own command ids and the view commands some of them repeat.
    enum : UINT {
        ID_BAR_EXTEND_NEIGHBORS = 33863,
        ID_BAR_EXTEND_PATH_NEIGHBORS = 34372,
        ID_BAR_EXTEND_MPLS_NEIGHBORS = 34234,
        ID_BAR_EXTEND_LAN_NEIGHBORS = 33909,
        ID_BAR_GROUP_SITE_NEIGHBORS = 34201,
        ID_BAR_DEVICES_TO_LIVE_ACCESS = 33906,
        ID_BAR_ROUTE_PROPAGATION = 33907,
        ID_BAR_AUTO_LINK = 33908,
        ID_BAR_AUTO_LAYOUT = 34192,
        ID_BAR_DEVICE_GROUP = 34193,
        ID_BAR_GROUP_MAP_ALL = 34202,
        ID_BAR_RETRIEVE_LIVE_DATA = 33870,
        ID_BAR_LAN_RETRIEVE_LIVE_DATA = 34032,
        ID_VIEW_DEVICES_TO_LIVE_ACCESS = 33092,
        ID_VIEW_ROUTE_PROPAGATION = 33146,
        ID_VIEW_AUTO_LINK = 32887,
        ID_VIEW_AUTO_LAYOUT = 33511,
        ID_VIEW_DEVICE_GROUP = 33140,
        ID_VIEW_GROUP_MAP_ALL = 33186,
        ID_VIEW_RETRIEVE_LIVE_DATA = 33090,
        ID_VIEW_GROUP_EXTEND_NEIGHBOR = 33894,
        ID_VIEW_SWITCH_PORT_NEIGHBORS = 33950,
    };
    // The commands that the bars repeat: bar id and the view command sent.
    static const std::vector<std::pair<UINT, UINT>>& ForwardedCommands();
    void OnForward(UINT id);
    // Neighbours of the selected device or site: a neighbour list next to the
    // symbol when the workspace knows neighbours for it, else drawn at once.
    void OnExtendNeighbours();
    void OnUpdateExtendNeighbours(CCmdUI* pCmdUI);
    void OnUpdateExtendLanNeighbours(CCmdUI* pCmdUI);
    void OnGroupSiteNeighbours();
    void OnUpdateWorkspaceRule(CCmdUI* pCmdUI);
    void OnUpdateNotOnL2Map(CCmdUI* pCmdUI);
    void OnUpdateDeviceOnMap(CCmdUI* pCmdUI);
    void OnUpdateEmpty(CCmdUI*) {}
    // Where a neighbour list opens for a symbol whose zoomed rectangle is
    // given (window coordinates before the scroll is taken off).
    static QPoint DeviceListPoint(const QRect& zoomed) { return {zoomed.right() - 10, zoomed.top() + 10}; }
    static QPoint SiteListPoint(const QRect& zoomed);
    DECLARE_MESSAGE_MAP()

private:
    void ExtendSiteNeighbours(canvas::CCompBase& site);
    void ExtendL3Neighbours(canvas::CCompDevice& device);
    void ExtendL2Neighbours(canvas::CCompDevice& device);
    // The symbol's rectangle at the view's zoom, in window coordinates.
    QRect ZoomedRect(const canvas::CCompBase& comp) const;
    // A window point in screen coordinates; with centre, a point outside the
    // view first scrolls the symbol to the middle and is computed again.
    QPoint ScreenPoint(const canvas::CCompBase& comp, QPoint (*place)(const QRect&), bool centre) const;
};

// Makes the seven targets for view and registers them in slot order.
void RegisterMapCmdTargets(CTopologyBaseView& view);

} // namespace mapcommands
