// The index database: one full-text row per map page (the package's full
// path, the page's name, its searchable text, its preview picture and its
// place in the package) and the modification time each package had when it
// was read. Each thread opens its own store on the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace findindex {

struct IndexedPage {
    std::string pageName;
    int pageIndex = 0;
    std::string previewPath;
    std::string text;
};

struct PageHit {
    std::string fullPath;
    std::string pageName;
    std::string previewPath;
    int pageIndex = 0;
};

class MapIndexStore {
public:
    static constexpr const char* kDatabaseName = "MapIndex.db";

    MapIndexStore() = default;
    ~MapIndexStore();
    MapIndexStore(const MapIndexStore&) = delete;
    MapIndexStore& operator=(const MapIndexStore&) = delete;

    // Opens (creating when missing) the database file and its tables.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // The stored modification time of every indexed package, by full path.
    std::map<std::string, std::int64_t> PackageTimes() const;
    // The package's rows become pages, in one transaction.
    bool ReplacePackage(const std::string& package, std::int64_t modified,
                        const std::vector<IndexedPage>& pages);
    bool RemovePackage(const std::string& package);
    // The pages matching an FTS5 expression, best first; false when the
    // search could not run.
    bool Search(const std::string& match, std::vector<PageHit>& hits) const;
    // A read snapshot: searches between the two see one state of the index.
    bool BeginRead();
    void EndRead();

private:
    bool Exec(const char* sql) const;
    sqlite3* m_db = nullptr;
    bool m_reading = false;
};

} // namespace findindex
