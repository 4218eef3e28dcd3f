// Ini files: parsed into sections and lines that keep their comments and
// order, re-read whenever the file on disk changed, and saved atomically on
// every write. Several CConf objects may share one file; writes of all of them
// go through one lock so that none undoes another's change.
#include "corelib/CConf.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {
std::mutex g_writeMutex;

struct Line {
    std::string key; // empty for a comment or blank line
    std::string value;
    std::string raw; // the line as read; empty once its value was changed
};

struct Section {
    std::string name;   // empty for the lines before the first section (and for "[]")
    std::string header; // the header line as read; empty for a new section
    std::vector<Line> lines;
};

// Whether a value would read back as something else unquoted: the reader
// trims it and takes a pair of quotes around it away.
bool NeedsQuotes(const std::string& value) {
    if (value.empty())
        return false;
    if (StlHelper::trim(value, " \t") != value)
        return true;
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

struct IniFile {
    // The lines before the first header are sections[0]; it is never written
    // with a header of its own.
    std::vector<Section> sections;
    bool byteOrderMark = false;
    bool crlf = false; // the file's lines end in "\r\n"

    Section* Find(const std::string& name) {
        for (Section& s : sections)
            if (StlHelper::iequals(s.name, name) && !(s.name.empty() && !name.empty()))
                return &s;
        return nullptr;
    }
    const Section* Find(const std::string& name) const { return const_cast<IniFile*>(this)->Find(name); }

    static Line* FindKey(Section& s, const std::string& key) {
        for (Line& l : s.lines)
            if (!l.key.empty() && StlHelper::iequals(l.key, key))
                return &l;
        return nullptr;
    }

    // A hand-edited file may hold one section twice ("[Global]" and "[global]");
    // the first that has the key answers.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const {
        for (const Section& s : sections) {
            if (s.name.empty() || !StlHelper::iequals(s.name, section))
                continue;
            for (const Line& l : s.lines)
                if (!l.key.empty() && StlHelper::iequals(l.key, key))
                    return l.value;
        }
        return std::nullopt;
    }

    void Parse(const std::string& text) {
        sections.clear();
        sections.push_back({});
        std::size_t pos = 0;
        // A byte-order mark from editors on other systems is not part of the first name.
        byteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (byteOrderMark)
            pos = 3;
        const std::size_t firstBreak = text.find('\n', pos);
        crlf = firstBreak != std::string::npos && firstBreak > pos && text[firstBreak - 1] == '\r';
        while (pos <= text.size()) {
            std::size_t nl = text.find('\n', pos);
            // The line as read keeps its carriage return, so that it is written back as it was.
            std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
            std::string line = raw;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string t = StlHelper::trim(line);
            if (nl == std::string::npos && t.empty())
                break;
            if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string::npos) {
                sections.push_back({StlHelper::trim(t.substr(1, t.find(']') - 1)), raw, {}});
                continue;
            }
            Line l;
            std::size_t eq = t.find('=');
            l.raw = std::move(raw);
            if (!(t.empty() || t[0] == ';' || t[0] == '#' || eq == std::string::npos || eq == 0)) {
                l.key = StlHelper::trim(t.substr(0, eq));
                l.value = StlHelper::trim(t.substr(eq + 1));
                if (l.value.size() >= 2 && l.value.front() == '"' && l.value.back() == '"')
                    l.value = l.value.substr(1, l.value.size() - 2);
            }
            sections.back().lines.push_back(std::move(l));
        }
    }

    // Lines nobody changed are written as they were read; new ones end as
    // the file's first line does.
    std::string Render() const {
        const char* eol = crlf ? "\r\n" : "\n";
        std::string out = byteOrderMark ? "\xEF\xBB\xBF" : "";
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const Section& s = sections[i];
            if (i > 0)
                out += s.header.empty() ? "[" + s.name + "]" + eol : s.header + "\n";
            for (const Line& l : s.lines) {
                if (l.key.empty() || !l.raw.empty())
                    out += l.raw + "\n";
                else
                    out += l.key + "=" + (NeedsQuotes(l.value) ? "\"" + l.value + "\"" : l.value) + eol;
            }
        }
        return out;
    }
};

struct Stamp {
    bool exists = false;
    fs::file_time_type mtime{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const fs::path& p) {
    std::error_code ec;
    Stamp s;
    auto st = fs::status(p, ec);
    if (ec || !fs::is_regular_file(st))
        return s;
    s.exists = true;
    s.mtime = fs::last_write_time(p, ec);
    s.size = fs::file_size(p, ec);
    return s;
}

// A cached parse of one file, refreshed when the file changed on disk.
struct CachedFile {
    fs::path path;
    Stamp stamp;
    bool loaded = false;
    IniFile ini;

