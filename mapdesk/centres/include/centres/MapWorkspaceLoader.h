// The workspace a map page carries inside its package, and the copies of the
// open workspace's configuration files and device settings that a map keeps:
// making a page the master page opens its workspace; saving or updating a
// map copies the workspace's data into it. Also the progress objects that
// this work reports its steps to.
#pragma once

#include "corelib/QVGuid2.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CWnd;
class INetMapMediator;
class QProgressDialog;
namespace canvas {
class CNetMap;
}

// A progress window of range 0..100 that appears only when the work lasts
// long enough to be worth showing (a quick open never flashes a window).
class CDlgProgressEx {
public:
    explicit CDlgProgressEx(CWnd* parent);
    ~CDlgProgressEx();
    CDlgProgressEx(const CDlgProgressEx&) = delete;
    CDlgProgressEx& operator=(const CDlgProgressEx&) = delete;

    void SetRange(int upper);
    void SetPos(int percent);
    int GetPos() const { return m_pos; }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    int m_pos = 0;
};

// A progress driver that work reports 64-bit positions to. Work in two
// phases (read, then apply) has a total per phase; the driver turns a
// position into a percent of the whole.
class CProgressInfo {
public:
    virtual ~CProgressInfo() = default;
    virtual void SetPos(int64_t pos) = 0;

    int64_t m_nTotalPhase1 = 0;
    int64_t m_nTotalPhase2 = 0;
    bool m_bTwoPhase = false;
    bool m_bSecondPhase = false;
    CDlgProgressEx* m_pDlg = nullptr;
};

// The driver of a map workspace's progress: position -1 stands for "one more
// step" of work whose length nobody knows, a random stride of 0 to 7.
class CProgressInfoEx : public CProgressInfo {
public:
    CProgressInfoEx();
    ~CProgressInfoEx() override;

    void SetPos(int64_t pos) override { ReportPosition(pos); }
    // The percent a position stands for, also set on the dialog when there
    // is one.
    int ReportPosition(int64_t pos);
    int64_t GetRandomPos() const { return m_nRandomPos; }
    // A dialog of this driver's own, made as a child of parent; it goes
    // with the driver.
    void CreateOwnDialog(CWnd* parent);

private:
    int32_t m_nRandomPos = 0;
    std::unique_ptr<CDlgProgressEx> m_ownDlg;
};

// What the workspace layer is handed to report its steps while it closes or
// opens a workspace.
class CCallBackBase {
public:
    virtual ~CCallBackBase() = default;
    virtual void Step() = 0;
};

// Forwards each step to a progress driver, when there is one.
class MapWorkspace_CallBackProcess : public CCallBackBase {
public:
    void SetProgress(CProgressInfo* progress) { m_pProgress = progress; }
    CProgressInfo* GetProgress() const { return m_pProgress; }
    void Step() override {
        if (m_pProgress)
            m_pProgress->SetPos(-1);
    }

private:
    CProgressInfo* m_pProgress = nullptr;
};

// The workspace work of one map (a stack object of its caller). With a page
// container it works on the devices of all its pages, otherwise on the one
// map. Without a map, or for a map that was never given a file, every
// operation does nothing and answers false.
class MapWorkspaceLoader {
public:
    static constexpr const char* kLogCategory = "MapCenter";
    static constexpr const char* kDiscovering = "The system is discovering devices, please wait.";
    static constexpr const char* kCloseFailed = "An exception occured, please close the map.";
    static constexpr const char* kConfigSuffix = ".config";
    static constexpr const char* kSettingSuffix = ".devInfo";

    MapWorkspaceLoader(canvas::CNetMap* map, INetMapMediator* container);

    // Makes the map's own workspace the open one (see the .cpp for the road).
    void OpenMapWorkspace(CProgressInfo* progress, bool ownProgress);
    // Closes the open workspace after keeping its device settings in the
    // map; false when the workspace may not be let go.
    bool CloseCurrentWorkspace(bool save, bool force, CCallBackBase* callback);
    // Device settings of the open workspace into the map's device-setting files.
    bool SaveDeviceSettingsToMapFile(bool step);
    // The map's device-setting files into the open workspace.
    bool ImportDeviceSettingsFromMap(bool step);
    // Configuration copies of every device of the open workspace.
    bool SaveWorkspaceConfigsToMap(bool step, bool overwrite);
    // Configuration copies of the named devices; with overwrite false a copy
    // the map already has is kept.
    bool SaveDeviceConfigsToMapFile(const std::set<std::string>& hostNames, bool step, bool overwrite);

    // The workspace stored with the map: the first one in its benchmark
    // folder. A local workspace is its own one project, so the folder is
    // all that opening it takes.
    struct StoredWorkspace {
        QVGuid2 workspace;
        std::filesystem::path folder;
    };
    std::optional<StoredWorkspace> FindStoredWorkspace() const;

    // The page container that shows the map, among the open map windows;
    // null when none does.
    static INetMapMediator* FindContainer(const canvas::CNetMap* map);

    MapWorkspace_CallBackProcess& CallBack() { return m_callback; }

private:
    bool HasMap() const;
    void Step() { m_callback.Step(); }
    void OpenStoredWorkspace(const StoredWorkspace& stored);
    bool CreateMapWorkspace();

    canvas::CNetMap* m_map;
    INetMapMediator* m_container;
    MapWorkspace_CallBackProcess m_callback;
};
