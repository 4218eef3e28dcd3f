// The shared command-state table. Each command family has one row; a
// command on more than one row gets the answers of all of them (a control
// is enabled only when every row enables it).
#include "shell/CommandStates.h"

#include <algorithm>
#include <initializer_list>

namespace shell {
namespace {

bool In(UINT id, std::initializer_list<UINT> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The commands that need an open workspace.
constexpr std::initializer_list<UINT> kWorkspaceCommands = {
    2713,  3494,  4073,  6685,  32886, 32948, 32949, 33011, 33012, 33018, 33031, 33033, 33035, 33038,
    33050, 33057, 33072, 33094, 33095, 33096, 33104, 33107, 33108, 33114, 33117, 33118, 33124, 33126,
    33132, 33134, 33150, 33151, 33156, 33157, 33158, 33353, 33358, 33366, 33368, 33370, 33397, 33456,
    33457, 33519, 33543, 33552, 33589, 33590, 33603, 33606, 33607, 33613, 33614, 33615, 33616, 33666,
    33717, 33718, 33742, 33743, 33751, 33784, 33840, 33923, 34000, 34022, 34084, 34085, 34136, 34140,
    34157, 34188, 34340, 34377, 34470, 34504, 34530, 34532, 34704, 34706, 34893, 57713, 57714};

// The commands that need only a workspace node of any kind.
constexpr std::initializer_list<UINT> kWorkspaceNodeCommands = {33005, 33023, 33041, 33043, 33044, 33119};

// The commands whose handler leaves them as the framework has them.
constexpr std::initializer_list<UINT> kAlwaysEnabled = {32918, 32943, 33004, 33020, 33046,
                                                        33843, 32952, 32954, 33951};

void Also(std::optional<bool>& field, bool value) {
    field = field.value_or(true) && value;
}

} // namespace

std::optional<CommandState> SharedCommandState(UINT id, const CommandStateInputs& in) {
    CommandState s;
    bool covered = false;
    if (In(id, kWorkspaceCommands)) {
        covered = true;
        if (In(id, {34470, 34504})) {
            s.visible = in.studioFeature;
            if (!in.studioFeature)
                return s; // hidden: nothing further
        }
        Also(s.enabled, in.workspaceProper);
        if (id == 33543) {
            s.tooltip = in.shared ? "Shared Network Settings" : "Live Network Settings";
            s.description =
                in.shared
                    ? "Define shared Telnet/SSH/SNMP access credentials, shared Quorvane Network Server "
                      "etc to discover and access entire live network"
                    : "Discover the settings to access a live device by looping through the list of "
                      "possible parameters defined in the live network settings";
        }
        if (id == 33072)
            s.tooltip = in.shared ? "Tune Shared Network Settings" : "Tune Live Access";
    }
    if (In(id, kWorkspaceNodeCommands)) {
        covered = true;
        Also(s.enabled, in.workspaceNode);
    }
    if (In(id, {1664, 1665, 1666})) {
        covered = true;
        s.visible = in.Level(13);
        if (*s.visible)
            Also(s.enabled, in.workspaceObject);
    }
    if (id == 4037) {
        covered = true;
        s.visible = in.SettingsLevel();
    }
    if (In(id, {4030, 4039, 33158})) {
        covered = true;
        s.visible = in.SettingsLevel();
        Also(s.enabled, in.LocalOrLevel5() || in.SettingsLevel());
    }
    if (id == 33065) {
        covered = true;
        s.visible = in.LocalOrLevel5();
        Also(s.enabled, in.LocalOrLevel5() || in.SettingsLevel());
    }
    if (id == 34366) {
        covered = true;
        s.visible = in.LocalOrLevel5();
        Also(s.enabled, in.workspaceObject);
    }
    if (id == 4165) {
        covered = true;
        s.visible = in.Level(20);
        Also(s.enabled, in.workspaceProper);
    }
    if (id == 34378) {
        covered = true;
        s.visible = in.shared && !in.offline;
    }
    if (id == 34397) {
        covered = true;
        s.visible = !in.offline;
    }
    if (id == 116) {
        covered = true;
        Also(s.enabled, in.topology);
        s.visible = !in.shared;
    }
    if (id == 6697) {
        covered = true;
        Also(s.enabled, in.topology);
        s.visible = in.shared && in.topology;
    }
    if (id == 34037) {
        covered = true;
        Also(s.enabled, in.workspaceNode);
        if (in.workspaceNode)
            s.checked = in.dataSetShown;
    }
    if (id == 57607) {
        // The frame never prints itself; a map view that can print enables
        // the command before the frame is asked.
        covered = true;
        s.enabled = false;
    }
    if (id == 33656 || id == 33657) {
        covered = true;
        Also(s.enabled, id == 33656 ? !in.imStarted : in.imStarted);
    }
    if (In(id, kAlwaysEnabled)) {
        covered = true;
        Also(s.enabled, true);
    }
    if (!covered)
        return std::nullopt;
    return s;
}

} // namespace shell
