// The run of the generator: the parameters, LoadMaps first and Reset last,
// the steps, the failures and what is left out. The blocks are in
// NetworkDocMapBlocks.cpp, NetworkDocTableBlocks.cpp and
// NetworkDocConfigBlocks.cpp.
#include "docpanel/NetworkDocGenerator.h"

#include "corelib/QVLastError.h"
#include "docpanel/DocpanelTexts.h"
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
    // The four bytes are those of a zip archive's first local file header. A file that cannot be
    // opened or is shorter than four bytes fails the read and counts as a single page.
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 &&
           magic[3] == 4;
}

// Local time, to the minute. The result has 16 characters, well within the buffer of 32.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", std::localtime(&now));
    return buf;
}

// The typed command names: ";" (or ",") between them, blanks trimmed.
std::vector<std::string> CommandNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    // Trims the collected name, stores it unless it is blank, and starts the next one. Blanks
    // inside a name stay: " show ip route ; ;show version" gives "show ip route" and "show
    // version", and the empty piece between the separators vanishes.
    auto flush = [&] {
        const auto first = name.find_first_not_of(" \t");
        if (first != std::string::npos)
            names.push_back(name.substr(first, name.find_last_not_of(" \t") - first + 1));
        name.clear();
    };
    for (char c : text) {
        if (c == ';' || c == ',' || c == '\n')
            flush();
        else
            name += c;
    }
    // The last name has no separator after it, so it has to be stored here.
    flush();
    return names;
}

} // namespace

// The caption serves as the heading of a chapter, in failure messages and in the table of what is
// left out. The switch has no default, which lets compilers warn when a new block has no caption.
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
    case DocBlock::DeviceDetails:
        return "Device Details";
    case DocBlock::Paths:
        return "Paths and Hop Tables";
    case DocBlock::RoutePropagation:
        return "Route Propagation";
    case DocBlock::Configurations:
        return "Configurations";
    case DocBlock::ConfigChanges:
        return "Configuration Changes";
    case DocBlock::ShowCommands:
        return "Show Commands";
    case DocBlock::SwitchPorts:
        return "Switch Ports and Layer-2 Tables";
    case DocBlock::EndSystems:
        return "End Systems";
    }
    return "";
}

// The difference between leaving something out and failing the run hangs on this phrase in the
// error text. An action that words it otherwise turns an omission into a failure.
bool NetworkDocGenerator::IsNotYet(const std::string& error) {
    return error.find("not in this version yet") != std::string::npos;
}

void NetworkDocGenerator::ClearError() {
    QVLastError::Instance()->Clear();
}

std::string NetworkDocGenerator::LastError() {
    return QVLastError::Instance()->GetLastErrorText();
}

// Reports before the work starts, so the first call passes 0 as done. total_ is still 0 for
// "Opening the maps", since the count needs the loaded maps. A false answer from the callback
// cancels the run by an exception that Run catches.
void NetworkDocGenerator::Step(const std::string& what) {
    if (progress_ && !progress_(what, done_, total_))
        throw Cancelled{};
    ++done_;
    // Cleared last, so that a text found later in the step comes from the step's own calls and not
    // from the callback or earlier work.
    ClearError();
}

// Does not return: Run catches the Failure and keeps its text as the run's error. An empty reason
// is replaced, so the message does not end after the colon.
void NetworkDocGenerator::Fail(DocBlock block, const std::string& what, const std::string& reason) {
    throw Failure{std::string("Failed to document ") + BlockCaption(block) + " for " + what + ": " +
                  (reason.empty() ? "the operation failed without a reason." : reason)};
}

// Records and goes on. With wholeBlock set, Run throws away all that the block has written;
// without it, the reason is listed and the rest of the block stays.
void NetworkDocGenerator::Omit(DocBlock block, const std::string& reason, bool wholeBlock) {
    omitted_.push_back({block, reason, wholeBlock});
}

// Has three outcomes: false when there is no error text, true after noting a "not yet" answer, and
// an exception for any other text. Callers should return at once on true, since the block's
// content will not be used.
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

