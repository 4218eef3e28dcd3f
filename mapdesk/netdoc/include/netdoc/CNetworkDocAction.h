// The network-documentation actions: the object through which the
// documentation generator reads the open workspace during one run. A command
// builds it on the stack, hands it to DocpanelCenter and destroys it when the
// generator returns; the generator calls LoadMaps first and Reset last.
//
// The maps of a run are opened in hidden frames over CTempTopoView; the
// frames, the temporary files handed out and the path objects of the maps
// belong to the object until Reset (or the next LoadMaps, or the object's
// end) closes, deletes and destroys them.
#pragma once

#include "docpanel/INetworkDocAction.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CFrameWnd;
class CTopologyBaseView;
class DeviceList;
class UIVariableForDR;
namespace netdoc {
class VerifiedPaths;
}
namespace notepanel {
struct StoredOutput;
}

class CNetworkDocAction : public INetworkDocAction {
public:
    CNetworkDocAction();
    // Closes, deletes and frees what the run left open (as Reset does).
    virtual ~CNetworkDocAction();
    CNetworkDocAction(const CNetworkDocAction&) = delete;
    CNetworkDocAction& operator=(const CNetworkDocAction&) = delete;

    // 1-12: maps (DocMapLoading.cpp, DocMapExports.cpp).
    bool LoadMaps(UseBlockParam* params) override;
    bool Reset() override;
    const std::vector<std::string>& GetMapFileNames() override;
    const std::vector<std::string>& GetMapNames() override;
    std::vector<std::string> GetMapDeviceNames(int n) override;
    bool ExportMapPng(int n, std::string& path, int unused) override;
    bool GetMapNotes(int n, std::vector<std::string>& texts, std::vector<std::string>& files) override;
    bool GetVisioIconId(int& index) override;
    bool GetZipIconId(int& index) override;
    bool GetMapTypeIconId(int n, int& index) override;
    bool GetResourceModuleName(std::string& out) override;
    bool ExportMapVisio(int n, std::string& path) override;
    // 13-27: tables (DocDeviceTables.cpp, DocSwitchPorts.cpp).
    bool WriteCsvTable(const std::vector<std::string>& header, const docpanel::Table& rows,
                       std::string& path) override;
    bool WriteCsvTable2(const std::vector<std::string>& header, const docpanel::Table& rows,
                        std::string& path) override;
    void GetSelectedDeviceNames(std::vector<std::string>& out) override;
    void GetDeviceGroupPropertyTable(const std::string& group, const std::vector<int>& columns,
                                     docpanel::Table& rows) override;
    void GetDeviceGroupDeviceDetails(const std::string& group, std::vector<docpanel::NoteRow>& out) override;
    void GetDeviceGroupInterfaceTable(const std::string& group, const std::vector<int>& columns, int flags,
                                      const std::string& text, docpanel::Table& rows) override;
    bool NoOpSlot18(int first, int second) override;
    bool NoOpSlot19(int first, int second) override;
    void GetMapPropertyTable(int n, const std::vector<int>& columns, docpanel::Table& rows) override;
    void GetMapDeviceDetails(int n, std::vector<docpanel::NoteRow>& out) override;
    void GetMapInterfaceTable(int n, const std::vector<int>& columns, int flags, const std::string& text,
                              docpanel::Table& rows) override;
    bool NoOpSlot23(int first, int second) override;
    bool GetL2MapConnectionTable(int n, docpanel::EntryTable& out) override;
    bool GetMapOneIpTable(int n, docpanel::EntryTable& out) override;
    bool ExportMapPngByProtocol(int n, std::string& path, bool highlight) override;
    // 28-34: configurations and device parts (DocConfigData.cpp).
    bool FillDesignReaderVariables(std::vector<std::string>& devices, std::vector<std::string>& results,
                                   std::vector<std::string> filters, bool fromBaseline) override;
    bool ZipConfigFiles(std::string& path, bool fromBaseline) override;
    int FillDevicePartTable2(const std::string& host, docpanel::PartTable& table) override;
    int FillDevicePartTable0(const std::string& host, docpanel::PartTable& table) override;
    int FillDevicePartTable1(const std::string& host, docpanel::PartTable& table) override;
    bool GetSwitchPortTable(const std::string& device, docpanel::EntryTable& out, BlockParamBase* columns,
                            bool allPorts, bool portsOnMaps, bool lanPorts,
                            const std::string& namePrefixes) override;
    bool GetDeviceSwitchPorts(const std::string& host, std::vector<std::string>& ports, BlockParamBase* item,
                              bool allPorts, bool portsOnMaps, bool lanPorts,
                              const std::string& namePrefixes) override;
    // 35-45: paths and routes (DocPaths.cpp).
    int GetPathNames(std::vector<std::string>& names) override;
    bool GetRoutingPathEndpointsText(PathletEntity* entity, std::string& picture, std::string& text) override;
    bool GetPathSourceDestinationText(const std::string& name, std::string& picture,
                                      std::string& text) override;
    void GetPathFromToText(const std::string& name, std::string& text) override;
    int GetPathHopTableByName(const std::string& name, docpanel::HopTable& out) override;
    int GetRoutingPathTitle(const std::string& name, std::vector<docpanel::TitledRoutingPath>& out) override;
    int GetRoutingPathHopTable(const RoutingPath* path, docpanel::HopTable& out) override;
    int GetLastResultHopTable(PathletEntity* entity, docpanel::HopTable& out) override;
    int GetPathHopTable(PathletEntity* entity, docpanel::HopTable& out) override;
    int CompareDeviceConfigs(const std::string& firstFolder, const std::string& secondFolder,
                             std::vector<docpanel::CompareRow>& rows,
                             std::vector<std::string>& changed) override;
    int GetRouteTableData(const std::string& first, const std::string& second, int unused,
                          int fourth) override;
    // 46-54: icons, objects, show commands, archives (DocArchives.cpp).
    bool GetNetworkDocBitmapId(int& index) override;
    int GetMapObjectList(int n, docpanel::ObjectList& out, int unused) override;
    bool GetShowCommandResults(docpanel::ShowCommandMap& out, bool allCommands, int unused) override;
    bool ZipShowCommandResults(std::string& path, bool allCommands, int unused) override;
    std::string GetDeviceConfigFilePath(const std::string& folder, const std::string& device) override;
    bool ExportRoutePropagationPng(int n, const std::string& destination, const std::string& first,
                                   const std::string& second, std::string& path) override;
    bool ZipFolder(const std::string& firstFolder, const std::string& secondFolder, std::string& firstPath,
                   std::string& secondPath) override;
    void DeleteObjects(const docpanel::ObjectList& objects) override;
    bool ShowExportTimeNotice(CWnd* parent) override;

