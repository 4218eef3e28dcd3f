// The main window's private messages that modules below the shell post, and
// the one form in which a posted message carries heap data.
//
// A message that carries heap data carries a FramePayload: a small tagged
// record made with MakeFramePayload and taken back, exactly once, by the
// receiver with TakeFramePayload, which checks the tag before the record is
// used and frees it on every path when the returned pointer goes out of
// scope. Messages are posted inside the process only; requests of other
// processes arrive as copied texts (never pointers) and become payloads here.
#pragma once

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
    static constexpr uint32_t kMagic = 0x46504C44; // "FPLD"
    virtual ~FramePayload() { m_magic = 0; }
    uint32_t Tag() const { return m_tag; }
    bool IsFramePayload() const { return m_magic == kMagic; }

protected:
    explicit FramePayload(uint32_t tag) : m_tag(tag) {}

private:
    uint32_t m_magic = kMagic;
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
template <class P, class... Args> uintptr_t MakeFramePayload(Args&&... args) {
    return reinterpret_cast<uintptr_t>(static_cast<FramePayload*>(new P(std::forward<Args>(args)...)));
}

// Takes a payload back from a message parameter. Null for 0. A payload of
// another kind is freed and null is returned; a parameter that is no payload
// at all is left alone (it was never ours to free) and null is returned.
template <class P> std::unique_ptr<P> TakeFramePayload(uintptr_t raw) {
    auto* base = reinterpret_cast<FramePayload*>(raw);
    if (base == nullptr || !base->IsFramePayload())
        return nullptr;
    std::unique_ptr<FramePayload> owned(base);
    if (owned->Tag() != P::kTag)
        return nullptr;
    auto* typed = dynamic_cast<P*>(owned.get());
    if (typed == nullptr)
        return nullptr;
    owned.release();
    return std::unique_ptr<P>(typed);
}
