// The pages of an open map package and their files.
#include "chartroom/MapPages.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/MapPackage.h"
#include "chartroom/MapPageNames.h"

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <stdlib.h>
#include <strings.h>
#include <system_error>

namespace chartroom {

namespace fs = std::filesystem;
using canvas::CNetMap;

MapPages::MapPages() = default;

MapPages::~MapPages() {
    Close();
}

// Returns the object to its empty state. The open and create methods call it first and again after
// a failure, so it has to cope with a half-opened map. The change listener stays registered and is
// not called.
void MapPages::Close() {
    m_pages.clear();
    m_packageChanged = false;
    m_current = m_master = -1;
    // Only a folder made by MakeUnzipFolder is deleted. After OpenPageFile the unzip path is the
    // folder of the user's own file, which must survive. This has to run before m_path is reset,
    // because the path is read from it.
    if (m_ownsUnzipFolder && !m_path.GetUnZipPath().empty()) {
        std::error_code ec;
        fs::remove_all(m_path.GetUnZipPath(), ec);
    }
    m_ownsUnzipFolder = false;
    m_path = CMapPath();
}

// Gives each opened package a private folder, so two maps open at once never share page files.
bool MapPages::MakeUnzipFolder() {
    const fs::path base = QVFileSystem::GetTempFolder() / "maps";
    std::error_code ec;
    fs::create_directories(base, ec);
    std::string pattern = (base / "map-XXXXXX").string();
    // mkdtemp overwrites the six X characters in pattern with a unique suffix and creates the
    // folder, so pattern holds the real path afterwards. A base folder that could not be created
    // shows up here as a failure too.
    if (!::mkdtemp(pattern.data()))
        return SetQVErrorFalse("The folder for opening the map cannot be made in \"" + base.string() + "\".");
    m_path.SetUnZipPath(pattern);
    // Set only once the folder exists; from here on Close deletes it.
    m_ownsUnzipFolder = true;
    return true;
}

// The map open before is closed first, so a failed open leaves no map open rather than the old
// one.
bool MapPages::OpenPackage(const fs::path& package) {
    Close();
    std::error_code ec;
    if (!fs::is_regular_file(package, ec))
        return SetQVErrorFalse(package.string() + " was not found.");
    m_path.SetZipPath(package);
    if (!MakeUnzipFolder())
        return false;
    bool ok = canvas::MapPackage::Extract(package, m_path.GetUnZipPath());
    if (ok) {
        const auto pages = canvas::MapPackage::ListPageFiles(m_path.GetUnZipPath());
        if (pages.empty()) {
            QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                                "\" holds no map page.");
            ok = false;
        } else {
            ok = LoadPages(pages);
        }
    }
    if (!ok) {
        // The reason is copied before Close and set again after it, so that nothing done while
        // cleaning up can replace the error the caller will read.
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        Close();
        QVLastError::Instance()->SetQVError(why);
    }
    return ok;
}

// Opens a single page without a package: no zip path is set, and the page is edited where it lies
// instead of in a temporary copy.
bool MapPages::OpenPageFile(const fs::path& pageFile) {
    Close();
    if (!LoadPages({pageFile})) {
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        Close();
        return SetQVErrorFalse(why);
    }
    // m_ownsUnzipFolder stays false from the Close above, which keeps this folder from being
    // deleted later.
    m_path.SetUnZipPath(pageFile.parent_path());
    return true;
}

bool MapPages::CreateNew(const fs::path& package, int mapType) {
    Close();
    m_path.SetZipPath(package);
    if (!MakeUnzipFolder())
        return false;
    // No name is passed, so the first page becomes "Page1". With keepStatus false it is marked as
    // needing the save dialog, so HasChanges is true for a map nobody has edited yet.
    CNetMap* page = InsertPage(mapType, nullptr, false);
    if (!page) {
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        Close();
        return SetQVErrorFalse(why);
    }
    SetMasterPage(0);
    return true;
}

