// Where things live: the read-only system folder (resources, conf defaults,
// programs), the user folder (settings, logs, keys), and the folders of one
// workspace. The static operations answer for the process; an object answers
// for one workspace folder, and the workspace layer makes one current.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVFileSystem {
public:
    using path = std::filesystem::path;

    // --- the process ---------------------------------------------------------
    // MAPDESK_SYSTEM_DIR, else "<exe dir>/../share/mapdesk".
    static path GetSystemRootFolder();
    static path GetSystemResourceFolder();      // <system>/resource
    static path GetSystemResourceDemoFolder();  // <system>/resource/demo
    static path GetSystemConfFolder();          // <system>/conf
    static path GetSystemBinFolder();           // the executable's folder
    static path GetSystemLibFolder();           // <exe dir>/../lib
    static path GetDeviceTypeFolder(bool user); // <system>/devicetype, or <user>/devicetype
    // MAPDESK_HOME, else $XDG_DATA_HOME/mapdesk, else ~/.local/share/mapdesk.
    static path GetCurrentUserFolder();
    static path GetUserDataFolder();   // <user>/UserData
    static path GetTempFolder();       // <user>/Temp
    static path GetFailedFileFolder(); // <user>/Failed
    static path GetLogFolder();        // <user>/log
    // Creates the user folder and its standard sub-folders; false when it cannot.
    static bool CreateUserFolder();

    // The folder of a workspace kept by this user: <user>/Workspaces/<id>[/<sub>].
    static path GetBaselineFolder(const std::string& baselineId, const std::string& subFolder = "");
    // The folder of the current workspace; empty while none is open.
    static path GetCurrentBaselineFolder();

    // The workspace layer sets the current workspace's file system when it opens
    // one and clears it (null) when it closes it.
    static void SetCurrBaselineFileSystem(std::shared_ptr<QVFileSystem> fs);

    // Whole folders. DeleteFolder of a missing folder succeeds. CopyFolder copies
    // the files matching pattern ("*", "*.xml") and, when recursive, sub-folders.
    static bool DeleteFolder(const path& folder);
    static bool CopyFolder(const path& from, const path& to, const std::string& pattern = "*",
                           bool recursive = true);
    static bool CreateFolders(const path& folder);

    // Hands a file, folder or address to the desktop's opener as one argument,
    // never through a shell. The two numbers are kept for callers' sake.
    static bool ShellOpen(const std::string& target, int verb = 0, int show = 1);
    static bool ShellOpenResouce(const std::string& target, int verb = 0, int show = 1);
    // Whether an address from a document may go to the desktop opener: http
    // or https with a host, or mailto with a recipient and no field beyond to,
    // cc, bcc, subject and body. Anything else (file:, javascript:, a bare
    // path, a text that begins with "-") is refused.
    static bool IsOpenableWebAddress(const std::string& address);
    // Whether a mail link asks for a field beyond to, cc, bcc, subject and
    // body (a mail program could attach or fetch something for it).
    static bool HasForeignMailField(const std::string& address);
    // Whether file, resolved with links on the way followed, lies below the
    // resolved folder; out is the resolved file then (else it is left alone).
    static bool ResolvedInside(const path& folder, const path& file, path& out);
    // Tests replace the desktop opener; an empty function restores it.
    static void SetShellOpenHook(std::function<bool(const std::string&)> hook);
    // Runs a program with an argument list and waits up to timeoutMs
    // (0xFFFFFFFF: no limit). Output goes to outputFile when one is given.
    // Returns false when it cannot start, times out (it is killed) or exits nonzero.
    static bool ExecuteCmd(const std::string& program, const std::vector<std::string>& args,
                           const path& workingFolder = {}, const path& outputFile = {},
                           unsigned timeoutMs = 0xFFFFFFFFu, int* exitCode = nullptr);

    // --- one workspace -------------------------------------------------------
    explicit QVFileSystem(path baselineFolder, std::string baselineId = "");
    virtual ~QVFileSystem() = default;

    const path& GetRootFolder() const { return m_root; }
    const std::string& GetBaselineId() const { return m_id; }
    path GetProjectRootFolder() const { return m_root; }
    path GetConfigRootFolder() const; // <ws>/Config
    path GetConfigFileFolder() const; // <ws>/Config/Current
    // The data set of what was read from the live network, the one place that
    // decides it: <ws>/DataSet/Live/Data.
    path GetLiveDataFolder() const;
    static constexpr const char* kLiveDataSet = "Live";
    path GetConfigDeltaFolder() const; // <ws>/Config/Delta
    // A device's configuration file: <config file folder>/<name>.config, or in
    // the live folder when live is set. The device type does not change the place.
    path GetConfigFilePath(const std::string& name, int devType = 0, bool live = false) const;
    // Document folders by kind: 1 maps, 2 shared maps, 3 exports/documents.
    path GetDocumentFolder(int kind) const;
    std::vector<path> GetDocumentFolders(int kind) const;
    path GetInnerFolder(const std::string& name) const; // <ws>/Inner/<name>
    path GetLiveAccessLogFolder() const;                // <ws>/LiveAccessLog
    path GetProcedureResultFolder() const;              // <ws>/ProcedureResult
    path GetUpgradeFilePath() const;                    // <ws>/upgrade.ini
    path GetDataSetSubFolder(const std::string& dataSet,
                             const std::string& sub) const; // <ws>/DataSet/<set>/<sub>
    // Creates the standard folders of the workspace.
    bool CreateBaselineFolders() const;

private:
    path m_root;
    std::string m_id;
};

// The current workspace's file system, or null while none is open.
QVFileSystem* GetCurrBaselineFileSystem();
std::shared_ptr<QVFileSystem> GetCurrBaselineFileSystemShared();
