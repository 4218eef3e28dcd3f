// The run's environment: flags set by the session and the edition read from
// the global settings.
#include "corelib/QVEnvironment.h"

#include "corelib/CGlobalSet.h"

#ifndef MAPDESK_VERSION_MAJOR
// Works out the version and edition that the program reports. Instance builds the one environment
// on first use, and its constructor joins the version numbers of the build with two edition
// numbers from the global settings. An edition becomes text only on request, through a table
// lookup.
#define MAPDESK_VERSION_MAJOR 0
#define MAPDESK_VERSION_MINOR 1
#define MAPDESK_VERSION_BUILD 0
#endif

namespace {
struct RunModelName {
    int model;
    const char* shortName;
    const char* fullName;
};
constexpr RunModelName kRunModels[] = {
    {1, "Standard", "Standard Edition"},
    {2, "Desktop", "Desktop Edition"},
    {3, "Desktop Pro", "Desktop Professional Edition"},
    {4, "Enterprise", "Enterprise Server Edition"},
    {5, "Lite", "Lite Edition"},
    {6, "Tutorial", "Tutorial Edition"},
};
} // namespace

std::string CVersion::ToString() const {
    return std::to_string(m_major) + "." + std::to_string(m_minor) + "." + std::to_string(m_build);
}

std::string CVersion::GetRunModelStr() const {
    // A number without a row, such as 7, falls through to Unknown.
    for (const auto& r : kRunModels)
        if (r.model == m_runModel)
            return r.shortName;
    return "Unknown";
}

std::string CVersion::GetRunModelFullStr() const {
    for (const auto& r : kRunModels)
        if (r.model == m_runModel)
            return r.fullName;
    return "Unknown";
}

QVEnvironment::QVEnvironment() {
    CConf& conf = CGlobalSet::GetConf();
    int model = conf.GetIntValue("Version", "RunModel", 4);
    // The running edition is the fallback for the shown one, so with neither value set both are 4,
    // Enterprise.
    int shown = conf.GetIntValue("Version", "RunModelShow", model);
    m_version = CVersion(MAPDESK_VERSION_MAJOR, MAPDESK_VERSION_MINOR, MAPDESK_VERSION_BUILD, model);
    m_versionShow = CVersion(MAPDESK_VERSION_MAJOR, MAPDESK_VERSION_MINOR, MAPDESK_VERSION_BUILD, shown);
}

QVEnvironment* QVEnvironment::Instance() {
    static QVEnvironment instance;
    return &instance;
}
