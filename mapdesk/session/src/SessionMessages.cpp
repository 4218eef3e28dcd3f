// Heap texts carried by the session's private messages.
#include "session/SessionMessages.h"

#include <cstring>

namespace session {

LPARAM MakeSessionText(const char* text) {
    const std::size_t n = text ? std::strlen(text) : 0;
    char* copy = new char[n + 1];
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return reinterpret_cast<LPARAM>(copy);
}

std::string TakeSessionText(LPARAM lParam) {
    char* text = reinterpret_cast<char*>(lParam);
    if (!text)
        return {};
    std::string out(text);
    delete[] text;
    return out;
}

} // namespace session
