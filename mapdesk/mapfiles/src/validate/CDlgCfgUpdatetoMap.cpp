// The regenerate-map dialog: the list of the map's devices with both file
// times, the question, the copies and the one undo step of the update.
#include "mapfiles/CDlgCfgUpdatetoMap.h"

#include "mapfiles/MapConfigRegeneration.h"
#include "mapfiles/MapValidation.h"

#include "benchbase/Baseline.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QIcon>
#include <QPixmap>

#include <memory>

namespace {

constexpr int kSymbolPixels = 16;
// Room beside a cell's text: the cell's margins, and the picture in the
// first column.
constexpr int kCellMargin = 12;

// Widens a column of the list when a text does not fit in it.
void EnsureColumnFits(CListCtrl& list, int column, const char* text) {
    // A text 100 pixels wide needs 112, and in the first column, with its 16 pixel picture and a
    // gap of 4, 132.
    int needed = list.GetStringWidth(text) + kCellMargin;
    if (column == 0 && list.GetImageList(LVSIL_SMALL) != nullptr)
        needed += kSymbolPixels + 4;
    // Only ever widened, so the column ends up fitting its longest text whatever the order of the
    // devices.
    if (list.GetColumnWidth(column) < needed)
        list.SetColumnWidth(column, needed);
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgCfgUpdatetoMap, CDialog)

CDlgCfgUpdatetoMap::CDlgCfgUpdatetoMap(CTopologyBaseView* view, CWnd* pParent)
    : CDialog(IDD, pParent), m_pView(view) {}

void CDlgCfgUpdatetoMap::BuildLayout() {
    SetWindowText("Regenerate Map Based on Workspace");
    SetDialogSize(393, 258);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 385, 180}, this,
                  kDeviceList);
    m_note.Create(
        "Note: This operation will update all configuration files inside the map,using the data from "
        "current workspace.",
        WS_CHILD | WS_VISIBLE, RECT{8, 186, 385, 220}, this);
    m_ok.Create("Regenerate", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{220, 226, 300, 250}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{305, 226, 385, 250}, this, IDCANCEL);
    SetDefID(IDOK);
}

// Gives the place of a symbol's picture in the image list. The picture is made on the first
// request and its index kept by symbol id, so devices of the same type share one image.
int CDlgCfgUpdatetoMap::SymbolImage(int subType) {
    const auto known = m_symbolImages.find(subType);
    if (known != m_symbolImages.end())
        return known->second;
    const canvas::CSymbol& symbol = canvas::CSymbolManager::Instance().GetSymbolOrDefault(subType);
    const int index = m_images.Add(QIcon(QPixmap::fromImage(symbol.Picture(kSymbolPixels))));
    m_symbolImages[subType] = index;
    return index;
}

BOOL CDlgCfgUpdatetoMap::OnInitDialog() {
    CDialog::OnInitDialog();
    m_images.Create(kSymbolPixels, kSymbolPixels, 0, 0, 4);
    // Set before the rows are added: EnsureColumnFits allows for the picture only when the list
    // has its images.
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.InsertColumn(0, "Hostname", LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, "Config File in Workspace", LVCFMT_LEFT, 150);
    m_list.InsertColumn(2, "Config File in Map", LVCFMT_LEFT, 150);
    canvas::CNetMap* map = m_pView ? m_pView->GetNetMap() : nullptr;
    // Without a map the dialog still opens, with an empty list; OnOK then does nothing.
    if (map == nullptr)
        return TRUE;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const IDataFolder* folder = mapfiles::WorkspaceConfigFolder();
    for (const canvas::CCompDevice* d : map->GetRealDevices(true)) {
        // The name shown in the first column is more than a label: OnOK reads it back to know
        // which devices to copy.
        const std::string& name = d->GetName();
        const int i =
            m_list.InsertItem(m_list.GetItemCount(), name.c_str(), SymbolImage(d->GetDefaultSymbolID()));
        const std::string workspaceTime = mapfiles::WorkspaceConfigFileTime(topo, folder, name);
        const std::string mapTime = mapfiles::MapConfigFileTime(*map, name);
        m_list.SetItemText(i, 1, workspaceTime.c_str());
        m_list.SetItemText(i, 2, mapTime.c_str());
        EnsureColumnFits(m_list, 0, name.c_str());
        EnsureColumnFits(m_list, 1, workspaceTime.c_str());
        EnsureColumnFits(m_list, 2, mapTime.c_str());
    }
    return TRUE;
}

// Does the update and closes the dialog. Each early return leaves it open with nothing changed, as
// the base class's OnOK, which would close it, is not called.
void CDlgCfgUpdatetoMap::OnOK() {
    canvas::CNetMap* map = m_pView ? m_pView->GetNetMap() : nullptr;
    if (CBaseline::Instance() == nullptr || map == nullptr)
        return;
    if (AfxMessageBox(map->IsLock() ? kAskLocked : kAsk, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const IDataFolder* folder = mapfiles::WorkspaceConfigFolder();
    if (folder == nullptr)
        return;
    std::vector<std::string> devices;
    // The list itself is the record of what to copy: a device is left out when its workspace
    // column shows the text for no file. Changing what OnInitDialog writes in the first two
    // columns changes the choice made here.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemText(i, 1) != mapfiles::kNotInWorkspaceTime)
            devices.push_back(m_list.GetItemText(i, 0).GetString());
    // Runs before the command bundle exists, so the copied files are not part of the undo step.
    mapfiles::CopyWorkspaceConfigsToMap(*map, *folder, devices);

    // Collects the commands of the whole update, so that a single undo takes them all back.
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    m_pView->UpdateByWorkspaceTopo(bundle.get(), 1);
    // An update that changed nothing adds no empty undo step and does not mark the map as
    // modified.
    if (!bundle->IsEmpty()) {
        // The undo list takes over the bundle here, so it must not be used below this line.
        m_pView->GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
        map->SetModified(true);
    }
    GuiCenter::Instance()->OpenValidateMapPane(m_pView, true);
    EndDialog(IDOK);
}
