// A search session over the index database of the open workspace.
#pragma once

#include "findindex/FindindexCenter.h"
#include "findindex/MapIndexStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace findindex {

class MapIndexer;

// One search session over an index database.
class MapFullSearcher : public IFullSearcher {
public:
    MapFullSearcher(const std::filesystem::path& database, std::shared_ptr<MapIndexer> indexer);
    ~MapFullSearcher() override;
    bool IsOpen() const { return m_store.IsOpen(); }

    void SetQuery(const std::string& text) override { m_query = text; }
    void SetCategories(const std::vector<int>& categories) override { m_categories = categories; }
    bool Search(int outputKind) override;
    const QVOutput& GetOutput(int outputKind) const override;
    // In scope the session reads one snapshot of the index.
    void SetScopeEnded(bool ended) override;
    // A flagged session has the indexer wait between packages while it is
    // in scope, so that an engineer's search does not queue behind it.
    void SetFlag(bool on) override;

private:
    void PauseIndexer();
    void Unpause();
    MapIndexStore m_store;
    std::shared_ptr<MapIndexer> m_indexer;
    std::string m_query;
    std::vector<int> m_categories;
    QVOutput m_output;
    bool m_flag = false;
    bool m_paused = false;
};

} // namespace findindex
