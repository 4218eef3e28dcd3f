// The device tree's type folders and their fills: the devices of one site,
// group or link group, or of the whole workspace, each under the folder of
// its type, with the counts in the folders' texts and the devices whose
// benchmark failed in red.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"
#include "browser/BrowserGroups.h"

#include "corelib/CConf.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

using namespace browser;

namespace {

constexpr COLORREF kFailedColour = RGB(255, 0, 0);

// The installation's "Show SubType" settings, read once per fill.
CConf* g_fillSettings = nullptr;
// Keeps the settings file open for the length of a fill by pointing g_fillSettings at its own
// copy. The earlier pointer is put back at the end, so fills may nest as long as the objects are
// destroyed in reverse order, as locals are.
class FillSettings {
public:
    FillSettings() : m_previous(g_fillSettings) { g_fillSettings = &m_conf; }
    ~FillSettings() { g_fillSettings = m_previous; }

private:
    CConf m_conf{"fix_canvas.ini"};
    CConf* m_previous;
};

// Whether devices of a sub type have a folder of their own.
bool ShowSubType(int subType) {
    const std::string key = std::to_string(subType);
    // During a fill the shared settings answer; outside one the file is opened again for each
    // call. A sub type without an entry counts as not shown separately.
    if (g_fillSettings)
        return g_fillSettings->GetBoolValue("Show SubType", key, false);
    return CConf("fix_canvas.ini").GetBoolValue("Show SubType", key, false);
}

// The sub type whose symbol a main type's folder shows.
int FolderSymbolType(int mainType) {
    // For l3_switch the ios_l3_switch symbol is preferred if that type is registered. Otherwise
    // the first registered sub type lends its symbol, and a main type with none uses the
    // registry's first type.
    const auto regs = QVDeviceFactory::Instance()->GetRegisters(mainType, true);
    if (mainType == DeviceType::l3_switch)
        for (const QVDeviceTypeRegister* reg : regs)
            if (reg->GetType() == DeviceType::ios_l3_switch)
                return reg->GetType();
    return regs.empty() ? QVDeviceFactory::Instance()->GetDeviceTypeByIndex(0) : regs.front()->GetType();
}

} // namespace

// Adds the type's registry index to the base: with a base of 10, index 4 gives image 14. A
// negative index is raised to 0, so the result never falls before the symbols.
int ObjectBrowser::DeviceImage(int subType) const {
    return m_deviceImageBase + std::max(0, QVDeviceFactory::Instance()->GetIndexOfDeviceSubType(subType));
}

// The reverse of DeviceImage, valid only from m_deviceImageBase up to, but not including,
// m_ownImageBase. With bases 10 and 50, image 14 gives the type at index 4, while 9 and 50 both
// give 0, which callers read as "not a device".
int ObjectBrowser::DeviceTypeOfImage(int image) const {
    if (image < m_deviceImageBase || image >= m_ownImageBase)
        return 0;
    return QVDeviceFactory::Instance()->GetDeviceTypeByIndex(image - m_deviceImageBase);
}

// A type folder carries its type as item data, so the search does not depend on its text, which
// changes with the counts.
HTREEITEM ObjectBrowser::FindTypeFolder(int type) const {
    for (HTREEITEM folder : m_typeFolders)
        if (static_cast<int>(m_deviceTree->GetItemData(folder)) == type)
            return folder;
    return nullptr;
}

// A sub type that is set to be shown separately but has no folder yet falls back to its main
// type's folder. The result is null if that is missing as well.
HTREEITEM ObjectBrowser::FolderForType(int subType) const {
    if (ShowSubType(subType))
        if (HTREEITEM own = FindTypeFolder(subType))
            return own;
    return FindTypeFolder(QVDeviceFactory::Instance()->GetMainType(subType));
}

// Keeps the three parts of a type folder together: the tree item, the type in its item data and
// the entry in m_typeFolders. Searching, clearing and counting all walk that list, so a folder
// missing from it would be passed over.
HTREEITEM ObjectBrowser::AppendTypeFolder(const std::string& text, int image, int type) {
    HTREEITEM folder = m_deviceTree->InsertItem(text.c_str(), image, image);
    m_deviceTree->SetItemData(folder, static_cast<DWORD_PTR>(type));
    m_typeFolders.push_back(folder);
    return folder;
}

