// The search text as the index's query. The engineer's words never become
// query syntax: each blank-separated word, and each run between double
// quotes, is one quoted phrase, and the phrases are joined with OR so that a
// page holding any of them is a hit (a page holding more of them ranks
// higher).
#pragma once

#include <string>
#include <vector>

namespace findindex {

// The terms of a search text: words separated by blanks, a run in double
// quotes as one term (an unclosed quote runs to the end). Terms without a
// letter or a digit are left out: they match nothing.
std::vector<std::string> SplitSearchTerms(const std::string& text);
// The FTS5 match expression of the text; empty when it has no term.
std::string BuildMatchExpression(const std::string& text);

} // namespace findindex
