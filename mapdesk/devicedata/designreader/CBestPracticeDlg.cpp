// A design filter as a best practice: description, sample map and configlet.
#include "devicedata/CBestPracticeDlg.h"

#include "devicedata/CDRManagerDlg.h"
#include "devicedata/CFilterScriptDlg.h"
#include "devicedata/MapConfigFiles.h"

#include "notepanel/DesignNoteData.h"
#include "remarkscan/DRScriptFile.h"
#include "remarkscan/DesignNoteParser.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/DeviceType.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CFileDialog.h"
#include "outside/modhub/GuiCenter.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <filesystem>
#include <unistd.h>

namespace devicedata {

using namespace designreader;
using notepanel::CDesignNoteData;
using remarkscan::DesignNoteParser;
using remarkscan::DRScriptFile;
namespace fs = std::filesystem;

namespace {

// Shows one design filter as a page or separate window: its description, a live preview of its
// sample map, the configlet the filter finds there, and the show-command results stored with the
// map. SetDesignFilter sets the script and sample map paths, then ShowSampleMap rebuilds all that
// depends on the map; importing a map runs the same rebuild. The preview is held by window handle
// and has to be dropped before another is opened or its file is replaced. The embedded flag
// decides the layout, the visible buttons and who frees the object.
constexpr RECT kPreviewRect{400, 18, 790, 300};

} // namespace

// Runs the filter on the first router whose stored configuration can be read inside the map's
// configuration folder, and stops there whatever the outcome. True means such a router was found,
// not that the filter matched; when the filter gives no tree, the configlet text is left as the
// caller passed it.
bool SampleMapConfiglet(const canvas::CNetMap& map, const std::string& script, std::string& configlet,
                        std::string& device) {
    if (map.GetFullName().empty())
        return false;
    const fs::path folder = canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(false);
    for (const canvas::CCompDevice* router : map.GetRealDevices(false)) {
        if (!DeviceType::IsRouterClassType(router->GetType()))
            continue;
        fs::path inside;
        std::string configuration;
        // The path that is read is the resolved one, so a link leading out of the folder makes the
        // loop pass on to the next router.
        if (!QVFileSystem::ResolvedInside(folder, MapConfigFilePath(map, router->GetDevNmgrID()), inside) ||
            !remarkscan::ReadWholeFile(inside.string(), configuration))
            continue;
        const std::unique_ptr<remarkscan::DesignNoteTree> tree =
            DesignNoteParser::testDesignFilter(script, configuration);
        if (tree) {
            std::vector<int> lines;
            int count = 0;
            // A tree that yields no text is still an answer, so the no-match text is shown instead
            // of an empty box.
            if (!DesignNoteParser::BuildSyntaxStringFromTree(tree.get(), 0, configlet, lines, count) ||
                configlet.empty())
                configlet = kNoMatch;
        }
        device = router->GetDevNmgrID();
        return true;
    }
    return false;
}

// The extension decides the route: anything but ".dgraph", compared with case, goes to the script
// file class as it is. A page is staged in a temporary folder and zipped. For /a/site.dgraph the
// package holds site.dgraph and, if /a/site is a folder, that folder under the same name.
bool ImportSampleMap(const std::string& scriptPath, const std::string& mapFile) {
    const fs::path chosen(mapFile);
    if (chosen.extension() != ".dgraph")
        return DRScriptFile::setSampleMap(scriptPath, mapFile);
    // A page file becomes a package of that page with its side folder, the
    // kind of file a sample map is.
    std::error_code ec;
    if (!fs::is_regular_file(chosen, ec))
        return false;
    const fs::path staging = QVFileSystem::GetTempFolder() / ("samplemap-" + std::to_string(::getpid()));
    // Needed for more than tidiness: create_directories returns false for a folder that already
    // exists, so remains of an earlier run under the same process id would make the import fail.
    fs::remove_all(staging, ec);
    const fs::path pages = staging / canvas::MapPackage::kPagesFolder;
    bool ok = fs::create_directories(pages, ec) &&
              fs::copy_file(chosen, pages / chosen.filename(), fs::copy_options::overwrite_existing, ec);
    const fs::path side = chosen.parent_path() / chosen.stem();
    // The side folder is optional. Without one the page is packed alone; one that exists but
    // cannot be copied fails the import.
    if (ok && fs::is_directory(side, ec))
        ok = QVFileSystem::CopyFolder(side, pages / chosen.stem());
    ok = ok && canvas::MapPackage::Zip(staging, DRScriptFile::sampleMapPath(scriptPath));
    // Runs on success and failure alike, and its own error does not change the result.
    fs::remove_all(staging, ec);
    return ok;
}

IMPLEMENT_DYNAMIC(CBestPracticeDlg, CDialog)

BEGIN_MESSAGE_MAP(CBestPracticeDlg, CDialog)
ON_BN_CLICKED(kImportMap, &CBestPracticeDlg::OnImportMap)
ON_BN_CLICKED(kEditMap, &CBestPracticeDlg::OnEditMap)
ON_BN_CLICKED(kPreview, &CBestPracticeDlg::OnPreview)
ON_BN_CLICKED(kBpSave, &CBestPracticeDlg::OnSave)
ON_CBN_SELCHANGE(kDataFolderCombo, &CBestPracticeDlg::OnDataFolderChanged)
ON_NOTIFY(LVN_ITEMCHANGED, kShowDeviceList, &CBestPracticeDlg::OnShowDeviceChanged)
ON_NOTIFY(LVN_ITEMCHANGED, kShowCommandList, &CBestPracticeDlg::OnShowCommandChanged)
ON_CBN_SELCHANGE(kExecuteTimeCombo, &CBestPracticeDlg::OnExecuteTimeChanged)
ON_BN_CLICKED(kPreviousResult, &CBestPracticeDlg::OnPreviousResult)
ON_BN_CLICKED(kNextResult, &CBestPracticeDlg::OnNextResult)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBestPracticeDlg::CBestPracticeDlg(CWnd* pParent, bool embedded)
    : CDialog(embedded ? kBestPracticeIDD : kBestPracticeWindowIDD, pParent), m_embedded(embedded) {}

CBestPracticeDlg::~CBestPracticeDlg() {
    // Often a second call, since OnDestroy drops the preview too; the cleared handle makes it
    // harmless.
    DropPreview();
}

void CBestPracticeDlg::BuildLayout() {
    SetWindowText(kBestPracticeTitle);
    // The separate window is 10 units larger each way than the page. Rectangles are left, top,
    // right, bottom: the left column spans 0 to 390 and the right one 400 to 790, shared with the
    // show-command panel built at the end.
    SetDialogSize(m_embedded ? 790 : 800, m_embedded ? 596 : 606);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD multi =
        child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    m_descriptionLabel.Create("Description:", child, RECT{0, 0, 390, 16}, this, kDescriptionLabel);
    m_descriptionEdit.Create(multi, RECT{0, 18, 390, 300}, this, kDescriptionEdit);
    m_mapLabel.Create("Sample Map", child, RECT{400, 0, 790, 16}, this);
    m_previewArea.Create("", child | WS_BORDER, kPreviewRect, this, kPreviewArea);
    m_importMap.Create("Import Map", child | WS_TABSTOP, RECT{400, 306, 500, 332}, this, kImportMap);
    m_editMap.Create("Edit Map", child | WS_TABSTOP, RECT{506, 306, 606, 332}, this, kEditMap);
    m_save.Create("Save", child | WS_TABSTOP, RECT{612, 306, 698, 332}, this, kBpSave);
    m_preview.Create("Preview", child | WS_TABSTOP, RECT{704, 306, 790, 332}, this, kPreview);
    m_resultLabel.Create("Config Let", child, RECT{0, 340, 390, 356}, this);
    m_resultEdit.Create(multi | ES_READONLY, RECT{0, 358, 390, 590}, this, kBpResult);
    BuildShowCommandPanel();
}

BOOL CBestPracticeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The separate window is for looking at a filter, so of the four buttons only Edit Map stays
    // visible there.
    if (!m_embedded)
        for (CButton* hidden : {&m_save, &m_preview, &m_importMap})
            hidden->ShowWindow(SW_HIDE);
    // From here on GetDescriptionText reads the edit control; before, it returns the stored
    // description.
    m_initialised = true;
    return TRUE;
}

