// A search session over the index database.
#include "findindex/MapFullSearcher.h"

#include "findindex/FtsQuery.h"
#include "findindex/MapIndexer.h"

#include <algorithm>

namespace findindex {
namespace fs = std::filesystem;

MapFullSearcher::MapFullSearcher(const fs::path& database, std::shared_ptr<MapIndexer> indexer)
    : m_indexer(std::move(indexer)) {
    // The result is not lost: CreateSearcher asks IsOpen afterwards, and Search refuses on a
    // closed store.
    m_store.Open(database);
}

// A session dropped in the middle of a search must not leave the worker paused.
MapFullSearcher::~MapFullSearcher() {
    Unpause();
    m_store.EndRead();
}

bool MapFullSearcher::Search(int outputKind) {
    // Cleared first, so a search that fails or is refused leaves no hits of the one before.
    m_output.Clear();
    if (outputKind != kOutputMaps || !m_store.IsOpen())
        return false;
    const std::string match = BuildMatchExpression(m_query);
    if (match.empty())
        return false;
    // Only map pages are indexed; drawings come with their own reader.
    if (std::find(m_categories.begin(), m_categories.end(), kCategoryMap) == m_categories.end())
        return true;
    std::vector<PageHit> hits;
    if (!m_store.Search(match, hits))
        return false;
    for (const PageHit& hit : hits)
        m_output.Add(QVOutputItem({{kFieldFullPath, hit.fullPath},
                                   {kFieldPageName, hit.pageName},
                                   {kFieldPreviewImage, hit.previewPath},
                                   {kFieldPageIndex, std::to_string(hit.pageIndex)}}));
    return true;
}

const QVOutput& MapFullSearcher::GetOutput(int outputKind) const {
    static const QVOutput none;
    return outputKind == kOutputMaps ? m_output : none;
}

void MapFullSearcher::SetScopeEnded(bool ended) {
    // A scope begins with false: the snapshot is taken, and the worker is paused only if the flag
    // is set. Ending it undoes both.
    if (!ended) {
        m_store.BeginRead();
        if (m_flag)
            PauseIndexer();
        return;
    }
    m_store.EndRead();
    Unpause();
}

void MapFullSearcher::SetFlag(bool on) {
    m_flag = on;
    if (on)
        PauseIndexer();
    else
        Unpause();
}

void MapFullSearcher::PauseIndexer() {
    // The indexer counts its pauses, so each session adds one at most, however often it asks. With
    // two sessions pausing, the worker goes on after both have resumed.
    if (m_paused || !m_indexer)
        return;
    m_indexer->Pause();
    m_paused = true;
}

void MapFullSearcher::Unpause() {
    if (m_paused && m_indexer)
        m_indexer->Resume();
    m_paused = false;
}

} // namespace findindex
