// The search text as the index's query.
#include "findindex/FtsQuery.h"

namespace findindex {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A letter or digit of the index's tokenizer: ASCII ones, and every byte of
// a non-ASCII character.
bool HasWordCharacter(const std::string& term) {
    for (unsigned char c : term)
        if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

} // namespace

std::vector<std::string> SplitSearchTerms(const std::string& text) {
    std::vector<std::string> terms;
    auto keep = [&terms](std::string term) {
        if (HasWordCharacter(term))
            terms.push_back(std::move(term));
    };
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string::npos ? text.size() : close;
            keep(text.substr(i + 1, end - i - 1));
            i = close == std::string::npos ? text.size() : close + 1;
        } else {
            size_t end = i;
            while (end < text.size() && !IsBlank(text[end]) && text[end] != '"')
                ++end;
            keep(text.substr(i, end - i));
            i = end;
        }
    }
    return terms;
}

std::string BuildMatchExpression(const std::string& text) {
    std::string expression;
    for (const std::string& term : SplitSearchTerms(text)) {
        if (!expression.empty())
            expression += " OR ";
        // A term never holds a quote (quotes end terms), so quoting it makes
        // all of it one phrase of plain words.
        expression += '"' + term + '"';
    }
    return expression;
}

} // namespace findindex
