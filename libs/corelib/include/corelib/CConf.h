// An ini file read and written by section, key and default. Section and key
// names are compared without regard to case; a file keeps the spelling they
// were first written with, its comments and its order. A missing file reads as
// defaults and is created by the first write; every write is saved atomically.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CConf {
public:
    CConf();
    // A relative name is taken in the user folder (QVFileSystem::GetCurrentUserFolder),
    // except the installation's read-only defaults ("fix_*"), which are taken in
    // the system conf folder. An existing file is found whatever the case of its name.
    explicit CConf(const std::string& fileName);
    ~CConf();
    CConf(const CConf&) = delete;
    CConf& operator=(const CConf&) = delete;

    void SetConfFileName(const std::string& fileName);
    const std::filesystem::path& GetConfFileName() const;

    // A read-only file consulted for keys this file lacks (the system folder's
    // defaults); never written.
    void SetDefaultsFile(const std::filesystem::path& path);

    std::string GetStringValue(const std::string& section, const std::string& key,
                               const std::string& def = "") const;
    // Same as GetStringValue; kept for callers written against the old name.
    std::string GetIniKeyValue(const std::string& section, const std::string& key,
                               const std::string& def = "") const {
        return GetStringValue(section, key, def);
    }
    // A value that is not a whole number reads as the default.
    int GetIntValue(const std::string& section, const std::string& key, int def = 0) const;
    double GetDoubleValue(const std::string& section, const std::string& key, double def = 0.0) const;
    // "1", "true", "yes", "on" are true; "0", "false", "no", "off" false; else def.
    bool GetBoolValue(const std::string& section, const std::string& key, bool def = false) const;
    bool HasKey(const std::string& section, const std::string& key) const;

    // Each returns false (with QVLastError set) when the file cannot be saved;
    // the value is then not kept either.
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);
    bool SetValue(const std::string& section, const std::string& key, const char* value);
    bool SetValue(const std::string& section, const std::string& key, int value);
    bool SetValue(const std::string& section, const std::string& key, bool value);
    bool SetValue(const std::string& section, const std::string& key, double value);
    bool RemoveKey(const std::string& section, const std::string& key);
    bool RemoveSection(const std::string& section);

    // Keys of a section in file order (this file's first, then the defaults').
    std::vector<std::string> GetIniSectionAllKey(const std::string& section) const;
    std::vector<std::string> GetAllSectionNames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
