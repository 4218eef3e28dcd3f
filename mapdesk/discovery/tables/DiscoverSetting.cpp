// Discovery's settings in the user's canvas.ini.
#include "discovery/DiscoverSetting.h"

#include "corelib/CGlobalSet.h"

#include <sstream>
#include <string>

namespace discovery {
namespace {

// Stores the device types excluded from discovery as one comma-separated text under a single
// settings key, written by SetNotScanType and read back by GetNotScanType.
constexpr const char* kSection = "Discovery";
constexpr const char* kNotScanTypesKey = "NotScanTypes";

} // namespace

// Bad items are skipped one by one, so " 12, ,7x,30" gives 12 and 30. A missing key gives an empty
// list.
std::vector<int> CDiscoverSetting::GetNotScanType() {
    std::vector<int> types;
    std::stringstream text(CGlobalSet::GetConf().GetStringValue(kSection, kNotScanTypesKey, ""));
    std::string item;
    while (std::getline(text, item, ',')) {
        const auto first = item.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        item = item.substr(first, item.find_last_not_of(' ') - first + 1);
        // At most nine digits pass, so the value is no more than 999999999 and std::stoi cannot
        // overflow.
        if (item.empty() || item.size() > 9 || item.find_first_not_of("0123456789") != std::string::npos)
            continue; // a hand-edited code that is no number
        types.push_back(std::stoi(item));
    }
    return types;
}

bool CDiscoverSetting::SetNotScanType(const std::vector<int>& types) {
    std::string text;
    for (int type : types) {
        if (!text.empty())
            text += ',';
        text += std::to_string(type);
    }
    return CGlobalSet::GetConf().SetValue(kSection, kNotScanTypesKey, text);
}

} // namespace discovery
