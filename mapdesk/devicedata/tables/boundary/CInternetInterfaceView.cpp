// The internet boundary interface table's document, frame and view.
#include "devicedata/CInternetInterfaceView.h"

#include "devicedata/BoundaryIds.h"
#include "devicedata/DeviceDataRights.h"

#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "netprims/DeviceSetting.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CWinApp.h"

#include <algorithm>

namespace devicedata {

using namespace devicedata::boundary;

namespace {
// The text with its one placeholder filled.
std::string Filled(const char* text, const char* placeholder, const std::string& value) {
    std::string out = text;
    // Two characters are cut out, so the placeholder must be exactly two long, as "%s" is. Only
    // the first one is filled, and a text without it comes back unchanged. The value is inserted
    // as plain text, so percent signs in it do no harm.
    if (const auto at = out.find(placeholder); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}
} // namespace

IMPLEMENT_DYNCREATE(CInternetInterfaceDoc, CDocument)
IMPLEMENT_DYNCREATE(CInternetInterfaceFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CInternetInterfaceView, CView)

BEGIN_MESSAGE_MAP(CInternetInterfaceView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(kAddId, &CInternetInterfaceView::OnAdd)
ON_BN_CLICKED(kDeleteId, &CInternetInterfaceView::OnDelete)
END_MESSAGE_MAP()

int CInternetInterfaceView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 10, 10}, this, kListId);
    m_add.Create("Add", child, RECT{0, 0, 80, 26}, this, kAddId);
    m_delete.Create("Delete", child, RECT{0, 0, 80, 26}, this, kDeleteId);
    return 0;
}

void CInternetInterfaceView::OnSize(UINT, int cx, int cy) {
    // A size message that comes before the child windows exist is ignored.
    if (!m_list.GetSafeHwnd())
        return;
    // The lowest 35 pixels are kept for the buttons: a gap of 8 and a height of 26. In an 800 by
    // 400 view the list is 365 high and the buttons start at 373, Add at x 200 and Delete at 520,
    // each 200 pixels from its edge. The max keeps a very low view from giving a negative height.
    const int listHeight = std::max(0, cy - 35);
    m_list.MoveWindow(0, 0, cx, listHeight);
    m_add.MoveWindow(cx / 4, listHeight + 8, 80, 26);
    m_delete.MoveWindow(cx - cx / 4 - 80, listHeight + 8, 80, 26);
}

void CInternetInterfaceView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "ID", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Device", LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, "Interface", LVCFMT_LEFT, 200);
    m_list.InsertColumn(3, "IP", LVCFMT_LEFT, 100);
    m_list.InsertColumn(4, "Description", LVCFMT_LEFT, 200);
    FillList(InternetInterfaceManager::Instance()->GetInternetInterfaceTable());
    // Asked silently here, only to grey the buttons. OnAdd and OnDelete ask again with messages,
    // because the state may have changed since the view opened.
    if (!CanChange(false)) {
        m_add.EnableWindow(FALSE);
        m_delete.EnableWindow(FALSE);
    }
}

bool CInternetInterfaceView::CanChange(bool showMessages) {
    if (!IsLevelAllowed(kLevelBoundary)) {
        if (showMessages)
            MessageBox(kNoRight, kBoxTitle, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const QVEnvironment* env = QVEnvironment::Instance();
    // Being offline blocks changes only in a shared workspace; a workspace that is not shared can
    // still be edited offline.
    if (env->IsOffline() && env->IsShareWorkspace()) {
        if (showMessages)
            MessageBox(kOffline, kBoxTitle, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void CInternetInterfaceView::FillList(const BoundInterfaceTable& table) {
    m_list.DeleteAllItems();
    int number = 0;
    for (const BoundInterface& e : table.GetAllEntries()) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), std::to_string(++number).c_str());
        // The tag appears in no column. It is kept as item data so that OnDelete can put it back
        // into the entry it rebuilds from the row.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(e.tag));
        m_list.SetItemText(row, 1, e.deviceName.c_str());
        m_list.SetItemText(row, 2, e.interfaceName.c_str());
        m_list.SetItemText(row, 3, e.ip.isNull() ? "" : e.ip.textFormForUI().c_str());
        m_list.SetItemText(row, 4, e.description.c_str());
    }
}

void CInternetInterfaceView::OnAdd() {
    if (!CanChange(true))
        return;
    const std::vector<int> gateways = QVDeviceFactory::Instance()->GetTypesCanAsGateWay(true);
    // Limits the picker to devices whose subtype or main type is among the gateway types.
    const std::set<int> types(gateways.begin(), gateways.end());
    const BoundInterfaceTable table = InternetInterfaceManager::Instance()->GetInternetInterfaceTable();
    std::set<InterfaceRef> existing;
    for (const BoundInterface& e : table.GetAllEntries())
        existing.insert(e.Ref());
    std::set<InterfaceRef> picked;
    // The request only points at these local sets. That works because PickInterfaces is modal and
    // returns before they go out of scope.
    InterfacePickRequest request{&picked, &existing, &types};
    if (!PickInterfaces(request, this))
        return;
    std::set<BoundInterface> toAdd;
    for (const InterfaceRef& ref : picked) {
        BoundInterface entry(ref);
        InterfaceSetting setting;
        InterfaceSetting::getInterfaceProperty(nullptr, ref.deviceName, ref.interfaceName, setting, false);
        entry.description = setting.description;
        // The picker also returns the interfaces that were ticked from the start, so those the
        // table already has are left out. Unticking one of them removes nothing from the table,
        // since only additions are sent; removal goes through OnDelete.
        if (!table.Contains(entry))
            toAdd.insert(entry);
    }
    if (!InternetInterfaceManager::Instance()->AddInterfaces(toAdd)) {
        MessageBox(Filled(kAddFailed, "%s", QVLastError::Instance()->GetLastErrorText()).c_str(), kBoxTitle,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The table is read again instead of appending the new rows, so that numbers and tags match
    // what the manager now holds.
    FillList(InternetInterfaceManager::Instance()->GetInternetInterfaceTable());
}

void CInternetInterfaceView::OnDelete() {
    if (!CanChange(true))
        return;
    if (m_list.GetSelectedCount() == 0) {
        AfxMessageBox(kSelectItem, MB_OK);
        return;
    }
    if (AfxMessageBox(kAskDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::set<BoundInterface> toDelete;
    std::vector<int> rows;
    // The list allows several selected rows. The search goes forward from the last hit, so the
    // rows are collected in ascending order.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        // The entry is rebuilt from the cell texts and the stored tag. The description is not
        // copied, and an IP cell that does not parse leaves the entry's default address.
        BoundInterface e;
        e.deviceName = m_list.GetItemText(row, 1).GetString();
        e.interfaceName = m_list.GetItemText(row, 2).GetString();
        if (auto ip = IpLocation::parse(m_list.GetItemText(row, 3).GetString()))
            e.ip = *ip;
        e.tag = static_cast<std::uintptr_t>(m_list.GetItemData(row));
        toDelete.insert(e);
        rows.push_back(row);
    }
    if (!InternetInterfaceManager::Instance()->DeleteInterfaces(toDelete)) {
        MessageBox(Filled(kDeleteFailed, "%s", QVLastError::Instance()->GetLastErrorText()).c_str(),
                   kBoxTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Rows are removed from the bottom up, because each removal shifts the rows below it. With
    // rows 2 and 5 selected, removing 2 first would move row 5 to 4 and the next call would hit
    // the wrong one.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_list.DeleteItem(*it);
}

} // namespace devicedata
