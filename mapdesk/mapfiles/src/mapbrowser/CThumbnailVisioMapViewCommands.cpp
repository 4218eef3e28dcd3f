// The map browser view's search and file commands: the selection helpers,
// the context menu, opening (double click, Enter, the open commands), locate,
// delete, copy and upload, the search box and the index search.
#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

#include "ThumbnailListWidget.h"
#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#include "mapfiles/mapbrowser/MapBrowserCommands.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"
#include "mapfiles/mapbrowser/OpenFileInProgram.h"

#include "chartroom/ChartroomCenter.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "findindex/FindindexCenter.h"
#include "findindex/MapIndexer.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "outside/collaboration/MapUpload.h"
#include "outside/modhub/GuiCenter.h"
#include "win32/Shell.h"
#include "xtp/CommandBars.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace mapbrowser;
namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw; a path that cannot be examined counts as not existing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A path as the index keeps it, lower-cased.
std::string IndexKey(const std::string& path) {
    return QString::fromStdString(findindex::IndexedPath(path)).toLower().toStdString();
}

// Opens a drawing the way the engineer chose: in Visio or in the program.
void OpenDrawingByChoice(const std::string& path) {
    // 0 means Visio, the same numbering the option dialog stores. The value is read at the moment
    // of opening, so callers that ask first must have had OK from the dialog.
    if (CGlobalSet::GetOpenVisioBy() == 0) {
        if (GuiCenter* gui = GuiCenter::Instance())
            gui->OpenVisioFile(path.c_str(), "", true);
    } else {
        OpenFileInProgram(path);
    }
}

CXTPControlComboBox* SearchBoxOf(CWnd* view) {
    // Null when the view does not sit in a browser window; the search handlers then do nothing.
    auto* frame = dynamic_cast<CThumbnailWnd*>(view->GetParentFrame());
    return frame ? frame->GetSearchBox() : nullptr;
}

// The history rule: a text the list does not find yet goes on top; at most
// five stay.
void AddToHistory(CXTPControlComboBox* box, const std::string& text) {
    if (box == nullptr || text.empty() || box->FindString(-1, text.c_str()) >= 0)
        return;
    box->InsertString(0, text.c_str());
    // The insertion can exceed the limit by one at most, and the oldest text is then at the index
    // equal to the limit. With a limit of five, the sixth text stands at index 5 and is dropped.
    if (box->GetCount() > kSearchHistoryMax)
        box->DeleteString(kSearchHistoryMax);
}

} // namespace

// Gives the path of a selection of exactly one row, and an empty string for none, for several, for
// a row without a valid entry or for an unknown kind. With check set, a file that is gone also
// gives an empty string; without it the caller deals with a missing file itself.
std::string CThumbnailVisioMapView::GetSelectedPath(bool check) const {
    if (m_pList == nullptr)
        return {};
    const std::vector<int> rows = m_pList->GetSelectedRows();
    if (rows.size() != 1)
        return {};
    const int entry = m_pList->GetItemEntry(rows.front());
    if (entry < 0 || entry >= int(m_entries.size()))
        return {};
    const std::string path = m_entries[size_t(entry)].FullPath();
    if (GetFileKind(path) == 0 || (check && !FileExists(path)))
        return {};
    return path;
}

// Collects the selected files that still exist, in the list's order. The count can be smaller than
// the number of selected rows, and callers take 0 to mean that none of the files is there.
int CThumbnailVisioMapView::GetSelectedPaths(std::vector<std::string>& paths) const {
    paths.clear();
    if (m_pList == nullptr)
        return 0;
    for (const int row : m_pList->GetSelectedRowsInOrder()) {
        const int entry = m_pList->GetItemEntry(row);
        if (entry < 0 || entry >= int(m_entries.size()))
            continue;
        const std::string path = m_entries[size_t(entry)].FullPath();
        if (GetFileKind(path) != 0 && FileExists(path))
            paths.push_back(path);
    }
    return int(paths.size());
}

