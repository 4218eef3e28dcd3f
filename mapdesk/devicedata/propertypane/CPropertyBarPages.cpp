// The property pane's pages: which window shows what, which source fills
// the grid, and what the toolbar offers on each page.
#include "devicedata/CPropertyBar.h"

#include "devicedata/PropertyPaneRules.h"

#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/QVDeviceFactory.h"
#include "devicepanel/CDeviceProperty.h"
#include "devicepanel/CDevicepanelManager.h"
#include "devicepanel/CInterfaceProperty.h"
#include "devicepanel/CModuleInterfaceProperty.h"
#include "devicepanel/CWorkspaceProperty.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "topostore/Topostore.h"

using namespace propertypane;

namespace {

// The device of that host name in the open workspace; invalid when none is open.
bool LookUp(const std::string& device, TopoDevice& out) {
    // With no workspace open the function returns false and leaves out untouched.
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return false;
    // True says only that a workspace was open. Whether the name was found is not reported, so
    // callers go on with whatever FindDevice returned.
    out = topo->FindDevice(device);
    return true;
}

bool HasConfigFile(int subType) {
    return QVDeviceFactory::Instance()->IsValidAction(subType, 18);
}

// Main type 1024 is ruled out first, even if the device also counts as a router or switch. Main
// type 1048 gets the page even if it counts as neither.
bool HasModulesPage(const TopoDevice& d) {
    return d.getMainType() != 1024 && (d.isRouter() || d.isSwitch() || d.getMainType() == 1048);
}

} // namespace

// Entry point for showing a device. It may hand over to the modules or config file page when that
// page was the last one preferred and this device has it; otherwise it fills the grid with the
// device's own properties. The preference is written by OnShowModules and by a forced
// ShowDeviceConfigFile.
void CPropertyBar::ShowDeviceProperty(const std::string& device, bool force) {
    if (!Guard(force))
        return;
    TopoDevice d;
    if (!LookUp(device, d) || d.getMainType() == 1024)
        return;
    if (m_preferredDevicePage == kPageModules && HasModulesPage(d)) {
        ShowDeviceModules(device, nullptr, force);
        return;
    }
    if (m_preferredDevicePage == kPageConfigFile && HasConfigFile(d.getSubType())) {
        ShowDeviceConfigFile(device, nullptr, force);
        return;
    }
    // Tested after the two hand-overs, so a pane already showing this device's info can still move
    // to the preferred page. With force the page is rebuilt even for the same device.
    if (!force && m_pageKind == kPageDevice && m_currentName == device)
        return;
    HidePages();
    ResetPageKind();
    SetPageKind(kPageDevice);
    ShowGrid();
    auto* source = new CDeviceProperty(device, m_parentDialog, m_mainPane);
    SetProperty(source, force);
    m_currentName = device;
    m_deviceInfoButton = true;
    SetDeviceName(device);
    // Read from the source after SetProperty, so the source must still be alive once that call
    // returns.
    m_currentSubType = source->GetDevSubType();
    // Main types 1007 and 1008 get no config button on this page, even when their subtype passes
    // HasConfigFile.
    m_configButton = HasConfigFile(m_currentSubType) && d.getMainType() != 1007 && d.getMainType() != 1008;
    m_modulesButton = HasModulesPage(d);
    UpdateToolbar();
    PostToolbarUpdate();
}

// Shows the device's configuration in its own window instead of the grid. With force it skips both
// the HasConfigFile test and the same-page test, but a workspace must still be open.
void CPropertyBar::ShowDeviceConfigFile(const std::string& device, const std::string* file, bool force) {
    if (!Guard(force))
        return;
    TopoDevice d;
    if (!LookUp(device, d))
        return;
    if (!force && !HasConfigFile(d.getSubType()))
        return;
    // The file is not part of this test: while the device's config page is up, a call naming
    // another file of that device takes effect only with force.
    if (!force && m_pageKind == kPageConfigFile && m_currentName == device)
        return;
    RevealPane(force);
    HidePages();
    SetPageKind(kPageConfigFile);
    m_configFileView->ShowWindow(SW_SHOW);
    m_configFileView->ShowDeviceConfig(device, file);
    m_currentName = device;
    SetDeviceName(device);
    SetCaption("Properties: " + device);
    m_deviceInfoButton = true;
    m_currentSubType = d.getSubType();
    m_configButton = true;
    m_modulesButton = HasModulesPage(d);
    // Only a forced show makes this the page that later ShowDeviceProperty calls prefer; an
    // unforced one leaves the preference alone.
    if (force)
        m_preferredDevicePage = kPageConfigFile;
    UpdateToolbar();
}

