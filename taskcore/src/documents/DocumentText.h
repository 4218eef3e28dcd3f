// Text helpers shared by the two document types when they write Python.
#pragma once

#include <string>

namespace taskcore {
// The header XML made safe to stand inside a docstring.
std::string ProtectForDocstring(const std::string& xml);
} // namespace taskcore
