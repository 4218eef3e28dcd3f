// Secrets of configuration lines: a line's words are looked at one by one,
// and the first word that introduces a secret keeps its place while the rest
// of the line becomes the mask.
#include "netdoc/ConfigSecretMask.h"

#include "corelib/StrFormat.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace netdoc {

namespace {

// Words after which a configuration line carries a secret.
constexpr std::string_view kSecretWords[] = {
    "password",           "secret",        "community",     "key", "key-string", "pre-shared-key",
    "authentication-key", "auth-password", "priv-password", "md5", "auth",       "priv",
    "pre-share",          "psk",           "encryption-key"};

bool IsSecretWord(std::string_view word) {
    return std::any_of(std::begin(kSecretWords), std::end(kSecretWords),
                       [&](std::string_view w) { return StlHelper::iequals(w, word); });
}

bool IsNumber(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

struct Word {
    size_t begin;
    size_t end;
};

std::vector<Word> Words(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const size_t begin = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > begin)
            words.push_back({begin, i});
    }
    return words;
}

} // namespace

std::string ConfigSecretMask::ApplyToLine(std::string_view line) {
    const std::vector<Word> words = Words(line);
    auto text = [&](size_t k) { return line.substr(words[k].begin, words[k].end - words[k].begin); };
    for (size_t k = 0; k < words.size(); ++k) {
        if (!IsSecretWord(text(k)))
            continue;
        // A route map's community values are attributes, not secrets.
        if (StlHelper::iequals(text(k), "community") && k > 0 &&
            (StlHelper::iequals(text(0), "set") || StlHelper::iequals(text(0), "match")))
            return std::string(line);
        if (k + 1 >= words.size())
            continue; // the keyword alone ("no password"): nothing follows it
        // "key 1" of a key chain numbers the key; its string follows on a line of its own.
        // "crypto key generate rsa" and "key chain NAME" name no secret either.
        if (StlHelper::iequals(text(k), "key") &&
            ((k + 2 == words.size() && IsNumber(text(k + 1))) || StlHelper::iequals(text(k + 1), "chain") ||
             StlHelper::iequals(text(k + 1), "generate")))
            return std::string(line);
        return std::string(line.substr(0, words[k].end)) + " " + kMask;
    }
    return std::string(line);
}

std::string ConfigSecretMask::Apply(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine)
            end = text.size();
        // The line end stays as the file wrote it: "\n", "\r\n" or none.
        size_t bodyEnd = end;
        while (bodyEnd > start && text[bodyEnd - 1] == '\r')
            --bodyEnd;
        out += ApplyToLine(text.substr(start, bodyEnd - start));
        out.append(text.substr(bodyEnd, end - bodyEnd));
        if (!lastLine)
            out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace netdoc
