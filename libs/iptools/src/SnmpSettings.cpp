// The SNMP defaults kept in the user's global settings.
#include "iptools/Snmp.h"

#include "corelib/CGlobalSet.h"

namespace iptools {

std::string DefaultCommunity() {
    return CGlobalSet::GetConf().GetStringValue(kSettingsSection, kCommunityKey, "");
}

} // namespace iptools
