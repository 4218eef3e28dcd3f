// The mediators of the search module (its pane, opening a result, the image
// of a result) and of the path module (path entities of the active map, the
// device images).
#include "MediatorShared.h"
#include "centres/ModuleMediators.h"

#include "centres/GuiCenterHost.h"

#include "canvas/CSymbolManager.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "topostore/Topostore.h"

#include <QImage>

#include <filesystem>
#include <initializer_list>

namespace centres {
namespace {

namespace fs = std::filesystem;

bool In(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// The image index registered for a sub type; -1 without a register.
int RegisteredImage(int subType) {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(subType);
    return reg != nullptr ? reg->GetImageIndex() : -1;
}

// A file named by a search result inside the configuration-file folder; an
// empty path when the name would lead out of it.
fs::path ConfigFileOfResult(const fs::path& folder, const std::string& name) {
    std::string relative = name;
    while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        relative.erase(relative.begin());
    if (relative.empty())
        return {};
    const fs::path base = folder.lexically_normal();
    const fs::path file = (base / relative).lexically_normal();
    const fs::path inside = file.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..")
        return {};
    return file;
}

} // namespace

// ---- search module -----------------------------------------------------------

void CSearchAndGuiMediator::ShowPane(unsigned paneId) {
    GuiCenterHost& host = MediatorHost();
    if (host.GetMainFrame() == nullptr)
        return;
    host.ShowDockingPane(paneId, true);
    host.SelectPane(paneId);
}

void CSearchAndGuiMediator::SetPaneTitle(unsigned paneId, const std::string& title) {
    GuiCenterHost& host = MediatorHost();
    if (host.GetMainFrame() != nullptr && host.FindPane(paneId) != nullptr)
        host.SetPaneTitle(paneId, title);
}

void CSearchAndGuiMediator::OpenResult(int itemType, int, const std::string& itemText) {
    GuiCenterHost& host = MediatorHost();
    if (host.GetMainFrame() == nullptr || itemType == 0)
        return;
    if (In(itemType, {1, 2, 3, 6, 7, 8, 9})) {
        host.LocateDevice(itemText);
    } else if ((itemType >= 14 && itemType <= 18) || (itemType >= 22 && itemType <= 25)) {
        BenchpanelCenter::Instance()->OpenSearchResult(itemText, itemType);
    } else if (itemType == 28 || itemType == 30) {
        QVFileSystem* files = GetCurrBaselineFileSystem();
        if (files == nullptr)
            return;
        const fs::path file = ConfigFileOfResult(files->GetConfigFileFolder(), itemText);
        if (!file.empty())
            mediators::ShowFileContent(file.string());
    }
}

int CSearchAndGuiMediator::GetItemImage(const std::string& itemText, int itemType) {
    const int types = QVDeviceFactory::Instance()->GetTypeCount();
    if (In(itemType, {2, 3, 10, 11})) {
        GlobalDevstock* topo = GetCurrentGlobalDevstock();
        if (topo == nullptr)
            return -1;
        const TopoDevice device = topo->FindDevice(itemText);
        if (!device.isValid())
            return -1;
        const int main = device.getMainType();
        if (device.isRouter() || device.isSwitch() ||
            In(main, {DeviceType::ip_phone, DeviceType::call_manager, DeviceType::wlc}))
            return RegisteredImage(device.getSubType());
        if (main == DeviceType::end_system)
            return types + 7;
        if (main == DeviceType::lan_segment)
            return types + 5;
        if (main == DeviceType::wan_cloud)
            return types + 6;
        return -1;
    }
    if (itemType == 6 || itemType == 7)
        return IpAddress::isValidIpAddress(itemText) ? types + 7 : -1;
    if (itemType == 14)
        return types + 18;
    return -1;
}

// ---- path module ---------------------------------------------------------------

// The map views of this platform draw no path entities (paths are drawn by
// the path module, which is not here), so no entity is shown on the active
// map and there is none to delete.
bool CPathpanelAndGuiMediator::IsPathEntityShown(const PathEntityId&) {
    return false;
}

void CPathpanelAndGuiMediator::DeletePathEntity(const PathEntityId&) {}

void CPathpanelAndGuiMediator::DeleteRoutePropagation(const PathEntityId&) {}

void CPathpanelAndGuiMediator::GetDeviceImageList(CWnd*, std::vector<QImage>* images, int size) {
    if (images == nullptr || MediatorHost().GetMainWnd() == nullptr)
        return;
    const int pixels = size > 0 ? size : 16;
    images->clear();
    for (const QVDeviceTypeRegister* reg : QVDeviceFactory::Instance()->GetRegisters(-1, true)) {
        const canvas::CSymbol& symbol =
            canvas::CSymbolManager::Instance().GetSymbolOrDefault(reg->GetSymbolID());
        images->push_back(symbol.Picture(pixels));
    }
}

} // namespace centres
