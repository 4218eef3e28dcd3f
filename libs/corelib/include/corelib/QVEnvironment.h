// The state of this run that many modules ask about: whether the program works
// offline, whether the open workspace is shared, and which edition (run model)
// of the program this is.
#pragma once

#include <atomic>
#include <string>

// A program version and the edition it runs as. Run models used by the program:
// 2 and 3 desktop editions, 4 server edition, 5 the lite edition, 6 tutorial.
class CVersion {
public:
    CVersion() = default;
    CVersion(int major, int minor, int build, int runModel)
        : m_major(major), m_minor(minor), m_build(build), m_runModel(runModel) {}

    int GetMajor() const { return m_major; }
    int GetMinor() const { return m_minor; }
    int GetBuild() const { return m_build; }
    int GetRunModel() const { return m_runModel; }
    void SetRunModel(int runModel) { m_runModel = runModel; }
    // "major.minor.build"
    std::string ToString() const;
    // Short and full edition names; "Unknown" for a number not in the table.
    std::string GetRunModelStr() const;
    std::string GetRunModelFullStr() const;

private:
    int m_major = 0;
    int m_minor = 0;
    int m_build = 0;
    int m_runModel = 4;
};

class QVEnvironment {
public:
    static QVEnvironment* Instance();

    bool IsOffline() const { return m_offline; }
    void SetOffline(bool v) { m_offline = v; }
    bool IsLoginOffline() const { return m_loginOffline; }
    void SetLoginOffline(bool v) { m_loginOffline = v; }
    bool IsShareWorkspace() const { return m_shareWorkspace; }
    void SetShareWorkspace(bool v) { m_shareWorkspace = v; }
    bool CanProcessShareWorkSpace() const { return m_canProcessShare; }
    void SetCanProcessShareWorkSpace(bool v) { m_canProcessShare = v; }
    bool IsLocalMode() const { return m_localMode; }
    void SetLocalMode(bool v) { m_localMode = v; }

    // The version of this build; its run model comes from the "Version"
    // section ("RunModel", "RunModelShow") of the global settings, default 4.
    const CVersion& GetCurrentVersion() const { return m_version; }
    const CVersion& GetCurrentVersionShow() const { return m_versionShow; }
    void SetCurrentVersion(const CVersion& v) { m_version = v; }
    void SetCurrentVersionShow(const CVersion& v) { m_versionShow = v; }

private:
    QVEnvironment();
    std::atomic<bool> m_offline{false};
    std::atomic<bool> m_loginOffline{false};
    std::atomic<bool> m_shareWorkspace{false};
    std::atomic<bool> m_canProcessShare{false};
    std::atomic<bool> m_localMode{false};
    CVersion m_version;
    CVersion m_versionShow;
};