    // 55: the device names of map n without repeats.
    virtual std::set<std::string> GetMapDeviceSet(int n);

    // Opens a map file (or, without one, a new layer-3 map) in a hidden
    // frame over CTempTopoView. False when no map came of it: frame and
    // view are then destroyed and must not be used.
    bool CreateHiddenMapFrame(const char* file, CFrameWnd*& frame, CTopologyBaseView*& view,
                              bool openInPlace);
    // The order of a package's pages: by their maps' identifiers.
    static bool ComparePageFilesByGuid(const std::string& a, const std::string& b);
    // Files an enumerated group icon under the next index (first one kept).
    void AddGroupIconIndex(int id);

protected:
    // The opened maps: frame and view by map index.
    using OpenedMap = std::pair<CFrameWnd*, CTopologyBaseView*>;
    // Device name -> texts.
    using DeviceTexts = std::map<std::string, std::set<std::string>>;

    // A new temporary file name (prefix, extension), listed for Reset before
    // anything is written. False, with "Failed to create the temporary
    // file.", when none can be had.
    bool TakeTempFile(const char* prefix, const char* extension, std::string& name);
    // True for an opened map's index; else "The index is error." and false.
    bool CheckMapIndex(int n) const;
    // The view of map n, or null (index checked by the caller).
    CTopologyBaseView* MapView(int n) const;
    // The device names of the open workspace's device group of that name,
    // in the group's order; false when there is no workspace or no group.
    static bool DeviceGroupNames(const std::string& group, std::vector<std::string>& names);
    // The open workspace's device group of that name; false when there is
    // no workspace or no group.
    static bool FindDeviceGroup(const std::string& name, DeviceList& group);
    // The group's own map opened in a hidden frame, or a new hidden map with
    // the group's devices drawn on it, listed as a map of the run under the
    // group's name. False when neither opens or the devices cannot be drawn.
    bool OpenGroupMap(const DeviceList& group);
    // Closes the hidden frames, deletes the temporary files and frees the
    // path objects of the run.
    void ReleaseRun();
    // The stored show-command outputs of the selected devices in the run's
    // data folder; an answer for the caller when there is nothing to go on
    // with (false: no parameters or folder, true: no devices).
    std::optional<bool> SelectedShowResults(bool allCommands, std::string& folder,
                                            std::vector<notepanel::StoredOutput>& results);

