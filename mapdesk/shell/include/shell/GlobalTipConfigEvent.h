// The main frame's answer to whether global tips may show: always, except
// that a tip about the workspace waits for a workspace to be open.
#pragma once

#include "corelib/GlobalTipConfig.h"

class CGlobalTipConfigEvent final : public IGlobalTipConfigEvent {
public:
    bool CanShowTips() override { return true; }
    bool HasWorkspace(const char* tip) override;
};
