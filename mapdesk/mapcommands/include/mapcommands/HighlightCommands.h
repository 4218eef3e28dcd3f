// The ids and texts of the map's highlight, legend and page commands: the
// device-group highlight of the selected device-group object, its
// properties, the legend and the master page.
#pragma once

namespace mapcommands::highlight {

enum HighlightCommandId : unsigned {
    // Of the selected device-group object: the group lit in its colour
    // beside the groups lit already, lit alone, its highlight taken off.
    ID_GROUP_HIGHLIGHT = 33182,
    ID_GROUP_HIGHLIGHT_ALONE = 33183,
    ID_GROUP_HIGHLIGHT_OFF = 33184,
    // Properties of the selected device group or site.
    ID_GROUP_OR_SITE_PROPERTIES = 33181,
    // Shows or hides the legend of the map's colours.
    ID_SHOW_LEGEND = 34168,
    // Makes the page shown the map's master page.
    ID_SET_MASTER_PAGE = 34818,
    // The menu of the Highlight button's bar on a layer-2 map.
    IDR_MENU_L2_HIGHLIGHT = 6536,
};

constexpr const char* kCaption = "Quorvane Ke Mapdesk";
constexpr const char* kDeviceGroupGone = "This Device Group doesn't exist in system anymore";
constexpr const char* kSiteGone = "This Site doesn't exist in system anymore";
constexpr const char* kShowHideLegend = "Show/Hide Legend";

} // namespace mapcommands::highlight
