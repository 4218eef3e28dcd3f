// The main window's private messages that modules below the shell post, and
// the one form in which a message carries heap data.
//
// A message that carries heap data carries a FramePayload: a small tagged
// record made with MakeFramePayload, which registers it with the window
// layer's registry of live payloads and gives the handle the message carries.
// The receiver takes it back, exactly once, with TakeFramePayload, which looks
// the handle up before anything is touched: a plain number, a payload taken
// before or one of another kind is dropped (and logged), never read or freed.
// A record that stays its sender's is lent around a sent message with
// LentFramePayload and read with PeekFramePayload. Requests of other
// processes arrive as copied texts (never pointers) and become payloads here.
#pragma once

#include "win32/PayloadRegistry.h"
#include "win32/Win32Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// 0x47D: the start page refreshes its workspace state (posted at start-up
// without a workspace, after a map was saved and after session changes).
constexpr UINT WM_QV_REFRESH_START_PAGE = 0x47D;

class FramePayload {
public:
    virtual ~FramePayload() = default;
    uint32_t Tag() const { return m_tag; }

protected:
    explicit FramePayload(uint32_t tag) : m_tag(tag) {}

private:
    uint32_t m_tag;
};

// A payload that holds one value of type T under a fixed tag.
template <uint32_t TagValue, class T> class ValuePayload : public FramePayload {
public:
    static constexpr uint32_t kTag = TagValue;
    using Value = T;
    explicit ValuePayload(T v) : FramePayload(kTag), value(std::move(v)) {}
    T value;
};

// The payloads of the frame's messages.
using TextPayload = ValuePayload<0x54455854, std::string>;                  // "TEXT": a text
using TextListPayload = ValuePayload<0x544C5354, std::vector<std::string>>; // "TLST": an array of texts

// Makes a payload of type P for a message parameter; the receiver owns it.
// What is returned is the payload's handle, not its address.
template <class P, class... Args> uintptr_t MakeFramePayload(Args&&... args) {
    auto* payload = new P(std::forward<Args>(args)...);
    return win32::RegisterPayload(static_cast<FramePayload*>(payload), P::kTag);
}

// Takes a payload back from a message parameter; null for 0 and for anything
// that is not a live payload of kind P, which is left alone. `message` names
// the message in the log line of a dropped value.
template <class P> std::unique_ptr<P> TakeFramePayload(uintptr_t raw, UINT message = 0) {
    const win32::PayloadLookup found = win32::TakePayload(raw, P::kTag, message);
    if (found.check != win32::PayloadCheck::Live)
        return nullptr;
    return std::unique_ptr<P>(static_cast<P*>(static_cast<FramePayload*>(found.object)));
}

// Reads the sender's record of a message whose record stays the sender's:
// null unless it is a live payload of kind P.
template <class P> P* PeekFramePayload(uintptr_t raw, UINT message = 0) {
    const win32::PayloadLookup found = win32::PeekPayload(raw, P::kTag, message);
    if (found.check != win32::PayloadCheck::Live)
        return nullptr;
    return static_cast<P*>(static_cast<FramePayload*>(found.object));
}

// A record the sender keeps, registered for as long as this object lives:
// made on the sender's stack around a SendMessage, so the receiver can find
// it while the message is handled and never after.
template <class P> class LentFramePayload {
public:
    template <class... Args>
    explicit LentFramePayload(Args&&... args)
        : m_payload(std::forward<Args>(args)...),
          m_handle(win32::RegisterPayload(static_cast<FramePayload*>(&m_payload), P::kTag)) {}
    ~LentFramePayload() { win32::ForgetPayload(m_handle); }
    LentFramePayload(const LentFramePayload&) = delete;
    LentFramePayload& operator=(const LentFramePayload&) = delete;

    // The value the message carries.
    uintptr_t Handle() const { return m_handle; }
    P& Payload() { return m_payload; }

private:
    P m_payload;
    uintptr_t m_handle;
};
