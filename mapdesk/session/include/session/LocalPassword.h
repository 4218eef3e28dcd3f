// The local-mode password at rest: a salted PBKDF2-SHA256 hash, never the
// password itself. An empty stored value means "no password" and accepts only
// an empty entry.
#pragma once

#include <string>

namespace session {

class LocalPassword {
public:
    static constexpr const char* kSection = "global";
    static constexpr const char* kKey = "LocalPasswordHash";

    // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"; empty for empty.
    static std::string Hash(const std::string& password);
    static bool Matches(const std::string& stored, const std::string& password);
};

} // namespace session