    const IniFile& Get() {
        Stamp now = StampOf(path);
        if (!loaded || !(now == stamp)) {
            std::string text;
            if (now.exists)
                ReadWholeFile(path, text);
            ini.Parse(text);
            stamp = now;
            loaded = true;
        }
        return ini;
    }
};

fs::path Resolve(const std::string& fileName) {
    if (fileName.empty())
        return {};
    fs::path p(fileName);
    if (p.is_relative())
        p = (StlHelper::istartsWith(fileName, "fix_") ? QVFileSystem::GetSystemConfFolder()
                                                      : QVFileSystem::GetCurrentUserFolder()) /
            p;
    // Callers spell the same file "Canvas.ini" and "canvas.ini".
    fs::path found = FindNoCase(p.parent_path(), p.filename().string());
    return found.empty() ? p : found;
}

// The user's own settings can hold what only the user may read (server
// names, sealed secrets): under the user folder a file is written 0600.
unsigned ModeFor(const fs::path& path) {
    const fs::path user = QVFileSystem::GetCurrentUserFolder().lexically_normal();
    const fs::path rel = path.lexically_normal().lexically_relative(user);
    const bool inside = !user.empty() && !rel.empty() && *rel.begin() != "..";
    return inside ? 0600 : 0644;
}

std::optional<long long> ParseInt(const std::string& v) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    long long n = 0;
    auto [end, ec] = std::from_chars(v.data() + i, v.data() + v.size(), n, 10);
    if (ec != std::errc() || end == v.data() + i)
        return std::nullopt;
    return n;
}
} // namespace

struct CConf::Impl {
    mutable std::mutex mutex;
    fs::path requested;
    mutable CachedFile file;
    mutable CachedFile defaults;
    bool hasDefaults = false;

    std::optional<std::string> Lookup(const std::string& section, const std::string& key) const {
        std::lock_guard lock(mutex);
        if (!file.path.empty())
            if (auto v = file.Get().Get(section, key))
                return v;
        if (hasDefaults)
            return defaults.Get().Get(section, key);
        return std::nullopt;
    }

    // Applies a change to the file as it is on disk now and saves it.
    template <class Fn> bool Modify(Fn&& fn) {
        std::lock_guard writeLock(g_writeMutex);
        std::lock_guard lock(mutex);
        if (file.path.empty())
            return SetQVErrorFalse("The settings file has no name");
        // The file may have been created under another spelling since.
        if (!StampOf(file.path).exists)
            file.path = Resolve(requested.string());
        IniFile ini = file.Get();
        if (!fn(ini))
            return true;
        if (!WriteFileAtomic(file.path, ini.Render(), ModeFor(file.path)))
            return false;
        file.ini = std::move(ini);
        file.stamp = StampOf(file.path);
        return true;
    }
};

CConf::CConf() : m_impl(std::make_unique<Impl>()) {}

CConf::CConf(const std::string& fileName) : CConf() {
    SetConfFileName(fileName);
}

CConf::~CConf() = default;

void CConf::SetConfFileName(const std::string& fileName) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->requested = fileName;
    m_impl->file = CachedFile{Resolve(fileName)};
}

const fs::path& CConf::GetConfFileName() const {
    return m_impl->file.path;
}

void CConf::SetDefaultsFile(const fs::path& path) {
    std::lock_guard lock(m_impl->mutex);
    fs::path found = path.empty() ? fs::path() : FindNoCase(path.parent_path(), path.filename().string());
    m_impl->defaults = CachedFile{found.empty() ? path : found};
    m_impl->hasDefaults = !path.empty();
}

std::string CConf::GetStringValue(const std::string& section, const std::string& key,
                                  const std::string& def) const {
    return m_impl->Lookup(section, key).value_or(def);
}

int CConf::GetIntValue(const std::string& section, const std::string& key, int def) const {
    auto v = m_impl->Lookup(section, key);
    if (!v)
        return def;
    auto n = ParseInt(*v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*n);
}

double CConf::GetDoubleValue(const std::string& section, const std::string& key, double def) const {
    auto v = m_impl->Lookup(section, key);
    if (!v)
        return def;
    double d = 0;
    std::string t = StlHelper::trim(*v);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    return (ec == std::errc() && end != t.data()) ? d : def;
}

bool CConf::GetBoolValue(const std::string& section, const std::string& key, bool def) const {
    auto v = m_impl->Lookup(section, key);
    if (!v)
        return def;
    std::string t = StlHelper::toLower(StlHelper::trim(*v));
    if (t == "true" || t == "yes" || t == "on")
        return true;
    if (t == "false" || t == "no" || t == "off")
        return false;
    auto n = ParseInt(t);
    return n ? *n != 0 : def;
}

