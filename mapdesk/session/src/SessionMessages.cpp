// Heap texts carried by the session's private messages: tagged text payloads
// of the main window's messages, freed by whoever takes them back.
#include "session/SessionMessages.h"

#include "corelib/FrameMessages.h"

namespace session {

LPARAM MakeSessionText(const char* text) {
    return static_cast<LPARAM>(MakeFramePayload<TextPayload>(std::string(text ? text : "")));
}

std::string TakeSessionText(LPARAM lParam) {
    auto payload = TakeFramePayload<TextPayload>(static_cast<uintptr_t>(lParam));
    return payload ? payload->value : std::string();
}

} // namespace session
