// What the log-in dialog knows and remembers: the recent servers with the
// user and options used on each, the entry texts of the server list, the
// checks of the entered values and the settings written after a log-in.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace session {

struct RecentServer {
    std::string user;
    bool https = false;
    bool simulation = false;
    bool discovery = false;
    bool autoApply = false;
    int timeout = 30;
};

class LoginSettings {
public:
    static constexpr const char* kLocalEntry = "Local Workspace (this computer)";
    static constexpr const char* kChangeServer = "Change Server...";
    static constexpr const char* kInitialAccount = "admin";
    static constexpr const char* kCandidateSection = "BackupServerCandidate_";
    static constexpr int kMaxServers = 5;
    static constexpr int kMaxUserName = 64;

    struct Parsed {
        std::string host;
        int port = 0;
        bool https = false;
    };
    // "host : port", with a leading "*" for HTTPS.
    static std::string FormatEntry(const std::string& host, int port, bool https);
    static Parsed ParseEntry(const std::string& entry);
    static bool IsFixedEntry(const std::string& entry);
    // Trims the name; an empty text when it is acceptable, else the refusal.
    static std::string CheckUserName(std::string& user);

    // mode 0 start-up, 1 re-log-in.
    void Load(int mode);

    // Recent servers, most recently used first, then the two fixed entries.
    std::vector<std::string> Entries() const;
    const std::vector<std::string>& ServerEntries() const { return m_servers; }
    const RecentServer* Record(const std::string& entry) const;
    // The entry of the server text held now ("" for the local entry).
    std::string CurrentEntry() const;

    // Moving the list's selection from one entry to another: the old entry
    // keeps the user, HTTPS flag and timeout; the new one's record is taken
    // (or defaults). The password is forgotten. Server values go to CGlobalSet.
    void SwitchEntry(const std::string& oldEntry, const std::string& newEntry);
    // After the server set-up dialog accepted: the stored server becomes an
    // entry at the top; returns it. At most kMaxServers are kept.
    std::string AddServerFromSettings();
    // Writes canvas.ini after a successful log-in through entry.
    bool WriteAfterLogin(const std::string& entry);
    // "Auto-login next time": the password of the last log-in, kept in the
    // desktop keyring or sealed (never in the clear) while the box is ticked. True when a password
    // for the current entry and user was restored into `password`.
    bool RestoreAutoLoginPassword();
    // After the password of account was changed: a kept auto-login for that
    // account keeps the new one, so the next start does not fail with the old.
    // True when one was kept and is now changed.
    static bool ChangeAutoLoginPassword(const std::string& account, const std::string& newPassword);
    static constexpr const char* kAutoLoginKey = "AutologinSecret";
    // Cancel: the dialog's server values go back to the global settings.
    void RestoreGlobals() const;

    std::string server = "127.0.0.1";
    int port = 80;
    bool https = false;
    int timeout = 30;
    std::string user = kInitialAccount;
    std::string password; // memory only
    bool autoLogin = true;
    bool firstUse = false;

private:
    void PushGlobals() const;
    void RemoveServer(const std::string& entry);

    std::vector<std::string> m_servers;
    std::map<std::string, RecentServer> m_records;
};

} // namespace session
