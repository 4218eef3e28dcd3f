// The archive of configuration files a network document carries: each file
// staged, with its secrets masked and its lines as written, in a private
// folder (readable by the user alone) under "<base name>.txt", then the
// folder zipped. Base names that meet again are kept apart ("edge.txt",
// "edge_2.txt"). The staging folder is removed whatever happens.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace netdoc {

class ConfigArchive {
public:
    // A device's configuration file; an empty path means it has none.
    struct Source {
        std::string device;
        std::string path;
    };

    // A new private folder under parent (mode 0700); empty when none can be made.
    static std::string MakeStagingFolder(const std::string& parent);
    // Stages the files that can be read and zips them into archive. Returns
    // the number of files in the archive (0: nothing was written), or -1
    // when the archive could not be written. The staging folder is gone on
    // return.
    static int Build(const std::vector<Source>& sources, const std::string& stagingFolder,
                     const std::string& archive);
    // The entry name of a file, "<base name>.txt", made unique (without
    // regard to case) among `taken`, which receives it.
    static std::string EntryName(const std::string& path, std::set<std::string>& taken);
};

} // namespace netdoc
