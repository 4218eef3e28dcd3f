// Output pane texts and the confinement of page links to their result folder.
#include "scriptbench/OutputTexts.h"

#include "corelib/Pathname.h"
#include "taskcore/PESResultManager.h"

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace scriptbench {

namespace {
std::string Count(int n, const char* one, const char* many) {
    if (n <= 0)
        return {};
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
} // namespace

std::string ResultText(int errors, int warnings) {
    const std::string e = Count(errors, "Error", "Errors");
    const std::string w = Count(warnings, "Warning", "Warnings");
    if (e.empty() && w.empty())
        return "0 Error";
    if (e.empty() || w.empty())
        return e + w;
    return e + " " + w;
}

int ResultImportance(int errors, int warnings) {
    if (errors > 0)
        return 1;
    return warnings > 0 ? 0 : 2;
}

long ResultColour(int errors, int warnings) {
    if (errors > 0)
        return 0x0000FF;
    if (warnings > 0)
        return 0x0080FF;
    return -1;
}

std::string DataFolderCaption(bool live, const std::string& folderName) {
    std::string text = live ? "Via Live" : "Via Cache";
    if (!folderName.empty())
        text += " DataFolder: " + folderName;
    return text;
}

std::string CheckResultName(const std::string& name, bool& refused) {
    refused = true;
    if (name.empty())
        return {};
    auto special = [](char c) { return c == '.' || c == '/' || c == '\\'; };
    if (special(name.front()))
        return "The name cannot begin with any of the following characters: \\/.";
    if (special(name.back()))
        return "The name cannot end with any of the following characters: \\/.";
    // The name becomes one folder of the stored results: no separator
    // anywhere in it, so even dots side by side stay inside that folder.
    if (name.find_first_of("/\\") != std::string::npos)
        return "The name cannot contain any of the following characters: \\/";
    // The result's index keeps the name as text: a tab, a line end or any
    // other control character would not come back as it was typed.
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7F;
        }))
        return "The name cannot contain control characters such as a tab or a line end.";
    // Characters, not bytes: a name of 32 accented letters is not too long.
    const auto characters = std::count_if(
        name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (characters > kResultNameMax)
        return "The input is too long.";
    if (PESResultManager::Instance()->GetTaskResult(name.c_str()))
        return "The name already exists.";
    refused = false;
    return {};
}

fs::path ResolveResultFile(const std::string& resultFolder, const std::string& relative) {
    if (resultFolder.empty() || relative.empty())
        return {};
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(resultFolder, ec);
    if (ec)
        return {};
    const fs::path rel(relative);
    if (rel.is_absolute())
        return {};
    const fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec)
        return {};
    // Inside the folder: the root is a prefix of the full path, element by element.
    auto r = root.begin(), f = full.begin();
    for (; r != root.end(); ++r, ++f) {
        if (f == full.end() || *r != *f)
            return {};
    }
    if (f == full.end() || !fs::is_regular_file(full, ec))
        return {};
    return full;
}

std::string ConfigDisplayName(const std::string& path) {
    // The part after the last "%%" is the retrieval stamp, not the device.
    std::string name = fs::path(path).filename().string();
    const size_t cut = name.rfind("%%");
    if (cut != std::string::npos)
        name.erase(cut);
    return Pathname::transFromFileName(name);
}

} // namespace scriptbench