// Adds only the folders that are still missing, so it can run before each full fill. A main type's
// folder is followed by those of its separately shown sub types; a sub type equal to its main type
// is skipped because it already has that folder.
void ObjectBrowser::CreateTypeFolders() {
    QVDeviceFactory* factory = QVDeviceFactory::Instance();
    for (int main : DeviceType::GetMainDevTypes()) {
        if (!FindTypeFolder(main) && !(main == DeviceType::mpls_cloud && m_mplsFolder)) {
            int image = DeviceImage(FolderSymbolType(main));
            if (main == DeviceType::wan_cloud)
                image = m_ownImageBase + kOwnWanCloud;
            else if (main == DeviceType::dmvpn)
                image = m_ownImageBase + kOwnDmvpn;
            HTREEITEM folder = AppendTypeFolder(DeviceType::Int2Str(main), image, main);
            if (main == DeviceType::mpls_cloud)
                m_mplsFolder = folder;
        }
        for (const QVDeviceTypeRegister* reg : factory->GetRegisters(main, true))
            if (reg->GetType() != main && ShowSubType(reg->GetType()) && !FindTypeFolder(reg->GetType()))
                AppendTypeFolder(reg->GetName(), DeviceImage(reg->GetType()), reg->GetType());
    }
    // WAN and DMVPN get folders even if the main type list lacks them, so the two handles stored
    // below are set in either case.
    if (!FindTypeFolder(DeviceType::wan_cloud))
        AppendTypeFolder("WAN Cloud", m_ownImageBase + kOwnWanCloud, DeviceType::wan_cloud);
    if (!FindTypeFolder(DeviceType::dmvpn))
        AppendTypeFolder("DMVPN", m_ownImageBase + kOwnDmvpn, DeviceType::dmvpn);
    m_wanFolder = FindTypeFolder(DeviceType::wan_cloud);
    m_dmvpnFolder = FindTypeFolder(DeviceType::dmvpn);
}

// Empties the folders but keeps them, so the handles in m_typeFolders stay usable for the next
// fill.
void ObjectBrowser::ClearDeviceFolders() {
    if (!m_deviceTree)
        return;
    m_deviceTree->SelectAll(FALSE);
    for (HTREEITEM folder : m_typeFolders)
        DeleteChildItems(*m_deviceTree, folder);
    UpdateFolderCounts();
}

HTREEITEM ObjectBrowser::InsertDeviceUnder(HTREEITEM folder, const std::string& hostName, int subType,
                                           DWORD_PTR data, HTREEITEM after) {
    const int image = DeviceImage(subType);
    HTREEITEM item = m_deviceTree->InsertItem(hostName.c_str(), image, image, folder, after);
    m_deviceTree->SetItemData(item, data);
    // A network device gets an empty child row, so that it can be expanded before its real
    // children are known. NeedsChildren recognises the row by its -1, and LoadDeviceChildren
    // replaces it.
    if (DeviceType::IsNetworkDevice(subType)) {
        HTREEITEM placeholder = m_deviceTree->InsertItem("", image, image, item);
        m_deviceTree->SetItemData(placeholder, static_cast<DWORD_PTR>(-1));
    }
    return item;
}

// Counts what is in the tree at that moment instead of keeping a running total, so it has to run
// again after rows are added or removed.
void ObjectBrowser::UpdateFolderCounts() {
    for (HTREEITEM folder : m_typeFolders)
        m_deviceTree->SetItemText(
            folder,
            FolderText(TextOf(*m_deviceTree, folder), CountChildItems(*m_deviceTree, folder)).c_str());
}

// Shows just the named hosts. Clearing m_allDevicesLoaded lets a later FillAllDevices do its work
// again; drawing stays off until the rows, counts and colours are in place.
void ObjectBrowser::FillDeviceTree(const std::set<std::string>& hostNames) {
    if (!m_deviceTree)
        return;
    m_allDevicesLoaded = false;
    // Has to be created before the first ShowSubType call, or the settings file would be opened
    // for each device.
    FillSettings settings;
    m_deviceTree->SetRedraw(FALSE);
    ClearDeviceFolders();
    if (m_typeFolders.empty())
        CreateTypeFolders();
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock(false)) {
        for (const std::string& host : hostNames) {
            const TopoDevice device = topo->FindDevice(host);
            // Names the topology does not know are left out silently.
            if (!device.isValid())
                continue;
            // A device whose sub type is shown separately is matched by sub type, any other by
            // main type; the folder's item data is compared with that key. The device row stores
            // its sub type as data, unlike the rows of FillAllDevices.
            const int key = ShowSubType(device.subType) ? device.subType : device.mainType;
            for (HTREEITEM folder : m_typeFolders)
                if (static_cast<int>(m_deviceTree->GetItemData(folder)) == key)
                    InsertDeviceUnder(folder, device.name, device.subType,
                                      static_cast<DWORD_PTR>(device.subType), TVI_LAST);
        }
    }
    // The loop above may already have put MPLS clouds into their folder, so they are filled in
    // here only if it is still empty.
    if (m_mplsFolder && !m_deviceTree->GetChildItem(m_mplsFolder))
        FillMplsClouds();
    UpdateFolderCounts();
    if (!m_typeFolders.empty())
        HighlightFailedDevices(kFailedColour, true);
    m_deviceTree->SetRedraw(TRUE);
}

