// The rules for the name of a map page: not empty, no character a file name
// cannot hold, changed, and not the name of another page (without regard to
// case). The page-name dialog and the page commands both ask here.
#pragma once

#include <string>
#include <vector>

namespace chartroom {

class MapPageNames {
public:
    static constexpr int kMaxLength = 32;
    static constexpr const char* kForbidden = "\"*/:;<>?\\{|}";

    // Checks name (trimmed of spaces first) against the name the page had
    // and the names of all pages. On success name holds the trimmed name in
    // the case the user typed and message is empty; otherwise message holds
    // the refusal text.
    static bool Validate(std::string& name, const std::string& initialName,
                         const std::vector<std::string>& pageNames, std::string& message);
    // "Page" and one more than the largest number of a page named "Page<n>".
    static std::string MakeNewPageName(const std::vector<std::string>& pageNames);
};

} // namespace chartroom
