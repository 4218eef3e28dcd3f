#include "docpanel/NetworkDocGenerator.h"

#include "corelib/QVLastError.h"
#include "docpanel/INetworkDocAction.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace docpanel {

namespace {

// Whether a map file is a package of pages (a zip archive) rather than one
// page.
bool IsMapPackage(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 &&
           magic[3] == 4;
}

// A page's title: the map's name and, when the page file is named otherwise,
// the page's own name.
std::string PageTitle(const std::string& map, const std::vector<std::string>& files, std::size_t n) {
    const std::string page =
        n < files.size() ? std::filesystem::path(files[n]).stem().string() : std::string();
    return page.empty() || page == map ? map : map + ": " + page;
}

// Device property columns and their captions (406 and 407 give two cells).
const std::vector<int> kPropertyColumns = {404, 405, 406, 407, 408, 409, 410, 411, 413, 414, 415};
const std::vector<std::string> kPropertyHeader = {"Host Name",
                                                  "Management Interface",
                                                  "Management IP",
                                                  "Mask Length",
                                                  "Vendor",
                                                  "Model",
                                                  "Device Type",
                                                  "Operating System",
                                                  "Software",
                                                  "Interfaces/Ports",
                                                  "Routing Protocols",
                                                  "Serial Number",
                                                  "Site"};
const std::vector<int> kInterfaceColumns = {508, 509, 510, 511, 512, 513, 514, 515, 516};
const std::vector<std::string> kInterfaceHeader = {"Host Name",   "Interface",         "IP Address",
                                                   "Description", "Routing Protocols", "Neighbours",
                                                   "Inbound ACL", "Outbound ACL",      "Multicast Mode"};
// Switch-port columns 606 to 614, each a check item of the column set.
const std::vector<std::string> kSwitchPortHeader = {"Port",
                                                    "Neighbours",
                                                    "Mode",
                                                    "Trunk Encapsulation",
                                                    "Native VLAN",
                                                    "Permitted VLANs",
                                                    "Duplex",
                                                    "Speed",
                                                    "STP Blocking VLAN",
                                                    "STP Details"};
constexpr int kSwitchPortFirstColumn = 606;
constexpr int kSwitchPortColumnCount = 9;
constexpr int kSwitchPortColumnSet = 600;
const std::vector<std::string> kNoteHeader = {"Device", "Notes"};
const std::vector<std::string> kHopHeader = {"Device", "Direction", "Interface", "Protocol"};
const std::vector<std::string> kL2Header = {"Source Device", "Source Port", "Destination Device",
                                            "Destination Port"};
const std::vector<std::string> kEndSystemHeader = {"IP Address", "MAC Address", "Switch Port", "Device"};
const std::vector<std::string> kConfigHeader = {"Device", "Configuration Lines"};

std::string Join(const std::set<std::string>& texts, const char* between) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : between) + t;
    return out;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", std::localtime(&now));
    return buf;
}

int LineCount(const std::string& text) {
    if (text.empty())
        return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
}

} // namespace

const char* BlockCaption(DocBlock block) {
    switch (block) {
    case DocBlock::Maps:
        return "Maps";
    case DocBlock::DeviceProperties:
        return "Device Properties";
    case DocBlock::Interfaces:
        return "Interfaces";
    case DocBlock::DeviceNotes:
        return "Device Notes";
    case DocBlock::Paths:
        return "Paths and Hop Tables";
    case DocBlock::Configurations:
        return "Configurations";
    case DocBlock::SwitchPorts:
        return "Switch Ports and Layer-2 Tables";
    case DocBlock::EndSystems:
        return "End Systems";
    }
    return "";
}

bool NetworkDocGenerator::IsNotYet(const std::string& error) {
    return error.find("not in this version yet") != std::string::npos;
}

void NetworkDocGenerator::ClearError() {
    QVLastError::Instance()->Clear();
}

std::string NetworkDocGenerator::LastError() {
    return QVLastError::Instance()->GetLastErrorText();
}

void NetworkDocGenerator::Step(const std::string& what) {
    if (progress_ && !progress_(what, done_, total_))
        throw Cancelled{};
    ++done_;
    ClearError();
}

void NetworkDocGenerator::Fail(DocBlock block, const std::string& what, const std::string& reason) {
    throw Failure{std::string("Failed to document ") + BlockCaption(block) + " for " + what + ": " +
                  (reason.empty() ? "the operation failed without a reason." : reason)};
}

void NetworkDocGenerator::Omit(DocBlock block, const std::string& reason) {
    omitted_.emplace_back(block, reason);
}

