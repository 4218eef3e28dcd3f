// The arguments of a flow-chart node's call as the Define Node dialog shows
// them and as the group stores them: a Python expression per input. General
// inputs (text, numbers, truth values) are edited as values and written as
// Python literals; object inputs are edited as the expression itself.
#pragma once

#include "taskcore/QVPESRunParam.h"

#include <string>

namespace scriptbench {

struct NodeArguments {
    static bool IsGeneral(enumQVPESParamType type);
    // A text as a single-quoted Python string literal.
    static std::string Quote(const std::string& text);
    // The text of a quoted literal; false when `literal` is not one.
    static bool Unquote(const std::string& literal, std::string& text);
    static std::string FromBool(bool value) { return value ? "True" : "False"; }
    static bool ToBool(const std::string& text);
    static std::string FromDouble(double value);
    // What the dialog shows first for an input: the stored expression when
    // there is one (a string literal without its quotes), else the input's
    // default (general inputs) or its own name (object inputs, which pass on
    // the group's value of that name).
    static std::string Shown(const QVPESRunParam& input, const std::string* stored);
};

} // namespace scriptbench
