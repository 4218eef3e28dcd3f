// The map preferences, over the user's settings file.
#include "centres/PreferenceSettings.h"

#include "corelib/CConf.h"

#include <algorithm>

PreferenceSettings& PreferenceSettings::Instance() {
    static PreferenceSettings settings;
    return settings;
}

// Instance() holds a function-local static, so this runs at program exit. It writes the file only
// when a setter changed something that has not been saved since.
PreferenceSettings::~PreferenceSettings() {
    if (m_modified)
        Save();
}

void PreferenceSettings::Load() {
    const CConf conf(kFileName);
    m_dbClickAction = conf.GetIntValue(kSection, kKeyDBClickRouterAction, kActionConfigFile);
    // The width is at least 1: a stored 0 or -3 is raised to 1 here.
    m_autoLinkWidth = std::max(1, conf.GetIntValue(kSection, kKeyAutoLinkWidth, 1));
    m_loaded = true;
}

bool PreferenceSettings::Save() {
    CConf conf(kFileName);
    const bool ok = conf.SetValue(kSection, kKeyDBClickRouterAction, m_dbClickAction) &&
                    conf.SetValue(kSection, kKeyAutoLinkWidth, m_autoLinkWidth);
    // A failed write keeps the flag set, so the destructor tries once more. The two writes are
    // chained, so the width is not written when the click action could not be.
    if (ok)
        m_modified = false;
    return ok;
}

int PreferenceSettings::GetDBClickRouterAction() {
    LoadOnce();
    return m_dbClickAction;
}

void PreferenceSettings::SetDBClickRouterAction(int action) {
    LoadOnce();
    if (action != m_dbClickAction) {
        m_dbClickAction = action;
        m_modified = true;
    }
}

int PreferenceSettings::GetAutoLinkWidth() {
    LoadOnce();
    return m_autoLinkWidth;
}

void PreferenceSettings::SetAutoLinkWidth(int width) {
    LoadOnce();
    if (width != m_autoLinkWidth) {
        m_autoLinkWidth = std::max(1, width);
        m_modified = true;
    }
}
