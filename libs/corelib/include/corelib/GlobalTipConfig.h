// Whether the program's global tips may show: the program hands in an event
// object that answers for it (tips at all, and whether a workspace is open);
// a tip that speaks of the workspace stays hidden while none is open.
#pragma once

#include <string>

class IGlobalTipConfigEvent {
public:
    virtual bool CanShowTips() = 0;
    // `tip` is the tip that asks; the program's answer need not look at it.
    virtual bool HasWorkspace(const char* tip) = 0;

protected:
    ~IGlobalTipConfigEvent() = default;
};

class CGlobalTipConfig {
public:
    // The event stays the caller's; null takes it away again.
    static void SetTipEvent(IGlobalTipConfigEvent* event);
    static IGlobalTipConfigEvent* GetTipEvent();
    // Whether the tip `name` may show now; `text` gets what it shows.
    static bool IsTipShow(const std::string& name, std::string& text);
    // Tips that speak of the open workspace (adding devices to it, its
    // network settings).
    static bool NeedsWorkspace(const std::string& name);
};
