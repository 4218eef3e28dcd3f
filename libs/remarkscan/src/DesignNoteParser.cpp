// Checking and running filter scripts, and the text of their results.
#include "remarkscan/DesignNoteParser.h"

#include "remarkscan/DRScriptFile.h"

#include "corelib/DeviceType.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace remarkscan {

namespace {

// Runs filter scripts over configurations and turns the resulting trees into text. For a file
// pair, getResult loads the script and the configuration, testDesignFilter yields the tree, and
// BuildSyntaxStringFromTree hands it to this recursive walk, which writes each node before its
// children. Text and line numbers grow together, one entry a node, while count rises for picked
// lines alone. A finding at depth 2 is indented by two spaces; a picked line keeps the spacing it
// came with.
void Build(const std::vector<DesignNoteNode>& nodes, int depth, std::string& text, std::vector<int>& lines,
           int& count) {
    for (const DesignNoteNode& n : nodes) {
        if (n.finding) {
            text += std::string(static_cast<size_t>(depth), ' ') + "!! " + n.text + "\n";
            lines.push_back(0);
        } else {
            text += n.text + "\n";
            lines.push_back(n.line);
            ++count;
        }
        Build(n.children, depth + 1, text, lines, count);
    }
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file still counts as read and gives an empty text; the caller's text is replaced
    // only on success.
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

std::string DesignNoteParser::checkScriptFile(const std::string& script) {
    const FilterScript filter(script);
    std::string text;
    for (const std::string& e : filter.Errors())
        text += e + "\r\n";
    return text;
}

std::unique_ptr<DesignNoteTree> DesignNoteParser::testDesignFilter(const std::string& script,
                                                                   const std::string& configuration) {
    return FilterScript(script).Run(configuration);
}

// The outputs are cleared first, so nothing from an earlier call remains. level must not be
// negative, as it becomes the number of spaces before a top-level finding. A tree of findings
// alone gives true with count 0.
bool DesignNoteParser::BuildSyntaxStringFromTree(const DesignNoteTree* tree, int level, std::string& text,
                                                 std::vector<int>& lines, int& count) {
    text.clear();
    lines.clear();
    count = 0;
    if (!tree || tree->Empty())
        return false;
    Build(tree->nodes, level, text, lines, count);
    return !text.empty();
}

// Only the last extension goes: "core.v2.drs" becomes "core.v2".
std::string DesignNoteParser::getBaceNameFromScriptFilePath(const std::string& scriptPath) {
    std::filesystem::path p(scriptPath);
    return p.has_extension() ? p.replace_extension().string() : scriptPath;
}

std::string DesignNoteParser::getResult(const std::string& scriptPath, const std::string& configPath) {
    const DRScriptFile file(scriptPath);
    std::string configuration;
    if (!file.IsLoaded() || !ReadWholeFile(configPath, configuration))
        return {};
    // A null tree means mistakes in the script, which gives an empty result, unlike a correct
    // script that picks nothing.
    const std::unique_ptr<DesignNoteTree> tree = testDesignFilter(file.getContext(), configuration);
    if (!tree)
        return {};
    std::string text;
    std::vector<int> lines;
    int count = 0;
    if (!BuildSyntaxStringFromTree(tree.get(), 0, text, lines, count) || text.empty())
        return kNoMatch;
    return text;
}

std::string DesignNoteParser::getResultByMultiFilters(const std::vector<std::string>& scriptPaths,
                                                      const std::string& configPath) {
    std::string all;
    for (const std::string& script : scriptPaths) {
        const std::string one = getResult(script, configPath);
        // Built text ends with a line feed, so it cannot be mistaken for kNoMatch. A filter that
        // fails is passed over and the others still run.
        if (one.empty() || one == kNoMatch)
            continue;
        all += "== " + std::filesystem::path(script).stem().string() + "\n" + one;
    }
    return all;
}

int CDesignNoteHelper::GetDeginFilterTypeByDevType(int subType) {
    return DeviceType::IsNetworkDevice(subType) ? 1 : 0;
}

} // namespace remarkscan
