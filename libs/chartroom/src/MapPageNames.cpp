// Page-name rules and new page names.
#include "chartroom/MapPageNames.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace chartroom {

namespace {

// The unsigned char parameter matters: toupper is undefined for the negative values a plain char
// can hold.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

} // namespace

// Trims name in place, so the caller gets back the spelling that was checked. The rules run in
// order, and the first one broken fills message and ends the check.
bool MapPageNames::Validate(std::string& name, const std::string& initialName,
                            const std::vector<std::string>& pageNames, std::string& message) {
    message.clear();
    const auto first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.empty()) {
        message = "The name of page can not be empty.";
        return false;
    }
    if (name.find_first_of(kForbidden) != std::string::npos) {
        message = "The name of page can not contain the following chars : \r\n * : \" \\ / ? | < > { } ;";
        return false;
    }
    if (static_cast<int>(name.size()) > kMaxLength) {
        message = "The name of page can not be longer than 32 characters.";
        return false;
    }
    // Compared on upper-cased copies: the accepted name keeps the case typed.
    const std::string upper = Upper(name);
    const bool clash = std::any_of(pageNames.begin(), pageNames.end(),
                                   [&](const std::string& n) { return Upper(n) == upper; });
    // Must come before the clash test: when pageNames includes the page's own name, an unchanged
    // name would otherwise be reported as taken.
    if (name == initialName) {
        message = "Please change the name of page.";
        return false;
    }
    if (clash) {
        message = "The name of page exist, please enter an other name.";
        return false;
    }
    return true;
}

// Adds one to the highest number found behind a "Page" prefix in any case: "Page2", "page7" and
// "Notes" give "Page8". Gaps are not refilled, and an empty list gives "Page1".
std::string MapPageNames::MakeNewPageName(const std::vector<std::string>& pageNames) {
    int largest = 0;
    for (const std::string& n : pageNames) {
        // A bare "Page" has nothing to read; "Pagefoo" passes, but atoi makes it 0, which raises
        // nothing.
        if (n.size() > 4 && strncasecmp(n.c_str(), "Page", 4) == 0)
            largest = std::max(largest, std::atoi(n.c_str() + 4));
    }
    return "Page" + std::to_string(largest + 1);
}

} // namespace chartroom