// The manager's page stays open on Enter and Escape; the window ends.
void CBestPracticeDlg::OnOK() {
    if (!m_embedded)
        DestroyWindow();
}

void CBestPracticeDlg::OnCancel() {
    if (!m_embedded)
        DestroyWindow();
}

void CBestPracticeDlg::SetDesignFilter(bool isFolder, const std::string& nameOrPath, bool isFullPath) {
    // A folder has no script to show, so the page keeps its present filter.
    if (isFolder)
        return;
    // Both paths are set before ShowSampleMap, which reads them. The sample map sits beside the
    // script, with the same base name and its own extension.
    m_scriptPath = isFullPath ? nameOrPath : CDesignNoteData::GetScriptFileFullPath(nameOrPath);
    m_sampleMapPath =
        DesignNoteParser::getBaceNameFromScriptFilePath(m_scriptPath) + DRScriptFile::kSampleMapExtension;
    const DRScriptFile file(m_scriptPath);
    m_description = file.getDescription();
    m_descriptionEdit.SetWindowText(CDesignNoteData::RepleaceCRorLF(m_description).c_str());
    ShowSampleMap();
}

std::string CBestPracticeDlg::GetDescriptionText() {
    if (!m_initialised)
        return m_description;
    CString text;
    m_descriptionEdit.GetWindowText(text);
    m_description = text.GetString();
    return m_description;
}