// Works like NotIncluded but for a single drawing, table or archive: the omission names the item
// and does not cover the whole block, so the caller may carry on with its other items.
bool NetworkDocGenerator::ItemNotIncluded(DocBlock block, const std::string& item, const std::string& what) {
    const std::string error = LastError();
    if (error.empty())
        return false;
    if (IsNotYet(error)) {
        Omit(block, item + ": " + error, false);
        return true;
    }
    Fail(block, what, error);
    return false;
}

// A page's title: the map's name and, when the run holds more pages of that
// map (every page of a package carries the package's name), the page's own.
std::string NetworkDocGenerator::MapTitle(int n) const {
    const std::vector<std::string>& names = action_.GetMapNames();
    const std::vector<std::string>& files = action_.GetMapFileNames();
    const auto i = static_cast<std::size_t>(n);
    const std::string map = i < names.size() ? names[i] : std::string();
    // With the names "Core", "Core" and "Edge", the first has a count of 2 and becomes "Core: "
    // plus the stem of its page's file, while the third stays "Edge". An index past the lists
    // falls back to empty texts instead of reading outside them.
    if (std::count(names.begin(), names.end(), map) < 2)
        return map;
    const std::string page =
        i < files.size() ? std::filesystem::path(files[i]).stem().string() : std::string();
    return page.empty() || page == map ? map : map + ": " + page;
}

// A map is known as a group's map by its name alone, which must equal a requested group's name
// exactly. With the option off, the answer is false even for equal names.
bool NetworkDocGenerator::IsGroupMap(int n) const {
    if (!request_.options.groupMaps)
        return false;
    const std::vector<std::string>& names = action_.GetMapNames();
    const auto i = static_cast<std::size_t>(n);
    return i < names.size() &&
           std::find(request_.groups.begin(), request_.groups.end(), names[i]) != request_.groups.end();
}

// Counts whole-block omissions; a block that merely lacks a drawing or an archive is not left out.
bool NetworkDocGenerator::LeftOut(DocBlock block) const {
    return std::any_of(omitted_.begin(), omitted_.end(),
                       [block](const Omission& o) { return o.wholeBlock && o.block == block; });
}

DocIcon NetworkDocGenerator::Icon(bool found, int index) const {
    // Icons are optional. A failed icon lookup may leave an error text, and the next NotIncluded
    // would take it for a failure of the block. The index belongs to module_, which Run fills
    // before the first icon is made.
    ClearError();
    return found ? DocIcon{module_, index} : DocIcon{};
}

// Both paths must be set and differ; they are compared as plain text. CountSteps and ConfigChanges
// both ask here, which keeps the step count and the steps taken together.
bool NetworkDocGenerator::ComparesFolders() const {
    const DocOptions& o = request_.options;
    return !o.firstFolder.path.empty() && !o.secondFolder.path.empty() &&
           o.firstFolder.path != o.secondFolder.path;
}

bool NetworkDocGenerator::ExportsMapPictures() const {
    for (DocBlock b : request_.blocks)
        if (b == DocBlock::Maps || (b == DocBlock::RoutePropagation && !request_.options.destination.empty()))
            return true;
    return false;
}

// Asked once, before the first map picture: many devices take long. No
// stops the run as Cancel does.
void NetworkDocGenerator::AskExportTime() {
    if (askedExportTime_ || !ExportsMapPictures())
        return;
    // Set before the devices are counted, so the question does not come up again in this run,
    // whichever way the count falls.
    askedExportTime_ = true;
    std::size_t devices = 0;
    // Devices are summed map by map, so one that is on two maps counts twice.
    for (int n = 0; n < static_cast<int>(action_.GetMapNames().size()); ++n)
        devices += action_.GetMapDeviceNames(n).size();
    ClearError();
    // The limit is raised to at least 1. With a setting of 0 or less, one device is enough for the
    // question, but a run without devices never asks.
    if (devices >= static_cast<std::size_t>(std::max(request_.options.manyDevices, 1)) &&
        !action_.ShowExportTimeNotice(request_.parent))
        throw Cancelled{};
}

