// The documentation generator: drives one INetworkDocAction through a run
// (LoadMaps first, Reset last, whatever happens between) and assembles the
// document of the blocks the engineer chose. No window of its own: progress
// goes to a callback, which also cancels.
#pragma once

#include "docpanel/DocumentModel.h"

#include <functional>
#include <string>
#include <vector>

class INetworkDocAction;

namespace docpanel {

// The blocks of a document, in the order the document gives them.
enum class DocBlock {
    Maps,
    DeviceProperties,
    Interfaces,
    DeviceNotes,
    Paths,
    Configurations,
    SwitchPorts,
    EndSystems,
};
inline constexpr DocBlock kAllBlocks[] = {
    DocBlock::Maps,  DocBlock::DeviceProperties, DocBlock::Interfaces,  DocBlock::DeviceNotes,
    DocBlock::Paths, DocBlock::Configurations,   DocBlock::SwitchPorts, DocBlock::EndSystems};
// The block's caption (the chooser's check box and the document's chapter).
const char* BlockCaption(DocBlock block);

// What one run documents.
struct DocRequest {
    std::string title;               // the title page's title
    std::vector<std::string> maps;   // map files, in order
    std::vector<std::string> groups; // device-group names
    std::vector<DocBlock> blocks;    // chosen blocks
    std::string workspace;           // named on the title page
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

    void Step(const std::string& what);
    // Reads the action's last error after an operation: a "not in this
    // version yet" text marks the block as not included (true), any other
    // text stops the run with a failure naming `what`.
    bool NotIncluded(DocBlock block, const std::string& what);
    void Fail(DocBlock block, const std::string& what, const std::string& reason);
    void Omit(DocBlock block, const std::string& reason);
    static void ClearError();
    static std::string LastError();

    void Maps(DocumentModel& m);
    void DeviceProperties(DocumentModel& m);
    void Interfaces(DocumentModel& m);
    void DeviceNotes(DocumentModel& m);
    void Paths(DocumentModel& m);
    void Configurations(DocumentModel& m);
    void SwitchPorts(DocumentModel& m);
    void EndSystems(DocumentModel& m);
    int CountSteps() const;

    INetworkDocAction& action_;
    DocRequest request_;
    DocProgress progress_;
    std::vector<std::string> devices_; // the selected devices of the run
    std::vector<std::pair<DocBlock, std::string>> omitted_;
    std::string error_;
    int done_ = 0;
    int total_ = 0;
};

} // namespace docpanel