bool CConf::HasKey(const std::string& section, const std::string& key) const {
    return m_impl->Lookup(section, key).has_value();
}

bool CConf::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    // A refusal names the file and the setting.
    const auto refuse = [&](const std::string& why) {
        return SetQVErrorFalse("Cannot write [" + section + "] " + key + " to " + m_impl->file.path.string() +
                               ": " + why);
    };
    if (section.empty() || key.empty())
        return refuse("a setting needs a section and a key");
    // A line break would end the value and start a line of its own.
    if (value.find_first_of("\r\n") != std::string::npos || key.find_first_of("\r\n") != std::string::npos ||
        section.find_first_of("\r\n") != std::string::npos)
        return refuse("a setting cannot hold a line break");
    if (key.find_first_of("=[]") != std::string::npos || section.find_first_of("[]") != std::string::npos)
        return refuse("a key cannot hold '=', '[' or ']', nor a section '[' or ']'");
    // Names the reader would trim or take for a comment could not be read back.
    if (StlHelper::trim(key, " \t") != key || StlHelper::trim(section, " \t") != section ||
        key.front() == ';' || key.front() == '#')
        return refuse("a section or key cannot begin or end with a space, nor a key with ';' or '#'");
    return m_impl->Modify([&](IniFile& ini) {
        Section* s = ini.Find(section);
        if (!s) {
            ini.sections.push_back({section, {}});
            s = &ini.sections.back();
        }
        if (Line* l = IniFile::FindKey(*s, key)) {
            if (l->value == value)
                return !StampOf(m_impl->file.path).exists;
            l->value = value;
            l->raw.clear();
        } else {
            // After the last key, before trailing blank lines.
            auto it = s->lines.end();
            while (it != s->lines.begin() && std::prev(it)->key.empty() &&
                   StlHelper::trim(std::prev(it)->raw).empty())
                --it;
            s->lines.insert(it, Line{key, value, {}});
        }
        return true;
    });
}

bool CConf::SetValue(const std::string& section, const std::string& key, const char* value) {
    return SetValue(section, key, std::string(value ? value : ""));
}

bool CConf::SetValue(const std::string& section, const std::string& key, int value) {
    return SetValue(section, key, std::to_string(value));
}

bool CConf::SetValue(const std::string& section, const std::string& key, bool value) {
    return SetValue(section, key, std::string(value ? "1" : "0"));
}

bool CConf::SetValue(const std::string& section, const std::string& key, double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return SetValue(section, key, std::string(buf, ec == std::errc() ? end : buf));
}

bool CConf::RemoveKey(const std::string& section, const std::string& key) {
    return m_impl->Modify([&](IniFile& ini) {
        Section* s = ini.Find(section);
        if (!s)
            return false;
        auto before = s->lines.size();
        std::erase_if(s->lines,
                      [&](const Line& l) { return !l.key.empty() && StlHelper::iequals(l.key, key); });
        return s->lines.size() != before;
    });
}

bool CConf::RemoveSection(const std::string& section) {
    if (section.empty())
        return false;
    return m_impl->Modify([&](IniFile& ini) {
        auto before = ini.sections.size();
        std::erase_if(ini.sections, [&](const Section& s) {
            return !s.name.empty() && StlHelper::iequals(s.name, section);
        });
        return ini.sections.size() != before;
    });
}

std::vector<std::string> CConf::GetIniSectionAllKey(const std::string& section) const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<std::string> keys;
    std::set<std::string> seen; // lower case; a file of many keys costs no more than its length
    auto add = [&](const IniFile& ini) {
        if (const Section* s = ini.Find(section))
            for (const Line& l : s->lines)
                if (!l.key.empty() && seen.insert(StlHelper::toLower(l.key)).second)
                    keys.push_back(l.key);
    };
    if (!m_impl->file.path.empty())
        add(m_impl->file.Get());
    if (m_impl->hasDefaults)
        add(m_impl->defaults.Get());
    return keys;
}

std::vector<std::string> CConf::GetAllSectionNames() const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<std::string> names;
    std::set<std::string> seen; // lower case
    auto add = [&](const IniFile& ini) {
        for (const Section& s : ini.sections)
            if (!s.name.empty() && seen.insert(StlHelper::toLower(s.name)).second)
                names.push_back(s.name);
    };
    if (!m_impl->file.path.empty())
        add(m_impl->file.Get());
    if (m_impl->hasDefaults)
        add(m_impl->defaults.Get());
    return names;
}
