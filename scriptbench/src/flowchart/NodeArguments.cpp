// Python literals of the values typed into the Define Node dialog.
#include "scriptbench/NodeArguments.h"

#include <cstdio>
#include <cstdlib>

namespace scriptbench {

// Relies on the order of the enumerators: a type placed between String and Bool counts as general
// too.
bool NodeArguments::IsGeneral(enumQVPESParamType type) {
    return type >= enumQVPESParamTypeString && type <= enumQVPESParamTypeBool;
}

// The result is always in single quotes, so a double quote in the text needs no escape: it's
// becomes 'it\'s'.
std::string NodeArguments::Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "'";
}

bool NodeArguments::Unquote(const std::string& literal, std::string& text) {
    // The length test keeps a lone quote character from passing as both the opening and the
    // closing one.
    if (literal.size() < 2 || (literal.front() != '\'' && literal.front() != '"') ||
        literal.back() != literal.front())
        return false;
    std::string out;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        char c = literal[i];
        if (c == literal.front())
            return false; // two literals, or an expression around them
        // The bound stops an escape from taking the closing quote as its character. Besides n, r
        // and t the escaped character stands for itself, which undoes the doubled backslash and
        // the escaped quote of Quote.
        if (c == '\\' && i + 2 < literal.size()) {
            const char e = literal[++i];
            c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        out += c;
    }
    // Assigned only on success, so a failed call leaves the caller's text untouched.
    text = out;
    return true;
}

bool NodeArguments::ToBool(const std::string& text) {
    // Any nonzero leading number counts as true, so "2" is true, while "0", "False" and an empty
    // text are false.
    return text == "True" || text == "true" || std::atoi(text.c_str()) != 0;
}

std::string NodeArguments::FromDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // Keeps a whole number a float in Python: 3 is printed as "3" and becomes "3.0". An exponent
    // already marks a float, and the n catches inf and nan.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

namespace {
bool IsInteger(const std::string& text) {
    const size_t from = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A sign alone fails, because at least one digit must follow it.
    return text.size() > from && text.find_first_not_of("0123456789", from) == std::string::npos;
}

// A decimal number as the dialog writes one (no hexadecimal, inf or nan).
bool IsDecimal(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // The whole text must be one number: for "1-2" strtod stops after the 1, so it is refused.
    return end == text.c_str() + text.size();
}
} // namespace

bool NodeArguments::IsLiteral(enumQVPESParamType type, const std::string& stored) {
    std::string text;
    switch (type) {
    case enumQVPESParamTypeString:
        return Unquote(stored, text);
    case enumQVPESParamTypeInteger:
        return IsInteger(stored);
    case enumQVPESParamTypeFloat:
        return IsDecimal(stored);
    case enumQVPESParamTypeBool:
        return stored == "True" || stored == "False" || IsInteger(stored);
    default:
        return true;
    }
}

std::string NodeArguments::PassedObject(const QVPESRunParam& input,
                                        const std::vector<QVPESRunParam>& groupInputs) {
    // An input of the same type and name wins; otherwise the first of the same type is taken, and
    // the input's own name if the group has none.
    const QVPESRunParam* sameType = nullptr;
    for (const QVPESRunParam& own : groupInputs) {
        if (own.GetType() != input.GetType())
            continue;
        if (own.GetName() == input.GetName())
            return own.GetName();
        if (!sameType)
            sameType = &own;
    }
    return sameType ? sameType->GetName() : input.GetName();
}

std::string NodeArguments::Shown(const QVPESRunParam& input, const std::string* stored,
                                 const std::vector<QVPESRunParam>& groupInputs) {
    if (!IsGeneral(input.GetType()))
        return stored ? *stored : PassedObject(input, groupInputs);
    if (!stored)
        return input.GetDefault();
    std::string text;
    // A stored string that is not a single plain literal, such as an expression, is shown as it
    // stands.
    if (input.GetType() == enumQVPESParamTypeString && Unquote(*stored, text))
        return text;
    return *stored;
}

} // namespace scriptbench
