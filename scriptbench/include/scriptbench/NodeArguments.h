// The arguments of a flow-chart node's call as the Define Node dialog shows
// them and as the group stores them: a Python expression per input. General
// inputs (text, numbers, truth values) are edited as values and written as
// Python literals; object inputs are edited as the expression itself.
#pragma once

#include "taskcore/QVPESRunParam.h"

#include <string>
#include <vector>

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
    // Whether a stored argument is a literal of a general input's type (what
    // the dialog's value editors write); anything else is an expression, such
    // as a group input's name. Object inputs take any expression.
    static bool IsLiteral(enumQVPESParamType type, const std::string& stored);
    // The group's value that an object input is given: the group's input of
    // that name and type, else the group's first input of that type (a group
    // made in the studio calls its context object "Object"), else the
    // input's own name.
    static std::string PassedObject(const QVPESRunParam& input,
                                    const std::vector<QVPESRunParam>& groupInputs);
    // What the dialog shows first for an input: the stored expression when
    // there is one (a string literal without its quotes), else the input's
    // default (general inputs) or the group's object it is given.
    static std::string Shown(const QVPESRunParam& input, const std::string* stored,
                             const std::vector<QVPESRunParam>& groupInputs = {});
};

} // namespace scriptbench
