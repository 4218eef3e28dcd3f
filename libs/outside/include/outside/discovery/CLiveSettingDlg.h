// The live network settings dialog (stand-in): discovery and the access
// settings of live devices are not available on this platform, so the
// dialog says so and ends as cancelled.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

class CWnd;

class CLiveSettingDlg {
public:
    // Shared settings, or the local command-line credentials.
    enum Mode { SharedSettings = 0, LocalCliCredentials = 1 };
    static constexpr int kCancelled = 2; // IDCANCEL
    static constexpr const char* kLiveSettings = "Live network settings";

    CLiveSettingDlg(bool first, CWnd* parent, Mode mode) : m_mode(mode) {}
    int DoModal() {
        OUTSIDE_RECORD(m_mode == SharedSettings ? "CLiveSettingDlg::DoModal shared"
                                                : "CLiveSettingDlg::DoModal local");
        outside::TellNotAvailable(kLiveSettings);
        return kCancelled;
    }

private:
    Mode m_mode;
};
