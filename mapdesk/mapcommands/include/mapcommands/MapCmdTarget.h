// The map commands of a map view (slot 5): drawing, formatting, highlighting,
// device operations and the editing of map objects.
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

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
    // Device operations with the workspace behind the map
    // (DeviceOperations.cpp): the configuration clipboard between maps
    // (34825, 34826) and the workspace reset (34188).
    void OnCopyDeviceConfigs();
    void OnPasteDeviceConfigs();
    void OnUpdatePasteDeviceConfigs(CCmdUI* pCmdUI);
    void OnResetWorkspace();
    // "Import Configuration File..." (34104): the chosen file is imported
    // into the workspace and its device takes the selected device's place,
    // as one undo step.
    void OnImportDeviceConfigFile();
    // The workspace's sub type of the device, else its symbol's type.
    int TypeOfDevice(const canvas::CCompDevice& device) const;
    // Site commands of a selected site object (SiteCommands.cpp): its
    // devices drawn onto the map (34683), its neighbours window (34443), its
    // devices handed to the live-access and show-command centres (57677,
    // 57678), and splitting it along the selected links (34710); for the
    // whole map, the sites' border devices shown or hidden (34765).
    void OnMapSiteDevices();
    void OnExtendSiteNeighbours();
    void OnSiteLiveData();
    void OnSiteShowCommands();
    void OnSplitSite();
    void OnShowOrHideBorderDevices();
    // Highlighting, legend and pages (HighlightCommands.cpp): the selected
    // device-group object's group lit (33182), lit alone (33183) or put out
    // (33184); the properties of a device-group or site object (33181);
    // the legend shown or hidden (34168); the page made the master page
    // (34818).
    void OnHighlightDeviceGroup(UINT id);
    void OnGroupOrSiteProperties();
    void OnShowLegend();
    void OnUpdateShowLegend(CCmdUI* pCmdUI);
    void OnSetMasterPage();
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

} // namespace mapcommands
