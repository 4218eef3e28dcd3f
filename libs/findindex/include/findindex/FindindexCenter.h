// The full-text search centre: an index of the workspace's map pages (what
// each page shows: device names, addresses, texts) and searchers over it.
// Callers take a searcher from the centre, give it a query and categories,
// run it and read the fields of its output items by name, then hand it back.
#pragma once

#include "modhub/CModhubBase.h"

#include <map>
#include <string>
#include <vector>

namespace findindex {

// Categories of indexed objects.
inline constexpr int kCategoryDrawing = 3; // Visio drawings
inline constexpr int kCategoryMap = 4;     // map packages (.dgraph, .l2map)
// The output kind of the map hits.
inline constexpr int kOutputMaps = 3;

// Field names of a map hit.
inline constexpr const char* kFieldFullPath = "FullPath";
inline constexpr const char* kFieldPageName = "PageName";
inline constexpr const char* kFieldPreviewImage = "PreviewImageName";
inline constexpr const char* kFieldPageIndex = "PageIndex"; // the page's place in its package, from 0

} // namespace findindex

class QVOutputItem {
public:
    QVOutputItem() = default;
    explicit QVOutputItem(std::map<std::string, std::string> fields) : m_fields(std::move(fields)) {}
    // Empty for a field the item does not have.
    std::string GetFieldValue(const std::string& field) const {
        const auto it = m_fields.find(field);
        return it == m_fields.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> m_fields;
};

// The hits of one search, best first.
class QVOutput {
public:
    size_t GetCount() const { return m_items.size(); }
    const QVOutputItem* GetOutputItem(size_t i) const { return i < m_items.size() ? &m_items[i] : nullptr; }
    void Add(QVOutputItem item) { m_items.push_back(std::move(item)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<QVOutputItem> m_items;
};

// One search session over the index.
class IFullSearcher {
public:
    virtual ~IFullSearcher() = default;
    // Words to look for; a word in double quotes is matched as a phrase.
    virtual void SetQuery(const std::string& text) = 0;
    virtual void SetCategories(const std::vector<int>& categories) = 0;
    // Runs the search; false when it could not run.
    virtual bool Search(int outputKind) = 0;
    virtual const QVOutput& GetOutput(int outputKind) const = 0;
    // A scope of use (false on entry, true on leaving) and the session flag,
    // as the session guard passes them.
    virtual void SetScopeEnded(bool ended) = 0;
    virtual void SetFlag(bool on) = 0;
};

// Names an indexed object: its category and its path.
struct CQVIndexKey {
    int kind = findindex::kCategoryMap;
    std::string path;
    int flags = 0;
};

class FindindexCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexCenter, "FindindexCenter", "findindex")
public:
    // Defined beside the registration, so that every program using the
    // centre links its implementation.
    ~FindindexCenter() override;
    // Null while no workspace is open. The caller hands it back with
    // ReleaseSearcher, which also takes null.
    virtual IFullSearcher* CreateSearcher() { return nullptr; }
    virtual void ReleaseSearcher(IFullSearcher* searcher) {}
    // (Re)indexes one object, e.g. a map package after it was saved.
    virtual bool UpdateIndex(int kind, const CQVIndexKey& key) { return false; }
    // A map package was written: the map search finds what it holds now.
    bool MapPackageWritten(const std::string& package) {
        return UpdateIndex(findindex::kCategoryMap, CQVIndexKey{findindex::kCategoryMap, package, 0});
    }
    // Holds the index's work while the workspace's devices change (an
    // import), and lets it go on with what the workspace knows afterwards.
    virtual void PauseIndexing() {}
    virtual void ResumeIndexing() {}
    // Stops building the workspace's index, or (re)builds it.
    virtual bool StopIndexing() { return false; }
    virtual bool StartIndexing() { return false; }
    // Whether the open workspace's index is being kept up to date.
    virtual bool IsIndexing() const { return false; }
    // Waits until the index has no work left; false when the time ran out.
    virtual bool WaitUntilIdle(int timeoutMs) { return true; }
};

// Holds a searcher for one scope; it neither obtains nor frees it.
class FullSearchSessionGuard {
public:
    explicit FullSearchSessionGuard(IFullSearcher* searcher) : m_searcher(searcher) {
        if (m_searcher)
            m_searcher->SetScopeEnded(false);
    }
    ~FullSearchSessionGuard() {
        if (m_searcher)
            m_searcher->SetScopeEnded(true);
    }
    FullSearchSessionGuard(const FullSearchSessionGuard&) = delete;
    FullSearchSessionGuard& operator=(const FullSearchSessionGuard&) = delete;
    void SetFlag(bool on) {
        if (m_searcher)
            m_searcher->SetFlag(on);
    }

private:
    IFullSearcher* m_searcher;
};
