// The text forms of the map update files' values.
#pragma once

#include <string>

namespace mapupdate {

// "1" (any nonzero integer) and "true" read as true; anything else as false.
bool ReadBool(const std::string& text);
// The shortest text that reads back as the same double.
std::string WriteDouble(double value);
// False, value unchanged, when text is not a number.
bool ReadDouble(const std::string& text, double& value);

} // namespace mapupdate
