// The design reader manager: the tree of design filters and its two pages.
#include "devicedata/CDRManagerDlg.h"

#include "DesignReaderInput.h"

#include "notepanel/DesignNoteData.h"
#include "remarkscan/DRScriptFile.h"

#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "mfc/CMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>

#include <filesystem>

namespace devicedata {

using namespace designreader;
using notepanel::CDesignNoteData;
using notepanel::CDesignNoteFilter;
using remarkscan::DRScriptFile;
namespace fs = std::filesystem;

namespace {

// Runs the design filter manager: a tree of folders and filters on the left, and two pages on the
// right that share one rectangle. ShowDesignReaderManager keeps the window in g_manager and brings
// it back on later calls. A change of selection in the tree goes through OnTreeSelChanged to
// ShowOnPages, which gives both pages the entry's path. The context menu selects the entry under
// the mouse and passes the chosen command to RunMenuCommand; creating and renaming change the disk
// first and the tree after. The pages have to be created before they are placed and linked, as
// OnInitDialog does.
constexpr RECT kPageRect{310, 40, 1100, 636};

// The manager while it exists; it clears this when it goes.
CDRManagerDlg* g_manager = nullptr;

// Whether a child of parent (the roots when parent is null) other than
// except carries the name, letter case ignored.
bool SiblingNamed(const CTreeCtrl& tree, HTREEITEM parent, const std::string& name) {
    for (HTREEITEM i = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); i;
         i = tree.GetNextSiblingItem(i))
        if (StlHelper::iequals(tree.GetItemText(i).GetString(), name))
            return true;
    return false;
}

} // namespace

CDRManagerDlg* ShowDesignReaderManager(const std::string& notePath) {
    if (!g_manager) {
        auto* manager = new CDRManagerDlg(nullptr);
        // With a holder set, OnDestroy clears g_manager and PostNcDestroy deletes the object, so
        // nobody else may delete a manager whose window was created here.
        manager->SetHolder(&g_manager);
        g_manager = manager;
        if (!manager->Create(CDRManagerDlg::IDD, nullptr)) {
            // The pointer is cleared before the object goes, so the next call starts afresh.
            g_manager = nullptr;
            delete manager;
            return nullptr;
        }
    }
    // An empty path leaves the selection as it is, so the window can be raised without changing
    // the entry shown.
    g_manager->SelectItem(notePath);
    // SW_RESTORE brings a minimised window back to its size before it is shown and raised.
    g_manager->ShowWindow(SW_RESTORE);
    g_manager->ShowWindow(SW_SHOW);
    g_manager->SetForegroundWindow();
    return g_manager;
}

// Null until ShowDesignReaderManager succeeds, and again once the window is destroyed.
CDRManagerDlg* CurrentDesignReaderManager() {
    return g_manager;
}

CBestPracticeDlg* ShowBestPracticeWindow(CWnd* parent, const std::string& scriptPath) {
    auto* window = new CBestPracticeDlg(parent);
    if (!window->Create(kBestPracticeWindowIDD, parent)) {
        delete window;
        return nullptr;
    }
    window->ShowWindow(SW_SHOW);
    // The window is given its script only after Create has succeeded; false says the path is a
    // script and not a folder.
    window->SetDesignFilter(false, scriptPath, true);
    return window;
}

IMPLEMENT_DYNAMIC(CDRManagerDlg, CDialog)

BEGIN_MESSAGE_MAP(CDRManagerDlg, CDialog)
ON_BN_CLICKED(kTabId, &CDRManagerDlg::OnTabBestPractice)
ON_BN_CLICKED(kTabId + 1, &CDRManagerDlg::OnTabFilterScript)
ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CDRManagerDlg::OnTreeSelChanged)
ON_NOTIFY(NM_RCLICK, kTreeId, &CDRManagerDlg::OnTreeRightClick)
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDRManagerDlg::CDRManagerDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_bestPractice(nullptr, true),
      m_filterScript(nullptr), m_pages{&m_bestPractice, &m_filterScript} {}

void CDRManagerDlg::BuildLayout() {
    SetWindowText(kManagerCaption);
    SetDialogSize(1110, 646);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_tree.Create(child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                  RECT{8, 8, 300, 636}, this, kTreeId);
    // The tab ids follow the index in m_tabs and m_pages: kTabId is page 0 and kTabId + 1 is page
    // 1, and the message map relies on the same numbering.
    m_tabs[0].Create(kTabBestPractice, child | WS_TABSTOP, RECT{310, 8, 430, 34}, this, kTabId);
    m_tabs[1].Create(kTabFilterScript, child | WS_TABSTOP, RECT{434, 8, 554, 34}, this, kTabId + 1);
}