std::string CBestPracticeDlg::GetResultText() const {
    CString text;
    m_resultEdit.GetWindowText(text);
    return text.GetString();
}

void CBestPracticeDlg::DropPreview() {
    // The mini-map is reached by its handle: the workspace's close may have
    // closed it already.
    if (CWnd* preview = CWnd::FromHandle(m_hPreview))
        preview->DestroyWindow();
    m_hPreview = nullptr;
    // The map pointer is only forgotten, not deleted here. It must not be used once the mini-map
    // window is gone.
    m_previewMap = nullptr;
}

void CBestPracticeDlg::ShowSampleMap() {
    DropPreview();
    // Empties the show-command panel first, so that the early returns below do not leave another
    // map's results on display.
    RefreshShowCommands("");
    std::error_code ec;
    if (m_sampleMapPath.empty() || !fs::is_regular_file(m_sampleMapPath, ec))
        return;
    MiniMapMediator* mediator = ChartroomCenter::Instance()->GetMiniMapMediator();
    std::string message;
    canvas::CNetMap* map = nullptr;
    CWnd* preview = mediator ? mediator->OpenMapFile(m_sampleMapPath, message, map, this) : nullptr;
    if (!preview)
        return;
    m_hPreview = preview->GetSafeHwnd();
    m_previewMap = map;
    preview->MoveWindow(kPreviewRect.left, kPreviewRect.top, kPreviewRect.right - kPreviewRect.left,
                        kPreviewRect.bottom - kPreviewRect.top);
    // The mini-map's map frame is a main window of the toolkit, which would
    // float on its own; inside the page it is one of the mini-map's children.
    if (QWidget* w = preview->GetWidget())
        for (QMainWindow* inner : w->findChildren<QMainWindow*>(Qt::FindDirectChildrenOnly)) {
            // Changing the window flags hides a widget and may move it, hence the saved geometry
            // and the explicit show.
            const QRect place = inner->geometry();
            inner->setWindowFlags(Qt::Widget);
            inner->setGeometry(place);
            inner->show();
        }
    std::string script;
    if (map && remarkscan::ReadWholeFile(m_scriptPath, script)) {
        const DRScriptFile file(m_scriptPath);
        std::string configlet;
        // The filter is run on the script's context part. This call also sets the sample device,
        // which the show-command panel is given next, so the two steps cannot be swapped.
        if (SampleMapConfiglet(*map, file.getContext(), configlet, m_sampleDevice) && !configlet.empty())
            m_resultEdit.SetWindowText(configlet.c_str());
    }
    if (map && !map->GetFullName().empty())
        RefreshShowCommands(canvas::CDGraphFileSystem(map->GetFullName()).GetMapDataFolder(false).string());
}

void CBestPracticeDlg::OnImportMap() {
    if (m_scriptPath.empty())
        return;
    CFileDialog dialog(TRUE, "map", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kMapFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    fs::path inside;
    // Only scripts that resolve inside the user's folder may receive a map; others are reported as
    // read-only. The import then writes beside the resolved path, not the one first given.
    if (!QVFileSystem::ResolvedInside(CDesignNoteData::UserFolder(), m_scriptPath, inside)) {
        MessageBox(kSystemFilterReadOnly, kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The preview has the file open that is about to be replaced. It is reopened below even after
    // a failed import, showing whatever map is then in place.
    DropPreview();
    if (!ImportSampleMap(inside.string(), dialog.GetPathName().GetString()))
        MessageBox(kSaveFailed, kCaption, MB_OK | MB_ICONINFORMATION);
    ShowSampleMap();
}

void CBestPracticeDlg::OnEditMap() {
    std::error_code ec;
    // Asked again at the click, since the file may have come or gone since the filter was set.
    if (m_sampleMapPath.empty() || !fs::is_regular_file(m_sampleMapPath, ec)) {
        MessageBox(kNoSampleMap, kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    ChartroomCenter::Instance()->OpenMap(m_sampleMapPath);
}

void CBestPracticeDlg::OnPreview() {
    if (m_scriptPath.empty())
        return;
    // Only the script's path is handed over, so edits still in the description box are not part of
    // what is passed.
    GuiCenter::Instance()->ShowBestPractice(m_pManager, m_scriptPath);
}

void CBestPracticeDlg::OnSave() {
    // Saving belongs to the filter page; without one the button does nothing.
    if (m_pFilterPage)
        m_pFilterPage->OnSave();
}

void CBestPracticeDlg::OnDestroy() {
    // Must precede the base class call, while this window still exists as the preview's parent.
    DropPreview();
    CDialog::OnDestroy();
}

// The separate window has to be created with new, because it deletes itself here; the embedded
// page is left to its owner. Queuing lets the handlers still on the stack return before the object
// goes.
void CBestPracticeDlg::PostNcDestroy() {
    // The separate window belongs to no one: it goes once it is closed, after
    // the message that closed it.
    if (!m_embedded)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

} // namespace devicedata
