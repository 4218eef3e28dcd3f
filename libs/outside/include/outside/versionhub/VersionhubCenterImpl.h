// The version-update centre (stand-in). It never runs an update here; tests
// can make it report an update in progress to drive the close question.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

class VersionhubCenterImpl {
public:
    static VersionhubCenterImpl* Instance() {
        static VersionhubCenterImpl instance;
        return &instance;
    }
    void Init() { OUTSIDE_RECORD("VersionhubCenterImpl::Init"); }
    void InitUI(void* frame) { OUTSIDE_RECORD("VersionhubCenterImpl::InitUI"); }
    void StartAutoUpdate() { OUTSIDE_RECORD("VersionhubCenterImpl::StartAutoUpdate"); }
    bool IsCanClose() const { return !m_updating; }
    void CancelUpdate(bool a, bool b) {
        OUTSIDE_RECORD("VersionhubCenterImpl::CancelUpdate");
        m_updating = false;
    }
    void CleanUp() { OUTSIDE_RECORD("VersionhubCenterImpl::CleanUp"); }
    // The update's data files changed: nothing is updated here, so nothing reloads.
    void ExeReloadData() { OUTSIDE_RECORD("VersionhubCenterImpl::ExeReloadData"); }
    // A manual update (owner window or null): not available here.
    bool ManualUpdate(void* owner) { return outside::TellNotAvailable(kManualUpdate); }
    static constexpr const char* kManualUpdate = "Updating the program from the update server";
    // Test control: pretend an update is downloading.
    void SetUpdating(bool on) { m_updating = on; }

private:
    bool m_updating = false;
};
