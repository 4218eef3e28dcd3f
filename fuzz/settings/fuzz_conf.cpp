// Settings files (CConf): any text is read; writing one key changes that
// key's line alone, and every other key, value and section reads as before.
// Seeds: resources/conf, fuzz/regressions/conf.
#include "IniLines.h"
#include "Snapshot.h"

#include "corelib/AtomicFile.h"
#include "corelib/CConf.h"
#include "corelib/StrFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace fuzzsettings;

namespace {

fs::path Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("fuzz_conf." + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

void Fail(const char* what, const std::string& section, const std::string& key) {
    std::fprintf(stderr, "%s after writing [%s] %s\n", what, section.c_str(), key.c_str());
    std::abort();
}

// Values the reader is most likely to get wrong.
const char* const kValues[] = {"plain", "", "\"quoted\"", " spaced ", "\"", "a=b", "[x]", ";not a comment"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path file = Folder() / "settings.ini";
    if (!WriteFileAtomicNoSync(file, text))
        std::abort();

    // What is written is chosen by the input: an existing key (most of the
    // time) or a new one in an existing or a new section.
    const std::size_t h = std::hash<std::string>()(text);
    std::string section = "Fuzz", key = "New";
    {
        CConf conf(file.string());
        const auto sections = conf.GetAllSectionNames();
        if (!sections.empty() && h % 8 != 0) {
            section = sections[(h >> 3) % sections.size()];
            const auto keys = conf.GetIniSectionAllKey(section);
            if (!keys.empty() && h % 8 != 1)
                key = keys[(h >> 8) % keys.size()];
        }
        for (const std::string& s : sections)
            for (const std::string& k : conf.GetIniSectionAllKey(s)) {
                conf.GetIntValue(s, k);
                conf.GetDoubleValue(s, k);
                conf.GetBoolValue(s, k);
            }
    }
    const std::string value = kValues[(h >> 16) % (sizeof kValues / sizeof kValues[0])];

    const Settings before = Snapshot(file);
    std::string rendered;
    ReadWholeFile(file, rendered);
    const auto linesBefore = IniLines(rendered);
    bool written = false;
    {
        CConf conf(file.string());
        written = conf.SetValue(section, key, value);
    }
    const Settings after = Snapshot(file);
    std::string now;
    ReadWholeFile(file, now);
    if (!written) {
        if (now != text)
            Fail("a refused write changed the file", section, key);
        return 0;
    }
    if (!OnlyChanged(before, after, {{StlHelper::toLower(section), StlHelper::toLower(key)}}))
        Fail("another setting changed", section, key);
    if (CConf(file.string()).GetStringValue(section, key, "<missing>") != value)
        Fail("the value does not read back", section, key);
    if (!OneLineChanged(linesBefore, IniLines(now)))
        Fail("more than the key's own line changed", section, key);
    return 0;
}