// Must mirror the Step calls in the blocks, or the progress ends short of or beyond its total. For
// 3 maps, 2 groups and the blocks Maps, Interfaces and Configurations it gives 1 + 3 + 5 + 2 + 1 =
// 12. It needs the maps loaded, devices_ filled and request_.blocks free of duplicates.
int NetworkDocGenerator::CountSteps() const {
    const int maps = static_cast<int>(action_.GetMapNames().size());
    const int units = maps + static_cast<int>(request_.groups.size());
    const int devices = static_cast<int>(devices_.size());
    const DocOptions& o = request_.options;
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
        case DocBlock::DeviceDetails:
            steps += devices;
            break;
        case DocBlock::Paths:
            steps += 1;
            break;
        case DocBlock::RoutePropagation:
            steps += o.destination.empty() ? 0 : maps;
            break;
        case DocBlock::Configurations:
            steps += 2; // the texts, the archive
            break;
        case DocBlock::ConfigChanges:
            steps += ComparesFolders() ? 3 : 0; // comparison, archives, route tables
            break;
        case DocBlock::ShowCommands:
            steps += o.showFolder.path.empty() ? 0 : 2; // results, archive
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
    // Everything a former run left is reset here, so the same generator can run again.
    progress_ = progress;
    omitted_.clear();
    error_.clear();
    module_.clear();
    askedExportTime_ = false;
    done_ = 0;
    total_ = 0;
    devices_.clear();
    std::vector<DocBlock> blocks = request_.blocks;
    // Chapters follow the order of the enumeration, not that of the request, and a block asked for
    // twice is written once. The cleaned list goes back into request_ because CountSteps and
    // ExportsMapPictures read it from there.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    request_.blocks = blocks;
    const DocOptions& o = request_.options;

    // Declared ahead of resetLast, so it is destroyed after it: the parameters are still alive
    // while Reset runs.
    UseBlockParam params;
    BlockParamBase* root = params.GetParamRoot();
    root->AddItem(std::make_unique<BlockParam_StrList>(kParamMapFiles, request_.maps));
    root->AddItem(std::make_unique<BlockParam_StrList>(kParamDeviceGroups, request_.groups));
    // Packages are opened page by page, so that every page of a map is
    // documented and not only its first.
    if (!request_.maps.empty() && std::all_of(request_.maps.begin(), request_.maps.end(), IsMapPackage))
        root->AddItem(std::make_unique<BlockParam_Check>(kParamPackages, true));
    if (o.groupMaps && !request_.groups.empty())
        root->AddItem(std::make_unique<BlockParam_Check>(kParamGroupMaps, true));
    if (std::find(blocks.begin(), blocks.end(), DocBlock::ShowCommands) != blocks.end()) {
        root->AddItem(std::make_unique<BlockParam_Input>(kParamDataFolder, o.showFolder.path));
        // "All" is passed as the single entry kAllCommands; otherwise the typed text is split into
        // names.
        const bool all = o.showCommands.empty() || o.showCommands == kAllCommands;
        root->AddItem(std::make_unique<BlockParam_StrList>(
            kParamShowCommands, all ? std::vector<std::string>{kAllCommands} : CommandNames(o.showCommands)));
    }
    // Reset closes what LoadMaps opened and deletes every temporary file,
    // whatever the run came to.
    struct ResetLast {
        INetworkDocAction& action;
        // A destructor covers every way out of Run, including exceptions that the handlers below
        // do not catch. It also runs after write has returned, so the sink can still read the
        // attachments' files while it writes.
        ~ResetLast() { action.Reset(); }
    } resetLast{action_};
    try {
        Step("Opening the maps");
        if (!action_.LoadMaps(&params))
            throw Failure{"Failed to open the maps of the run: " + LastError()};
        // The order matters: the devices come from the loaded maps, CountSteps needs both, and the
        // module's name must be known before the first Icon.
        action_.GetSelectedDeviceNames(devices_);
        total_ = CountSteps();
        action_.GetResourceModuleName(module_);

        // The caller's model is replaced once the maps are open. If a later block fails, it holds
        // the chapters finished up to then.
        model = DocumentModel();
        model.title = request_.title;
        int bitmap = -1;
        const bool hasBitmap = action_.GetNetworkDocBitmapId(bitmap);
        model.titleIcon = Icon(hasBitmap, bitmap);
        model.subtitleLines = {"Network Documentation"};
        if (!request_.workspace.empty())
            model.subtitleLines.push_back("Workspace: " + request_.workspace);
        model.subtitleLines.push_back("Generated " + Today());
        for (DocBlock b : blocks) {
            DocumentModel part;
            // Each block writes into a document of its own, and this mark tells which omissions
            // came from it. If one of them covers the whole block, the part is dropped together
            // with its heading.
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
            case DocBlock::DeviceDetails:
                DeviceDetails(part);
                break;
            case DocBlock::Paths:
                Paths(part);
                break;
            case DocBlock::RoutePropagation:
                RoutePropagation(part);
                break;
            case DocBlock::Configurations:
                Configurations(part);
                break;
            case DocBlock::ConfigChanges:
                ConfigChanges(part);
                break;
            case DocBlock::ShowCommands:
                ShowCommands(part);
                break;
            case DocBlock::SwitchPorts:
                SwitchPorts(part);
                break;
            case DocBlock::EndSystems:
                EndSystems(part);
                break;
            }
            // A block that an operation of it cannot serve yet is left out
            // whole; an item of it that cannot be made (a drawing, an
            // archive) leaves the rest of the block in. The document says so
            // below.
            const bool whole = std::any_of(omitted_.begin() + static_cast<std::ptrdiff_t>(omittedBefore),
                                           omitted_.end(), [](const Omission& o) { return o.wholeBlock; });
            if (!whole)
                model.Append(part);
        }
        // Comes after all the blocks, when the list is complete. Blocks dropped whole and single
        // missing items share this table, so nothing disappears without a reason.
        if (!omitted_.empty()) {
            model.AddHeading(1, kNotIncludedTitle);
            std::vector<DocRow> rows;
            for (const Omission& o : omitted_)
                rows.push_back({BlockCaption(o.block), o.reason});
            model.AddTable(kNotIncludedCaption, {"Block", "Reason"}, rows);
        }
        // The last chance to cancel before the sink is called.
        Step("Writing the document");
        std::string error;
        // Without a sink the run just fills the model and still ends as Done. The sink's own error
        // text becomes the run's error unchanged.
        if (write && !write(model, error))
            throw Failure{error};
    } catch (const Cancelled&) {
        // error_ stays empty here, as a cancelled run is not a failed one.
        return Outcome::Cancelled;
    } catch (const Failure& f) {
        error_ = f.text;
        return Outcome::Failed;
    }
    return Outcome::Done;
}

void NetworkDocGenerator::AttachCsv(DocumentModel& m, DocBlock block, bool ofMap, const std::string& owner,
                                    const std::string& what, const std::vector<std::string>& header,
                                    const std::vector<DocRow>& rows) {
    // For the owner "Core" and the table "Interfaces" the file is called "Core Interfaces.csv" and
    // its caption reads "Interfaces of Core (CSV)".
    const std::string item = owner + " " + what;
    const std::string target = (ofMap ? "map " : "device group ") + owner;
    std::string csv;
    // Callers may have left an error text, and ItemNotIncluded would blame this table for it.
    ClearError();
    const bool written =
        ofMap ? action_.WriteCsvTable2(header, rows, csv) : action_.WriteCsvTable(header, rows, csv);
    if (!written) {
        // A "not yet" answer costs just this attachment. Another error text throws inside
        // ItemNotIncluded, so the Fail below is reached with an empty text and gives the stock
        // reason.
        if (!ItemNotIncluded(block, item + ".csv", target))
            Fail(block, target, LastError());
        return;
    }
    m.AddAttachment({csv, item + ".csv", what + " of " + owner + " (CSV)", {}});
}

} // namespace docpanel
