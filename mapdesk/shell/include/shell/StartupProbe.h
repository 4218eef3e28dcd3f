// What a scripted run asks of a start: MAPDESK_SCREENSHOT=<file.png> saves a
// grab of the main window once it shows; MAPDESK_QUIT_AFTER_MS=<n> closes it
// after n ms, as a user closing the window would.
#pragma once

#include <string>

class CWnd;

class StartupProbe {
public:
    // Reads the two settings from the environment.
    static StartupProbe FromEnvironment();
    // Arms the grab and the quit for mainWnd; does nothing when neither is set.
    void Arm(CWnd* mainWnd) const;

    std::string screenshotPath;
    int quitAfterMs = -1;
};
