// A device's setting file (DeviceSetting): any file is read or refused, and
// a setting that reads is saved to a file that reads and saves the same.
#pragma once

#include "Scratch.h"

#include "corelib/AtomicFile.h"
#include "netprims/DeviceSetting.h"

#include <string>

namespace fuzzreaders {

inline std::string CheckDeviceSetting(const std::string& bytes) {
    if (bytes.size() > (1u << 20))
        return {};
    const std::filesystem::path folder = Fresh("devicesetting");
    if (!WriteBytes(folder / "input.xml", bytes))
        return "the input could not be written";
    DeviceSetting setting;
    if (!setting.load((folder / "input.xml").string()))
        return {};
    if (!setting.saveFile((folder / "saved.xml").string()))
        return "a setting that read could not be saved";
    DeviceSetting again;
    if (!again.load((folder / "saved.xml").string()))
        return "the saved setting does not read";
    if (!again.saveFile((folder / "again.xml").string()))
        return "the setting read back could not be saved";
    std::string first, second;
    ReadWholeFile(folder / "saved.xml", first);
    ReadWholeFile(folder / "again.xml", second);
    if (first != second)
        return "the saved setting reads back different";
    return {};
}

} // namespace fuzzreaders
