// The documentation generator: drives one INetworkDocAction through a run
// (LoadMaps first, Reset last, whatever happens between) and assembles the
// document of the blocks the engineer chose. No window of its own: progress
// goes to a callback, which also cancels.
#pragma once

#include "docpanel/DocumentModel.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class INetworkDocAction;

namespace docpanel {

// The blocks of a document, in the order the document gives them.
enum class DocBlock {
    Maps,
    DeviceProperties,
    Interfaces,
    DeviceNotes,
    DeviceDetails,
    Paths,
    RoutePropagation,
    Configurations,
    ConfigChanges,
    ShowCommands,
    SwitchPorts,
    EndSystems,
};
inline constexpr DocBlock kAllBlocks[] = {DocBlock::Maps,
                                          DocBlock::DeviceProperties,
                                          DocBlock::Interfaces,
                                          DocBlock::DeviceNotes,
                                          DocBlock::DeviceDetails,
                                          DocBlock::Paths,
                                          DocBlock::RoutePropagation,
                                          DocBlock::Configurations,
                                          DocBlock::ConfigChanges,
                                          DocBlock::ShowCommands,
                                          DocBlock::SwitchPorts,
                                          DocBlock::EndSystems};
// The block's caption (the chooser's check box and the document's chapter).
const char* BlockCaption(DocBlock block);

// A data folder of the workspace as the chooser offers it.
struct DocDataFolder {
    std::string path;
    std::string name; // what the engineer sees
};

// What the engineer chose beside the blocks.
struct DocOptions {
    // Switch ports: which ports of a device its tables take (the first
    // filter that holds takes a port).
    bool allPorts = true;
    bool portsOnMaps = false;
    bool lanPorts = false;
    std::string portPrefixes; // ";" between name prefixes, as "Gi;Fa"
    // Configuration changes compare these two data folders; the route
    // propagation runs over them (first run, second run).
    DocDataFolder firstFolder, secondFolder;
    // Show commands: the data folder their results are read from and the
    // commands ("all", or ";" between names).
    DocDataFolder showFolder;
    std::string showCommands = "all";
    // Route propagation: the destination, "address/length".
    std::string destination;
    // Each device group of the run brings its map.
    bool groupMaps = false;
    // Maps holding at least this many devices together take long to export:
    // the engineer is asked first.
    int manyDevices = 200;
};

// What one run documents.
struct DocRequest {
    std::string title;               // the title page's title
    std::vector<std::string> maps;   // map files, in order
    std::vector<std::string> groups; // device-group names
    std::vector<DocBlock> blocks;    // chosen blocks
    std::string workspace;           // named on the title page
    DocOptions options;
    CWnd* parent = nullptr; // the window the run's questions belong to
};

// Told before each step: what is being documented, steps done and the
// steps of the run. Returns false to cancel the run.
using DocProgress = std::function<bool(const std::string& step, int done, int total)>;
// Writes the finished document while the action still holds its pictures;
// false with an English text when it cannot.
using DocSink = std::function<bool(const DocumentModel& model, std::string& error)>;

class NetworkDocGenerator {
public:
    enum class Outcome { Done, Cancelled, Failed };

    NetworkDocGenerator(INetworkDocAction& action, DocRequest request)
        : action_(action), request_(std::move(request)) {}

    // Runs the action, fills the model and hands it to `write` before the
    // action's Reset. On failure Error() names the block, the map or device,
    // and the action's last-error text.
    Outcome Run(DocumentModel& model, const DocProgress& progress, const DocSink& write);
    const std::string& Error() const { return error_; }

    // Text of an operation that is not built yet: such a block is left out
    // and the document says so.
    static bool IsNotYet(const std::string& error);

private:
    struct Failure {
        std::string text;
    };
    struct Cancelled {};
    // Something chosen that the document does not hold, with the reason: a
    // whole block, or one item of a block that stays.
    struct Omission {
        DocBlock block;
        std::string reason;
        bool wholeBlock;
    };

    void Step(const std::string& what);
    // Reads the action's last error after an operation: a "not in this
    // version yet" text marks the block as not included (true), any other
    // text stops the run with a failure naming `what`.
    bool NotIncluded(DocBlock block, const std::string& what);
    // The same for one item of a block (a drawing, an archive): a "not in
    // this version yet" text lists the item as not included and the block
    // stays (true); any other text fails the run.
    bool ItemNotIncluded(DocBlock block, const std::string& item, const std::string& what);
    void Fail(DocBlock block, const std::string& what, const std::string& reason);
    void Omit(DocBlock block, const std::string& reason, bool wholeBlock = true);
    static void ClearError();
    static std::string LastError();
    DocIcon Icon(bool found, int index) const;
    std::string MapTitle(int n) const;
    // Whether map n is one that a documented device group brought: its
    // device tables are the group's, given already.
    bool IsGroupMap(int n) const;
    // Whether the block was left out whole already.
    bool LeftOut(DocBlock block) const;
    // Whether the run adds the map pictures (and may ask about their time).
    bool ExportsMapPictures() const;
    void AskExportTime();

    void Maps(DocumentModel& m);
    void MapPage(DocumentModel& m, int n, const std::string& title);
    void MapPaths(DocumentModel& m, int n, const std::string& title);
    void MapDrawing(DocumentModel& m, int n, const std::string& title);
    void DeviceProperties(DocumentModel& m);
    void Interfaces(DocumentModel& m);
    void DeviceNotes(DocumentModel& m);
    void DeviceDetails(DocumentModel& m);
    void Paths(DocumentModel& m);
    void RoutePropagation(DocumentModel& m);
    void Configurations(DocumentModel& m);
    void ConfigChanges(DocumentModel& m);
    void ShowCommands(DocumentModel& m);
    void SwitchPorts(DocumentModel& m);
    void EndSystems(DocumentModel& m);
    // A table written as CSV too and attached under "<owner> <what>.csv";
    // groups' tables go through the first writer, maps' the second.
    void AttachCsv(DocumentModel& m, DocBlock block, bool ofMap, const std::string& owner,
                   const std::string& what, const std::vector<std::string>& header,
                   const std::vector<DocRow>& rows);
    bool ComparesFolders() const;
    int CountSteps() const;

    INetworkDocAction& action_;
    DocRequest request_;
    DocProgress progress_;
    std::vector<std::string> devices_; // the selected devices of the run
    std::string module_;               // the program module the icons are in
    std::vector<Omission> omitted_;
    std::string error_;
    bool askedExportTime_ = false;
    int done_ = 0;
    int total_ = 0;
};

} // namespace docpanel
