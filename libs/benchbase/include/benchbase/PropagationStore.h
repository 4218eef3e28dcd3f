// The saved route propagations of a workspace (document manager 1293): each
// named, with its destination network, the data folders it analysed and the
// next hops it found. The store keeps them in the workspace folder's
// "propagations.xml", written whole and atomically after every change, so
// they survive a restart.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SavedPropagationHop {
    std::string device;
    std::string nextHopName;
    std::string nextHopAddress;
    int state = 0;
    bool operator==(const SavedPropagationHop&) const = default;
};

struct SavedPropagation {
    std::string name;
    std::string destination; // "address/length"
    std::vector<std::string> folders;
    std::map<std::string, int> deviceNumbers;
    std::vector<SavedPropagationHop> hops;
    bool operator==(const SavedPropagation&) const = default;
};

class PropagationStore {
public:
    static constexpr const char* kFileName = "propagations.xml";

    // What "propagations.xml" in the folder holds (nothing when there is no
    // such file; an unreadable file is kept aside untouched and reported by
    // LoadError).
    explicit PropagationStore(std::filesystem::path folder);
    // The store of the open workspace; false when none is open.
    static bool ForCurrentWorkspace(std::filesystem::path& folder);

    const std::string& LoadError() const { return m_loadError; }
    const std::vector<SavedPropagation>& GetAll() const { return m_saved; }
    // The saved propagation of the name, or null; ignoreCase as the names
    // are told apart by the engineer.
    const SavedPropagation* GetByName(const std::string& name, bool ignoreCase) const;
    // Stores it; false with the reason in error when it has no name, the
    // name is taken (case aside) or the file cannot be written (the store
    // then stays as it was).
    bool Add(const SavedPropagation& propagation, std::string& error);

    static std::string ToXml(const std::vector<SavedPropagation>& saved);
    static bool FromXml(const std::string& text, std::vector<SavedPropagation>& saved, std::string& error);

private:
    std::filesystem::path m_file;
    std::vector<SavedPropagation> m_saved;
    std::string m_loadError;
};