// Turns a page created as a dialog of its own into a frameless child lying at kPageRect.
void CDRManagerDlg::PlacePage(CDialog& page) {
    page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    if (QWidget* w = page.GetWidget()) {
        // Qt hides a widget when its parent changes, so a page stays out of sight until ShowTab
        // shows it.
        w->setParent(GetWidget(), Qt::Widget);
        // Qt takes a width and height where RECT has edges: 1100 - 310 gives 790 and 636 - 40
        // gives 596, the size CFilterScriptDlg lays itself out for.
        w->setGeometry(kPageRect.left, kPageRect.top, kPageRect.right - kPageRect.left,
                       kPageRect.bottom - kPageRect.top);
    }
}

BOOL CDRManagerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_images.Create(16, 16, 0, 2, 1);
    QStyle* style = QApplication::style();
    // The order of the two Add calls fixes the image indexes: the folder icon is 0 and the file
    // icon 1.
    m_images.Add(style->standardIcon(QStyle::SP_DirIcon));
    m_images.Add(style->standardIcon(QStyle::SP_FileIcon));
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    CDesignNoteData::ShowScriFilesToTreeCtrl(m_tree);

    m_bestPractice.Create(kBestPracticeIDD, this);
    m_filterScript.Create(kFilterScriptIDD, this);
    PlacePage(m_bestPractice);
    PlacePage(m_filterScript);
    // The pages hold pointers to each other because a filter's script and description are edited
    // on different pages but saved together.
    m_bestPractice.SetFilterPage(&m_filterScript);
    m_bestPractice.SetManager(this);
    m_filterScript.SetBestPracticePage(&m_bestPractice);
    m_filterScript.SetManager(this);
    // Starting from 1 makes ShowTab(0) do its full work: page 1 is hidden, page 0 shown, button 0
    // disabled and button 1 enabled.
    m_currentTab = 1;
    ShowTab(0);
    return TRUE;
}

void CDRManagerDlg::ShowTab(int tab) {
    // The current tab is skipped only while its page is visible, so a hidden current page can
    // still be shown again.
    if (tab < 0 || tab > 1 || (tab == m_currentTab && m_pages[tab]->IsWindowVisible()))
        return;
    // The old page is hidden while m_currentTab still names it; the index changes after that.
    m_pages[m_currentTab]->ShowWindow(SW_HIDE);
    m_currentTab = tab;
    m_pages[tab]->ShowWindow(SW_SHOW);
    for (int i = 0; i < 2; ++i)
        m_tabs[i].EnableWindow(i != tab);
}

// Only moves the selection; the pages are filled by the tree's selection notification. A path that
// is not in the tree changes nothing.
void CDRManagerDlg::SelectItem(const std::string& notePath) {
    if (notePath.empty())
        return;
    if (HTREEITEM item = CDesignNoteData::FindTreeItem(m_tree, notePath))
        m_tree.SelectItem(item);
}

void CDRManagerDlg::SetFavourite(HTREEITEM item, bool on) {
    // The entry's tree path is turned into the full path of its script file. A script that does
    // not load is passed over without a message; only a failed change is reported.
    DRScriptFile file(CDesignNoteData::GetScriptFileFullPath(CDesignNoteData::GetFullPath(m_tree, item)));
    if (file.IsLoaded() && !file.setFavourite(on, true))
        Tell(kSaveFailed);
}

void CDRManagerDlg::ShowOnPages(HTREEITEM item) {
    // With no entry selected the pages keep what they show.
    if (!item)
        return;
    const std::string path = CDesignNoteData::GetFullPath(m_tree, item);
    const bool folder = CDesignNoteFilter::IsFilterDir(m_tree, item);
    m_bestPractice.SetDesignFilter(folder, path, false);
    m_filterScript.LoadFilter(folder, path);
}

void CDRManagerDlg::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    ShowOnPages(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
    *pResult = 0;
}

// A right click on the tree shows its menu where the mouse is.
void CDRManagerDlg::OnTreeRightClick(NMHDR*, LRESULT* pResult) {
    CPoint point;
    ::GetCursorPos(&point);
    // OnContextMenu expects screen coordinates, which is what GetCursorPos gives.
    OnContextMenu(&m_tree, point);
    *pResult = 1;
}

