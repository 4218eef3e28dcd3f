// The registry as ini files under the user folder: one file per profile key
// ("Software\Company\Product" -> registry/Software/Company/Product.ini), one
// ini section per registry subkey. Values are strings or integers.
#pragma once

#include "win32/Win32Types.h"

#include <memory>
#include <string>
#include <vector>

namespace win32 {

class RegistryProfile {
public:
    // profileKey is the registry path, backslash separated.
    explicit RegistryProfile(std::string profileKey);
    ~RegistryProfile();

    std::string FilePath() const;
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& defaultValue = {}) const;
    int GetInt(const std::string& section, const std::string& entry, int defaultValue) const;
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& entry, int value);
    bool Remove(const std::string& section, const std::string& entry);
    bool RemoveSection(const std::string& section);
    std::vector<std::string> Entries(const std::string& section) const;
    bool Sync();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace win32
