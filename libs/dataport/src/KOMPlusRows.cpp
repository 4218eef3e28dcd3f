// The settings rows' codec helpers and the table operations that do not
// depend on the record kind.
#include "KOMPlusInternal.h"

#include "corelib/SecretBox.h"
#include "corelib/StrFormat.h"

namespace dataport::komplus {

// Gives the settings tables their common text format, their sealing of secrets and the operations
// that work for any record kind. Secrets travel as a list of fields that join turns into one text
// for the box to seal, and split undoes this after opening. Rows of settings_entries are addressed
// by kind together with an id or a text key, and id 0 stands for no row throughout. remove and
// swap check for an open workspace themselves, while findId expects its caller to have done so.
log4cpp::Category& logger() {
    return log4cpp::Category::getInstance("dataport");
}

// The table name is pasted into the SQL because SQLite cannot bind one, so it must be a fixed name
// from the code. missing is the error text for an id that has no row.
bool deleteRowById(WorkspaceDb& db, const char* table, int id, const std::string& missing) {
    WorkspaceDb::Transaction t(db);
    SqlStatement del(db.handle(), (std::string("DELETE FROM ") + table + " WHERE id = ?").c_str());
    del.bind(1, id);
    if (!del.exec())
        return false;
    if (sqlite3_changes(db.handle()) != 1)
        return SetQVErrorFalse(missing);
    return t.commit();
}

const char* kindName(int kind) {
    switch (kind) {
    case kLogin:
        return "login";
    case kEnablePw:
        return "enable password";
    case kSnmpRo:
        return "SNMP entry";
    case kServer:
        return "network server";
    case kJumpbox:
        return "jumpbox";
    case kLocalLogin:
        return "local login";
    case kLocalJumpbox:
        return "local jumpbox";
    case kTransportRow:
        return "transport";
    case kDoNotScanRow:
        return "do-not-scan subnet";
    case kDeviceSettingRow:
        return "device setting";
    case kVendorModelRow:
        return "vendor model";
    case kSnmpRw:
        return "SNMP read-write entry";
    }
    return "entry";
}

// Escaping keeps a tab inside a field from looking like the separator: the fields a, tab, b and
// then c give one real tab, before the c. An empty list and a single empty field both give an
// empty text.
std::string join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            out += '\t';
        }
        for (char c : fields[i]) {
            if (const char* escaped = StlHelper::backslashEscape(c)) {
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Starts with one field, so an empty text gives one empty field and n separators give n + 1
// fields.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            // Only a bare tab separates. An escaped one is consumed below together with its
            // backslash and never reaches this test.
            out.emplace_back();
        } else if (c == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            // A character without a special meaning stands for itself, which turns a doubled
            // backslash back into one. A lone backslash at the very end of the text is kept as it
            // is.
            out.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Missing, empty, non-numeric and out-of-range fields all read as 0. std::stoi stops at the first
// character that does not fit, so 12ab reads as 12.
int toInt(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size() || f[i].empty()) {
        return 0;
    }
    try {
        return std::stoi(f[i]);
    } catch (...) {
        return 0;
    }
}
// Gives an empty text past the end, so a codec can read a row with fewer fields, or the empty list
// from openSecrets, without checks of its own.
std::string at(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? f[i] : std::string();
}
std::string cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// Port 80 with tcp or TCP gives 80/TCP, so the spelling of the protocol cannot create a second
// entry.
std::string transportKey(int port, const std::string& proto) {
    std::string p = proto;
    for (auto& c : p) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return std::to_string(port) + "/" + p;
}

bool hasSecret(const std::vector<std::string>& secrets) {
    for (const auto& s : secrets) {
        if (!s.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace dataport::komplus

using namespace dataport::komplus;

// With no secret to keep, sealed stays empty and the box is not used; openSecrets reads the empty
// text back as no secrets.
bool KOMPlusAccess::sealSecrets(const std::vector<std::string>& secrets, std::string& sealed) {
    sealed.clear();
    if (!hasSecret(secrets)) {
        return true;
    }
    // A secret that cannot be sealed is not stored at all.
    return s.box().Seal(join(secrets), sealed);
}

// Returns an empty list both when nothing was stored and when the box cannot open the text, so the
// record still loads, only without its secrets.
std::vector<std::string> KOMPlusAccess::openSecrets(const std::string& sealed) {
    if (sealed.empty()) {
        return {};
    }
    std::string plain;
    if (!s.box().Open(sealed, plain)) {
        logger().warn("a stored secret could not be opened with this user's key");
        return {};
    }
    return split(plain);
}

// Returns 0 when no row matches. s.m_db is used unchecked.
int KOMPlusAccess::findId(int kind, const std::string& key) {
    SqlStatement q(s.m_db->handle(), "SELECT id FROM settings_entries WHERE kind = ? AND entry_key = ?");
    q.bind(1, kind).bind(2, key);
    return q.step() ? static_cast<int>(q.columnInt(0)) : 0;
}

// A nonzero id decides alone which row goes, and key then serves only the log line; with id 0 the
// key decides. The kind is part of both conditions, so an id of another kind removes nothing.
bool KOMPlusAccess::remove(int kind, int id, const std::string& key) {
    if (!s.m_db) {
        return SetQVErrorFalse("No workspace is open.");
    }
    WorkspaceDb::Transaction t(*s.m_db);
    SqlStatement del(s.m_db->handle(), id ? "DELETE FROM settings_entries WHERE kind = ? AND id = ?"
                                          : "DELETE FROM settings_entries WHERE kind = ? AND entry_key = ?");
    del.bind(1, kind);
    if (id) {
        del.bind(2, id);
    } else {
        del.bind(2, key);
    }
    if (!del.exec()) {
        return false;
    }
    // No matching row is not a store failure: the transaction still commits, but the result is
    // false and nothing is logged.
    const bool removed = sqlite3_changes(s.m_db->handle()) > 0;
    if (!t.commit()) {
        return false;
    }
    if (removed) {
        logger().info("deleted %s \"%s\"", kindName(kind), key.c_str());
    }
    return removed;
}

// Exchanges the positions and leaves the ids alone, so references by id stay valid. Rows at
// positions 1 and 2 end up at 2 and 1.
bool KOMPlusAccess::swap(int kind, int id1, int id2) {
    if (!s.m_db || id1 == id2) {
        return false;
    }
    WorkspaceDb::Transaction t(*s.m_db);
    SqlStatement q(s.m_db->handle(), "SELECT position FROM settings_entries WHERE kind = ? AND id = ?");
    int64_t p1 = 0, p2 = 0;
    if (!q.bind(1, kind).bind(2, id1).step()) {
        return false;
    }
    // The value must be taken before the reset, as a column can be read only while its row is
    // current.
    p1 = q.columnInt(0);
    q.reset();
    if (!q.bind(1, kind).bind(2, id2).step()) {
        return false;
    }
    p2 = q.columnInt(0);
    SqlStatement up(s.m_db->handle(), "UPDATE settings_entries SET position = ? WHERE kind = ? AND id = ?");
    // After the first update both rows hold p2. The transaction keeps that state from being stored
    // if the second update fails.
    if (!up.bind(1, p2).bind(2, kind).bind(3, id1).exec() ||
        !up.bind(1, p1).bind(2, kind).bind(3, id2).exec()) {
        return false;
    }
    return t.commit();
}