// Replaces the page list with the given files, all or nothing. Pages gather in a local vector and
// move to m_pages only when each one was read, so a failure midway leaves the list empty.
bool MapPages::LoadPages(const std::vector<fs::path>& files) {
    m_pages.clear();
    m_current = m_master = -1;
    if (files.empty())
        return SetQVErrorFalse("No map page was given to open.");
    std::vector<std::unique_ptr<CNetMap>> loaded;
    for (const fs::path& file : files) {
        auto map = std::make_unique<CNetMap>();
        map->SetFullName(file);
        map->SetName(canvas::CDGraphFileSystem::GetMapName(file));
        // A page that cannot be read refuses the map: opening the rest would
        // let the next save drop the unreadable page from the package.
        if (!map->LoadHead())
            return false;
        // The head is enough for the other statuses; just complete pages have their content read
        // here.
        if (map->GetStatus() == canvas::kStatusComplete && !map->Load())
            return false;
        map->AddDefaultMapNote();
        // Comes after the loading and the default note, so that neither can leave a freshly opened
        // page marked as edited. Watch follows later still, so these steps do not reach the change
        // listener.
        map->SetModified(false);
        // A page read from disk has a file to go back to: saving it needs
        // no name from the user.
        map->SetNeedSaveDlg(false);
        Watch(*map);
        loaded.push_back(std::move(map));
    }
    // Page order comes from the ids, not from the file order; the stable sort keeps the given
    // order for equal ids. The lowest id then becomes both the current and the master page.
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
    m_pages = std::move(loaded);
    m_packageChanged = false;
    m_current = 0;
    SetMasterPage(0);
    NotifyChange();
    return true;
}

void MapPages::SetChangeListener(ChangeListener listener) {
    m_changeListener = std::move(listener);
}

// The callback holds this object's address, so a MapPages must stay at the same place in memory as
// long as its pages live.
void MapPages::Watch(CNetMap& page) {
    page.SetModifiedListener([this](CNetMap&) { NotifyChange(); });
}

void MapPages::SetPackageChanged(bool changed) {
    m_packageChanged = changed;
    NotifyChange();
}

void MapPages::NotifyChange() const {
    if (m_changeListener)
        m_changeListener();
}

// The one range check the index methods rely on: a bad index, including the -1 that FindPage
// returns for an unknown name, gives null.
CNetMap* MapPages::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

// The pointers are borrowed. They survive adding pages, because the vector holds unique_ptr, but
// not DeletePage, Close or a new open.
std::vector<CNetMap*> MapPages::GetNetMaps() const {
    std::vector<CNetMap*> out;
    for (const auto& p : m_pages)
        out.push_back(p.get());
    return out;
}

std::vector<std::string> MapPages::GetPageNames() const {
    std::vector<std::string> out;
    for (const auto& p : m_pages)
        out.push_back(p->GetName());
    return out;
}

