// The access-settings grid dialog (stand-in): the device access tables of
// the workspace settings (Telnet logins, enable passwords, SNMP communities,
// jumpboxes, network servers). Not available on this platform: the dialog
// says so and ends as cancelled.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

class CWnd;

class CRtGridDlg {
public:
    static constexpr int kCancelled = 2; // IDCANCEL
    static constexpr const char* kAccessGrid = "The device access settings grid";

    explicit CRtGridDlg(CWnd* parent) {}
    int DoModal() {
        OUTSIDE_RECORD("CRtGridDlg::DoModal");
        outside::TellNotAvailable(kAccessGrid);
        return kCancelled;
    }
};
