// The credential text files of the access settings: which lists of the
// store go to which file of a folder, and the export and import of a
// folder. A shared-mode dialog carries the five shared lists, the local CLI
// mode its two local lists. The files themselves are written and read by
// KOMPlus::SaveFile and KOMPlus::LoadFile (readable by their owner only,
// secrets sealed with the user's key).
#pragma once

#include "dataport/KOMPlus.h"

#include <string>
#include <vector>

namespace discovery {

class CredentialFiles {
public:
    static constexpr const char* kJumpbox = "jumpbox.txt";
    static constexpr const char* kAppliance = "appliance.txt";
    static constexpr const char* kTelnetInfo = "telnetinfo.txt";
    static constexpr const char* kEnablePassword = "enablepassword.txt";
    static constexpr const char* kSnmpRo = "snmpro.txt";
    static constexpr const char* kLocalJumpbox = "localjumpbox.txt";
    static constexpr const char* kLocalTelnetInfo = "localtelnetinfo.txt";

    CredentialFiles(KOMPlus& store, bool local) : m_store(store), m_local(local) {}

    // The file names of this mode, in the order they are written.
    std::vector<std::string> FileNames() const;
    // The path of a file in a folder.
    static std::string PathIn(const std::string& folder, const char* name);
    // Whether any file of this mode can be read in the folder already.
    bool AnyExists(const std::string& folder) const;

    // Writes this mode's lists, each fetched fresh, into the folder; false
    // when a file could not be written (the others are still tried).
    bool Export(const std::string& folder);
    // Checks every file of this mode that the folder holds (a missing one
    // is no fault): the reason the first bad one cannot be imported (it is
    // damaged, or its secrets were sealed by another user's key), or empty.
    std::string Check(const std::string& folder) const;
    // Reads this mode's files from the folder and adds their entries to the
    // store: one batch in a shared workspace, else entry by entry under new
    // identifiers with their counts cleared. A missing file adds nothing;
    // entries the store refuses (an alias it holds) are left out. When a
    // file fails the check, or the store cannot take the entries, nothing
    // is stored and the reason is returned; empty on success.
    std::string Import(const std::string& folder, bool sharedWorkspace);

private:
    KOMPlus& m_store;
    bool m_local;
};

} // namespace discovery
