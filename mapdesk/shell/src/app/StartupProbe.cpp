// Screenshot and timed quit for scripted runs (the smoke test, make run
// without a display).
#include "shell/StartupProbe.h"

#include "mfc/CWnd.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

StartupProbe StartupProbe::FromEnvironment() {
    StartupProbe p;
    // An empty variable counts as unset, here and for the quit time below, so a script can switch
    // either off without removing it.
    if (const char* shot = std::getenv("MAPDESK_SCREENSHOT"); shot != nullptr && *shot != '\0')
        p.screenshotPath = shot;
    if (const char* quit = std::getenv("MAPDESK_QUIT_AFTER_MS"); quit != nullptr && *quit != '\0') {
        char* end = nullptr;
        long ms = std::strtol(quit, &end, 10);
        // The first two tests refuse text without digits and text with a tail, such as "500ms".
        // The upper bound of 86400000 keeps the cast to int in range and also refuses the LONG_MAX
        // that strtol returns on overflow.
        if (end != quit && *end == '\0' && ms >= 0 && ms < 24L * 3600 * 1000)
            p.quitAfterMs = static_cast<int>(ms);
        else
            std::fprintf(stderr, "mapdesk: ignoring MAPDESK_QUIT_AFTER_MS=%s (not a number of ms)\n", quit);
    }
    return p;
}

void StartupProbe::Arm(CWnd* mainWnd) const {
    if (mainWnd == nullptr)
        return;
    // Both timers keep the handle and look the window up when they fire, since it may be gone by
    // then.
    HWND h = mainWnd->m_hWnd;
    if (!screenshotPath.empty()) {
        std::string path = screenshotPath;
        // Let the window lay itself out and paint once first.
        QTimer::singleShot(500, [h, path] {
            CWnd* w = CWnd::FromHandle(h);
            if (w == nullptr || w->GetWidget() == nullptr)
                return;
            // Saving a pixmap does not create folders, so the missing ones are made first.
            QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
            if (w->GetWidget()->grab().save(QString::fromStdString(path)))
                std::fprintf(stderr, "mapdesk: saved a screenshot of \"%s\" to %s\n",
                             w->GetWindowText().GetString(), path.c_str());
            else
                std::fprintf(stderr, "mapdesk: could not save the screenshot to %s\n", path.c_str());
        });
    }
    if (quitAfterMs >= 0) {
        int delay = quitAfterMs;
        // With a screenshot wanted, a quit time of 200 becomes 1000, which falls after the grab at
        // 500.
        if (!screenshotPath.empty() && delay < 1000)
            delay = 1000; // the grab comes first
        QTimer::singleShot(delay, [h] {
            if (CWnd* w = CWnd::FromHandle(h))
                w->SendMessage(WM_CLOSE);
        });
    }
}
