// Ids and texts of the documentation generator's windows.
#pragma once

namespace docpanel {

inline constexpr const char* kProgressTitle = "Network Documentation";
inline constexpr const char* kMessageTitle = "Network Documentation";
inline constexpr const char* kOdtFilter = "OpenDocument Text|*.odt||";
inline constexpr const char* kWritten = "The network document was written:\n";
inline constexpr const char* kNothingChosen = "Choose at least one block to document.";
inline constexpr const char* kNothingToDocument = "There is nothing to document: no map and no device group.";

} // namespace docpanel
