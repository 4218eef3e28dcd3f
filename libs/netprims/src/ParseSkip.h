// The one way a parser records a line it passes over without understanding it.
#pragma once

#include "netprims/ShowTables.h"

#include <string>
#include <string_view>

namespace textlines {
template <typename T> void skip(ParseResult<T>& r, int lineNo, std::string_view line, const char* reason) {
    r.issues.push_back({lineNo, std::string(line), reason});
}
} // namespace textlines
