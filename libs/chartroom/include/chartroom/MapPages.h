// The pages of one open map package, without windows: opening and creating
// the package, the current and the master page, inserting, renaming and
// deleting pages with their files, and saving. The page container of a map
// window shows these pages; tests drive them directly.
#pragma once

#include "canvas/CNetMap.h"
#include "chartroom/CMapPath.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace chartroom {

class MapPages {
public:
    static constexpr const char* kLastPageRefused = "The map must have at least one map page!";
    static constexpr const char* kOpenFailed =
        "The system failed to open the D-graph , please check if the D-graph format is valid.";

    MapPages();
    ~MapPages();
    MapPages(const MapPages&) = delete;
    MapPages& operator=(const MapPages&) = delete;

    // Extracts the package into a fresh folder and loads every page. A package
    // that cannot be extracted, or any page that cannot be read, refuses the
    // whole open (QVLastError names the file); nothing stays loaded.
    bool OpenPackage(const std::filesystem::path& package);
    // A single page file opened where it lies, without a package.
    bool OpenPageFile(const std::filesystem::path& pageFile);
    // A new map of one page, to be written to package on the first save.
    bool CreateNew(const std::filesystem::path& package, int mapType = canvas::kMapL3);
    // Loads the given page files; false when none could be loaded. Pages are
    // ordered by id; the first becomes current and master.
    bool LoadPages(const std::vector<std::filesystem::path>& files);
    void Close();

    const CMapPath& GetMapPath() const { return m_path; }
    // Where the next save with zip writes the package (a save under a new path).
    void SetZipPath(const std::filesystem::path& package) { m_path.SetZipPath(package); }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    canvas::CNetMap* GetPage(int index) const;
    std::vector<canvas::CNetMap*> GetNetMaps() const;
    std::vector<std::string> GetPageNames() const;
    int FindPage(const std::string& name) const; // without regard to case; -1 when absent

    int GetCurrentPage() const { return m_current; }
    canvas::CNetMap* GetActiveNetMap() const { return GetPage(m_current); }
    // An index out of range changes nothing.
    bool ActivatePage(int index);
    // An unknown name keeps the current page.
    bool ActivatePageByName(const std::string& name);

    int GetMasterPage() const { return m_master; }
    bool IsMasterPage(int index) const { return index >= 0 && index == m_master; }
    void SetMasterPage(int index);

    // Tab text of a page: the master prefix and the name.
    static constexpr const char* kMasterPrefix = "$    ";
    std::string GetPageTabText(int index) const;

    // A page of the type; without a name it gets the next "Page<n>". Its file
    // is written at once. The new page becomes current.
    canvas::CNetMap* InsertPage(int mapType, const std::string* name = nullptr, bool keepStatus = true);
    // Deleting removes the page's file and folder; the last page is refused.
    bool DeletePage(int index);
    // Renames the page and moves its file and folder; the name rules apply
    // (QVLastError holds the refusal).
    bool RenamePage(int index, const std::string& newName);

    bool IsModified() const;
    // Something the package on disk does not hold yet: a page is modified or
    // was never saved, a page was inserted, deleted or renamed, or a page file
    // was written but the package could not be.
    bool HasChanges() const;
    bool NeedSaveDialog() const;
    // Saves every changed page; with zip, writes the package (atomically).
    // False when nothing needed saving or a write failed.
    bool SavePages(bool zip);
    // Gives the package and its same-named page a new name in the same folder:
    // 1 done (or no page carries the package's name), 0 the name is unchanged,
    // -1 failed (the old package is kept).
    int SaveMapAs(const std::string& newName);

    // Told whenever HasChanges may have changed: a page's modified mark, a
    // page inserted, deleted or renamed, a save.
    using ChangeListener = std::function<void()>;
    void SetChangeListener(ChangeListener listener);

    // Called for each saved page to write its picture (the view does this).
    // What travels with a page besides its file (its picture, the side files
    // of its devices): written by the hook just before each changed page is
    // saved.
    using PageSaveHook = std::function<void(canvas::CNetMap&)>;
    void SetPageSaveHook(PageSaveHook hook) { m_beforePageSave = std::move(hook); }

private:
    bool MakeUnzipFolder();
    // Pages report their modified mark to the change listener.
    void Watch(canvas::CNetMap& page);
    void SetPackageChanged(bool changed);
    void NotifyChange() const;
    std::filesystem::path PageFile(const std::string& name, int mapType) const;
    CMapPath m_path;
    bool m_ownsUnzipFolder = false;
    std::vector<std::unique_ptr<canvas::CNetMap>> m_pages;
    int m_current = -1;
    int m_master = -1;
    PageSaveHook m_beforePageSave;
    ChangeListener m_changeListener;
    // The package lags behind the unzip folder (structure changed, or page
    // files written without a successful zip).
    bool m_packageChanged = false;
};

} // namespace chartroom
