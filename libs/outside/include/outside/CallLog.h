// The record of calls made to outside stand-ins, in the order they were made.
// Tests read it to check that the program reaches its modules in the order it
// must; the program itself never reads it.
#pragma once

#include <string>
#include <vector>

namespace outside {

void RecordCall(const std::string& call);
std::vector<std::string> Calls();
void ClearCalls();
bool WasCalled(const std::string& call);
// Position of the first record equal to call, or -1.
int IndexOfCall(const std::string& call);

} // namespace outside

// Declares a stand-in operation that only records "Class::Op".
#define OUTSIDE_RECORD(text) ::outside::RecordCall(text)