// Shows the modules page and, when a module is named, opens its row in the grid. OnShowModules
// does the page switch; this method adds the checks before it and the button states after it.
void CPropertyBar::ShowDeviceModules(const std::string& device, const std::string* module, bool force) {
    if (!Guard(force))
        return;
    TopoDevice d;
    if (!LookUp(device, d))
        return;
    if (!force && !HasModulesPage(d))
        return;
    if (!force && m_pageKind == kPageModules && m_currentName == device)
        return;
    // Has to be set before OnShowModules, which takes the device from this field and not from a
    // parameter.
    m_currentName = device;
    OnShowModules();
    if (module && !module->empty()) {
        // Only the first category captioned "Modules" is searched, and the loop ends there whether
        // or not the module is in it. The rows exist by now because OnShowModules has already set
        // the source.
        for (int i = 0; i < m_grid.GetCategoryCount(); ++i) {
            CXTPPropertyGridItem* category = m_grid.GetCategory(i);
            if (category->GetCaption() != "Modules")
                continue;
            if (CXTPPropertyGridItem* item = category->FindItem(module->c_str())) {
                item->Expand();
                if (CXTPPropertyGridItem* info = item->FindItem("Customized Info"))
                    info->Expand();
            }
            break;
        }
    }
    m_currentSubType = d.getSubType();
    m_deviceInfoButton = true;
    m_modulesButton = true;
    m_configButton = HasConfigFile(m_currentSubType);
    UpdateToolbar();
    PostToolbarUpdate();
}

// Builds the modules page for the device in m_currentName, with no Guard or device lookup of its
// own. Unlike the config file page, it records itself as the preferred page on each call.
void CPropertyBar::OnShowModules() {
    HidePages();
    SetPageKind(kPageModules);
    ShowGrid();
    const bool configlet = PassesConfigletTest(m_currentName);
    if (configlet)
        ShowConfiglet(true);
    m_preferredDevicePage = kPageModules;
    auto* source = new CModuleInterfaceProperty(m_currentName, m_mainPane);
    // The source gets the configlet window only when the device passes the test, otherwise null,
    // so the source and the visible layout agree.
    source->SetConfigletWnd(configlet ? m_configlet : nullptr);
    source->SetParentWnd(m_parentDialog);
    SetProperty(source, true);
    SetDeviceName(m_currentName);
}

// Shows one interface, identified by device and interface name together. It does not change
// m_preferredDevicePage, so the next ShowDeviceProperty still follows the earlier choice.
void CPropertyBar::ShowInterfaceProperty(const std::string& device, const std::string& iface, bool force) {
    if (!Guard(force))
        return;
    // Both names must match: moving from one interface to another on the same device rebuilds the
    // page.
    if (!force && m_pageKind == kPageInterface && m_currentName == device && m_secondName == iface)
        return;
    HidePages();
    SetPageKind(kPageInterface);
    ShowGrid();
    const bool configlet = PassesConfigletTest(device);
    if (configlet)
        ShowConfiglet(true);
    auto* source = new CInterfaceProperty(device, iface, configlet ? m_configlet : nullptr, m_mainPane);
    source->SetParentWnd(m_parentDialog);
    SetProperty(source, force);
    m_currentSubType = DeviceSubTypeOf(device);
    m_currentName = device;
    m_secondName = iface;
    SetDeviceName(device);
    m_configButton = false;
    m_deviceInfoButton = true;
    m_modulesButton = false;
    UpdateToolbar();
}

// Common path of the four ACL and route table pages. There is no same-page test, so each call that
// passes Guard loads the text again. Kinds that cover a whole device ignore name and pass it
// empty.
void CPropertyBar::ShowTextPage(int kind, const std::string& device, const std::string& name, int subType,
                                bool force) {
    if (!Guard(force))
        return;
    HidePages();
    m_currentSubType = subType;
    m_currentName = device;
    m_secondName = name;
    m_configButton = true;
    m_deviceInfoButton = false;
    m_modulesButton = false;
    SetPageKind(kind);
    SetCaption("Properties: " + device);
    // The names, buttons, page kind and caption are already set here, so they change even when
    // there is no text window to fill.
    if (!m_configText)
        return;
    m_configText->SwitchShow();
    switch (kind) {
    case kPageDeviceAcls:
        m_configText->ShowACLNode(device, subType);
        break;
    case kPageAcl:
        m_configText->ShowACLNode(device, name, subType);
        break;
    case kPageDeviceRouteTables:
        m_configText->ShowRTNode(device, subType);
        break;
    // Serves kPageRouteTable, and would also take any kind not listed above.
    default:
        m_configText->ShowRTNode(device, name, subType);
        break;
    }
}

