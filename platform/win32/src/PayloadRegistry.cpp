// The live-payload table. Payloads are registered on worker threads and taken
// on the window thread, so the table is guarded; the objects themselves are
// never touched here, only their addresses and kinds.
#include "win32/PayloadRegistry.h"

#include <log4cpp/Category.hh>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace win32 {
namespace {

struct Entry {
    void* object = nullptr;
    uint32_t kind = 0;
};

std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<uintptr_t, Entry>& Table() {
    static std::unordered_map<uintptr_t, Entry> t;
    return t;
}
// Handles count up from far above the small numbers that messages carry as
// plain values, and are never reused, so a payload delivered twice is never
// mistaken for a newer one.
std::atomic<uintptr_t> nextHandle{0x5A000000};

// The kind as its four letters when it is a printable tag, else in hex.
std::string KindName(uint32_t kind) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((kind >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%X", kind);
            return hex;
        }
        name += c;
    }
    return name;
}

void LogDropped(const PayloadLookup& found, uintptr_t value, uint32_t kind, UINT message) {
    const char* why = found.check == PayloadCheck::WrongKind ? "a payload of another kind"
                                                             : "no live payload (unknown or already taken)";
    log4cpp::Category::getInstance("gui").warn("Message 0x%X dropped: its value 0x%llX is %s, not %s",
                                               message, static_cast<unsigned long long>(value), why,
                                               KindName(kind).c_str());
}

PayloadLookup Lookup(uintptr_t value, uint32_t kind, UINT message, bool take) {
    PayloadLookup found;
    if (value == 0)
        return found;
    {
        std::lock_guard lock(TableMutex());
        auto it = Table().find(value);
        if (it != Table().end()) {
            if (it->second.kind != kind) {
                found.check = PayloadCheck::WrongKind;
            } else {
                found.check = PayloadCheck::Live;
                found.object = it->second.object;
                if (take)
                    Table().erase(it);
            }
        }
    }
    if (found.check != PayloadCheck::Live)
        LogDropped(found, value, kind, message);
    return found;
}

std::unordered_map<uintptr_t, uint32_t>& Records() {
    static std::unordered_map<uintptr_t, uint32_t> r;
    return r;
}

} // namespace

uintptr_t RegisterPayload(void* object, uint32_t kind) {
    if (object == nullptr)
        return 0;
    const uintptr_t handle = nextHandle.fetch_add(8);
    std::lock_guard lock(TableMutex());
    Table()[handle] = Entry{object, kind};
    return handle;
}

PayloadLookup TakePayload(uintptr_t value, uint32_t kind, UINT message) {
    return Lookup(value, kind, message, true);
}

PayloadLookup PeekPayload(uintptr_t value, uint32_t kind, UINT message) {
    return Lookup(value, kind, message, false);
}

void ForgetPayload(uintptr_t value) {
    std::lock_guard lock(TableMutex());
    Table().erase(value);
}

std::size_t LivePayloadCount() {
    std::lock_guard lock(TableMutex());
    return Table().size();
}

void NoteLiveRecord(const void* record, uint32_t kind) {
    std::lock_guard lock(TableMutex());
    Records()[reinterpret_cast<uintptr_t>(record)] = kind;
}

void ForgetLiveRecord(const void* record) {
    std::lock_guard lock(TableMutex());
    Records().erase(reinterpret_cast<uintptr_t>(record));
}

bool IsLiveRecord(uintptr_t value, uint32_t kind, UINT message) {
    if (value == 0)
        return false;
    PayloadLookup found;
    {
        std::lock_guard lock(TableMutex());
        const auto it = Records().find(value);
        if (it != Records().end())
            found.check = it->second == kind ? PayloadCheck::Live : PayloadCheck::WrongKind;
    }
    if (found.check != PayloadCheck::Live)
        LogDropped(found, value, kind, message);
    return found.check == PayloadCheck::Live;
}

} // namespace win32