BOOL CDRManagerDlg::PreTranslateMessage(MSG* pMsg) {
    // Escape is swallowed here, as a dialog would otherwise take it as Cancel and close.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDRManagerDlg::Tell(const char* text) {
    MessageBox(text, kCaption, MB_OK | MB_ICONINFORMATION);
}

void CDRManagerDlg::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (pWnd != &m_tree)
        return;
    // HitTest needs tree coordinates while TrackPopupMenu needs screen ones, so a copy is
    // converted and point is kept.
    CPoint local = point;
    m_tree.ScreenToClient(&local);
    HTREEITEM item = m_tree.HitTest(local);
    if (!item)
        return;
    // Selecting first makes the pages show the entry the menu is about to act on.
    m_tree.SelectItem(item);
    if (CDesignNoteData::GetFilterType(m_tree, item) == 0)
        return;
    const bool folder = CDesignNoteFilter::IsFilterDir(m_tree, item);
    const bool shipped = CDesignNoteData::IsSystemPath(CDesignNoteData::GetFullPath(m_tree, item));
    // Fixed folders and default parsers cannot be renamed or deleted, so those two commands are
    // greyed for them.
    const bool fixed =
        CDesignNoteFilter::IsFixedDir(m_tree, item) || CDesignNoteFilter::IsDefaultParser(m_tree, item);
    CMenu menu;
    menu.CreatePopupMenu();
    if (folder) {
        menu.AppendMenu(MF_STRING, kMenuOpenFolder, "Open Folder");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | (shipped ? MF_GRAYED : 0), kMenuNewFolder, "New Folder");
        menu.AppendMenu(MF_STRING | (shipped ? MF_GRAYED : 0), kMenuNewFile, "New File");
        menu.AppendMenu(MF_SEPARATOR);
    }
    if (!folder) {
        // The script is read each time the menu opens, so the check mark shows the stored state.
        const DRScriptFile file(
            CDesignNoteData::GetScriptFileFullPath(CDesignNoteData::GetFullPath(m_tree, item)));
        menu.AppendMenu(MF_STRING | (shipped ? MF_GRAYED : 0) | (file.isFavourite() ? MF_CHECKED : 0),
                        kMenuFavourite, "Favourite");
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING | (fixed ? MF_GRAYED : 0), kMenuRename, "Rename");
    menu.AppendMenu(MF_STRING | (fixed ? MF_GRAYED : 0), kMenuDelete, "Delete");
    // TPM_RETURNCMD hands back the chosen id instead of posting WM_COMMAND, which is why the
    // message map has no entries for these commands. Closing the menu without a choice gives 0.
    const UINT command = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
    RunMenuCommand(command, item);
}

void CDRManagerDlg::RunMenuCommand(UINT command, HTREEITEM item) {
    switch (command) {
    case kMenuNewFolder:
        NewEntry(item, true);
        break;
    case kMenuNewFile:
        NewEntry(item, false);
        break;
    case kMenuRename:
        Rename(item);
        break;
    case kMenuDelete: {
        bool deleted = false;
        CDesignNoteFilter::OnDelete(m_tree, item, deleted, this);
        break;
    }
    case kMenuOpenFolder:
        OpenFolder(item);
        break;
    case kMenuFavourite:
        // Folders and default parsers have no favourite mark to switch; for the rest the new state
        // is the opposite of the one in the file.
        if (!CDesignNoteFilter::IsFilterDir(m_tree, item) &&
            !CDesignNoteFilter::IsDefaultParser(m_tree, item)) {
            const DRScriptFile file(
                CDesignNoteData::GetScriptFileFullPath(CDesignNoteData::GetFullPath(m_tree, item)));
            SetFavourite(item, !file.isFavourite());
        }
        break;
    default:
        break;
    }
}

