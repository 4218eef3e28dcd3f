// One design filter on disk: its filter script (the "context"), its
// description, whether it is a favourite, and beside it the sample map
// "<name>.map". The file is XML of our own ("<name>.drs", see
// docs/design-filters.md); saves replace it whole or leave it as it was.
#pragma once

#include <string>

namespace remarkscan {

class DRScriptFile {
public:
    static constexpr const char* kExtension = ".drs";
    static constexpr const char* kSampleMapExtension = ".map";

    // Reads the file when it exists; IsLoaded tells whether it was read.
    explicit DRScriptFile(std::string path);
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetPath() const { return m_path; }

    const std::string& getContext() const { return m_context; }
    const std::string& getDescription() const { return m_description; }
    bool isFavourite() const { return m_favourite; }
    // Each setter stores at once when save is set; false when that fails.
    bool setContext(const std::string& context, bool save);
    bool setDescription(const std::string& description, bool save);
    bool setFavourite(bool on, bool save);
    bool save();

    // The sample map of a script file: the script's path with ".map" for its
    // extension.
    static std::string sampleMapPath(const std::string& scriptPath);
    // Copies mapFile (a ".map" package) to the script's sample map, replacing
    // the one before only once the copy is complete.
    static bool setSampleMap(const std::string& scriptPath, const std::string& mapFile);
    // Renames "<folder><old>.drs" to "<folder><new>.drs" with its sample
    // map; folder ends with a separator. False when the target exists, a name
    // is not one plain file name, or the move fails.
    static bool renameScriptFile(const std::string& folder, const std::string& oldName,
                                 const std::string& newName);
    // A name an engineer may give a folder or filter: not empty, no
    // separator, control character or any of <>:"|?*, not "." or "..", no
    // leading or trailing space, at most 100 characters.
    static bool IsPlainName(const std::string& name);

private:
    bool Read();
    std::string m_path;
    std::string m_context;
    std::string m_description;
    bool m_favourite = false;
    bool m_loaded = false;
};

} // namespace remarkscan
