// Where the auto-login secret is kept: the desktop keyring, through the
// Secret Service, wherever a session bus offers one; the sealed value in the
// settings file only where none answers, since its key lies beside it.
#pragma once

#include <string>

namespace session {

class AutoLoginVault {
public:
    // The settings value that says the secret is in the keyring.
    static constexpr const char* kInKeyring = "keyring";
    static constexpr const char* kNoKeyring =
        "No desktop keyring answers; the auto-login password is kept sealed in the user folder.";

    // Keeps record; true when it is kept somewhere. The settings file then
    // holds either kInKeyring or the sealed record, never the record itself.
    static bool Store(const std::string& record);
    // The record kept by Store, from wherever it is; false when there is none.
    static bool Load(std::string& record);
    // Forgets the record in the keyring and in the settings file.
    static void Clear();
};

} // namespace session
