// The design filters' folders and files, and the tree that shows them.
#include "notepanel/DesignNoteData.h"

#include "remarkscan/DRScriptFile.h"

#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "mfc/CWinApp.h"

#include <algorithm>

namespace notepanel {

namespace fs = std::filesystem;
using remarkscan::DRScriptFile;

namespace {

// Translates note paths, a root label and further labels joined by kSeparator, into places on
// disk, and mirrors the same folders in a tree control. Path lookups go through Resolve, which
// picks the system or user folder from the first label and rejects later labels that are not plain
// names. Fill stores kFolderItem or kFileItem as item data, and the CDesignNoteFilter checks
// depend on it, so the tree has to be filled before they are asked. Creating and deleting are
// refused under the system root. OnDelete rebuilds the note path from the tree and removes the
// item after the disk entry.
constexpr const char* kCaption = "Quorvane Ke Mapdesk";

// The result has at least one label, even for an empty path, which is why Resolve may read
// labels[0] unchecked. Doubled or trailing separators give empty labels instead of being skipped.
std::vector<std::string> Labels(const std::string& notePath) {
    std::vector<std::string> labels;
    std::string label;
    for (const char c : notePath) {
        if (c == CDesignNoteData::kSeparator) {
            labels.push_back(label);
            label.clear();
        } else {
            label += c;
        }
    }
    labels.push_back(label);
    return labels;
}

// The place on disk of a design-note path without extension, or empty when
// a label is not a plain name or the root is unknown.
fs::path Resolve(const std::string& notePath, bool* system = nullptr) {
    const std::vector<std::string> labels = Labels(notePath);
    fs::path place;
    if (labels[0] == CDesignNoteData::kSystemRoot)
        place = CDesignNoteData::SystemFolder();
    else if (labels[0] == CDesignNoteData::kUserRoot)
        place = CDesignNoteData::UserFolder();
    else
        return {};
    // Labels are checked before being appended, because appending an absolute path with /= would
    // replace the root chosen above instead of extending it.
    for (size_t i = 1; i < labels.size(); ++i) {
        if (!DRScriptFile::IsPlainName(labels[i]))
            return {};
        place /= labels[i];
    }
    // The flag is written only on success, so a caller's starting value stands for a path that was
    // refused: NewFolder and NewFile start from true, IsSystemPath from false.
    if (system)
        *system = labels[0] == CDesignNoteData::kSystemRoot;
    return place;
}

struct Entry {
    std::string name;
    bool folder;
};

// A folder that cannot be opened gives an empty list, since the error code overload yields an end
// iterator instead of throwing. Disk order is unspecified, hence the sort: folder "z" with filters
// "b" and "A" comes out as z, A, b.
std::vector<Entry> EntriesOf(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const fs::path p = e.path();
        // Folders whose names Resolve would refuse are left out, so the tree offers none that
        // could not be turned back into a place.
        if (e.is_directory(ec) && DRScriptFile::IsPlainName(p.filename().string()))
            entries.push_back({p.filename().string(), true});
        else if (e.is_regular_file(ec) && p.extension() == DRScriptFile::kExtension)
            entries.push_back({p.stem().string(), false});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return StlHelper::toLower(a.name) < StlHelper::toLower(b.name);
    });
    return entries;
}

// Goes depth first and adds items in the order of EntriesOf. The item data set here is what later
// tells folders from scripts; the image plays no part in that.
void Fill(CTreeCtrl& tree, HTREEITEM parent, const fs::path& folder) {
    for (const Entry& e : EntriesOf(folder)) {
        const int image = e.folder ? CDesignNoteData::kFolderImage : CDesignNoteData::kFileImage;
        HTREEITEM item = tree.InsertItem(e.name.c_str(), image, image, parent);
        tree.SetItemData(item, e.folder ? CDesignNoteData::kFolderItem : CDesignNoteData::kFileItem);
        if (e.folder)
            Fill(tree, item, folder / e.name);
    }
}

// Visits the folders in the same order as Fill, but puts out filters only, so a folder without any
// leaves no trace in the list.
void Collect(const fs::path& folder, const std::string& notePath, std::vector<std::string>& out) {
    for (const Entry& e : EntriesOf(folder)) {
        const std::string path = notePath + CDesignNoteData::kSeparator + e.name;
        if (e.folder)
            Collect(folder / e.name, path, out);
        else
            out.push_back(path);
    }
}