void CThumbnailVisioMapView::SearchFiles(const std::string& text) {
    // Cleared before anything can fail, so a search that does not run leaves no hits of the
    // previous text behind. With m_searchText set, the list is then empty.
    m_searchHits.clear();
    FindindexCenter* index = FindindexCenter::Instance();
    IFullSearcher* searcher = index ? index->CreateSearcher() : nullptr;
    if (searcher != nullptr) {
        // The guard lives in this inner block so that its session ends before the searcher goes
        // back to the index below.
        FullSearchSessionGuard guard(searcher);
        // The text goes in as typed; the index quotes every word, so it never
        // becomes query syntax.
        searcher->SetQuery(text);
        searcher->SetCategories({findindex::kCategoryMap, findindex::kCategoryDrawing});
        if (searcher->Search(findindex::kOutputMaps)) {
            const QVOutput& output = searcher->GetOutput(findindex::kOutputMaps);
            // The hits are stored in the key form that PassesSearch looks up, so a change to one
            // side needs the same change on the other.
            for (size_t i = 0; i < output.GetCount(); ++i)
                if (const QVOutputItem* item = output.GetOutputItem(i))
                    m_searchHits.insert(IndexKey(item->GetFieldValue(findindex::kFieldFullPath)));
        }
    }
    if (index)
        index->ReleaseSearcher(searcher);
}

void CThumbnailVisioMapView::OnContextMenuAt(const QPoint& point) {
    HideTip();
    QAbstractItemView* shown = m_pList ? m_pList->GetShownList() : nullptr;
    if (shown == nullptr)
        return;
    // The point arrives in screen coordinates. The hit test needs it relative to the viewport,
    // while the menu further down takes it unchanged.
    const int row = m_pList->HitTest(shown->viewport()->mapFromGlobal(point));
    if (row < 0)
        return;
    const std::vector<int> selected = m_pList->GetSelectedRows();
    // A right click inside the selection keeps all of it, so a command can act on several files; a
    // click outside selects the clicked row first.
    if (std::find(selected.begin(), selected.end(), row) == selected.end())
        m_pList->SelectRow(row, true);
    std::vector<std::string> paths;
    if (GetSelectedPaths(paths) == 0) {
        AfxMessageBox(text::kFilesDoNotExist, MB_OK);
        return;
    }
    MenuFacts facts;
    facts.selected = int(paths.size());
    // The kind counts only for a single file: one drawing gives selected 1 and singleKind 1, two
    // drawings give 2 and 0.
    facts.singleKind = paths.size() == 1 ? GetFileKind(GetSelectedPath(true)) : 0;
    facts.inSharedMaps = InSharedMaps(m_shownFolder, QVFileSystem::GetCurrentBaselineFolder().string());
    facts.inRecent = IsRecentFolder(m_shownFolder);
    if (QVEnvironment* env = QVEnvironment::Instance()) {
        facts.shareWorkspace = env->IsShareWorkspace();
        facts.loginOffline = env->IsLoginOffline();
    }
    CMenu menu;
    menu.CreatePopupMenu();
    for (unsigned command : ContextMenuCommands(facts)) {
        // A 0 in the command list stands for a separator.
        if (command == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, command, MenuText(command));
    }
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it, and 0 if the
    // menu was dismissed. The command is then sent as WM_COMMAND, the same way the accelerator
    // keys go.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x(), point.y(), this));
    if (chosen != 0)
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
}

