// The files kept under fuzz/regressions/<reader>/ of the source tree: inputs
// that once made that reader fail.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzzregress {

inline std::vector<std::filesystem::path> RegressionFiles(const std::string& reader) {
    const char* source = std::getenv("MAPDESK_SOURCE_DIR");
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::path(source ? source : ".") / "fuzz" / "regressions" / reader;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fuzzregress