void CDRManagerDlg::NewEntry(HTREEITEM item, bool folder) {
    if (!CDesignNoteFilter::IsFilterDir(m_tree, item))
        return;
    // The dialog returns IDOK only with a name that passed its own checks for length and plain
    // characters.
    CDRNameDlg input(folder ? "New Folder" : "New File", folder ? "Input Folder Name" : "Input File Name",
                     folder ? kNoInput : kNoFileInput, "", this);
    if (input.DoModal() != IDOK)
        return;
    const std::string parent = CDesignNoteData::GetFullPath(m_tree, item);
    const std::string& name = input.GetName();
    HTREEITEM added = nullptr;
    if (folder) {
        // A clash of folder names shows as NewFolder failing, whereas file names are compared with
        // the tree before NewFile is tried.
        if (!CDesignNoteData::NewFolder(parent, name)) {
            Tell(kFolderExists);
            return;
        }
        added = m_tree.InsertItem(name.c_str(), CDesignNoteData::kFolderImage, CDesignNoteData::kFolderImage,
                                  item);
        // The item data marks the entry as a folder or a file, so it has to be set before the
        // entry is selected and the pages ask for its kind.
        m_tree.SetItemData(added, CDesignNoteData::kFolderItem);
    } else {
        if (SiblingNamed(m_tree, item, name)) {
            Tell(kFileExists);
            return;
        }
        if (!CDesignNoteData::NewFile(parent, name))
            return;
        added =
            m_tree.InsertItem(name.c_str(), CDesignNoteData::kFileImage, CDesignNoteData::kFileImage, item);
        m_tree.SetItemData(added, CDesignNoteData::kFileItem);
    }
    m_tree.Expand(item, TVE_EXPAND);
    // Selecting the new entry opens it on both pages.
    m_tree.SelectItem(added);
}

void CDRManagerDlg::Rename(HTREEITEM item) {
    // Rename checks these cases itself and explains the refusal, independently of the greyed menu
    // item.
    if (CDesignNoteFilter::IsFixedDir(m_tree, item)) {
        Tell(kFixedFolder);
        return;
    }
    if (CDesignNoteFilter::IsDefaultParser(m_tree, item)) {
        Tell(kDefaultFilter);
        return;
    }
    const std::string old = m_tree.GetItemText(item).GetString();
    const bool folder = CDesignNoteFilter::IsFilterDir(m_tree, item);
    CDRNameDlg input("Rename", "Name", folder ? kNoInput : kNoFileInput, old, this);
    // Confirming the name unchanged counts as a cancel.
    if (input.DoModal() != IDOK || input.GetName() == old)
        return;
    const std::string& name = input.GetName();
    HTREEITEM parent = m_tree.GetParentItem(item);
    if (parent && SiblingNamed(m_tree, parent, name)) {
        Tell(kNameExists);
        return;
    }
    // Both paths are taken while the tree still carries the old name.
    const std::string oldPath = CDesignNoteData::GetFullPath(m_tree, item);
    const std::string parentPath = CDesignNoteData::GetFullPath(m_tree, parent);
    bool done = false;
    if (folder) {
        const fs::path from = CDesignNoteData::GetRootPath(oldPath);
        const fs::path to = CDesignNoteData::GetRootPath(parentPath + CDesignNoteData::kSeparator + name);
        std::error_code ec;
        // The target must not exist, since a rename may replace an empty folder on some platforms.
        // An empty path means the name could not be placed under a root, and done stays false.
        if (!from.empty() && !to.empty() && !fs::exists(to, ec)) {
            fs::rename(from, to, ec);
            done = !ec;
        }
    } else {
        done = DRScriptFile::renameScriptFile(CDesignNoteData::GetRootPath(parentPath) + "/", old, name);
    }
    if (!done)
        return;
    // The label changes only after the disk has, so a failed rename leaves the tree matching the
    // files.
    m_tree.SetItemText(item, name.c_str());
    // The pages follow the entry to its new name.
    if (m_tree.GetSelectedItem() == item)
        ShowOnPages(item);
}

void CDRManagerDlg::OpenFolder(HTREEITEM item) {
    const fs::path folder = CDesignNoteData::GetRootPath(CDesignNoteData::GetFullPath(m_tree, item));
    fs::path inside;
    // The folder has to resolve to a place inside the user or the system folder. ResolvedInside
    // fills in inside, and that resolved path is the one opened.
    const bool ours =
        !folder.empty() && (QVFileSystem::ResolvedInside(CDesignNoteData::UserFolder(), folder, inside) ||
                            QVFileSystem::ResolvedInside(CDesignNoteData::SystemFolder(), folder, inside));
    if (!ours || !QVFileSystem::ShellOpen(inside.string(), 0, 1))
        Tell(kOpenFolderFailed);
}

void CDRManagerDlg::OnDestroy() {
    // The holder is cleared only if it still points here, and before the base class tears the
    // window down, so CurrentDesignReaderManager no longer returns a closing window.
    if (m_holder && *m_holder == this)
        *m_holder = nullptr;
    CDialog::OnDestroy();
}

void CDRManagerDlg::PostNcDestroy() {
    // Made by ShowDesignReaderManager, it goes once its window has gone.
    if (m_holder)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

} // namespace devicedata