bool NetworkDocGenerator::NotIncluded(DocBlock block, const std::string& what) {
    const std::string error = LastError();
    if (error.empty())
        return false;
    if (IsNotYet(error)) {
        Omit(block, error);
        return true;
    }
    Fail(block, what, error);
    return false;
}

int NetworkDocGenerator::CountSteps() const {
    const int maps = static_cast<int>(action_.GetMapNames().size());
    const int units = maps + static_cast<int>(request_.groups.size());
    const int devices = static_cast<int>(devices_.size());
    int steps = 1; // the maps' loading
    for (DocBlock b : request_.blocks) {
        switch (b) {
        case DocBlock::Maps:
        case DocBlock::EndSystems:
            steps += maps;
            break;
        case DocBlock::DeviceProperties:
        case DocBlock::Interfaces:
        case DocBlock::DeviceNotes:
            steps += units;
            break;
        case DocBlock::Paths:
        case DocBlock::Configurations:
            steps += 1;
            break;
        case DocBlock::SwitchPorts:
            steps += devices + maps;
            break;
        }
    }
    return steps + 1; // the writing
}

NetworkDocGenerator::Outcome NetworkDocGenerator::Run(DocumentModel& model, const DocProgress& progress,
                                                      const DocSink& write) {
    progress_ = progress;
    omitted_.clear();
    error_.clear();
    done_ = 0;
    total_ = 0;
    devices_.clear();
    UseBlockParam params;
    params.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(kParamMapFiles, request_.maps));
    params.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(kParamDeviceGroups, request_.groups));
    // Packages are opened page by page, so that every page of a map is
    // documented and not only its first.
    if (!request_.maps.empty() && std::all_of(request_.maps.begin(), request_.maps.end(), IsMapPackage))
        params.GetParamRoot()->AddItem(std::make_unique<BlockParam_Check>(kParamPackages, true));
    // Reset closes what LoadMaps opened and deletes every temporary file,
    // whatever the run came to.
    struct ResetLast {
        INetworkDocAction& action;
        ~ResetLast() { action.Reset(); }
    } resetLast{action_};
    try {
        Step("Opening the maps");
        if (!action_.LoadMaps(&params))
            throw Failure{"Failed to open the maps of the run: " + LastError()};
        action_.GetSelectedDeviceNames(devices_);
        total_ = CountSteps();

        model = DocumentModel();
        model.title = request_.title;
        model.subtitleLines = {"Network Documentation"};
        if (!request_.workspace.empty())
            model.subtitleLines.push_back("Workspace: " + request_.workspace);
        model.subtitleLines.push_back("Generated " + Today());
        std::vector<DocBlock> blocks = request_.blocks;
        std::sort(blocks.begin(), blocks.end());
        blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
        for (DocBlock b : blocks) {
            DocumentModel part;
            const std::size_t omittedBefore = omitted_.size();
            switch (b) {
            case DocBlock::Maps:
                Maps(part);
                break;
            case DocBlock::DeviceProperties:
                DeviceProperties(part);
                break;
            case DocBlock::Interfaces:
                Interfaces(part);
                break;
            case DocBlock::DeviceNotes:
                DeviceNotes(part);
                break;
            case DocBlock::Paths:
                Paths(part);
                break;
            case DocBlock::Configurations:
                Configurations(part);
                break;
            case DocBlock::SwitchPorts:
                SwitchPorts(part);
                break;
            case DocBlock::EndSystems:
                EndSystems(part);
                break;
            }
            // A block that an operation of it cannot serve yet is left out
            // whole; the document says so below.
            if (omitted_.size() == omittedBefore)
                model.Append(part);
        }
        if (!omitted_.empty()) {
            model.AddHeading(1, "Blocks Not Included");
            std::vector<DocRow> rows;
            for (const auto& [block, reason] : omitted_)
                rows.push_back({BlockCaption(block), reason});
            model.AddTable("These blocks were chosen but are not included in this document.",
                           {"Block", "Reason"}, rows);
        }
        Step("Writing the document");
        std::string error;
        if (write && !write(model, error))
            throw Failure{error};
    } catch (const Cancelled&) {
        return Outcome::Cancelled;
    } catch (const Failure& f) {
        error_ = f.text;
        return Outcome::Failed;
    }
    return Outcome::Done;
}

