// The local copies of workspace folders that start-up made: one record per
// folder in [LocalCopies] of the user's settings ("<folder>|<id>"), so that
// each folder's copy is reopened whatever folders were opened in between; an
// older user folder has one record in [global] LastLocalCopy.
#pragma once

#include <string>

class CConf;
class QVGuid2;

namespace shell {

// The copy made of `folder`, if any.
bool FindLocalCopy(const CConf& conf, const std::string& folder, QVGuid2& id);
// Takes an older user folder's LastLocalCopy into [LocalCopies].
void AdoptOlderLocalCopy(CConf& conf);
// Records `id` as the copy of `folder` (and as the last copy made).
void RememberLocalCopy(CConf& conf, const std::string& folder, const QVGuid2& id);

} // namespace shell
