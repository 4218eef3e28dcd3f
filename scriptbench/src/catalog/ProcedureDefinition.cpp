// Parameter order and name checks of a procedure's definition.
#include "scriptbench/ProcedureDefinition.h"

namespace scriptbench {

namespace {
// Keeps a procedure's target parameter at the front of its inputs and checks parameter names.
// InsertParameter sets the order that HasContextObject relies on when it looks at the first input
// alone.
bool IsTarget(const QVPESRunParam& input) {
    const QVPESRunParamType* type = input.GetTypeObj();
    return type && type->IsTarget();
}
} // namespace

// Returns the index where the input landed. A target goes to 0 and moves the others up by one, so
// indexes held by the caller shift.
size_t InsertParameter(std::vector<QVPESRunParam>& inputs, const QVPESRunParam& input) {
    if (IsTarget(input)) {
        inputs.insert(inputs.begin(), input);
        return 0;
    }
    inputs.push_back(input);
    return inputs.size() - 1;
}

// An empty result means the name is acceptable. The empty check must come before front().
std::string ParameterNameProblem(const std::string& name) {
    if (name.empty())
        return "Parameter name cannot be empty.";
    const char c = name.front();
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return "The first character of parameter name must be letters.";
    // The name becomes a Python argument of the entry function.
    for (const char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return "The parameter name can only contain letters, digits or underscore.";
    return {};
}

bool HasContextObject(const std::vector<QVPESRunParam>& inputs) {
    return !inputs.empty() && IsTarget(inputs.front());
}

} // namespace scriptbench
