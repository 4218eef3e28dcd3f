// The configuration files of the open workspace as the documentation actions read them.
#include "DocConfigFiles.h"

#include "corelib/QVFileSystem.h"
#include "devstock/TopoDevice.h"

#include <fstream>
#include <sstream>

namespace netdoc {

std::string BaselineConfigPath(const TopoDevice& device) {
    QVFileSystem* fs = GetCurrBaselineFileSystem();
    if (!fs || device.getConfigFileName().empty())
        return {};
    return (fs->GetConfigFileFolder() / device.getConfigFileName()).string();
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

} // namespace netdoc
