// SNMP read-write communities of the workspace settings store: rows of their
// own kind keyed by alias, the community sealed with the user's key like
// every other secret of the store.
#include "KOMPlusInternal.h"

namespace dataport::komplus {

template <> struct Codec<KOMP_SnmpRwInfo> {
    static std::string key(const KOMP_SnmpRwInfo& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_SnmpRwInfo& r) { return {r.alias}; }
    static std::vector<std::string> secrets(const KOMP_SnmpRwInfo& r) { return {r.rwCommunity}; }
    static KOMP_SnmpRwInfo make(int id, const std::vector<std::string>& f,
                                const std::vector<std::string>& s) {
        return {id, at(f, 0), at(s, 0)};
    }
};

} // namespace dataport::komplus

using dataport::komplus::kSnmpRw;

bool KOMPlus::GetSnmpRwInfos(std::vector<KOMP_SnmpRwInfo>& out) {
    return table(*this).list(kSnmpRw, out);
}
bool KOMPlus::AddSnmpRwInfo(KOMP_SnmpRwInfo& rec) {
    return table(*this).add(kSnmpRw, rec);
}
bool KOMPlus::UpdateSnmpRwInfo(const KOMP_SnmpRwInfo& o, const KOMP_SnmpRwInfo& n) {
    return table(*this).update(kSnmpRw, o.id, o.alias, n);
}
bool KOMPlus::DeleteSnmpRwInfo(const KOMP_SnmpRwInfo& rec) {
    return table(*this).remove(kSnmpRw, rec.id, rec.alias);
}