// Fills the tree with the whole topology. Once done, further calls return at once until
// FillDeviceTree resets the flag.
void ObjectBrowser::FillAllDevices() {
    if (!m_deviceTree || m_allDevicesLoaded)
        return;
    CWaitCursor wait;
    FillSettings settings;
    m_allDevicesLoaded = true;
    m_deviceTree->SetRedraw(FALSE);
    ClearDeviceFolders();
    CreateTypeFolders();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (topo) {
        // The number by which the topology counts a device: its place in
        // the topology's list, from 1.
        std::map<std::string, int> numbers;
        // For A, B, A the map holds A as 1 and B as 2: emplace ignores a name that is already
        // there, and the size does not grow for it.
        for (const TopoDevice& device : topo->GetDevices())
            numbers.emplace(device.name, static_cast<int>(numbers.size()) + 1);
        for (int main : DeviceType::GetMainDevTypes()) {
            // The clouds go under their folders below, as clouds.
            if (main == DeviceType::wan_cloud || main == DeviceType::dmvpn)
                continue;
            const std::vector<TopoDevice> devices = topo->GetDevicesOfType(main);
            for (const QVDeviceTypeRegister* reg : QVDeviceFactory::Instance()->GetRegisters(main, true)) {
                // The folder is chosen per registered sub type: its own if it is shown separately
                // and exists, else the main type's. Devices are then matched by exact sub type, so
                // several sub types can share one folder without listing a device under each of
                // them.
                HTREEITEM folder = ShowSubType(reg->GetType()) ? FindTypeFolder(reg->GetType()) : nullptr;
                if (!folder)
                    folder = FindTypeFolder(main);
                if (!folder)
                    continue;
                // The topology number is stored negated, so the third device carries -3; that sets
                // these rows apart from the positive sub types FillDeviceTree stores.
                for (const TopoDevice& device : devices)
                    if (device.isValid() && device.subType == reg->GetType())
                        InsertDeviceUnder(
                            folder, device.name, device.subType,
                            static_cast<DWORD_PTR>(-static_cast<std::intptr_t>(numbers[device.name])),
                            TVI_LAST);
            }
        }
        // Each entry ties a folder to its cloud type and own icon, so one loop body serves WAN and
        // DMVPN alike.
        for (auto [folder, type, own] :
             {std::tuple{m_wanFolder, int(DeviceType::wan_cloud), int(kOwnWanCloud)},
              std::tuple{m_dmvpnFolder, int(DeviceType::dmvpn), int(kOwnDmvpn)}}) {
            if (!folder)
                continue;
            for (const TopoDevice& cloud : topo->GetClouds())
                if (cloud.mainType == type) {
                    // Clouds are inserted directly rather than through InsertDeviceUnder, because
                    // they show an own icon and get no placeholder child.
                    HTREEITEM item = m_deviceTree->InsertItem(cloud.name.c_str(), m_ownImageBase + own,
                                                              m_ownImageBase + own, folder);
                    m_deviceTree->SetItemData(item, static_cast<DWORD_PTR>(-1));
                }
            // The text goes back to the plain name; UpdateFolderCounts adds the number further
            // down.
            m_deviceTree->SetItemText(folder, type == DeviceType::wan_cloud ? "WAN Cloud" : "DMVPN");
        }
    }
    if (m_mplsFolder && !m_deviceTree->GetChildItem(m_mplsFolder))
        FillMplsClouds();
    // Has to come before the counting and colouring, since it can replace a folder and the rows in
    // it.
    ReorderTypeFolders();
    UpdateFolderCounts();
    if (!m_typeFolders.empty())
        HighlightFailedDevices(kFailedColour, true);
    m_deviceTree->SetRedraw(TRUE);
}

