// The server set-up values (address, port, HTTPS, time-out), their checks and
// the test that proves the server answers before they are stored.
#pragma once

#include <string>

namespace session {

class IQVAccessToken;

struct ApSetupValues {
    std::string address;
    int port = 80;
    int timeout = 30; // seconds
    bool https = false;
};

class ApSetupSettings {
public:
    static constexpr const char* kColonRefused = "Server address has illegal character \":\".";
    static constexpr const char* kTimeoutRange =
        "Please enter an integer between {0} and {1} for the Timeout.";
    static constexpr const char* kFine = "The connection is fine.";
    static constexpr int kMinTimeout = 30;
    static constexpr int kMaxTimeout = 120;

    // The stored values; with no server stored, an HTTPS entry on port 443.
    static ApSetupValues Load();
    static int PortFor(bool https) { return https ? 443 : 80; }
    // The refusal text, or an empty text when the values may be tested.
    static std::string CheckForTest(const ApSetupValues& v);
    static std::string CheckForAccept(const ApSetupValues& v);
    // True when the server answered; error gets the last error's text.
    static bool TestConnection(IQVAccessToken& token, const ApSetupValues& v, std::string& error);
    // Writes only the values that differ from the global settings.
    static bool Store(const ApSetupValues& v);
};

} // namespace session