    // Device tables (DocDeviceTables.cpp).
    void BuildDevicePropertyRows(const std::vector<int>& columns, const std::vector<std::string>& names,
                                 docpanel::Table& rows);
    void CollectDMemoTexts(const std::vector<std::string>& names, DeviceTexts& memo);
    void BuildDeviceNoteRows(const std::vector<std::string>& names, const DeviceTexts& mapNotes,
                             const DeviceTexts& memoNotes, std::vector<docpanel::NoteRow>& rows);
    void BuildInterfaceRows(const std::vector<int>& columns, const std::vector<std::string>& names, int flags,
                            const std::string& text, docpanel::Table& rows);
    bool IsPortOnMaps(const std::string& host, const std::string& port) const;
    static bool MatchesNamePrefix(const std::string& fullName, const std::vector<std::string>& prefixes);
    // Design-reader variables of a device (DocConfigData.cpp).
    void AddDeviceVariables(const std::string& host, const std::string& configPath,
                            UIVariableForDR& variables);

    // Members, in the order the generator's documentation gives them.
    UseBlockParam* m_pBlockParams = nullptr;                // 1 not owned
    std::vector<std::string> m_mapFileNames;                // 2 by map index
    std::vector<std::string> m_mapNames;                    // 3 by map index
    std::vector<OpenedMap> m_openedMaps;                    // 4 by map index
    std::vector<CFrameWnd*> m_packageFrames;                // 5
    std::vector<std::string> m_tempFiles;                   // 6
    std::map<int, int> m_iconTable;                         // 7 group icon -> index
    std::string m_modulePath;                               // 8
    std::vector<std::string> m_deviceNames;                 // 9 sorted, no repeats
    DeviceTexts m_mapInterfaces;                            // 10 device -> interfaces
    std::vector<std::vector<std::string>> m_mapDeviceLists; // 11 by map index
    std::vector<docpanel::ObjectList> m_mapPathObjects;     // 12 by map index, owned
    std::vector<DeviceTexts> m_mapNoteTexts;                // 13 by map index
    DeviceTexts m_allNoteTexts;                             // 14
    // The routing paths worked out for the saved paths asked about, kept as
    // long as the object: titled routing paths point into them.
    std::shared_ptr<netdoc::VerifiedPaths> m_verifiedPaths;
    netdoc::VerifiedPaths& VerifiedPathsKept();
    // The saved path's routing paths drawn on a new hidden map, as a picture
    // in a new temporary file (DocPaths.cpp).
    bool ExportPathPicture(PathletEntity* entity, std::string& picture);
};
