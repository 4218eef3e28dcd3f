// The access settings of the open workspace as the settings dialog shows and
// edits them: the five credential lists (logins, enable passwords, SNMP
// read-only entries, network servers, jumpboxes; the local CLI mode has its
// own logins and jumpboxes), their display rows and the checks and stores of
// one entry. Every change goes to KOMPlus at once; this class keeps only the
// copies the list rows stand for. Secrets never leave it: rows show a mask,
// and an entry handed out for editing carries no secret.
#pragma once

#include "dataport/KOMPlus.h"

#include <string>
#include <vector>

namespace discovery {

// Credential kinds, numbered as the store and the tabs number them.
enum AccessKind { kLogin = 0, kEnable = 1, kSnmp = 2, kServer = 3, kJumpbox = 4 };

struct ListColumn {
    std::string title;
    int width = 100;
};

// One entry as the entry dialog edits it. `secret` is the password (the
// community of an SNMP entry); `port` is text so that bad input can be named.
struct AccessEntryValues {
    std::string alias;
    std::string userName;
    std::string secret;
    std::string confirm;
    std::string address;
    std::string port;
    int mode = KOMP_TelnetProxy::SSH; // jumpboxes
    int snmpVersion = 2;              // SNMP entries
    KOMP_Snmpv3 v3;                   // a new SNMPv3 entry's settings
};

// The fields of an entry dialog, for the focus after a refusal.
enum class EntryField { None, Alias, UserName, Secret, Address, Port };

// Why an entry was refused: the message box to show and where to go next.
struct EntryProblem {
    std::string text;
    std::string caption;
    unsigned icon = 0; // MB_ICON...
    EntryField field = EntryField::None;
    bool clearSecrets = false; // a mismatch empties both secret fields
};

class AccessSettingsLists {
public:
    AccessSettingsLists(KOMPlus& store, bool local) : m_store(store), m_local(local) {}

    bool IsLocal() const { return m_local; }
    // False while no workspace is bound to the store.
    bool IsAvailable() const { return m_store.IsAttached(); }
    // The kinds of the tabs in order: all five, or logins and jumpboxes locally.
    std::vector<int> Kinds() const;
    static std::string TabLabel(int kind, bool local, bool sharedWorkspace);
    static std::string Description(int kind, bool local);
    static std::string EntryCaption(int kind, bool local);
    std::vector<ListColumn> Columns(int kind) const;

    // Fetches the kind's list from the store; false (and an empty list) when
    // the store refuses.
    bool Load(int kind);
    int Count(int kind) const;
    // The cells of every row of the last load, in list order.
    std::vector<std::vector<std::string>> Rows(int kind) const;
    // The entry at a row for editing, without its secret.
    bool Entry(int kind, int row, AccessEntryValues& out) const;
    bool HasSecret(int kind, int row) const;
    // The network server's address at a row (empty when there is none).
    std::string ServerAddress(int row) const;

    // Checks and stores one entry: a new one (row -1) or the entry at a row,
    // whose alias stays and whose secret stays when none is typed. Offline,
    // nothing is stored. Loads the kind again on success.
    bool Save(int kind, int row, const AccessEntryValues& values, EntryProblem& problem);
    // Removes the entry at a row; loads the kind again.
    bool Remove(int kind, int row);
    // Exchanges the stored places of the entries at two rows; loads the kind
    // again. False for equal rows or a row beyond the list.
    bool Swap(int kind, int rowA, int rowB);
    // Counts again how many devices use each entry of a kind; loads it again.
    bool Recount(int kind);

    // The first of logins, enable passwords, SNMP entries and network servers
    // that is empty (shared lists), or -1 when none is or the store is unbound.
    int FirstMissingKind();

    // Whether leaving the wizard's credentials step first reminds of missing
    // credentials. On until the engineer switches it off in the reminder.
    static bool IsReminderOn();
    static bool SetReminder(bool on);

private:
    bool Check(int kind, bool isNew, bool hasStoredSecret, const AccessEntryValues& v, EntryProblem& p) const;
    bool Store(int kind, int row, const AccessEntryValues& v, EntryProblem& p);

    KOMPlus& m_store;
    bool m_local;
    std::vector<KOMP_TelnetInfo> m_logins;
    std::vector<KOMP_EnablePasswd> m_enables;
    std::vector<KOMP_SnmpRoInfo> m_snmps;
    std::vector<KOMP_Appliance> m_servers;
    std::vector<KOMP_TelnetProxy> m_jumpboxes;
};

} // namespace discovery
