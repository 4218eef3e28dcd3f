// What the documentation generator asks of the open workspace: one object
// implements this interface for the length of one documentation run. The
// generator reaches each operation by its place, so the order below binds.
// Operations that fail leave an English text in Corelib's QVLastError.
#pragma once

#include "docpanel/BlockParams.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CWnd;
class PathletEntity;
class RoutingPath;

namespace docpanel {

// A row is a list of texts; a table a list of rows.
using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// A table whose rows each carry a key (a port, a connection, an end system).
struct TableEntry {
    std::string key;
    Row row;
};
using EntryTable = std::vector<TableEntry>;

// The note texts of one device.
struct NoteRow {
    std::string device;
    std::set<std::string> texts;
};

// One row of a hop table: "[In]" or "[Out]", the interface text, the protocol.
struct HopRow {
    std::string direction;
    std::string interfaceText;
    std::string protocol;
};
// One hop: its device and its rows ("[In]" before "[Out]").
struct HopEntry {
    std::string device;
    std::vector<HopRow> rows;
};
using HopTable = std::vector<HopEntry>;

// A routing path of a path's verified result with its title; the path
// belongs to the result.
struct TitledRoutingPath {
    std::string title;
    const RoutingPath* path = nullptr;
};

// A device of a configuration comparison and "Yes" (changed) or "No".
struct CompareRow {
    std::string device;
    std::string changed;
};

// Device name -> show commands with a stored result.
using ShowCommandMap = std::map<std::string, std::set<std::string>>;

// A device's part table: key -> values.
using PartTable = std::map<std::string, std::vector<std::string>>;

// An object handed to the generator and destroyed by DeleteObjects.
class DocObject {
public:
    virtual ~DocObject() = default;
};

// A routing path drawn on an opened map (not a layer-2 path): a copy of it,
// owned by the object.
class DocPathObject : public DocObject {
public:
    DocPathObject(std::string name, std::shared_ptr<const RoutingPath> path)
        : m_name(std::move(name)), m_path(std::move(path)) {}
    const std::string& GetName() const { return m_name; }
    const RoutingPath* GetPath() const { return m_path.get(); }

private:
    std::string m_name;
    std::shared_ptr<const RoutingPath> m_path;
};
using ObjectList = std::vector<DocObject*>;

} // namespace docpanel

