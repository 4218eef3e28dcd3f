// Every setting a file holds, as a fresh reader of the file sees it.
#pragma once

#include "corelib/CConf.h"
#include "corelib/StrFormat.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fuzzsettings {

using Settings = std::map<std::pair<std::string, std::string>, std::string>;

inline Settings Snapshot(const std::filesystem::path& file) {
    CConf conf(file.string());
    Settings all;
    for (const std::string& section : conf.GetAllSectionNames())
        for (const std::string& key : conf.GetIniSectionAllKey(section))
            all[{StlHelper::toLower(section), StlHelper::toLower(key)}] = conf.GetStringValue(section, key);
    return all;
}

// Whether `after` differs from `before` in the given keys (lower case) at most.
inline bool OnlyChanged(const Settings& before, const Settings& after,
                        const std::vector<std::pair<std::string, std::string>>& keys) {
    auto allowed = [&](const std::pair<std::string, std::string>& k) {
        for (const auto& a : keys)
            if (a == k)
                return true;
        return false;
    };
    for (const auto& [k, v] : before)
        if (!allowed(k) && (!after.count(k) || after.at(k) != v))
            return false;
    for (const auto& [k, v] : after)
        if (!allowed(k) && !before.count(k))
            return false;
    return true;
}

} // namespace fuzzsettings
