// The "Procedure" keys of canvas.ini and how a run task takes them.
#include "scriptbench/RunOptionsSettings.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "taskcore/QVPESRunManager.h"

#include <cstdlib>

namespace {

// Carries the run options between the configuration and a run task. Load reads the keys with a
// default for each and takes the one for RunOrder from its caller, since LoadForRun passes 8 and
// LoadForDialog 1. Save writes the same keys, ApplyTo hands the values to a task, and the
// converters at the end serve the dialog's speed buttons and minutes field.
RunOptions Load(int runOrderDefault) {
    CConf& conf = CGlobalSet::GetConf();
    const char* s = RunOptionsSettings::kSection;
    RunOptions o;
    o.dataFolder1 = conf.GetStringValue(s, "DataFolder1", RunOptionsSettings::LiveDataFolder());
    o.dataFolder2 = conf.GetStringValue(s, "DataFolder2", RunOptionsSettings::BaselineDataFolder());
    o.useCache1 = conf.GetIntValue(s, "UseCache1", 0);
    o.useCache2 = conf.GetIntValue(s, "UseCache2", 1);
    o.runTwice = conf.GetIntValue(s, "RunTwice", 1);
    o.distanceSecond = conf.GetIntValue(s, "DistanceSecond", 300);
    o.runOrder = conf.GetIntValue(s, "RunOrder", runOrderDefault);
    return o;
}

} // namespace

std::string RunOptionsSettings::LiveDataFolder() {
    QVFileSystem* fs = GetCurrBaselineFileSystem();
    // Without a current file system the result is empty, and the options dialog then offers no
    // such folder.
    return fs ? fs->GetLiveDataFolder().string() : std::string();
}

std::string RunOptionsSettings::BaselineDataFolder() {
    QVFileSystem* fs = GetCurrBaselineFileSystem();
    return fs ? fs->GetConfigFileFolder().string() : std::string();
}

RunOptions RunOptionsSettings::LoadForRun() {
    return Load(8);
}

RunOptions RunOptionsSettings::LoadForDialog() {
    return Load(1);
}

bool RunOptionsSettings::Save(const RunOptions& o) {
    CConf& conf = CGlobalSet::GetConf();
    bool ok = conf.SetValue(kSection, "RunOrder", o.runOrder);
    // SetValue stands before "&& ok" so that it runs even after an earlier failure; the remaining
    // keys are still attempted and the result is false.
    ok = conf.SetValue(kSection, "DistanceSecond", o.distanceSecond) && ok;
    ok = conf.SetValue(kSection, "UseCache1", o.useCache1) && ok;
    ok = conf.SetValue(kSection, "UseCache2", o.useCache2) && ok;
    ok = conf.SetValue(kSection, "RunTwice", o.runTwice) && ok;
    ok = conf.SetValue(kSection, "DataFolder1", o.dataFolder1) && ok;
    ok = conf.SetValue(kSection, "DataFolder2", o.dataFolder2) && ok;
    return ok;
}

void RunOptionsSettings::ApplyTo(QVPESRunTask& task, const RunOptions& o) {
    // The flag is inverted on the way: useCache1 of 0 passes true.
    task.SetFirstDataFolder(o.dataFolder1, o.useCache1 == 0);
    task.SetSecondDataFolder(o.runTwice != 0, o.dataFolder2, o.useCache2 == 0);
    task.SetThreadCount(o.runOrder);
    task.SetLiveCacheSeconds(o.distanceSecond);
}

int RunOptionsSettings::SpeedIndexFor(int runOrder) {
    // 1 and below give 0, 2 to 15 give 1, and 16 and above give 2.
    if (runOrder <= 1)
        return 0;
    return runOrder < 16 ? 1 : 2;
}

int RunOptionsSettings::RunOrderFor(int speedIndex) {
    static const int counts[] = {1, 8, 16};
    // Indexes outside 0 to 2 are clamped, so -1 gives 1 and 5 gives 16.
    return counts[speedIndex < 0 ? 0 : (speedIndex > 2 ? 2 : speedIndex)];
}

int RunOptionsSettings::SecondsFor(const std::string& minutesText) {
    // Text that does not start with a number counts as 0, and "2.5" gives 120 because atoi stops
    // at the point.
    return std::atoi(minutesText.c_str()) * 60;
}
