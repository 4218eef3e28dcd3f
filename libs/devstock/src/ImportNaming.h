// Which device a part of an engineer's files belongs to.
#pragma once

#include "ImportReading.h"

#include "devstock/GlobalDevstock.h"

#include <map>
#include <string>
#include <vector>

namespace importing {

// The host names configurations give themselves, by the upper-case name
// their path gives; and a folder named by a device's full name
// ("FW-ASA1.lab.example") for the device its first label names, when the
// files or the workspace have that device.
std::map<std::string, std::string> Aliases(const std::vector<FileRead>& reads, const GlobalDevstock& current);
// The name the files give a part: a configuration's own host name, the
// prompt it was printed after, else what the file's path names (through the
// aliases).
std::string DeviceOf(const FileRead& f, const SectionRead& s,
                     const std::map<std::string, std::string>& aliases);
// Whether two configurations that give one host name are of two devices:
// their paths name two others ("SW-A/", "SW-B/", "10.5.0.1/", "10.6.0.1/").
// One device's configuration saved on two days, under its own name, its full
// name or an address it has, is one device's.
bool OtherDevices(const FileRead& fa, const SectionRead& a, const FileRead& fb, const SectionRead& b,
                  const std::string& host);

} // namespace importing