void CThumbnailVisioMapView::OnOpenActivated() {
    // Taken without the existence check, so that a missing file gets a message instead of being
    // ignored.
    const std::string path = GetSelectedPath(false);
    if (path.empty())
        return;
    if (!FileExists(path)) {
        AfxMessageBox(NotFoundText(path).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int kind = GetFileKind(path);
    if (kind == 1) {
        // The question is skipped once the user has saved a choice. Otherwise OK stores the
        // answer, which OpenDrawingByChoice reads right after, and Cancel opens nothing.
        if (!CDlgOpenVisioOption::IsChoiceSaved()) {
            CDlgOpenVisioOption ask(this);
            if (ask.DoModal() != IDOK)
                return;
        }
        OpenDrawingByChoice(path);
    } else if (kind == 2 || kind == 3) {
        OpenFileInProgram(path);
    }
}

void CThumbnailVisioMapView::OnOpenByProgram() {
    if (const std::string path = GetSelectedPath(false); !path.empty())
        OpenFileInProgram(path);
}

void CThumbnailVisioMapView::OnOpenByVisio() {
    const std::string path = GetSelectedPath(false);
    if (GuiCenter* gui = GuiCenter::Instance(); gui && !path.empty())
        gui->OpenVisioFile(path.c_str(), "", true);
}

void CThumbnailVisioMapView::OnOpenByChoose() {
    const std::string path = GetSelectedPath(false);
    // Only drawings have two ways to open. Unlike a double click, this command asks even when a
    // choice has been saved.
    if (path.empty() || GetFileKind(path) != 1)
        return;
    CDlgOpenVisioOption ask(this);
    if (ask.DoModal() == IDOK)
        OpenDrawingByChoice(path);
}

void CThumbnailVisioMapView::OnLocateOnDisk() {
    const std::string path = GetSelectedPath(true);
    if (path.empty())
        return;
    // The file manager opens on the file's folder. The folder goes as one
    // argument of the desktop's opener, never through a shell, so no name
    // can turn into a command.
    if (!win32::ShellExecuteArgs("open", FolderOf(path), {}))
        MessageBox(LocateErrorText(path).c_str(), "", MB_OK);
}

void CThumbnailVisioMapView::OnDeleteFromDisk() {
    std::vector<std::string> paths;
    if (GetSelectedPaths(paths) == 0) {
        AfxMessageBox(text::kFilesDoNotExist, MB_OK);
        return;
    }
    // Only listed regular files directly in the shown folder.
    paths = DeletablePaths(paths, m_entries, m_shownFolder);
    if (paths.empty()) {
        AfxMessageBox(text::kFilesDoNotExist, MB_OK);
        return;
    }
    // Before anything is deleted: if the loader does not stop, the files stay on disk and the list
    // still agrees with the folder.
    if (!StopThumbnailLoader())
        return;
    if (!ChartroomCenter::Instance()->DeleteMapFiles(paths))
        return;
    // The disk decides what counts as deleted, so a file that could not be removed stays in the
    // list. symlink_status looks at the link itself; a link whose target is missing is still
    // there.
    std::vector<std::string> deleted;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec)))
            deleted.push_back(path);
    }
    MarkDeleted(deleted);
    ChartroomCenter::Instance()->NotifyBrowserFolder(m_shownFolder, false);
    // The index forgets the packages that went.
    if (FindindexCenter* index = FindindexCenter::Instance())
        for (const std::string& path : deleted)
            if (GetFileKind(path) == 2 || GetFileKind(path) == 3)
                index->MapPackageWritten(path);
}

void CThumbnailVisioMapView::OnCopyFullPath() {
    const std::string path = GetSelectedPath(true);
    if (path.empty())
        return;
    // The clipboard gets the folder of the file, without the file name.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(FolderOf(path)));
}

void CThumbnailVisioMapView::OnUploadToServer() {
    std::vector<std::string> paths;
    if (GetSelectedPaths(paths) == 0) {
        AfxMessageBox(text::kFilesDoNotExist, MB_OK);
        return;
    }
    // The set drops duplicates and passes the paths on in sorted order, not in the order of the
    // list.
    outside::MapUpload::UploadMapFiles(std::set<std::string>(paths.begin(), paths.end()));
}

void CThumbnailVisioMapView::OnOpen() {
    if (const std::string path = GetSelectedPath(true); !path.empty())
        OpenFileInProgram(path);
}

void CThumbnailVisioMapView::OnSearchExecute(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    CXTPControlComboBox* box = SearchBoxOf(this);
    if (box == nullptr)
        return;
    // Two cases follow: a usable text starts a new search, and anything else ends a running one
    // and lists the whole folder again.
    const std::string text = box->GetEditText().GetString();
    const std::string hint = box->GetEditHint().GetString();
    if (IsSearchText(text, hint)) {
        if (!StopThumbnailLoader())
            return;
        // The history receives the text of the search being replaced, not the new one. After
        // searching for "a" and then "b" it holds "a"; "b" follows when its own search is replaced
        // or ended here.
        if (!m_searchText.empty())
            AddToHistory(box, m_searchText);
        // Text and hits must both be in place before Refill, which filters by them through
        // PassesSearch.
        m_searchText = text;
        SearchFiles(text);
        Refill();
    } else if (!m_searchText.empty()) {
        if (!StopThumbnailLoader())
            return;
        AddToHistory(box, m_searchText);
        // The old hits may stay, since PassesSearch ignores them while the text is empty.
        m_searchText.clear();
        Refill();
    }
}

void CThumbnailVisioMapView::OnSearchEditChange(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    CXTPControlComboBox* box = SearchBoxOf(this);
    // Typing alone does not search. Only a box emptied during a running search acts here, ending
    // that search without adding its text to the history.
    if (box == nullptr || m_searchText.empty() || !box->GetEditText().IsEmpty())
        return;
    if (!StopThumbnailLoader())
        return;
    m_searchText.clear();
    Refill();
}

void CThumbnailVisioMapView::OnSearchSetFocus(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    HideTip();
}

void CThumbnailVisioMapView::OnUpdateSearch(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
