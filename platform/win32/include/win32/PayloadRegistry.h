// The registry of live message payloads. A heap object that travels in a
// message's wParam or lParam is registered here and the message carries the
// handle it is given, never its address; the receiver looks the handle up
// before it touches anything, so a plain number, a payload delivered twice or
// a payload of another kind is found out and dropped instead of read.
#pragma once

#include "win32/Win32Types.h"

#include <cstddef>
#include <cstdint>

namespace win32 {

// What a lookup found for a message's value.
enum class PayloadCheck {
    Live,      // a live payload of the kind asked for
    Unknown,   // no live payload: a plain number, or one already taken
    WrongKind, // a live payload, but of another kind; it stays where it is
};

struct PayloadLookup {
    PayloadCheck check = PayloadCheck::Unknown;
    void* object = nullptr; // set only when check is Live
};

// Registers object under kind and returns the value a message carries for it:
// a handle that was never given out before in this process. Thread-safe.
uintptr_t RegisterPayload(void* object, uint32_t kind);
// Takes the payload out (it can never be found again) when value names a live
// payload of kind. Anything else is left alone and, unless value is 0, logged
// as dropped for message.
PayloadLookup TakePayload(uintptr_t value, uint32_t kind, UINT message = 0);
// The same lookup for a payload that stays its sender's: nothing is taken out.
PayloadLookup PeekPayload(uintptr_t value, uint32_t kind, UINT message = 0);
// Forgets a payload whose message was never delivered, or whose lender takes
// it back after a sent message returned.
void ForgetPayload(uintptr_t value);
// How many payloads are live now (for checks that nothing is left behind).
std::size_t LivePayloadCount();

// Records that travel by their own address for the length of one call (the
// tagged records of the modules' numbered messages): each notes itself while
// it lives, and a message's value is read as one only when it is the address
// of a live record of the kind asked for. Anything else is logged as dropped.
void NoteLiveRecord(const void* record, uint32_t kind);
void ForgetLiveRecord(const void* record);
bool IsLiveRecord(uintptr_t value, uint32_t kind, UINT message = 0);

} // namespace win32