// The empty name also overwrites m_secondName, so no ACL or table name from an earlier page stays
// behind.
void CPropertyBar::ShowDeviceAcls(const std::string& device, int subType, bool force) {
    ShowTextPage(kPageDeviceAcls, device, {}, subType, force);
}

void CPropertyBar::ShowAcl(const std::string& device, const std::string& acl, int subType, bool force) {
    ShowTextPage(kPageAcl, device, acl, subType, force);
}

void CPropertyBar::ShowDeviceRouteTables(const std::string& device, int subType, bool force) {
    ShowTextPage(kPageDeviceRouteTables, device, {}, subType, force);
}

void CPropertyBar::ShowRouteTable(const std::string& device, const std::string& table, int subType,
                                  bool force) {
    ShowTextPage(kPageRouteTable, device, table, subType, force);
}

// Does not set m_currentName, so that field does not tell what this page shows.
void CPropertyBar::ShowProjectProperty(bool force) {
    if (!Guard(force))
        return;
    HidePages();
    ShowGrid();
    SetProperty(new CProjectProperty(), force);
    m_configButton = false;
    m_deviceInfoButton = true;
    m_modulesButton = false;
    ResetPageKind();
}

void CPropertyBar::ShowBaselineProperty(bool force) {
    if (!Guard(force))
        return;
    HidePages();
    ShowGrid();
    SetProperty(new CBaselineProperty(), force);
    m_configButton = false;
    m_deviceInfoButton = true;
    m_modulesButton = false;
    ResetPageKind();
}

void CPropertyBar::ShowMapObjectProperty(canvas::CNetMap* map, CTopologyBaseView* view, bool force) {
    if (!Guard(force))
        return;
    HidePages();
    ShowGrid();
    SetProperty(ChartroomCenter::Instance()->CreateMapProperty(map, view), force);
    m_configButton = m_deviceInfoButton = m_modulesButton = false;
    SetPageKind(kPageMap);
}

void CPropertyBar::ShowDataObjectProperty(const Site* site, bool force) {
    if (!Guard(force))
        return;
    HidePages();
    ShowGrid();
    // With a null site the grid is brought up, but this method sets no new source, name, buttons
    // or page kind.
    if (!site)
        return;
    SetProperty(DevicepanelCenter::Instance()->CreateDataObjectProperty(site), force);
    // The field holds a site name here and a device name on other pages, which is why the
    // same-page tests compare the page kind as well as the name.
    m_currentName = site->GetName();
    SetDeviceName(m_currentName);
    m_configButton = m_deviceInfoButton = m_modulesButton = false;
    SetPageKind(kPageDataObject);
}

// Brings the grid back without setting a new source. It does not go through HidePages, so it hides
// the text window and the configlet itself.
void CPropertyBar::ShowGridPage(bool force) {
    if (!Guard(force))
        return;
    ShowGrid();
    if (m_configText)
        m_configText->ShowWindow(SW_HIDE);
    ShowConfiglet(false);
    m_configButton = false;
    m_deviceInfoButton = true;
    m_modulesButton = false;
    ResetPageKind();
}

// A null view clears the pane unconditionally; any other view clears it only if it is the one the
// pane is tied to.
void CPropertyBar::ClearForView(CTopologyBaseView* view) {
    if (view && view != m_topologyView)
        return;
    HidePages();
    // The rows go before the source that filled them, so none of them outlives it.
    m_grid.ResetContent();
    m_source.reset();
    m_configFileView->ShowDeviceConfig("", nullptr);
    // Once this is null, a second call with the same view stops at the first test.
    m_topologyView = nullptr;
    m_deviceInfoButton = true;
    m_configButton = false;
    m_modulesButton = false;
    ResetPageKind();
    ShowGrid();
    SetCaption("Properties...");
}