// Puts the folder of type 1025 directly behind the load_balancer folder. The item is not moved but
// made again at the new place, with the text, images and data of the folder and its direct
// children copied, and the old one is deleted. If either folder is missing, the order stays as it
// is.
void ObjectBrowser::ReorderTypeFolders() {
    HTREEITEM balancers = nullptr, wireless = nullptr;
    for (HTREEITEM item : ChildrenOf(*m_deviceTree, TVI_ROOT)) {
        const int type = static_cast<int>(m_deviceTree->GetItemData(item));
        if (type == 1025 && !balancers)
            balancers = item;
        if (type == DeviceType::load_balancer && !wireless)
            wireless = item;
    }
    if (!balancers || !wireless || TextOf(*m_deviceTree, balancers).empty())
        return;
    int image = 0, selected = 0;
    m_deviceTree->GetItemImage(balancers, image, selected);
    HTREEITEM moved = m_deviceTree->InsertItem(TextOf(*m_deviceTree, balancers).c_str(), image, selected,
                                               TVI_ROOT, wireless);
    m_deviceTree->SetItemData(moved, m_deviceTree->GetItemData(balancers));
    for (HTREEITEM child : ChildrenOf(*m_deviceTree, balancers)) {
        m_deviceTree->GetItemImage(child, image, selected);
        HTREEITEM copy =
            m_deviceTree->InsertItem(TextOf(*m_deviceTree, child).c_str(), image, selected, moved);
        m_deviceTree->SetItemData(copy, m_deviceTree->GetItemData(child));
    }
    m_deviceTree->DeleteItem(balancers);
    // The old handle died with the deleted item, so the new one takes over its place in the list;
    // otherwise later searches and counts would use a dead handle.
    std::replace(m_typeFolders.begin(), m_typeFolders.end(), balancers, moved);
}

void ObjectBrowser::HighlightFailedDevices(COLORREF colour, bool withChildren) {
    if (m_failed.empty())
        return;
    // Devices sit on the second level, under the type folders, and are matched by their text, the
    // host name. A device not in m_failed is set to black, which also removes red from an earlier
    // run.
    for (HTREEITEM top : ChildrenOf(*m_deviceTree, TVI_ROOT))
        for (HTREEITEM item : ChildrenOf(*m_deviceTree, top)) {
            const COLORREF shown = m_failed.count(TextOf(*m_deviceTree, item)) ? colour : RGB(0, 0, 0);
            m_deviceTree->SetItemColor(item, shown);
            if (withChildren)
                for (HTREEITEM child : ChildrenOf(*m_deviceTree, item))
                    m_deviceTree->SetItemColor(child, shown);
        }
}

// Refills the MPLS folder, creating it first if needed, with the clouds that belong to what is
// selected in the group tree. It sets the count in the folder's text itself, so the number is
// right even when no UpdateFolderCounts follows.
void ObjectBrowser::FillMplsClouds() {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!m_deviceTree || !topo)
        return;
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(DeviceType::mpls_cloud);
    const int image = reg ? DeviceImage(reg->GetType()) : 0;
    if (!m_mplsFolder) {
        m_mplsFolder = m_deviceTree->InsertItem(WithCount("MPLS Cloud", 0).c_str(), image, image);
        m_deviceTree->SetItemData(m_mplsFolder, DeviceType::mpls_cloud);
        m_typeFolders.push_back(m_mplsFolder);
    }
    DeleteChildItems(*m_deviceTree, m_mplsFolder);
    // Only the clouds of the chosen site or group, when one is chosen.
    std::optional<std::set<std::string>> only;
    HTREEITEM chosen = m_groupTree ? m_groupTree->GetSelectedItem() : nullptr;
    switch (ItemTypeOf(chosen)) {
    case kGroupItemSite:
        if (const Site* site = SiteOfItem(chosen))
            only = m_groups->SiteDevices(site, true, topo);
        break;
    case kGroupItemUnassigned:
        // An unassigned item has no site of its own, so the site is read from its parent's item
        // data, and SiteDevices gets false where the site case passes true.
        if (const Site* parent = m_groups->AsSite(
                reinterpret_cast<const void*>(m_groupTree->GetItemData(m_groupTree->GetParentItem(chosen)))))
            only = m_groups->SiteDevices(parent, false, topo);
        break;
    case kGroupItemLocalDeviceGroup:
    case kGroupItemSharedDeviceGroup:
    case kGroupItemSystemDeviceGroup:
        if (const DeviceList* group = DeviceGroupOfItem(chosen)) {
            only.emplace();
            for (const DeviceEntry& entry : group->GetDeviceList())
                only->insert(entry.name);
        }
        break;
    case kGroupItemLocalLinkGroup:
    case kGroupItemSharedLinkGroup:
        if (const LinkGroup* group = LinkGroupOfItem(chosen)) {
            only.emplace();
            for (const DeviceEntry& entry : group->GetDeviceEntries())
                only->insert(entry.name);
        }
        break;
    default:
        break;
    }
    int count = 0;
    for (const TopoDevice& cloud : topo->GetDevicesOfType(DeviceType::mpls_cloud)) {
        if (only && (!cloud.isValid() || !only->count(cloud.name)))
            continue;
        HTREEITEM item = m_deviceTree->InsertItem(cloud.name.c_str(), image, image, m_mplsFolder);
        m_deviceTree->SetItemData(item, static_cast<DWORD_PTR>(cloud.subType));
        ++count;
    }
    m_deviceTree->SetItemText(m_mplsFolder, WithCount("MPLS Cloud", count).c_str());
}
