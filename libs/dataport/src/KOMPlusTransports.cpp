// The transport table (port and protocol to application name) and the
// do-not-scan subnets of the store.
#include "KOMPlusInternal.h"

using namespace dataport::komplus;

// Stores transports and do-not-scan subnets as two kinds of the common settings rows, reached
// through table(*this). A transport is keyed by port and upper-case protocol, a subnet by its
// text. A lookup takes two steps, findId for the row and get for the record, with id 0 meaning not
// found. The list calls that delete entries or add subnets carry on past a failure and report it
// at the end, while UpsertTransports is a single transaction.
bool KOMPlus::GetTransports(std::vector<STransport>& out) {
    return table(*this).list(kTransportRow, out);
}
bool KOMPlus::AddTransport(STransport& rec) {
    return table(*this).add(kTransportRow, rec);
}
bool KOMPlus::ModifyTransport(const STransport& rec) {
    // The key comes from the new values, so once the port or protocol has been edited, rec.id is
    // the one link to the stored row.
    return table(*this).update(kTransportRow, rec.id, Codec<STransport>::key(rec), rec);
}
bool KOMPlus::DeleteTransports(const std::vector<STransport>& recs) {
    bool all = true;
    for (const auto& r : recs) {
        // remove stands to the left of && so that it still runs after an earlier failure; the
        // other way round the first false would skip the remaining records.
        all = table(*this).remove(kTransportRow, r.id, Codec<STransport>::key(r)) && all;
    }
    return all;
}
bool KOMPlus::FindTransport(int port, const std::string& proto, STransport& out) {
    // findId uses the database without a check, so a closed workspace has to be caught here.
    if (!m_db) {
        return false;
    }
    const int id = table(*this).findId(kTransportRow, transportKey(port, proto));
    return id && table(*this).get(kTransportRow, id, out);
}
// name is written only when the transport is found.
bool KOMPlus::FindApplicationName(int port, const std::string& proto, std::string& name) {
    STransport t;
    if (!FindTransport(port, proto, t)) {
        return false;
    }
    name = t.protocolName;
    return true;
}
// All or nothing: the first record the store refuses rolls back the ones
// written before it.
bool KOMPlus::UpsertTransports(const std::vector<STransport>& recs) {
    if (!m_db) {
        return SetQVErrorFalse("No workspace is open.");
    }
    WorkspaceDb::Transaction t(*m_db);
    // Works on a copy, since the id is replaced below and the caller's list is const.
    for (auto r : recs) {
        STransport existing;
        // The lookup sees what this transaction has already written, so a second record for 80/TCP
        // in the same list updates the first instead of clashing with it.
        if (FindTransport(r.port, r.transportProtocol, existing)) {
            r.id = existing.id;
            if (!ModifyTransport(r)) {
                return false;
            }
        } else {
            // No row matched the key, so an id that came with the record refers to nothing found
            // here and is dropped.
            r.id = 0;
            if (!AddTransport(r)) {
                return false;
            }
        }
    }
    return t.commit();
}

bool KOMPlus::GetDoNotScanMap(std::map<std::string, DoNotScanEntry>& out) {
    out.clear();
    std::vector<DoNotScanEntry> list;
    if (!table(*this).list(kDoNotScanRow, list)) {
        return false;
    }
    for (auto& e : list) {
        out.emplace(e.subnet, e);
    }
    return true;
}
bool KOMPlus::FindDoNotScan(const std::string& subnet) {
    DoNotScanEntry e;
    return FindDoNotScan(subnet, e);
}
bool KOMPlus::FindDoNotScan(const std::string& subnet, DoNotScanEntry& out) {
    if (!m_db) {
        return false;
    }
    const int id = table(*this).findId(kDoNotScanRow, subnet);
    return id && table(*this).get(kDoNotScanRow, id, out);
}
bool KOMPlus::AddDoNotScan(DoNotScanEntry& entry) {
    if (entry.subnet.size() > 23) {
        return SetQVErrorFalse("The subnet \"" + entry.subnet + "\" is too long.");
    }
    return table(*this).add(kDoNotScanRow, entry);
}
bool KOMPlus::ModifyDoNotScan(const DoNotScanEntry& old, const DoNotScanEntry& entry) {
    if (entry.subnet.size() > 23) {
        return SetQVErrorFalse("The subnet \"" + entry.subnet + "\" is too long.");
    }
    return table(*this).update(kDoNotScanRow, old.id, old.subnet, entry);
}
// Accepted entries stay stored even when others are refused; false means that at least one was.
bool KOMPlus::AddDoNotScanList(std::vector<DoNotScanEntry>& entries) {
    bool all = true;
    for (auto& e : entries) {
        all = AddDoNotScan(e) && all;
    }
    return all;
}
bool KOMPlus::DeleteDoNotScan(const DoNotScanEntry& entry) {
    // Id 0 makes remove go by the subnet text, so entry.id is ignored.
    return table(*this).remove(kDoNotScanRow, 0, entry.subnet);
}
bool KOMPlus::DeleteDoNotScanSubnets(const std::vector<std::string>& subnets) {
    bool all = true;
    for (const auto& s : subnets) {
        all = table(*this).remove(kDoNotScanRow, 0, s) && all;
    }
    return all;
}
