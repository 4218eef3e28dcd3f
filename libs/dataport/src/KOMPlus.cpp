// The workspace settings store over the settings_entries table. Each record is
// one row: its kind, its order position, its key (alias, subnet or port and
// protocol), its plain fields and its secrets sealed with the user's key. The
// key is unique per kind, which is what refuses duplicates. This file holds the
// store's instance and its tie to the open workspace; the record kinds' calls
// are in KOMPlusAccess.cpp, KOMPlusTransports.cpp, KOMPlusDeviceSettings.cpp
// and KOMPlusVendorModel.cpp, the row codec in KOMPlusInternal.h.
#include "dataport/KOMPlus.h"

#include "benchbase/Baseline.h"
#include "corelib/SecretBox.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_instanceLock;
KOMPlus* g_instance = nullptr;

void onWorkspaceOpen(CBaseline* b) {
    KOMPlus::Instance()->Attach(b ? b->GetDB() : nullptr);
}
void onWorkspaceClose(CBaseline*) {
    KOMPlus::Instance()->Attach(nullptr);
}
const bool g_hooked = (QVRootImpl::AddOpenHook(&onWorkspaceOpen, &onWorkspaceClose), true);
} // namespace

KOMPlus::KOMPlus() {
    (void)g_hooked;
}
KOMPlus::~KOMPlus() = default;

KOMPlus* KOMPlus::Instance() {
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) {
        g_instance = new KOMPlus();
    }
    return g_instance;
}

void KOMPlus::Destroy() {
    std::lock_guard lock(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

void KOMPlus::Attach(WorkspaceDb* db) {
    m_db = db;
}

void KOMPlus::SetSecretBox(std::shared_ptr<SecretBox> box) {
    m_box = std::move(box);
}

SecretBox& KOMPlus::box() {
    if (!m_box) {
        m_box = std::make_shared<SecretBox>();
    }
    return *m_box;
}
