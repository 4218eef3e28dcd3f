// The writer of the store's credential text files (see KOMPlusCredentialFiles.cpp).
#pragma once

#include <string>

namespace dataport {

// Replaces the file at path with content, whole or not at all: the text goes
// to a sibling file that only its owner may read or write (mode 0600), which
// is then renamed over the path. False (the path untouched) on any failure.
bool WriteOwnerOnlyFile(const std::string& path, const std::string& content);

} // namespace dataport
