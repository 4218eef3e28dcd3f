// The item tables of the map's context menus: one table per menu or per
// group of items that several menus share, so that a menu reads as data and
// the builders only decide which tables apply to the selection.
#pragma once

#include "mfc/CMenu.h"

#include <vector>

namespace mapcommands::menutables {

// One item: depth 0 for the menu itself, 1 inside the pop-up opened by the
// nearest item before it with popup set. Id 0 without text is a separator.
struct Entry {
    int depth;
    unsigned id;
    const char* text;
    bool popup = false;
};
using Entries = std::vector<Entry>;

// Appends the entries to menu; pop-ups are created and handed to it.
void Append(CMenu* menu, const Entries& entries);

extern const Entries kEdit;
extern const Entries kOrder;
extern const Entries kFont;
extern const Entries kBackground;
extern const Entries kToBeeline;
extern const Entries kToCurve;
extern const Entries kLabelBandwidth;
extern const Entries kLabelNetFlow;
extern const Entries kLabelLinkErrors;
extern const Entries kGroup;
extern const Entries kOverviewSiteMap;
extern const Entries kMplsCloudTop;
extern const Entries kMplsCloudBottom;
extern const Entries kEndSystemTop;
extern const Entries kEndSystemTopL2;
extern const Entries kDrawnPath;

// The menu of one object that is neither a device, a path, a label, a link
// nor a site, by its object type; keepsProperties leaves the generic
// "Properties..." to be appended after it.
struct ObjectMenu {
    std::vector<int> types;
    Entries entries;
    bool keepsProperties;
};
// Null for a type without a menu of its own.
const ObjectMenu* FindObjectMenu(int type);

// A blank map's items removed under the run model that copies devices:
// top-level items by caption, and commands anywhere in the menu.
struct RunModelFilter {
    std::vector<const char*> captions;
    std::vector<unsigned> ids;
};
extern const RunModelFilter kBlankMapFilter;
extern const RunModelFilter kL2BlankMapFilter;

// The items of a device symbol whose device the workspace does not know, by
// symbol type.
enum class UnknownDeviceItems { None, ImportConfig, PingTrace, UnknownResource, SwitchPortNeighbours };
UnknownDeviceItems UnknownDeviceItemsOf(int symbolType);

// What a menu command that no handler of the map claims stands for: the
// feature its notice names, and whether that feature needs a live device or
// a module this platform lacks (otherwise it is one of the program's own
// that this version does not have yet). Null for a command not listed.
struct UnclaimedCommand {
    unsigned id;
    const char* feature;
    bool outside;
    // The main window uses the same id for a command of its own (a pane of
    // the View tab): the map's item must not reach it.
    bool frameUsesId = false;
};
const UnclaimedCommand* FindUnclaimedCommand(unsigned id);

} // namespace mapcommands::menutables