// Ignores case, as the clash test in MapPageNames::Validate does; both have to agree on when two
// names are the same.
int MapPages::FindPage(const std::string& name) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (strcasecmp(m_pages[static_cast<size_t>(i)]->GetName().c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

bool MapPages::ActivatePage(int index) {
    if (!GetPage(index))
        return false;
    m_current = index;
    return true;
}

bool MapPages::ActivatePageByName(const std::string& name) {
    return ActivatePage(FindPage(name));
}

// Rewrites the flag on every page, so at most one is master. An invalid index leaves the map
// without a master page.
void MapPages::SetMasterPage(int index) {
    m_master = GetPage(index) ? index : -1;
    for (int i = 0; i < GetPageCount(); ++i)
        m_pages[static_cast<size_t>(i)]->SetMaster(i == m_master);
}

std::string MapPages::GetPageTabText(int index) const {
    const CNetMap* page = GetPage(index);
    if (!page)
        return {};
    return IsMasterPage(index) ? kMasterPrefix + page->GetName() : page->GetName();
}

fs::path MapPages::PageFile(const std::string& name, int mapType) const {
    return m_path.GetDGraphsFolder() / (name + canvas::PageExtension(mapType));
}

// Creates a page, writes its file and makes it current. A null name asks for the next free
// "PageN". The page joins the list only after Save succeeds, so on failure the list is unchanged
// and the new object is freed.
CNetMap* MapPages::InsertPage(int mapType, const std::string* name, bool keepStatus) {
    const std::string pageName = name ? *name : MapPageNames::MakeNewPageName(GetPageNames());
    if (FindPage(pageName) >= 0) {
        QVLastError::Instance()->SetQVError("The name of page exist, please enter an other name.");
        return nullptr;
    }
    auto map = std::make_unique<CNetMap>();
    map->AssignNewGuid();
    map->SetName(pageName);
    // Any type other than L2 becomes L3. The file name below uses the stored type, not the
    // argument, so the extension always matches the page.
    map->SetNetMapType(mapType == canvas::kMapL2 ? canvas::kMapL2 : canvas::kMapL3);
    map->SetFullName(PageFile(pageName, map->GetNetMapType()));
    // A new page takes the look of the page it is made from.
    if (const CNetMap* from = GetActiveNetMap()) {
        if (!from->IsMonitoring())
            map->SetBackColor(from->GetBackColor());
        map->SetShowNoteWhenOpen(from->IsShowNoteWhenOpen());
    }
    // Read before the note and the save, either of which may move the status on; with keepStatus
    // it is put back after the save.
    const int status = map->GetStatus();
    map->AddDefaultMapNote();
    if (!map->Save())
        return nullptr;
    if (keepStatus)
        map->SetStatus(status);
    map->SetNeedSaveDlg(!keepStatus);
    Watch(*map);
    m_pages.push_back(std::move(map));
    m_current = GetPageCount() - 1;
    SetPackageChanged(true);
    return m_pages.back().get();
}

// The last page is refused, so a map that is open keeps at least one page.
bool MapPages::DeletePage(int index) {
    CNetMap* page = GetPage(index);
    if (!page)
        return false;
    if (GetPageCount() == 1)
        return SetQVErrorFalse(kLastPageRefused);
    std::error_code ec;
    const canvas::CDGraphFileSystem files(page->GetFullName());
    // Files go before the erase below, which frees the page and leaves the page pointer dangling.
    fs::remove_all(files.GetMapFolder(false), ec);
    fs::remove(page->GetFullName(), ec);
    const bool wasMaster = IsMasterPage(index);
    m_pages.erase(m_pages.begin() + index);
    // Pages behind the deleted one move down by one, and the master index follows them. If the
    // master itself was deleted, the page that is current afterwards takes over.
    if (m_master > index)
        --m_master;
    // With three pages and page 2 current, deleting page 0 gives 1, the same page as before;
    // deleting page 2 gives min(2, 1) = 1, the new last page.
    m_current = std::min(m_current > index ? m_current - 1 : m_current, GetPageCount() - 1);
    if (wasMaster)
        SetMasterPage(m_current);
    SetPackageChanged(true);
    return true;
}

// Works on a copy of the requested name, because Validate trims it; the trimmed form is used for
// the page and its file.
bool MapPages::RenamePage(int index, const std::string& requested) {
    CNetMap* page = GetPage(index);
    if (!page)
        return false;
    std::string name = requested;
    std::string message;
    if (!MapPageNames::Validate(name, page->GetName(), GetPageNames(), message))
        return SetQVErrorFalse(message);
    const fs::path oldFile = page->GetFullName();
    const fs::path newFile = oldFile.parent_path() / (name + oldFile.extension().string());
    const fs::path oldFolder = canvas::CDGraphFileSystem(oldFile).GetMapFolder(false);
    const fs::path newFolder = canvas::CDGraphFileSystem(newFile).GetMapFolder(false);
    std::error_code ec;
    // The file moves before the page object changes, so when this rename fails the page still has
    // its old name and path.
    if (fs::exists(oldFile, ec)) {
        fs::rename(oldFile, newFile, ec);
        if (ec)
            return SetQVErrorFalse("The map page \"" + oldFile.string() +
                                   "\" cannot be renamed: " + ec.message());
    }
    if (fs::exists(oldFolder, ec)) {
        // A folder left at the target must go first, since a rename onto a folder with content
        // fails.
        fs::remove_all(newFolder, ec);
        fs::rename(oldFolder, newFolder, ec);
    }
    page->SetName(name);
    page->SetFullName(newFile);
    page->SetModified(true);
    SetPackageChanged(true);
    return true;
}

bool MapPages::IsModified() const {
    return std::any_of(m_pages.begin(), m_pages.end(), [](const auto& p) { return p->IsModified(); });
}

// Wider than IsModified: it also counts pages added, deleted or renamed, and pages still waiting
// for their first save.
bool MapPages::HasChanges() const {
    return m_packageChanged || std::any_of(m_pages.begin(), m_pages.end(), [](const auto& p) {
               return p->IsModified() || p->IsNeedSaveDlg();
           });
}

// One page that is past the new status and has no pending dialog flag is enough to skip the
// dialog; the map then already has a place on disk.
bool MapPages::NeedSaveDialog() const {
    if (m_pages.empty())
        return true;
    return std::none_of(m_pages.begin(), m_pages.end(), [](const auto& p) {
        return p->GetStatus() != canvas::kStatusNew && !p->IsNeedSaveDlg();
    });
}

// Writes the changed pages and, with zip set, packs the unzip folder into the package. False also
// means there was nothing to save, so callers that need a write must mark a change first.
bool MapPages::SavePages(bool zip) {
    if (!HasChanges())
        return false;
    for (const auto& p : m_pages) {
        if (!p->IsModified() && !p->IsNeedSaveDlg())
            continue;
        if (m_beforePageSave)
            m_beforePageSave(*p);
        p->SetNeedSaveDlg(false);
        // Until the package is written the page's new state lives only in
        // the unzip folder; the package counts as changed meanwhile.
        m_packageChanged = true;
        if (!p->Save()) {
            // The dialog flag is already cleared, so without this mark the page could be skipped
            // by the next attempt.
            p->SetModified(true);
            NotifyChange();
            return false;
        }
    }
    if (zip) {
        // On failure m_packageChanged is left as it was. It is true if any page was written above,
        // so HasChanges still reports work and a retry packs again even with no page modified.
        if (!canvas::MapPackage::Zip(m_path.GetUnZipPath(), m_path.GetZipPath())) {
            NotifyChange();
            return false;
        }
    }
    // Without a package the page files are the map; either way nothing is
    // left behind now.
    m_packageChanged = false;
    NotifyChange();
    return true;
}

// Renames the package and the page named after it together. Returns 0 when the name is unchanged,
// -1 with an error set on a clash or failed save, and 1 otherwise, including when no page carries
// the package's name and nothing is touched.
int MapPages::SaveMapAs(const std::string& newName) {
    const fs::path oldPackage = m_path.GetZipPath();
    const std::string head = oldPackage.stem().string();
    const int index = FindPage(head);
    if (index < 0)
        return 1;
    if (newName == head)
        return 0;
    CNetMap* page = GetPage(index);
    const fs::path newPackage = oldPackage.parent_path() / (newName + oldPackage.extension().string());
    // FindPage ignores case, so the page's own spelling may differ from the package stem; it is
    // kept for the way back.
    const std::string oldPageName = page->GetName();
    // The page takes the new name; it may not clash with another page.
    if (FindPage(newName) >= 0 && FindPage(newName) != index) {
        QVLastError::Instance()->SetQVError("The name of page exist, please enter an other name.");
        return -1;
    }
    const fs::path oldFile = page->GetFullName();
    const fs::path newFile = oldFile.parent_path() / (newName + oldFile.extension().string());
    std::error_code ec;
    fs::rename(oldFile, newFile, ec);
    const fs::path oldFolder = canvas::CDGraphFileSystem(oldFile).GetMapFolder(false);
    const fs::path newFolder = canvas::CDGraphFileSystem(newFile).GetMapFolder(false);
    if (fs::exists(oldFolder))
        fs::rename(oldFolder, newFolder, ec);
    page->SetName(newName);
    page->SetFullName(newFile);
    // SavePages returns false when nothing has changed, which would be taken for a failure below;
    // this mark makes sure there is something to write.
    page->SetModified(true);
    m_path.SetZipPath(newPackage);
    // Write the new package before the old one goes, and keep the old one
    // whenever the new one could not be written.
    if (!SavePages(true)) {
        // Undoes the steps above, files and folder first, then names and paths, and finally
        // restores the reason of the failure as the last error.
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        fs::rename(newFile, oldFile, ec);
        if (fs::exists(newFolder))
            fs::rename(newFolder, oldFolder, ec);
        page->SetName(oldPageName);
        page->SetFullName(oldFile);
        page->SetModified(true); // the package on disk still lacks this state
        m_path.SetZipPath(oldPackage);
        QVLastError::Instance()->SetQVError(why);
        return -1;
    }
    fs::remove(oldPackage, ec);
    fs::remove(oldPackage.string() + "_timestamp.cache", ec);
    return 1;
}

} // namespace chartroom