// Whether the folder holds a sub-folder or filter of that name, letter case
// ignored.
bool HasEntry(const fs::path& folder, const std::string& name) {
    // Filters are compared without their extension, so a folder and a filter beside each other
    // clash when their names match.
    for (const Entry& e : EntriesOf(folder))
        if (StlHelper::iequals(e.name, name))
            return true;
    return false;
}

HTREEITEM RootOf(const CTreeCtrl& tree, HTREEITEM item) {
    while (item && tree.GetParentItem(item))
        item = tree.GetParentItem(item);
    return item;
}

bool InSystem(const CTreeCtrl& tree, HTREEITEM item) {
    HTREEITEM root = RootOf(tree, item);
    return root && tree.GetItemText(root) == CDesignNoteData::kSystemRoot;
}

} // namespace

fs::path CDesignNoteData::SystemFolder() {
    return QVFileSystem::GetSystemResourceFolder() / "DesignReader";
}

// The folder is created on demand at each call. A failure is ignored and the path still returned;
// listing it then simply finds nothing.
fs::path CDesignNoteData::UserFolder() {
    const fs::path folder = QVFileSystem::GetCurrentUserFolder() / "DesignReader";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// The place carries no extension, so this suits folders; scripts need GetScriptFileFullPath. A
// refused path gives an empty string.
std::string CDesignNoteData::GetRootPath(const std::string& notePath) {
    return Resolve(notePath).string();
}

std::string CDesignNoteData::GetScriptFileFullPath(const std::string& notePath) {
    const fs::path place = Resolve(notePath);
    // A root label alone names a folder, not a script, so at least two labels are needed. The
    // extension is appended as text, which keeps a dotted name such as "a.b" whole.
    if (place.empty() || Labels(notePath).size() < 2)
        return {};
    return place.string() + DRScriptFile::kExtension;
}

bool CDesignNoteData::IsSystemPath(const std::string& notePath) {
    bool system = false;
    return !Resolve(notePath, &system).empty() && system;
}

// User filters come first, and ResolveFilter depends on that order: when both roots hold a filter
// of the same name, a bare name picks the user's.
std::vector<std::string> CDesignNoteData::AllFilters() {
    std::vector<std::string> all;
    Collect(UserFolder(), kUserRoot, all);
    Collect(SystemFolder(), kSystemRoot, all);
    return all;
}

// Text with a separator is taken as a full note path and must lead to an existing regular file. A
// bare name is compared, letter case included, with the last label of the listed filters, and the
// first match wins. Either way an empty string means nothing was found.
std::string CDesignNoteData::ResolveFilter(const std::string& nameOrPath) {
    std::error_code ec;
    if (nameOrPath.find(kSeparator) != std::string::npos) {
        const std::string file = GetScriptFileFullPath(nameOrPath);
        return !file.empty() && fs::is_regular_file(file, ec) ? file : std::string();
    }
    for (const std::string& path : AllFilters())
        if (Labels(path).back() == nameOrPath)
            return GetScriptFileFullPath(path);
    return {};
}

// Rebuilds the tree from disk, so item handles taken earlier are no longer valid afterwards; a
// caller can keep a selection as a GetFullPath string and look it up again with FindTreeItem.
void CDesignNoteData::ShowScriFilesToTreeCtrl(CTreeCtrl& tree) {
    tree.DeleteAllItems();
    for (const auto& [name, folder] :
         {std::pair{kUserRoot, UserFolder()}, std::pair{kSystemRoot, SystemFolder()}}) {
        HTREEITEM root = tree.InsertItem(name, kFolderImage, kFolderImage);
        tree.SetItemData(root, kFolderItem);
        Fill(tree, root, folder);
        tree.Expand(root, TVE_EXPAND);
    }
}

// Climbs from the item to its root, putting each label in front of the path so far. A null item
// gives an empty string.
std::string CDesignNoteData::GetFullPath(const CTreeCtrl& tree, HTREEITEM item) {
    std::string path;
    for (HTREEITEM i = item; i; i = tree.GetParentItem(i))
        path = path.empty() ? std::string(tree.GetItemText(i).GetString())
                            : std::string(tree.GetItemText(i).GetString()) + kSeparator + path;
    return path;
}

HTREEITEM CDesignNoteData::FindTreeItem(const CTreeCtrl& tree, const std::string& notePath) {
    HTREEITEM level = tree.GetRootItem();
    HTREEITEM found = nullptr;
    for (const std::string& label : Labels(notePath)) {
        found = nullptr;
        for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i))
            if (tree.GetItemText(i) == label.c_str()) {
                found = i;
                break;
            }
        if (!found)
            return nullptr;
        // The next label is searched among the children of this match. An item without children
        // makes the level null, so a longer path ends in a null result.
        level = tree.GetChildItem(found);
    }
    return found;
}

