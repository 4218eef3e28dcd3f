// What every command target of a map view shares: the slot numbers, the
// command ids of the map's own commands, the read-only refusal and the one
// undo step per command.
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

} // namespace mapcommands
