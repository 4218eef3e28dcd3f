// The help viewer (stand-in): this platform has no help files or viewer, so
// asking for a help topic tells the engineer plainly once and fails.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class HelpViewer {
public:
    static bool ShowTopic(unsigned topic) {
        OUTSIDE_RECORD("HelpViewer::ShowTopic " + std::to_string(topic));
        return outside::TellNotAvailable(kHelp);
    }
    static constexpr const char* kHelp = "The help";
};
