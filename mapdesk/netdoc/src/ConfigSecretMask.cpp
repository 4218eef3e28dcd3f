// Secrets of configuration lines: a line's words are looked at one by one,
// and the first word that introduces a secret keeps its place while the rest
// of the line becomes the mask. A trap host's community has no keyword of its
// own and is found by its place on the "snmp-server host" line.
#include "netdoc/ConfigSecretMask.h"

#include "corelib/StrFormat.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace netdoc {

namespace {

// Words after which a configuration line carries a secret.
constexpr std::string_view kSecretWords[] = {"password",
                                             "secret",
                                             "community",
                                             "key",
                                             "key-string",
                                             "pre-shared-key",
                                             "authentication-key",
                                             "auth-password",
                                             "priv-password",
                                             "md5",
                                             "auth",
                                             "priv",
                                             "pre-share",
                                             "psk",
                                             "encryption-key",
                                             "encrypted-password",
                                             "wpa-psk",
                                             "authentication-password",
                                             "privacy-password",
                                             "privacy-key",
                                             "area-password",
                                             "domain-password",
                                             "lsp-password"};

// First words of the redundancy protocols whose "authentication" is followed by the group's key.
constexpr std::string_view kGroupAuthCommands[] = {"standby", "vrrp", "glbp"};

// Words after which "community" names a route attribute or a list of them.
constexpr std::string_view kCommunityAttributeContexts[] = {"policy-options", "then", "from"};

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return StlHelper::iequals(w, word); });
}

template <size_t N> bool IsIn(std::string_view word, const std::string_view (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words),
                       [&](std::string_view w) { return StlHelper::iequals(w, word); });
}

bool IsSecretWord(std::string_view word) {
    return IsIn(word, kSecretWords);
}

bool IsIpv4(std::string_view word) {
    return !word.empty() && std::count(word.begin(), word.end(), '.') == 3 &&
           std::all_of(word.begin(), word.end(),
                       [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)) != 0; });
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

using WordText = std::function<std::string_view(size_t)>;

// The word of an "snmp-server host" line that holds its community: the
// first word after the address and the optional "vrf NAME", "informs"/"traps"
// and "version V [auth|noauth|priv]". None when the line names no community by
// place (a firewall's "snmp-server host IFNAME ADDRESS ... community X" form,
// or a host's "use-vrf"/"source-interface" line).
std::optional<size_t> SnmpHostCommunity(const std::vector<Word>& words, const WordText& text) {
    if (words.size() < 4 || !StlHelper::iequals(text(0), "snmp-server") ||
        !StlHelper::iequals(text(1), "host"))
        return std::nullopt;
    if (!IsIpv4(text(2)) && IsIpv4(text(3)))
        return std::nullopt;
    size_t k = 3;
    if (k + 1 < words.size() && StlHelper::iequals(text(k), "vrf"))
        k += 2;
    if (k < words.size() && IsOneOf(text(k), {"informs", "traps"}))
        ++k;
    if (k + 1 < words.size() && StlHelper::iequals(text(k), "version")) {
        const bool v3 = StlHelper::iequals(text(k + 1), "3");
        k += 2;
        if (v3 && k < words.size() && IsOneOf(text(k), {"auth", "noauth", "priv"}))
            ++k;
    }
    if (k >= words.size() || IsOneOf(text(k), {"use-vrf", "filter-vrf", "source-interface", "udp-port"}))
        return std::nullopt;
    return k;
}

} // namespace

std::string ConfigSecretMask::ApplyToLine(std::string_view line) {
    const std::vector<Word> words = Words(line);
    const WordText text = [&](size_t k) {
        return line.substr(words[k].begin, words[k].end - words[k].begin);
    };
    auto maskFrom = [&](size_t k) { return std::string(line.substr(0, words[k - 1].end)) + " " + kMask; };
    const bool hasCommunityWord = std::any_of(words.begin(), words.end(), [&](const Word& w) {
        return StlHelper::iequals(line.substr(w.begin, w.end - w.begin), "community");
    });
    if (!hasCommunityWord) {
        if (const auto community = SnmpHostCommunity(words, text))
            return maskFrom(*community);
    }
    for (size_t k = 0; k < words.size(); ++k) {
        const bool groupAuth =
            StlHelper::iequals(text(k), "authentication") && IsIn(text(0), kGroupAuthCommands);
        if (!groupAuth && !IsSecretWord(text(k)))
            continue;
        // A route map's or policy's community values are attributes, not secrets.
        if (StlHelper::iequals(text(k), "community") && k > 0 &&
            ((k == 1 && IsOneOf(text(0), {"set", "match"})) ||
             IsIn(text(k - 1), kCommunityAttributeContexts)))
            return std::string(line);
        if (k + 1 >= words.size())
            continue; // the keyword alone ("no password"): nothing follows it
        // "key 1" of a key chain numbers the key; its string follows on a line of its own.
        // "crypto key generate rsa" and "key chain NAME" name no secret either.
        if (StlHelper::iequals(text(k), "key") &&
            ((k + 2 == words.size() && IsNumber(text(k + 1))) || StlHelper::iequals(text(k + 1), "chain") ||
             StlHelper::iequals(text(k + 1), "generate")))
            return std::string(line);
        // "password strength-check" switches a policy on or off.
        if (StlHelper::iequals(text(k), "password") && StlHelper::iequals(text(k + 1), "strength-check"))
            return std::string(line);
        return maskFrom(k + 1);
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
