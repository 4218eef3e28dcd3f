// The records of the local copies the program made of workspace folders, in
// the user's settings; see LocalCopies.h.
#include "shell/LocalCopies.h"

#include "corelib/CConf.h"
#include "corelib/QVGuid2.h"

#include <algorithm>
#include <vector>

namespace shell {

namespace {
// "<folder>|<id>" in the keys 1, 2, ... of [LocalCopies].
constexpr const char* kCopiesSection = "LocalCopies";

bool CopyRecordOf(const std::string& record, const std::string& folder, QVGuid2& id) {
    const auto bar = record.rfind('|');
    return bar != std::string::npos && record.compare(0, bar, folder) == 0 && bar == folder.size() &&
           id.FromString(record.substr(bar + 1));
}

// The first key of [LocalCopies] no record uses (records may have been removed by hand).
std::string FreeCopyKey(const CConf& conf) {
    const std::vector<std::string> keys = conf.GetIniSectionAllKey(kCopiesSection);
    for (size_t n = 1;; ++n)
        if (std::find(keys.begin(), keys.end(), std::to_string(n)) == keys.end())
            return std::to_string(n);
}

} // namespace

bool FindLocalCopy(const CConf& conf, const std::string& folder, QVGuid2& id) {
    for (const std::string& key : conf.GetIniSectionAllKey(kCopiesSection))
        if (CopyRecordOf(conf.GetStringValue(kCopiesSection, key, ""), folder, id))
            return true;
    return false;
}

// An older user folder knows its copy only by [global] LastLocalCopy, which the
// next copy of another folder overwrites: the record joins [LocalCopies] as soon
// as it is seen, so that the copy is still reopened after that.
void AdoptOlderLocalCopy(CConf& conf) {
    const std::string record = conf.GetStringValue("global", "LastLocalCopy", "");
    const auto bar = record.rfind('|');
    QVGuid2 id;
    if (bar == std::string::npos || !id.FromString(record.substr(bar + 1)))
        return;
    if (FindLocalCopy(conf, record.substr(0, bar), id))
        return;
    conf.SetValue(kCopiesSection, FreeCopyKey(conf), record);
}

void RememberLocalCopy(CConf& conf, const std::string& folder, const QVGuid2& id) {
    const std::string record = folder + "|" + id.ToString();
    std::string key;
    QVGuid2 old;
    for (const std::string& k : conf.GetIniSectionAllKey(kCopiesSection))
        if (CopyRecordOf(conf.GetStringValue(kCopiesSection, k, ""), folder, old))
            key = k;
    conf.SetValue(kCopiesSection, key.empty() ? FreeCopyKey(conf) : key, record);
    conf.SetValue("global", "LastLocalCopy", record);
}

} // namespace shell
