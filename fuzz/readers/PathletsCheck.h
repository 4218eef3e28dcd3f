// The workspace's path file ("paths.xml"): any text is read or refused with
// a message; paths that read write a text that reads back to the same text.
#pragma once

#include "benchbase/PathletManager.h"

#include <memory>
#include <string>
#include <vector>

namespace fuzzreaders {

inline std::string CheckPathlets(const std::string& bytes) {
    if (bytes.size() > (1u << 20))
        return {};
    std::vector<std::unique_ptr<PathletEntity>> paths;
    std::string error;
    if (!PathletManager::FromXml(bytes, paths, error))
        return error.empty() ? "a refused path file gives no message" : std::string();
    const std::string written = PathletManager::ToXml(paths);
    std::vector<std::unique_ptr<PathletEntity>> again;
    if (!PathletManager::FromXml(written, again, error))
        return "the written path file does not read: " + error;
    if (again.size() != paths.size() || PathletManager::ToXml(again) != written)
        return "the written path file reads back different";
    return {};
}

} // namespace fuzzreaders