int CDesignNoteData::GetFilterType(const CTreeCtrl& tree, HTREEITEM item) {
    return item && tree.GetItemData(item) != 0 ? 1 : 0;
}

// The parent has to be an existing folder under the user root. HasEntry catches names differing
// only in letter case and filters of that name; the exists test also catches entries the listing
// leaves out, such as files with another extension.
bool CDesignNoteData::NewFolder(const std::string& parentPath, const std::string& name) {
    bool system = true;
    const fs::path parent = Resolve(parentPath, &system);
    if (parent.empty() || system || !DRScriptFile::IsPlainName(name))
        return false;
    std::error_code ec;
    if (!fs::is_directory(parent, ec) || HasEntry(parent, name) || fs::exists(parent / name, ec))
        return false;
    return fs::create_directory(parent / name, ec);
}

// The name comes without its extension, which is added for the file but not for HasEntry, as that
// compares bare names.
bool CDesignNoteData::NewFile(const std::string& parentPath, const std::string& name) {
    bool system = true;
    const fs::path parent = Resolve(parentPath, &system);
    if (parent.empty() || system || !DRScriptFile::IsPlainName(name))
        return false;
    std::error_code ec;
    const fs::path file = parent / (name + DRScriptFile::kExtension);
    if (!fs::is_directory(parent, ec) || HasEntry(parent, name) || fs::exists(file, ec))
        return false;
    DRScriptFile script(file.string());
    return script.save();
}

// Turns CR, LF and CRLF into CRLF alike. In "a\r\nb\nc" the CR writes the pair and skips its LF,
// and the lone LF writes another pair, giving "a\r\nb\r\nc"; text already in CRLF form comes out
// unchanged.
std::string CDesignNoteData::RepleaceCRorLF(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool CDesignNoteFilter::IsFilterDir(const CTreeCtrl& tree, HTREEITEM item) {
    return item && tree.GetItemData(item) == CDesignNoteData::kFolderItem;
}

// Fixed means a root item, the user's included, or a folder at any depth under the system root.
bool CDesignNoteFilter::IsFixedDir(const CTreeCtrl& tree, HTREEITEM item) {
    return IsFilterDir(tree, item) && (!tree.GetParentItem(item) || InSystem(tree, item));
}

bool CDesignNoteFilter::IsDefaultParser(const CTreeCtrl& tree, HTREEITEM item) {
    return item && tree.GetItemData(item) == CDesignNoteData::kFileItem && InSystem(tree, item);
}

// The outcome is reported through deleted, which starts false and turns true only at the very end.
// Refusal, a declined question and a failed removal all leave the tree item in place.
void CDesignNoteFilter::OnDelete(CTreeCtrl& tree, HTREEITEM item, bool& deleted, CWnd* parent) {
    deleted = false;
    if (!item)
        return;
    auto box = [parent](const std::string& text, UINT type) {
        return parent ? parent->MessageBox(text.c_str(), kCaption, type) : AfxMessageBox(text.c_str(), type);
    };
    if (IsFixedDir(tree, item) || IsDefaultParser(tree, item)) {
        box(kCannotDelete, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string name = tree.GetItemText(item).GetString();
    if (box(StrFormat(kAskDelete, name), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::string path = CDesignNoteData::GetFullPath(tree, item);
    const bool folder = IsFilterDir(tree, item);
    const fs::path target = folder ? fs::path(CDesignNoteData::GetRootPath(path))
                                   : fs::path(CDesignNoteData::GetScriptFileFullPath(path));
    fs::path inside;
    std::error_code ec;
    // Removal below works on inside, the path filled in by this call, and not on target. An empty
    // target, from a path that Resolve refuses, ends here with the failure message.
    if (target.empty() || !QVFileSystem::ResolvedInside(CDesignNoteData::UserFolder(), target, inside)) {
        box(StrFormat(kDeleteFailed, name), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (folder) {
        fs::remove_all(inside, ec);
    } else {
        fs::remove(inside, ec);
        // The sample map goes along with its script, but clearing the error keeps a failure to
        // remove it from counting as a failed deletion.
        if (!ec)
            fs::remove(DRScriptFile::sampleMapPath(inside.string()), ec), ec.clear();
    }
    if (ec || fs::exists(inside)) {
        box(StrFormat(kDeleteFailed, name), MB_OK | MB_ICONINFORMATION);
        return;
    }
    tree.DeleteItem(item);
    deleted = true;
}

} // namespace notepanel
