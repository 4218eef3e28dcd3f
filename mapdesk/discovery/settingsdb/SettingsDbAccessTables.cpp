// The six device access tables over the workspace settings store: each table
// maps one record kind of the store to grid fields and back. Fields the grid
// does not show (device counts, SNMPv3 settings, a jumpbox's server id) are
// kept from the stored record when a row is written back.
#include "discovery/SettingsDbAccessTables.h"

#include "dataport/KOMPlus.h"

#include "corelib/QVLastError.h"

#include <algorithm>
#include <cstdlib>

namespace discovery {

namespace {

// The last flag marks the field as not editable, so Store refuses changes to the id.
SettingsDbField Id() {
    return {"ID", kFieldInt32, 4, false, false, false};
}
SettingsDbField Text(const char* name, bool required = false, int size = 64) {
    return {name, kFieldText, size, false, required, true};
}
// The first flag makes the field a secret, which CellText masks until it is revealed.
SettingsDbField Secret(const char* name) {
    return {name, kFieldText, 64, true, false, true};
}

// Text without a leading number gives 0, and anything after the digits is ignored.
int Int(const std::string& s) {
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// Ties a record type to its store calls and to the grid. It has no general definition, so using a
// type without a specialization fails to compile. Values and Apply work by position: their order
// must match the field list that MakeAccessTable builds for the same table, with the id at index
// 0.
template <typename T> struct Kind;

template <> struct Kind<KOMP_TelnetInfo> {
    static bool Get(KOMPlus& s, std::vector<KOMP_TelnetInfo>& v) { return s.GetTelnetInfos(v); }
    static bool Add(KOMPlus& s, KOMP_TelnetInfo& r) { return s.AddTelnetInfo(r); }
    static bool Update(KOMPlus& s, const KOMP_TelnetInfo& o, const KOMP_TelnetInfo& n) {
        return s.UpdateTelnetInfo(o, n);
    }
    static bool Delete(KOMPlus& s, const KOMP_TelnetInfo& r) { return s.DeleteTelnetInfo(r); }
    static std::vector<std::string> Values(const KOMP_TelnetInfo& r) {
        return {std::to_string(r.id), r.alias, r.userName, r.password};
    }
    // v[0] is left out on purpose: the id stays that of the stored record, or is given by the
    // store for a new one. The other kinds do the same.
    static void Apply(const std::vector<std::string>& v, KOMP_TelnetInfo& r) {
        r.alias = v[1], r.userName = v[2], r.password = v[3];
    }
};

template <> struct Kind<KOMP_EnablePasswd> {
    static bool Get(KOMPlus& s, std::vector<KOMP_EnablePasswd>& v) { return s.GetEnablePasswords(v); }
    static bool Add(KOMPlus& s, KOMP_EnablePasswd& r) { return s.AddEnablePassword(r); }
    static bool Update(KOMPlus& s, const KOMP_EnablePasswd& o, const KOMP_EnablePasswd& n) {
        return s.UpdateEnablePassword(o, n);
    }
    static bool Delete(KOMPlus& s, const KOMP_EnablePasswd& r) { return s.DeleteEnablePassword(r); }
    static std::vector<std::string> Values(const KOMP_EnablePasswd& r) {
        return {std::to_string(r.id), r.alias, r.userName, r.password};
    }
    // The layout equals that of the logins, ID, alias, user name and password, but the records go
    // through the store's enable password calls.
    static void Apply(const std::vector<std::string>& v, KOMP_EnablePasswd& r) {
        r.alias = v[1], r.userName = v[2], r.password = v[3];
    }
};

template <> struct Kind<KOMP_SnmpRoInfo> {
    static bool Get(KOMPlus& s, std::vector<KOMP_SnmpRoInfo>& v) { return s.GetSnmpRoInfos(v); }
    static bool Add(KOMPlus& s, KOMP_SnmpRoInfo& r) { return s.AddSnmpRoInfo(r); }
    static bool Update(KOMPlus& s, const KOMP_SnmpRoInfo& o, const KOMP_SnmpRoInfo& n) {
        return s.UpdateSnmpRoInfo(o, n);
    }
    static bool Delete(KOMPlus& s, const KOMP_SnmpRoInfo& r) { return s.DeleteSnmpRoInfo(r); }
    // The version travels as a number in text form; its caption, such as v2c, comes from the
    // field's choices when the cell is shown.
    static std::vector<std::string> Values(const KOMP_SnmpRoInfo& r) {
        return {std::to_string(r.id), r.alias, r.roCommunity, std::to_string(r.snmpVersion)};
    }
    static void Apply(const std::vector<std::string>& v, KOMP_SnmpRoInfo& r) {
        r.alias = v[1], r.roCommunity = v[2];
        r.snmpVersion = Int(v[3]);
    }
};

// SNMP read-write communities: the alias and the community (a secret).
template <> struct Kind<KOMP_SnmpRwInfo> {
    static bool Get(KOMPlus& s, std::vector<KOMP_SnmpRwInfo>& v) { return s.GetSnmpRwInfos(v); }
    static bool Add(KOMPlus& s, KOMP_SnmpRwInfo& r) { return s.AddSnmpRwInfo(r); }
    static bool Update(KOMPlus& s, const KOMP_SnmpRwInfo& o, const KOMP_SnmpRwInfo& n) {
        return s.UpdateSnmpRwInfo(o, n);
    }
    static bool Delete(KOMPlus& s, const KOMP_SnmpRwInfo& r) { return s.DeleteSnmpRwInfo(r); }
    static std::vector<std::string> Values(const KOMP_SnmpRwInfo& r) {
        return {std::to_string(r.id), r.alias, r.rwCommunity};
    }
    static void Apply(const std::vector<std::string>& v, KOMP_SnmpRwInfo& r) {
        r.alias = v[1], r.rwCommunity = v[2];
    }
};

template <> struct Kind<KOMP_TelnetProxy> {
    static bool Get(KOMPlus& s, std::vector<KOMP_TelnetProxy>& v) { return s.GetTelnetProxies(v); }
    static bool Add(KOMPlus& s, KOMP_TelnetProxy& r) { return s.AddTelnetProxy(r); }
    static bool Update(KOMPlus& s, const KOMP_TelnetProxy& o, const KOMP_TelnetProxy& n) {
        return s.UpdateTelnetProxy(o, n);
    }
    static bool Delete(KOMPlus& s, const KOMP_TelnetProxy& r) { return s.DeleteTelnetProxy(r); }
    static std::vector<std::string> Values(const KOMP_TelnetProxy& r) {
        return {std::to_string(r.id), r.alias, r.address, std::to_string(r.mode), r.userName, r.password};
    }
    // The mode sits at index 3, between the address and the user name, although it is assigned
    // last. The server id is not among the values, so r keeps its own.
    static void Apply(const std::vector<std::string>& v, KOMP_TelnetProxy& r) {
        r.alias = v[1], r.address = v[2], r.userName = v[4], r.password = v[5];
        r.mode = Int(v[3]);
    }
};

template <> struct Kind<KOMP_Appliance> {
    static bool Get(KOMPlus& s, std::vector<KOMP_Appliance>& v) { return s.GetAppliances(v); }
    static bool Add(KOMPlus& s, KOMP_Appliance& r) { return s.AddAppliance(r); }
    static bool Update(KOMPlus& s, const KOMP_Appliance& o, const KOMP_Appliance& n) {
        return s.UpdateAppliance(o, n);
    }
    static bool Delete(KOMPlus& s, const KOMP_Appliance& r) { return s.DeleteAppliance(r); }
    static std::vector<std::string> Values(const KOMP_Appliance& r) {
        return {std::to_string(r.id), r.alias, r.address, std::to_string(r.port), r.userName, r.password};
    }
    // The port is at index 3 and goes through Int, while the text fields are copied as they are.
    static void Apply(const std::vector<std::string>& v, KOMP_Appliance& r) {
        r.alias = v[1], r.address = v[2], r.userName = v[4], r.password = v[5];
        r.port = Int(v[3]);
    }
};

// Adds the last recorded error text, if there is one, so this must be called right after the
// failing store call, before another call can replace that text.
std::string StoreError(const std::string& what) {
    const std::string& text = QVLastError::Instance()->GetLastErrorText();
    return text.empty() ? what : what + " " + text;
}

// Replaces the table's rows with the store's records. Reset comes after the read has succeeded, so
// a failure leaves the present rows and edits in place.
template <typename T> bool Load(KOMPlus& store, SettingsDbTable& table, std::string& error) {
    std::vector<T> list;
    if (!Kind<T>::Get(store, list)) {
        error = StoreError("Failed to read '" + table.CName() + "'.");
        return false;
    }
    std::vector<SettingsDbRow> rows;
    // Rows are entered as unchanged, so a save that follows has nothing to write for them.
    for (const T& rec : list)
        rows.push_back({rec.id, Kind<T>::Values(rec), false});
    table.Reset(std::move(rows));
    return true;
}

// Removed records first, so that a name freed by a removal can be taken by a
// changed or added row of the same save.
template <typename T> bool Save(KOMPlus& store, const SettingsDbTable& table, std::string& error) {
    // The store is read again because the grid holds only the shown fields: updates and deletions
    // need the full stored record, and the one read now includes what has changed since the table
    // was loaded.
    std::vector<T> stored;
    if (!Kind<T>::Get(store, stored)) {
        error = StoreError("Failed to read '" + table.CName() + "'.");
        return false;
    }
    auto find = [&](int id) -> const T* {
        auto it = std::find_if(stored.begin(), stored.end(), [id](const T& r) { return r.id == id; });
        return it == stored.end() ? nullptr : &*it;
    };
    for (int id : table.RemovedIds()) {
        const T* old = find(id);
        // A record that is already gone from the store needs no deletion and is not an error.
        if (old && !Kind<T>::Delete(store, *old)) {
            error =
                StoreError("Failed to remove record " + std::to_string(id) + " of '" + table.CName() + "'.");
            return false;
        }
    }
    for (int row = 0; row < table.RowCount(); ++row) {
        const SettingsDbRow& r = table.Row(row);
        if (!r.changed)
            continue;
        const std::string where = "row " + std::to_string(row) + " of '" + table.CName() + "'";
        // Changed rows that came from the store are updated, new ones are added. A missing record
        // is an error here, unlike for a removal, because the user's edit would have nowhere to
        // go.
        if (!r.added) {
            const T* old = find(r.recordId);
            if (!old) {
                error = "Failed to save " + where + ": its record is no longer in the workspace.";
                return false;
            }
            // Starting from a copy of the stored record is what keeps the fields the grid does not
            // show; Apply then overwrites the shown ones.
            T rec = *old;
            Kind<T>::Apply(r.values, rec);
            if (!Kind<T>::Update(store, *old, rec)) {
                error = StoreError("Failed to save " + where + ".");
                return false;
            }
        } else {
            // The id shown in the grid is not passed on, so it can differ from the one the record
            // has after the save. SaveAccessTables reads the table again, which brings in the
            // store's ids.
            T rec{}; // the store gives it an id of its own
            Kind<T>::Apply(r.values, rec);
            if (!Kind<T>::Add(store, rec)) {
                error = StoreError("Failed to add " + where + ".");
                return false;
            }
        }
    }
    return true;
}

// Turns a table id known at run time into a record type. The empty record handed to f serves just
// to carry its type, which callers take with decltype. An unknown id gives false without calling
// f, so no error text is set.
template <typename F> bool Dispatch(int tableId, F&& f) {
    switch (tableId) {
    case kTableTelnetInfo:
        return f(KOMP_TelnetInfo{});
    case kTableEnablePassword:
        return f(KOMP_EnablePasswd{});
    case kTableSnmpRo:
        return f(KOMP_SnmpRoInfo{});
    case kTableSnmpRw:
        return f(KOMP_SnmpRwInfo{});
    case kTableJumpbox:
        return f(KOMP_TelnetProxy{});
    case kTableAppliance:
        return f(KOMP_Appliance{});
    default:
        return false;
    }
}

} // namespace

// The list is built once, on first use, and its order is the order of the tabs. GetDataBaseTable
// also searches it, so a table missing here cannot be found by name.
const std::vector<AccessTableTab>& AccessTableTabs() {
    static const std::vector<AccessTableTab> tabs{
        {"Appliance", kTableAppliance},
        {"Jumpbox", kTableJumpbox},
        {"SNMP RW Community String", kTableSnmpRw},
        {"SNMP RO Community String", kTableSnmpRo},
        {"Enable Password", kTableEnablePassword},
        {"Telnet Info", kTableTelnetInfo},
    };
    return tabs;
}

bool IsAccessTableAvailable(int tableId) {
    // Builds a table to see whether the id has a case in MakeAccessTable, then drops it, so the
    // two cannot disagree.
    return MakeAccessTable(tableId) != nullptr;
}

// Builds an empty table with its fields; LoadAccessTable fills it. When a field is added or moved,
// change Values and Apply of the matching Kind as well, since they use the same positions. An
// unknown id gives null.
std::unique_ptr<SettingsDbTable> MakeAccessTable(int tableId) {
    switch (tableId) {
    case kTableTelnetInfo:
        return std::make_unique<SettingsDbTable>(
            tableId, "TelnetInfo",
            std::vector<SettingsDbField>{Id(), Text("Alias", true), Text("UserName"), Secret("Password")});
    case kTableEnablePassword:
        return std::make_unique<SettingsDbTable>(
            tableId, "EnablePasswd",
            std::vector<SettingsDbField>{Id(), Text("Alias", true), Text("UserName"), Secret("Password")});
    case kTableSnmpRo: {
        // The version is not editable in the grid. New records take the first choice, as
        // InitRecordDefault does for fields with choices, so they start as v2c; moving the entries
        // changes that default.
        SettingsDbField version{"Version", kFieldInt32, 4, false, false, false};
        version.choices = {{2, "v2c"}, {1, "v1"}, {3, "v3"}};
        return std::make_unique<SettingsDbTable>(
            tableId, "SnmpRoInfo",
            std::vector<SettingsDbField>{Id(), Text("Alias", true), Secret("Community"), version});
    }
    case kTableSnmpRw:
        return std::make_unique<SettingsDbTable>(
            tableId, "SnmpRwInfo",
            std::vector<SettingsDbField>{Id(), Text("Alias", true), Secret("Community")});
    case kTableJumpbox: {
        SettingsDbField mode{"Mode", kFieldInt32, 4, false, false, true};
        // SSH stands first and is therefore the mode of a new jumpbox.
        mode.choices = {{KOMP_TelnetProxy::SSH, "SSH"}, {KOMP_TelnetProxy::Telnet, "Telnet"}};
        return std::make_unique<SettingsDbTable>(
            tableId, "TelnetProxy",
            std::vector<SettingsDbField>{Id(), Text("Alias", true), Text("Address", true, 40), mode,
                                         Text("UserName"), Secret("Password")});
    }
    case kTableAppliance: {
        // The port has no list of choices, so a typed value is checked as a number of its type.
        SettingsDbField port{"Port", kFieldUInt16, 2, false, false, true};
        return std::make_unique<SettingsDbTable>(
            tableId, "Appliance",
            std::vector<SettingsDbField>{Id(), Text("Alias", true), Text("Address", true, 40), port,
                                         Text("UserName"), Secret("Password")});
    }
    default:
        return nullptr;
    }
}

bool LoadAccessTable(KOMPlus& store, SettingsDbTable& table, std::string& error) {
    return Dispatch(table.TableId(), [&](auto kind) { return Load<decltype(kind)>(store, table, error); });
}

// Saves the modified tables inside one SaveTogether call, so that they succeed or fail as a unit.
// Until that has succeeded the tables themselves are not touched: after a failure they still hold
// their edits and can be saved again.
bool SaveAccessTables(KOMPlus& store, const std::vector<SettingsDbTable*>& tables, std::string& error) {
    const bool saved = store.SaveTogether([&] {
        for (SettingsDbTable* t : tables)
            if (t->IsModified() &&
                !Dispatch(t->TableId(), [&](auto kind) { return Save<decltype(kind)>(store, *t, error); }))
                return false;
        return true;
    });
    if (!saved) {
        // An empty text means that no table reported the failure, for instance when SaveTogether
        // itself returned false.
        if (error.empty())
            error = StoreError("Failed to save the device access tables.");
        return false;
    }
    // Reading back clears the edit marks and the list of removed ids and picks up the ids the
    // store gave to new records. Rows also return to the store's order, so row numbers from before
    // the save no longer apply.
    for (SettingsDbTable* t : tables)
        if (t->IsModified() && !LoadAccessTable(store, *t, error))
            return false;
    return true;
}

} // namespace discovery
