// Status-line rules. The offline wording of the connection pane is ours:
// "Offline" says plainly what the state is.
#include "shell/StatusLine.h"

#include <algorithm>

namespace shell {

int ProgressPosition(int done, int total) {
    if (total <= 0 || done <= 0)
        return 0;
    // Widened before multiplying, so a large count cannot overflow int. 50 of 200 gives a quarter
    // of kProgressSteps; a done beyond total is held at the full bar.
    const long long pos = static_cast<long long>(done) * kProgressSteps / total;
    return static_cast<int>(std::clamp<long long>(pos, 0, kProgressSteps));
}

ConnectionPane ConnectionPaneFor(int state, bool offline, const std::string& serverAddress) {
    ConnectionPane pane;
    switch (state) {
    case 0:
        // The offline flag counts in state 0 only.
        pane.text = offline ? "Offline" : "Online";
        break;
    case 1:
        // The limit covers the 13-character prefix too, leaving 242 characters for the address.
        pane.text = ("Appliance IP:" + serverAddress).substr(0, 255);
        pane.appliance = true;
        break;
    case 2:
        pane.text = "Online";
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
    // strftime returns the length written, so the string is built without searching for its end.
    const size_t n = std::strftime(buf, sizeof buf, "%a %b %d, %Y", &tm);
    return std::string(buf, n);
}

} // namespace shell
