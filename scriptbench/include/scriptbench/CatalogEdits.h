// The catalog pane's naming rules, apart from its tree: the name a new
// catalog gets, and whether a label typed over a tree item may stand.
#pragma once

#include <string>
#include <vector>

namespace scriptbench {

// "NewCatalog" with the first number from 1 that no sibling holds (siblings
// compared without regard to case).
std::string NextNewCatalogName(const std::vector<std::string>& siblings);

// The typed label trimmed of spaces at both ends; empty when it is refused:
// nothing left after trimming, or a sibling with exactly that text.
std::string AcceptedLabel(const std::string& typed, const std::vector<std::string>& siblings);

} // namespace scriptbench
