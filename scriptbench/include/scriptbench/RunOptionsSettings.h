// The run options every run of the Run Procedure dialog reads: data folders of
// the two passes, live or cached data, the reuse time of live data and the
// thread count, kept in canvas.ini section "Procedure".
#pragma once

#include <string>

class QVPESRunTask;

struct RunOptions {
    std::string dataFolder1;
    std::string dataFolder2;
    int useCache1 = 0;
    int useCache2 = 1;
    int runTwice = 1;
    int distanceSecond = 300;
    int runOrder = 8;
};

class RunOptionsSettings {
public:
    static constexpr const char* kSection = "Procedure";

    // The workspace's live data folder (<ws>/Config/Live) and its baseline
    // data folder (<ws>/Config/Current); empty without a workspace.
    static std::string LiveDataFolder();
    static std::string BaselineDataFolder();

    // What a run uses: a missing "RunOrder" means 8 threads.
    static RunOptions LoadForRun();
    // What the options dialog shows: a missing "RunOrder" means one by one.
    static RunOptions LoadForDialog();
    static bool Save(const RunOptions& options);
    // Hands the options to a run task.
    static void ApplyTo(QVPESRunTask& task, const RunOptions& options);

    // The speed radio (0 slow, 1 fast, 2 very fast) for a stored thread count,
    // and the thread count each radio writes.
    static int SpeedIndexFor(int runOrder);
    static int RunOrderFor(int speedIndex);
    // Whole minutes shown for stored seconds, and the seconds stored for
    // the minutes typed (an empty field gives 0).
    static int MinutesFor(int seconds) { return seconds / 60; }
    static int SecondsFor(const std::string& minutesText);
};
