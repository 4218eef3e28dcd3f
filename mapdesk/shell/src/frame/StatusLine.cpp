// Status-line rules. The offline wording of the connection pane is ours:
// "Offline" says plainly what the state is, and a session that is not there
// (state 3) never leaves "Online" standing.
#include "shell/StatusLine.h"

#include <algorithm>

namespace shell {

int ProgressPosition(int done, int total) {
    if (total <= 0 || done <= 0)
        return 0;
    const long long pos = static_cast<long long>(done) * kProgressSteps / total;
    return static_cast<int>(std::clamp<long long>(pos, 0, kProgressSteps));
}

ConnectionPane ConnectionPaneFor(int state, bool offline, const std::string& serverAddress) {
    ConnectionPane pane;
    switch (state) {
    case 0:
        pane.text = offline ? "Offline" : "Online";
        break;
    case 1:
        pane.text = ("Appliance IP:" + serverAddress).substr(0, 255);
        pane.appliance = true;
        break;
    case 2:
        pane.text = "Online";
        break;
    case 3:
        // The session is not there (lost, or being logged in again): the pane
        // must stop saying "Online"; it names the server it is waiting for.
        pane.text = ("Appliance IP:" + serverAddress).substr(0, 255);
        break;
    default:
        break;
    }
    if (pane.text && pane.text->empty())
        pane.text.reset();
    return pane;
}

std::string DatePaneText(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, "%a %b %d, %Y", &tm);
    return std::string(buf, n);
}

StatusPaneWidths StatusPaneWidthsFor(int width) {
    const int rest = width - std::min(width, 450);
    StatusPaneWidths w;
    w.connection = rest / 3;
    w.other = rest / 6;
    return w;
}

StatusTextWidths StatusTextPaneWidths(int textWidth, int connectionTextWidth, int spareTextWidth,
                                      int barWidth, int layoutRoom) {
    constexpr int kFrameRoom = 16;
    const StatusPaneWidths w = StatusPaneWidthsFor(barWidth);
    // Beside the date and the progress and user panes, and what the bar's
    // layout takes between them: panes that overlap hide each other's text.
    const int room = std::max(0, barWidth - layoutRoom - w.date - 2 * w.other);
    const int connectionNeeds = std::min(w.connection, connectionTextWidth + kFrameRoom);
    const int spareNeeds = std::min(w.other, spareTextWidth + kFrameRoom);
    StatusTextWidths out;
    out.text =
        std::clamp(textWidth + kFrameRoom, w.other, std::max(w.other, room - connectionNeeds - spareNeeds));
    // What the text leaves goes to the connection pane first.
    const int left = room - out.text;
    out.connection = std::clamp(left - spareNeeds, connectionNeeds, std::max(connectionNeeds, w.connection));
    out.spare = std::clamp(left - out.connection, spareNeeds, std::max(spareNeeds, w.other));
    return out;
}

const SyncStateLook* SyncStateLookOf(int state, bool firstIdle) {
    static const SyncStateLook looks[] = {
        {"In Sync", 4101, 70, "Last synchronization is successful"},
        {"Downloading", 4100, 100, "Downloading data from Mainyard Server..."},
        {"Data Ready", 4098, 90, "New data downloaded. Workspace to be updated.."},
        {"Loading", 3596, 80, ""},
        {"", 4099, 70,
         "Failed to download server data during the last time slot. \nDownload manually or wait for the next "
         "time slot"},
        {"Updating", 4146, 85, "Updating interface properties."},
    };
    static const SyncStateLook idle = {"Idle", 4101, 70, "Last synchronization is successful"};
    if (state < 0 || state > 5)
        return nullptr;
    return state == 0 && firstIdle ? &idle : &looks[state];
}

} // namespace shell
