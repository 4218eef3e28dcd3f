// Turns host names into file-name components and checks names users type.
// Each device's files are named after it, so two names must never share a
// file name: a name that is already a safe component is its own file name,
// and every other name is escaped in a form no plain name takes.
#include "corelib/CHostName.h"

#include <cctype>

namespace {

// The escape character. Host names an engineer types never hold it (see
// IsValid), so a plain name keeps the file name it always had.
constexpr char kEscape = '%';

bool IsReserved(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
           c == '|' || c == kEscape || u < 0x20 || u == 0x7f;
}

void AppendEscaped(std::string& out, char c) {
    static const char hex[] = "0123456789ABCDEF";
    const unsigned char u = static_cast<unsigned char>(c);
    out += kEscape;
    out += hex[u >> 4];
    out += hex[u & 0x0f];
}

} // namespace

std::string CHostName::TransformHostName(std::string_view hostName) {
    // "%" alone is no escape of any character, so the empty name cannot
    // meet another name's file.
    if (hostName.empty())
        return std::string(1, kEscape);
    std::string out;
    out.reserve(hostName.size());
    for (size_t i = 0; i < hostName.size(); ++i) {
        const char c = hostName[i];
        // A leading dot would hide the file, a second dot in a row would
        // make "..": both are escaped like the reserved characters.
        const bool badDot = c == '.' && (i == 0 || hostName[i - 1] == '.');
        if (IsReserved(c) || badDot)
            AppendEscaped(out, c);
        else
            out += c;
    }
    return out;
}

std::string CHostName::HostNameOfFile(std::string_view fileName) {
    if (fileName.size() == 1 && fileName[0] == kEscape)
        return {};
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(fileName.size());
    for (size_t i = 0; i < fileName.size(); ++i) {
        const bool escaped = fileName[i] == kEscape && i + 2 < fileName.size() && hex(fileName[i + 1]) >= 0 &&
                             hex(fileName[i + 2]) >= 0;
        if (escaped) {
            out += static_cast<char>(hex(fileName[i + 1]) * 16 + hex(fileName[i + 2]));
            i += 2;
        } else {
            out += fileName[i];
        }
    }
    return out;
}

std::string CHostName::UnderscoredFileComponent(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (IsReserved(c) && c != kEscape)
            out += '_';
        else if (c == '.' && !out.empty() && out.back() == '.')
            out += '_'; // never let ".." through
        else
            out += c;
    }
    if (out.empty())
        return "_";
    if (out.front() == '.')
        out.front() = '_';
    return out;
}

bool CHostName::IsValid(std::string_view hostName) {
    if (hostName.empty() || hostName.size() > 255) {
        return false;
    }
    for (char c : hostName) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '(' ||
              c == ')')) {
            return false;
        }
    }
    return true;
}
