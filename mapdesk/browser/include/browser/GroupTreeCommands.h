// The commands of the group tree's menus. They act on the selected item of
// the group tree: its site, device group or link group (its "scope"). They
// map a group onto a map, delete device groups and link groups after the
// delete prompt, show a site's properties, and hand live-data, show-command,
// site and group dialogs to the modules that own them. Every command checks
// the item's type and the engineer's rights itself.
#pragma once

#include "mfc/CCmdTarget.h"

#include <memory>
#include <string>
#include <vector>

class DeviceList;
class LinkGroup;
class ObjectBrowser;
namespace session {
class NetworkWait;
}

namespace browser {

// A CCmdTarget so that it can have a message map of its own, which ties the command ids of
// GroupTreeMenus.h to the handlers below.
class GroupTreeCommands : public CCmdTarget {
public:
    // Keeps a reference to the browser and does not own it, so the browser must outlive this
    // object.
    explicit GroupTreeCommands(ObjectBrowser& browser);
    // Defined out of line because m_query points to a type that is only declared in this header;
    // its deletion needs the complete type.
    ~GroupTreeCommands() override;

    static constexpr const char* kNoDeviceGroup = "This Device Group does not exist in the workspace.";
    static constexpr const char* kSystemGroupKept = "The system device group cannot be deleted.";
    // Adjacent literals join with nothing between them, so the space that ends a piece is part of
    // the message; keep it when rewrapping the text.
    static constexpr const char* kDeleteSharedGroupRefused =
        "Delete shared device group operation requires higher privilege level than your current account "
        "has. Please contact your Quorvane administrator for more details.";
    static constexpr const char* kGroupMapOpen =
        "The D-graph of this device group is already opened.\nPlease close the map before delete the device "
        "group.";
    static constexpr const char* kConfirmDeleteGroup = "Are you sure you want to delete this Device Group?";
    // Worded for the check box of CDlgDeletePrompt, beside the question above. Users without level
    // 5 do not see the box, and RemoveDevices() is then 0.
    static constexpr const char* kRemoveGroupDevices =
        "Remove all devices in the Device Group from workspace too.";
    static constexpr const char* kNoLinkGroup = "This link group does not exist in the workspace.";
    static constexpr const char* kDeleteSharedLinkGroupRefused =
        "Delete shared link group operation requires higher privilege level than your current account has. "
        "Please contact your Quorvane administrator for more details.";
    static constexpr const char* kEditSharedLinkGroupRefused =
        "Edit shared link group operation requires higher privilege level than your current account has. "
        "Please contact your Quorvane administrator for more details.";
    static constexpr const char* kConfirmDeleteLinkGroup = "Are you sure you want to delete this Link Group?";
    static constexpr const char* kRemoveLinkGroupDevices =
        "Remove all devices in the Link Group from workspace too.";
    static constexpr const char* kAddSharedGroupRefused =
        "Add shared device group operation requires higher privilege level than your current account has. "
        "Please contact your Quorvane administrator for more details.";
    static constexpr const char* kImportOffline = "Your Mapdesk is offline. Cannot import device group(s).";
    static constexpr const char* kImportSharedRefused =
        "Import shared device groups operation requires higher privilege level than your current account "
        "has. Please contact your Quorvane administrator for more details.";
    static constexpr const char* kAddSharedLinkGroupRefused =
        "Add shared link group operation requires higher privilege level than your current account has. "
        "Please contact your Quorvane administrator for more details.";
    static constexpr const char* kSiteEditRefused =
        "Edit site operation requires higher privilege level than your current account has. Please contact "
        "your Quorvane administrator for more details.";
    static constexpr const char* kSharedNoReset = "Share workspace can not be reset";
    static constexpr const char* kMapReadOnly =
        "The active map is read-only, so no devices can be added to it.";
    // Ends in a colon and a space because the reason is to be appended.
    static constexpr const char* kDeleteFailed = "The group could not be deleted: ";
    // A phrase to be built into a message, not a sentence of its own.
    static constexpr const char* kDeleteSitesFeature = "Deleting sites";
    // Ends inside an open quotation mark: whoever uses it appends the site's name and the closing
    // mark, as in: could not make the site "Lab".
    static constexpr const char* kSiteNotMade = "The workspace could not make the site \"";
    // Two different cases: here the session has no server at all, while kServerNotReachable is for
    // a server that exists but does not answer.
    static constexpr const char* kNoServerInLocalSession =
        "The benchmark failed devices come from the workspace server. A local session has no workspace "
        "server, so there is nothing to refresh.";
    static constexpr const char* kServerNotReachable =
        "The workspace server can not be reached now; the benchmark failed devices stay as they were.";

    // Handlers, public for the tests that drive one directly.
    void OnRetrieveLiveData();
    // A scope lists each host name once, so a device that lies in several child sites is not
    // handled twice.
    void OnExecuteShowCommands();
    void OnViewShowCommandOutputs();
    void OnAssetReport();
    void OnTuneLiveAccess();
    void OnMapAllDevices();
    void OnLayer2Map();
    void OnGroupMapRequest();
    void OnLinkGroupMap();
    // The refusal for the System device group is worded in
    // GroupTreeMenus::kNoSharedMapOfSystemGroup, not among the texts above.
    void OnSharedGroupMap();
    // The scope's code decides which devices are meant: 4 is a site with its child sites, 5 only
    // the devices the site holds itself ("Unassigned").
    void OnSiteMap();
    void OnSiteProperties();
    // RemoveSiteEditCommands drops the site-changing entries without level 20 or when a shared
    // workspace is offline, but that reflects the moment of the right click. The handlers can also
    // be called directly, so their own check has to stay.
    void OnNewChildSite();
    void OnDeleteSite();
    void OnModifySite();
    // For the root site, the unassigned devices are the workspace devices that no site lists; for
    // another site, those that none of its child sites lists.
    void OnSiteFromUnassigned();
    void OnResetDeviceData();
    void OnNewLinkGroup();
    void OnModifyLinkGroup();
    void OnDeleteLinkGroup();
    void OnLinkGroupCommand();
    // The answer comes later than the call, so the wait is kept in m_query rather than in a local
    // variable.
    void OnQueryBenchmarkFailed();
    void OnOverviewMap();
    // One handler for two entries, 34151 for a folder and 34152 for a single group; the id tells
    // them apart.
    void OnDocumentGroups(UINT id);
    void OnNewDeviceGroup();
    void OnImportDeviceGroups();
    void OnExportDeviceGroups();
    void OnDeviceGroupTopologyMap();
    // GroupScope holds plain pointers to groups, not copies. Take the name, identifier and devices
    // out of it before the group is deleted, since BrowserGroups destroys its copy when it forgets
    // the group.
    void OnDeleteDeviceGroup();
    void OnSaveDeviceGroupAs();
    void OnDeviceGroupProperties();
    // Serves the ids 33182 to 33184, so it needs the id to know which entry was chosen.
    void OnHighlightDeviceGroup(UINT id);

private:
    // The item's group-tree type code, as in GroupMenuFacts::itemType. It is a different numbering
    // from GroupScope::code (1, 2, 4, 5), so the two must not be compared.
    int SelectedType() const;
    // Whether the engineer may change sites now; says why not otherwise.
    bool MaySiteEdit() const;
    ObjectBrowser& m_browser;
    // There is one slot: storing a new wait destroys the one before, and destroying this object
    // destroys a wait still held.
    std::unique_ptr<session::NetworkWait> m_query; // the server's answer to 34464
    DECLARE_MESSAGE_MAP()
};

} // namespace browser