void NetworkDocGenerator::Maps(DocumentModel& m) {
    const DocBlock b = DocBlock::Maps;
    m.AddHeading(1, BlockCaption(b));
    const std::vector<std::string> names = action_.GetMapNames();
    const std::vector<std::string> pageFiles = action_.GetMapFileNames();
    if (names.empty())
        m.AddParagraph("The run has no maps.");
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = PageTitle(names[n], pageFiles, static_cast<std::size_t>(n));
        const std::string what = "map " + title;
        Step("Maps: " + title);
        m.AddHeading(2, title);
        std::string png;
        if (!action_.ExportMapPng(n, png, 0)) {
            if (NotIncluded(b, what))
                return;
            Fail(b, what, "");
        }
        m.AddPicture(png, "Map " + title);
        std::vector<std::string> texts, files;
        ClearError();
        if (!action_.GetMapNotes(n, texts, files) && NotIncluded(b, what))
            return;
        for (const std::string& t : texts)
            if (!t.empty())
                m.AddParagraph(t);
        const std::vector<std::string> devices = action_.GetMapDeviceNames(n);
        std::vector<DocRow> rows;
        for (const std::string& d : devices)
            rows.push_back({d});
        m.AddTable("Devices on " + title, {"Device"}, rows);
    }
}

void NetworkDocGenerator::DeviceProperties(DocumentModel& m) {
    const DocBlock b = DocBlock::DeviceProperties;
    m.AddHeading(1, BlockCaption(b));
    for (const std::string& g : request_.groups) {
        Step("Device properties: " + g);
        Table rows;
        action_.GetDeviceGroupPropertyTable(g, kPropertyColumns, rows);
        if (NotIncluded(b, "device group " + g))
            return;
        m.AddHeading(2, "Device Group " + g);
        m.AddTable("Device properties of " + g, kPropertyHeader, rows);
    }
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        Step("Device properties: " + names[n]);
        Table rows;
        action_.GetMapPropertyTable(n, kPropertyColumns, rows);
        if (NotIncluded(b, "map " + names[n]))
            return;
        m.AddHeading(2, "Map " + names[n]);
        m.AddTable("Device properties of " + names[n], kPropertyHeader, rows);
    }
}

void NetworkDocGenerator::Interfaces(DocumentModel& m) {
    const DocBlock b = DocBlock::Interfaces;
    m.AddHeading(1, BlockCaption(b));
    for (const std::string& g : request_.groups) {
        Step("Interfaces: " + g);
        Table rows;
        action_.GetDeviceGroupInterfaceTable(g, kInterfaceColumns, 0, "", rows);
        if (NotIncluded(b, "device group " + g))
            return;
        m.AddHeading(2, "Device Group " + g);
        m.AddTable("Interfaces of " + g, kInterfaceHeader, rows);
    }
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        Step("Interfaces: " + names[n]);
        Table rows;
        // Bit 0: the interfaces that the map shows.
        action_.GetMapInterfaceTable(n, kInterfaceColumns, 1, "", rows);
        if (NotIncluded(b, "map " + names[n]))
            return;
        m.AddHeading(2, "Map " + names[n]);
        m.AddTable("Interfaces on " + names[n], kInterfaceHeader, rows);
    }
}

void NetworkDocGenerator::DeviceNotes(DocumentModel& m) {
    const DocBlock b = DocBlock::DeviceNotes;
    m.AddHeading(1, BlockCaption(b));
    auto table = [](const std::vector<NoteRow>& notes) {
        std::vector<DocRow> rows;
        for (const NoteRow& r : notes)
            rows.push_back({r.device, Join(r.texts, "\n")});
        return rows;
    };
    for (const std::string& g : request_.groups) {
        Step("Device notes: " + g);
        std::vector<NoteRow> notes;
        action_.GetDeviceGroupDeviceDetails(g, notes);
        if (NotIncluded(b, "device group " + g))
            return;
        m.AddHeading(2, "Device Group " + g);
        m.AddTable("Device notes of " + g, kNoteHeader, table(notes));
    }
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        Step("Device notes: " + names[n]);
        std::vector<NoteRow> notes;
        action_.GetMapDeviceDetails(n, notes);
        if (NotIncluded(b, "map " + names[n]))
            return;
        m.AddHeading(2, "Map " + names[n]);
        m.AddTable("Device notes of " + names[n], kNoteHeader, table(notes));
    }
}

