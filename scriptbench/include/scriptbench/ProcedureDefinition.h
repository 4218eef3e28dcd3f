// What the Define Procedure and parameter dialogs decide without a window:
// where a new parameter goes in the input list, and whether a parameter name
// is accepted.
#pragma once

#include "taskcore/QVPESRunParam.h"

#include <string>
#include <vector>

namespace scriptbench {

// Puts a parameter into the list: the context object (a target type) first,
// any other at the end. Returns its index.
size_t InsertParameter(std::vector<QVPESRunParam>& inputs, const QVPESRunParam& input);

// The message for a refused parameter name, empty when the name is accepted.
std::string ParameterNameProblem(const std::string& name);

// True when the first input is a context object.
bool HasContextObject(const std::vector<QVPESRunParam>& inputs);

} // namespace scriptbench