class INetworkDocAction {
public:
    // 1-12: maps.
    virtual bool LoadMaps(UseBlockParam* params) = 0;
    virtual bool Reset() = 0;
    virtual const std::vector<std::string>& GetMapFileNames() = 0;
    virtual const std::vector<std::string>& GetMapNames() = 0;
    virtual std::vector<std::string> GetMapDeviceNames(int n) = 0;
    virtual bool ExportMapPng(int n, std::string& path, int unused) = 0;
    virtual bool GetMapNotes(int n, std::vector<std::string>& texts, std::vector<std::string>& files) = 0;
    virtual bool GetVisioIconId(int& index) = 0;
    virtual bool GetZipIconId(int& index) = 0;
    virtual bool GetMapTypeIconId(int n, int& index) = 0;
    virtual bool GetResourceModuleName(std::string& out) = 0;
    virtual bool ExportMapVisio(int n, std::string& path) = 0;
    // 13-27: tables.
    virtual bool WriteCsvTable(const std::vector<std::string>& header, const docpanel::Table& rows,
                               std::string& path) = 0;
    virtual bool WriteCsvTable2(const std::vector<std::string>& header, const docpanel::Table& rows,
                                std::string& path) = 0;
    virtual void GetSelectedDeviceNames(std::vector<std::string>& out) = 0;
    virtual void GetDeviceGroupPropertyTable(const std::string& group, const std::vector<int>& columns,
                                             docpanel::Table& rows) = 0;
    virtual void GetDeviceGroupDeviceDetails(const std::string& group,
                                             std::vector<docpanel::NoteRow>& out) = 0;
    virtual void GetDeviceGroupInterfaceTable(const std::string& group, const std::vector<int>& columns,
                                              int flags, const std::string& text, docpanel::Table& rows) = 0;
    virtual bool NoOpSlot18(int first, int second) = 0;
    virtual bool NoOpSlot19(int first, int second) = 0;
    virtual void GetMapPropertyTable(int n, const std::vector<int>& columns, docpanel::Table& rows) = 0;
    virtual void GetMapDeviceDetails(int n, std::vector<docpanel::NoteRow>& out) = 0;
    virtual void GetMapInterfaceTable(int n, const std::vector<int>& columns, int flags,
                                      const std::string& text, docpanel::Table& rows) = 0;
    virtual bool NoOpSlot23(int first, int second) = 0;
    virtual bool GetL2MapConnectionTable(int n, docpanel::EntryTable& out) = 0;
    virtual bool GetMapOneIpTable(int n, docpanel::EntryTable& out) = 0;
    virtual bool ExportMapPngByProtocol(int n, std::string& path, bool highlight) = 0;
    // 28-34: configurations and device parts.
    virtual bool FillDesignReaderVariables(std::vector<std::string>& devices,
                                           std::vector<std::string>& results,
                                           std::vector<std::string> filters, bool fromBaseline) = 0;
    virtual bool ZipConfigFiles(std::string& path, bool fromBaseline) = 0;
    virtual int FillDevicePartTable2(const std::string& host, docpanel::PartTable& table) = 0;
    virtual int FillDevicePartTable0(const std::string& host, docpanel::PartTable& table) = 0;
    virtual int FillDevicePartTable1(const std::string& host, docpanel::PartTable& table) = 0;
    virtual bool GetSwitchPortTable(const std::string& device, docpanel::EntryTable& out,
                                    BlockParamBase* columns, bool allPorts, bool portsOnMaps, bool lanPorts,
                                    const std::string& namePrefixes) = 0;
    virtual bool GetDeviceSwitchPorts(const std::string& host, std::vector<std::string>& ports,
                                      BlockParamBase* item, bool allPorts, bool portsOnMaps, bool lanPorts,
                                      const std::string& namePrefixes) = 0;
    // 35-45: paths and routes.
    virtual int GetPathNames(std::vector<std::string>& names) = 0;
    virtual bool GetRoutingPathEndpointsText(PathletEntity* entity, std::string& picture,
                                             std::string& text) = 0;
    virtual bool GetPathSourceDestinationText(const std::string& name, std::string& picture,
                                              std::string& text) = 0;
    virtual void GetPathFromToText(const std::string& name, std::string& text) = 0;
    virtual int GetPathHopTableByName(const std::string& name, docpanel::HopTable& out) = 0;
    virtual int GetRoutingPathTitle(const std::string& name,
                                    std::vector<docpanel::TitledRoutingPath>& out) = 0;
    virtual int GetRoutingPathHopTable(const RoutingPath* path, docpanel::HopTable& out) = 0;
    virtual int GetLastResultHopTable(PathletEntity* entity, docpanel::HopTable& out) = 0;
    virtual int GetPathHopTable(PathletEntity* entity, docpanel::HopTable& out) = 0;
    virtual int CompareDeviceConfigs(const std::string& firstFolder, const std::string& secondFolder,
                                     std::vector<docpanel::CompareRow>& rows,
                                     std::vector<std::string>& changed) = 0;
    virtual int GetRouteTableData(const std::string& first, const std::string& second, int unused,
                                  int fourth) = 0;
    // 46-54: icons, objects, show commands, archives.
    virtual bool GetNetworkDocBitmapId(int& index) = 0;
    virtual int GetMapObjectList(int n, docpanel::ObjectList& out, int unused) = 0;
    virtual bool GetShowCommandResults(docpanel::ShowCommandMap& out, bool allCommands, int unused) = 0;
    virtual bool ZipShowCommandResults(std::string& path, bool allCommands, int unused) = 0;
    virtual std::string GetDeviceConfigFilePath(const std::string& folder, const std::string& device) = 0;
    virtual bool ExportRoutePropagationPng(int n, const std::string& destination, const std::string& first,
                                           const std::string& second, std::string& path) = 0;
    virtual bool ZipFolder(const std::string& firstFolder, const std::string& secondFolder,
                           std::string& firstPath, std::string& secondPath) = 0;
    virtual void DeleteObjects(const docpanel::ObjectList& objects) = 0;
    virtual bool ShowExportTimeNotice(CWnd* parent) = 0;

protected:
    // Not deleted through the interface.
    ~INetworkDocAction() = default;
};
