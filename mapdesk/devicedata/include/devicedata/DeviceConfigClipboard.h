// The configuration clipboard between maps: the configuration files of the
// devices selected on one map, kept for pasting into another map, where they
// are imported into the open workspace and the devices are placed. One
// process-wide object, apart from the system clipboard; GUI thread only.
#pragma once

#include "devicedata/ConfigClipIds.h"

#include <string>
#include <vector>

class CTopologyBaseView;

namespace devicedata {

class DeviceConfigClipboard {
public:
    static DeviceConfigClipboard& Instance();

    // Empties the clipboard, unless a view is given that is not the one the
    // files were copied from.
    void Clear(const CTopologyBaseView* view = nullptr);
    // Forgets what was copied and keeps the view's selected workspace
    // devices' configuration files (in selection order). False, with
    // kNothingValid shown when something was selected, when none has a file.
    bool Copy(CTopologyBaseView* view);
    // Imports the kept files into the workspace and places their devices on
    // the view's map (one undo step); the map carries a copy of each placed
    // device's file from then on (kNotAttached names those it could not
    // take). The clipboard keeps its files for further maps. False when
    // nothing was pasted.
    bool Paste(CTopologyBaseView* view);
    // A view other than the source while files are kept.
    bool CanPaste(const CTopologyBaseView* view) const;

    const std::vector<std::string>& Paths() const { return m_paths; }
    const CTopologyBaseView* Source() const { return m_source; }

    static constexpr const char* kNothingValid = configclip::kNothingValid;
    static constexpr const char* kNotAttached = configclip::kPasteNotAttached;

private:
    DeviceConfigClipboard() = default;
    const CTopologyBaseView* m_source = nullptr;
    std::vector<std::string> m_paths;
};

// Imports configuration files named after their devices' host names into
// the open workspace as one saved change. On success the list holds the host
// names of the imported devices; on failure error says why and the
// workspace is as it was.
bool ImportConfigFilesToWorkspace(std::vector<std::string>& files, std::string& error);

} // namespace devicedata
