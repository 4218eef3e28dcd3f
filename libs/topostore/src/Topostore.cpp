// The current topology pointer. Readers on other threads take a shared copy
// so that a workspace closing under them does not free what they read.
#include "topostore/Topostore.h"

#include "devstock/GlobalDevstock.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<GlobalDevstock> g_current;
} // namespace

GlobalDevstock* GetCurrentGlobalDevstock(bool) {
    std::lock_guard lock(g_lock);
    return g_current.get();
}

void SetCurrentGlobalDevstock(std::shared_ptr<GlobalDevstock> topo) {
    std::lock_guard lock(g_lock);
    g_current = std::move(topo);
}

std::shared_ptr<GlobalDevstock> GetCurrentGlobalDevstockShared() {
    std::lock_guard lock(g_lock);
    return g_current;
}
