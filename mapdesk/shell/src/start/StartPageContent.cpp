// The start page's content rules and its click table.
#include "shell/StartPageContent.h"

namespace shell {

// Pairs the id of a page element with the device type it counts. The start page view walks the
// same list to fill deviceCounts, so a type added here is both counted and shown.
const std::vector<std::pair<const char*, int>>& StartPageContent::CountElements() {
    static const std::vector<std::pair<const char*, int>> counts = {
        {"router_count", 1000},       {"L3_switch_count", 1001}, {"lan_switch_count", 1009},
        {"call_manager_count", 1028}, {"firewall_count", 1002},  {"load_balancer_count", 1030},
        {"wap_count", 1047},
    };
    return counts;
}

// The document keeps its values between calls, so both branches write the same elements. One left
// out of the closed branch would go on showing the last workspace's data.
void StartPageContent::Fill(StartPageDocument& page, const StartPageState& s) {
    // A local workspace shows its name as text; only a shared one links to
    // the server's portal.
    page.ShowElement("workspace_name_href", false);
    page.ShowElement("workspace_name", true);
    page.ShowElement("refresh_workspace_group", s.workspaceOpen && s.sharedWorkspace);
    if (s.workspaceOpen) {
        page.SetElementText("workspace_name", s.name, kNameLimit);
        page.SetElementText("workspace_description", s.description, kNameLimit);
        page.ShowElement("devices_tol", true);
        long long total = 0;
        for (const auto& [element, type] : CountElements()) {
            const auto it = s.deviceCounts.find(type);
            // A type missing from the map counts as 0, and without a topology every count is 0,
            // whatever the map holds.
            const int count = s.haveTopology && it != s.deviceCounts.end() ? it->second : 0;
            page.SetElementNumber(element, count);
            total += count;
        }
        // The total covers only the types of CountElements: 12 routers and 5 firewalls give 17,
        // and devices of other types are left out.
        page.SetElementNumber("devices_tol_count", total);
    } else {
        page.SetElementText("workspace_name", "");
        page.SetElementText("workspace_description", "");
        page.ShowElement("devices_tol", false);
        page.SetElementText("devices_tol_count", "");
        // Emptied rather than set to 0, so that no open workspace does not look like an empty one.
        for (const auto& [element, type] : CountElements())
            page.SetElementText(element, "");
    }
    // The wizard needs both an open workspace and level 2. Its image takes the opposite state, so
    // exactly one of the two is visible.
    const bool wizard = s.workspaceOpen && s.level2Allowed;
    page.ShowElement("workspace_wizard", wizard);
    page.ShowElement("workspace_wizard_image", !wizard);
    page.ShowElement("workspace_wizard_text", wizard);
    page.ShowElement("workspace_report_split", wizard);
    page.ShowElement("workspace_report", wizard);
    // No server on this platform counts its users.
    page.ShowElement("user_info", false);
    page.SetElementText("last_benchmark_info", "");
}

// Finds what a click on an element does. Each entry gives whether a workspace must be open, then
// the command; a command of 0 means a message is posted instead, so dynamic_work_2 sends 0x451
// with 236 and 1. The last field names a feature that has to be present. Unknown ids give no
// value, and the view ignores the click.
std::optional<StartPageClick> StartPageContent::ClickOf(const std::string& id) {
    static const std::map<std::string, StartPageClick> table = {
        {"workspace_wizard", {true, 33158}},
        {"map_work_1", {true, 0, 0x8513}},
        {"map_work_2", {true, 33057}},
        {"map_work_4", {true, 0, 0x8649}},
        {"map_link_group", {true, 0, 0x689}},
        {"map_site", {true, 0, 0x688}},
        {"dynamic_work_1", {true, 34150}},
        {"dynamic_work_2", {true, 0, 0x451, 236, 1}},
        {"dynamic_work_4", {true, 6696}},
        {"dynamic_work_5", {true, 33613}},
        {"dynamic_work_6", {true, 34050}},
        {"vt_work_1", {true, 34431}},
        {"vt_work_2", {true, 33717}},
        {"vt_work_3", {true, 33718}},
        {"vt_work_4", {true, 34136}},
        {"vt_work_5", {true, 33093}},
        {"vt_work_6", {true, 1666}},
        {"run_procedure", {true, 34530}},
        {"workspace_report", {true, 4037, 0, 0, 0, StartPageContent::kWorkspaceReport}},
        {"refresh_workspace", {true, 34378}},
        {"nav_map_center", {true, 34050}},
        {"nav_new_map", {false, 3630}},
        {"map_configuration_files", {false, 34823}},
        {"load_dynamlps", {false, 34817}},
        {"open_map", {false, 32823}},
        {"quorvane_web", {false, 33022}},
        {"quorvane_forum", {false, 34270}},
        {"contact_us", {false, 33030}},
        {"submit_a_ticket", {false, 33899}},
    };
    const auto it = table.find(id);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

} // namespace shell
