// The vendor model table of the store: the driver rows (vendor and model) and
// the definitions keyed by OID, with the merge of a downloaded list.
#include "KOMPlusInternal.h"

#include <algorithm>

using namespace dataport::komplus;

// Serves two record types from the rows of one kind: KOMP_VendorModel for the driver rows and
// SVendorModel for the definitions, which must have an OID. GetVendorModels hides the rows without
// one, and MergeVendorModels starts from that filtered list to decide for each incoming definition
// whether to add, replace or skip it. Definitions are updated and deleted by their key, not by id.
bool KOMPlus::GetVendorModelRows(std::vector<KOMP_VendorModel>& out) {
    return table(*this).list(kVendorModelRow, out);
}
// Updates rows that have an id and adds the others. A failure does not stop the rest, and stored
// rows missing from the list are not deleted.
bool KOMPlus::SetVendorModelRows(std::vector<KOMP_VendorModel>& rows) {
    bool all = true;
    for (KOMP_VendorModel& row : rows) {
        if (row.id != 0) {
            all = table(*this).update(kVendorModelRow, row.id, Codec<KOMP_VendorModel>::key(row), row) && all;
        } else {
            all = table(*this).add(kVendorModelRow, row) && all;
        }
    }
    return all;
}
bool KOMPlus::DriverIsUsedByVendorModelTable(const std::string& driverId) {
    std::vector<KOMP_VendorModel> rows;
    // An empty id must not count as used, or it would match the rows that have no driver. A table
    // that cannot be read also gives false.
    if (driverId.empty() || !GetVendorModelRows(rows)) {
        return false;
    }
    for (const KOMP_VendorModel& row : rows) {
        if (row.driverId == driverId) {
            return true;
        }
    }
    return false;
}
bool KOMPlus::GetVendorModels(std::vector<SVendorModel>& out) {
    std::vector<SVendorModel> rows;
    if (!table(*this).list(kVendorModelRow, rows)) {
        out.clear();
        return false;
    }
    out.clear();
    for (SVendorModel& row : rows) {
        if (!row.oid.empty()) {
            out.push_back(std::move(row));
        }
    }
    return true;
}
bool KOMPlus::AddVendorModel(SVendorModel& rec) {
    if (rec.oid.empty()) {
        return SetQVErrorFalse("A vendor model definition needs an OID.");
    }
    return table(*this).add(kVendorModelRow, rec);
}
bool KOMPlus::UpdateVendorModel(const SVendorModel& rec) {
    if (rec.oid.empty()) {
        return SetQVErrorFalse("A vendor model definition needs an OID.");
    }
    const std::string key = Codec<SVendorModel>::key(rec);
    // Id 0 leaves the key to find the row, so rec.id need not be filled in.
    return table(*this).update(kVendorModelRow, 0, key, rec);
}
bool KOMPlus::DeleteVendorModel(const SVendorModel& rec) {
    if (rec.oid.empty()) {
        return SetQVErrorFalse("A vendor model definition needs an OID.");
    }
    return table(*this).remove(kVendorModelRow, 0, Codec<SVendorModel>::key(rec));
}
// Matches by OID and carries on past a record that the store refuses. added and changed list only
// what was really written, and those records stay stored even when the result is false.
bool KOMPlus::MergeVendorModels(const std::vector<SVendorModel>& in, std::vector<SVendorModel>& added,
                                std::vector<SVendorModel>& changed) {
    added.clear();
    changed.clear();
    std::vector<SVendorModel> stored;
    if (!GetVendorModels(stored)) {
        return false;
    }
    bool all = true;
    for (const SVendorModel& incoming : in) {
        if (incoming.oid.empty()) {
            continue;
        }
        auto known = std::find_if(stored.begin(), stored.end(),
                                  [&](const SVendorModel& s) { return s.oid == incoming.oid; });
        if (known == stored.end()) {
            SVendorModel rec = incoming;
            rec.id = 0;
            // Marked as unmodified, so that a later merge may replace it if it follows updates.
            rec.modified = 0;
            if (table(*this).add(kVendorModelRow, rec)) {
                added.push_back(rec);
                // Keeps the working list in step, so a repeated OID in the input meets the record
                // just added. The insertion may invalidate known, which is not used again in this
                // round.
                stored.push_back(rec);
            } else {
                all = false;
            }
            continue;
        }
        // A definition taken off auto update or changed by hand is left alone, and this does not
        // count as a failure.
        if (!known->autoUpdate || known->modified) {
            continue;
        }
        SVendorModel rec = incoming;
        // The stored id and driver survive the update, and so does the stored icon if the incoming
        // record has none. The other fields, autoUpdate among them, come from the incoming record.
        rec.id = known->id;
        rec.driver = known->driver;
        rec.modified = 0;
        if (rec.icon.empty()) {
            rec.icon = known->icon;
        }
        // Compared only after the stored values were carried over; otherwise the differing id
        // alone could make an unchanged definition look new.
        if (rec == *known) {
            continue;
        }
        if (table(*this).update(kVendorModelRow, rec.id, Codec<SVendorModel>::key(*known), rec)) {
            changed.push_back(rec);
            *known = rec;
        } else {
            all = false;
        }
    }
    return all;
}