void NetworkDocGenerator::Paths(DocumentModel& m) {
    const DocBlock b = DocBlock::Paths;
    m.AddHeading(1, BlockCaption(b));
    Step("Paths");
    std::vector<std::string> paths;
    action_.GetPathNames(paths);
    if (NotIncluded(b, "the workspace's paths"))
        return;
    if (paths.empty())
        m.AddParagraph("The workspace has no path with a verified result.");
    for (const std::string& p : paths) {
        const std::string what = "path " + p;
        m.AddHeading(2, p);
        std::string fromTo;
        ClearError();
        action_.GetPathFromToText(p, fromTo);
        if (NotIncluded(b, what))
            return;
        m.AddParagraph(fromTo);
        std::string picture, text;
        ClearError();
        if (action_.GetPathSourceDestinationText(p, picture, text))
            m.AddPicture(picture, text);
        else if (NotIncluded(b, what))
            return;
        std::vector<TitledRoutingPath> routes;
        ClearError();
        action_.GetRoutingPathTitle(p, routes);
        if (NotIncluded(b, what))
            return;
        for (const TitledRoutingPath& r : routes) {
            HopTable hops;
            ClearError();
            action_.GetRoutingPathHopTable(r.path, hops);
            if (NotIncluded(b, what))
                return;
            std::vector<DocRow> rows;
            for (const HopEntry& h : hops) {
                if (h.rows.empty())
                    rows.push_back({h.device, "", "", ""});
                for (std::size_t i = 0; i < h.rows.size(); ++i)
                    rows.push_back({i == 0 ? h.device : "", h.rows[i].direction, h.rows[i].interfaceText,
                                    h.rows[i].protocol});
            }
            m.AddTable("Hop table of " + r.title, kHopHeader, rows);
        }
    }
}

void NetworkDocGenerator::Configurations(DocumentModel& m) {
    const DocBlock b = DocBlock::Configurations;
    m.AddHeading(1, BlockCaption(b));
    Step("Configurations");
    std::vector<std::string> devices, texts;
    if (!action_.FillDesignReaderVariables(devices, texts, {}, true)) {
        if (NotIncluded(b, "the selected devices"))
            return;
        Fail(b, "the selected devices", "");
    }
    std::vector<DocRow> rows;
    for (std::size_t i = 0; i < devices.size(); ++i)
        rows.push_back({devices[i], std::to_string(i < texts.size() ? LineCount(texts[i]) : 0)});
    m.AddTable("Configuration files of the selected devices", kConfigHeader, rows);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        m.AddHeading(2, devices[i]);
        m.AddParagraph(i < texts.size() && !texts[i].empty() ? texts[i]
                                                             : "The device has no configuration file.");
    }
}

void NetworkDocGenerator::SwitchPorts(DocumentModel& m) {
    const DocBlock b = DocBlock::SwitchPorts;
    m.AddHeading(1, BlockCaption(b));
    BlockParamBase columns(kSwitchPortColumnSet, BlockParamBase::Kind::Group);
    for (int i = 0; i < kSwitchPortColumnCount; ++i)
        columns.AddItem(std::make_unique<BlockParam_Check>(kSwitchPortFirstColumn + i, true));
    bool any = false;
    for (const std::string& d : devices_) {
        Step("Switch ports: " + d);
        EntryTable ports;
        if (!action_.GetSwitchPortTable(d, ports, &columns, true, false, false, "")) {
            if (NotIncluded(b, "device " + d))
                return;
            Fail(b, "device " + d, "");
        }
        if (ports.empty())
            continue;
        any = true;
        std::vector<DocRow> rows;
        for (const TableEntry& e : ports) {
            DocRow row{e.key.size() > 1 && e.key[0] == ' ' ? e.key.substr(1) : e.key};
            row.insert(row.end(), e.row.begin(), e.row.end());
            rows.push_back(std::move(row));
        }
        m.AddHeading(2, d);
        m.AddTable("Switch ports of " + d, kSwitchPortHeader, rows);
    }
    if (!any)
        m.AddParagraph("None of the selected devices has switch ports.");
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        Step("Layer-2 connections: " + names[n]);
        EntryTable links;
        if (!action_.GetL2MapConnectionTable(n, links)) {
            // A layer-3 map has no layer-2 table: false without a text.
            if (NotIncluded(b, "map " + names[n]))
                return;
            continue;
        }
        std::vector<DocRow> rows;
        for (const TableEntry& e : links)
            rows.push_back(e.row);
        m.AddHeading(2, "Layer-2 Connections of " + names[n]);
        m.AddTable("Layer-2 connections of " + names[n], kL2Header, rows);
    }
}

void NetworkDocGenerator::EndSystems(DocumentModel& m) {
    const DocBlock b = DocBlock::EndSystems;
    m.AddHeading(1, BlockCaption(b));
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        Step("End systems: " + names[n]);
        EntryTable systems;
        if (!action_.GetMapOneIpTable(n, systems)) {
            if (NotIncluded(b, "map " + names[n]))
                return;
            Fail(b, "map " + names[n], "The workspace needs to be open.");
        }
        std::vector<DocRow> rows;
        for (const TableEntry& e : systems)
            rows.push_back(e.row);
        m.AddHeading(2, "Map " + names[n]);
        m.AddTable("End systems on " + names[n], kEndSystemHeader, rows);
    }
}

} // namespace docpanel
