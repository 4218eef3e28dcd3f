// The full-text search centre of this program: the index of the open
// workspace's maps (built by a MapIndexer in the workspace's "IndexDB"
// folder) and the searchers over it. Indexing is on unless the state file
// "IndexStatics.ini" ([All] Status) says it was turned off.
#pragma once

#include "findindex/FindindexCenter.h"
#include "findindex/MapFullSearcher.h"
#include "findindex/MapIndexer.h"

#include <filesystem>
#include <memory>
#include <mutex>

class CBaseline;

namespace findindex {

inline constexpr const char* kIndexFolder = "IndexDB";
inline constexpr const char* kStateFile = "IndexStatics.ini";
inline constexpr const char* kStateSection = "All";
inline constexpr const char* kStateKey = "Status";

class FindindexCenterImpl : public FindindexCenter {
public:
    static FindindexCenterImpl* GetInstance();
    ~FindindexCenterImpl() override;
    // The worker ends before the module may be let go.
    void OnDestroy() override;

    IFullSearcher* CreateSearcher() override;
    void ReleaseSearcher(IFullSearcher* searcher) override;
    bool UpdateIndex(int kind, const CQVIndexKey& key) override;
    void PauseIndexing() override;
    void ResumeIndexing() override;
    bool StopIndexing() override;
    bool StartIndexing() override;
    bool IsIndexing() const override;
    bool WaitUntilIdle(int timeoutMs) override;

    // The workspace root's hooks: the index follows the open workspace.
    void OnWorkspaceOpened(CBaseline* workspace);
    void OnWorkspaceClosing(CBaseline* workspace);

private:
    FindindexCenterImpl();
    // Opens the index of the workspace that is open now (after start-up has
    // let the frame come up), starting the worker unless indexing is off.
    void OpenCurrentWorkspace();
    bool StartWorker(CBaseline& workspace);
    void WriteState(bool on) const;

    mutable std::mutex m_lock;
    std::filesystem::path m_folder; // the open workspace's index folder; empty without one
    std::shared_ptr<MapIndexer> m_indexer;
    int m_openRequest = 0;
};

} // namespace findindex
