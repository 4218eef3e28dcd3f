/*
 * Keeps one device name for the whole process behind a mutex, handing readers a copy.
 */
#include "corelib/PropertybarName.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::string g_name;
} // namespace

void SetPropertybarDeviceName(const std::string& name) {
    std::lock_guard lock(g_lock);
    g_name = name;
}

std::string GetPropertybarDeviceName() {
    std::lock_guard lock(g_lock);
    return g_name;
}
