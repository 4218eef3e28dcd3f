// Turns host names into file-name components and checks names users type.
#include "corelib/CHostName.h"

#include <cctype>

std::string CHostName::TransformHostName(std::string_view hostName) {
    std::string out;
    out.reserve(hostName.size());
    for (char c : hostName) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool reserved = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                              c == '<' || c == '>' || c == '|' || u < 0x20 || u == 0x7f;
        if (reserved) {
            out += '_';
        } else if (c == '.' && !out.empty() && out.back() == '.') {
            out += '_'; // never let ".." through
        } else {
            out += c;
        }
    }
    if (out.empty()) {
        return "_";
    }
    if (out.front() == '.') {
        out.front() = '_';
    }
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
