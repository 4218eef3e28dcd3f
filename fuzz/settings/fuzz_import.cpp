// The import of an engineer's own files, one file's text at a time (what
// NetworkImport::Import does per file, without the workspace): any text is
// read; every device it names gets file names inside the data folder, and
// the report can be written.
// Seeds: samples/import, samples/network/data, fuzz/regressions/import.
#include "devstock/NetworkImport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, ImportedDevice> devices;
    ImportReport report;
    NetworkImport::ReadFileText("R1.session.txt", text, devices, report);
    // The same file twice: the second reading joins the first.
    NetworkImport::ReadFileText("r1_again.log", text, devices, report);
    for (const auto& [key, device] : devices) {
        if (device.name.empty()) {
            std::fprintf(stderr, "a device without a name\n");
            std::abort();
        }
        for (DeviceTable t : {DeviceTable::Config, DeviceTable::Route, DeviceTable::Cdp}) {
            const std::string name = QVDataFolder::TableFileName(device.name, t);
            if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name == "." ||
                name == "..") {
                std::fprintf(stderr, "a table file name outside the data folder: %s\n", name.c_str());
                std::abort();
            }
        }
    }
    report.Text(12);
    return 0;
}
