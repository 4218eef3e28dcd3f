// How the property pane follows the program: the page for one selected map
// object, the refresh after a data change, and the events it subscribes to.
#include "devicedata/CPropertyBar.h"

#include "PropertyBarSubscriber.h"

#include "benchbase/PathletManager.h"
#include "canvas/CDrawObject.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/DeviceType.h"
#include "devicedata/SiteLookup.h"
#include "devicepanel/CDevicepanelManager.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "topostore/Topostore.h"
#include "widgetry/CBaseProperty.h"

#include <string>
#include <vector>

using namespace propertypane;

namespace {

// Turns a map selection or a data event into the page the pane should show. ShowDrawObjectProperty
// picks a page by the object's types and then notes object, view and page state together, so later
// questions about the shown object can tell whether the page has moved on. The subscriber listens
// to four events: before a removal it clears a page whose source is going away, and afterwards it
// refills or rebuilds the page concerned. Device and port pages depend on the open workspace
// knowing the device, except for layer-2 ports.
TopoDevice FindWorkspaceDevice(const std::string& name) {
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock(false))
        return topo->FindDevice(name);
    return {};
}

// A port of a switch on a layer-2 page is a layer-2 port unless the
// workspace knows it as a routed port of that switch.
bool IsLayer2Port(const canvas::CCompSwitchPort& port) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return true;
    const SwitchPort record = topo->FindSwitchPort(port.GetSwitchName(), port.GetName());
    // A routed port is one with a valid record and an empty mode. An unknown port, or a known one
    // with some mode text, counts as layer 2, as does any port when no workspace is open.
    return !record.isValid() || !record.mode.empty();
}

} // namespace

// Gives the noted object only while kind, both names and source are those of the moment it was
// noted. After a switch to the configuration file page, for instance, the kind differs and the
// result is null. view, when given, is written either way.
const canvas::CDrawObject* CPropertyBar::GetShownMapObject(const CTopologyBaseView** view) const {
    const ShownMapObject& shown = m_shownMapObject;
    const bool still = shown.object && shown.pageKind == m_pageKind && shown.name == m_currentName &&
                       shown.second == m_secondName && shown.source == m_source.get();
    if (view)
        *view = still ? shown.view : nullptr;
    return still ? shown.object : nullptr;
}

void CPropertyBar::ShowDrawObjectProperty(const canvas::CDrawObject* object, bool force) {
    if (!object || !Guard(force))
        return;
    // ShowDrawObjectPage returns nothing and can leave early in many places, so a snapshot shows
    // whether it did anything. The old source is kept only as an address to compare, since
    // building a page may destroy it.
    const ShownMapObject before{nullptr, nullptr, m_pageKind, m_currentName, m_secondName, m_source.get()};
    ShowDrawObjectPage(object, force);
    // An object the pane has no page for (a link or a cloud not asked for)
    // leaves the page as it was: it does not stand for that object then.
    const bool changed = before.pageKind != m_pageKind || before.name != m_currentName ||
                         before.second != m_secondName || before.source != m_source.get();
    if (changed || m_shownMapObject.object == object)
        NoteShownMapObject(object);
}

// Has to run after the page is built, because the names, kind and source it stores are what
// GetShownMapObject later compares.
void CPropertyBar::NoteShownMapObject(const canvas::CDrawObject* object) {
    m_shownMapObject = {object, m_topologyView, m_pageKind, m_currentName, m_secondName, m_source.get()};
}

bool CPropertyBar::ShowsMapOf(const CTopologyBaseView* view) const {
    if (!view)
        return false;
    const CTopologyBaseView* owner = nullptr;
    // A view counts as shown in two ways: the page stands for an object noted with that view, or
    // it is the page of the map itself.
    if (GetShownMapObject(&owner) && owner == view)
        return true;
    return m_pageKind == kPageMap && m_topologyView == view;
}

void CPropertyBar::ShowDrawObjectPage(const canvas::CDrawObject* object, bool force) {
    using namespace canvas;
    const int baseType = object->GetBaseType();
    const int type = object->GetType();
    if (baseType == kBaseDevice) {
        if (type == kTypeSwitchPort) {
            const auto* port = static_cast<const CCompSwitchPort*>(object);
            // A layer-2 port is shown without asking the workspace for its switch.
            if (IsLayer2Port(*port)) {
                ShowInterface(port->GetSwitchName(), port->GetName(), force);
            } else if (FindWorkspaceDevice(port->GetSwitchName()).isValid()) {
                // A routed port needs its switch in the workspace; when that is missing, the page
                // stays as it was.
                ShowInterfaceProperty(port->GetSwitchName(), port->GetName(), force);
            }
            return;
        }
        if (type == 1036)
            return;
        // LANs, WANs and WAN clouds get a page only on a forced request, so merely selecting one
        // keeps the current page.
        if ((type == kTypeLan || type == kTypeWan || type == kTypeWanCloud) && !force)
            return;
        // The base type does not prove the class, so the cast is checked; an object that is no
        // CCompDevice changes nothing.
        const auto* device = dynamic_cast<const CCompDevice*>(object);
        if (device && FindWorkspaceDevice(device->GetDevNmgrID()).isValid())
            ShowDeviceProperty(device->GetDevNmgrID(), force);
        return;
    }
    if ((baseType == kBaseLinkObject || baseType == 4) && !force)
        return;
    if (type == kTypeLabel) {
        const auto* label = static_cast<const CCompLabel*>(object);
        // A label with a device name stands for that device: "R1" with port "e0" opens the
        // interface page, "R1" without a port the device page. The branch returns even when the
        // device is unknown; a label without a device name goes on to the drawing-object page
        // below.
        if (!label->GetDeviceName().empty()) {
            const TopoDevice d = FindWorkspaceDevice(label->GetDeviceName());
            if (d.isValid() && (!DeviceType::IsWanOrLan(d.getSubType()) || force)) {
                if (label->GetPortName().empty())
                    ShowDeviceProperty(label->GetDeviceName(), force);
                else
                    ShowInterfaceProperty(label->GetDeviceName(), label->GetPortName(), force);
            }
            return;
        }
    }
    if (type == kTypeDeviceGroup || type == 8)
        return;
    ShowGrid();
    if (m_configText)
        m_configText->ShowWindow(SW_HIDE);
    if (m_configFileView)
        m_configFileView->ShowWindow(SW_HIDE);
    ShowConfiglet(false);
    // The new property object passes to the pane through SetProperty. The cast is needed because
    // the creator takes a non-const object, while selection hands over a const one.
    SetProperty(ChartroomCenter::Instance()->CreateDrawObjectProperty(
                    const_cast<canvas::CDrawObject*>(object), m_topologyView),
                force);
    m_configButton = false;
    m_deviceInfoButton = true;
    m_modulesButton = false;
    ResetPageKind();
}

// Rebuilds only when the kind of change concerns the page on show, and skips a hidden or empty
// pane. An interface change affects two pages, modules and interface. The rebuilds are forced.
void CPropertyBar::RefreshAfterChange(int kind) {
    if (m_currentName.empty() || !IsPaneVisible())
        return;
    if (kind == kChangeDevice && m_pageKind == kPageDevice) {
        ShowDeviceProperty(m_currentName, true);
    } else if ((kind == kChangeModules || kind == kChangeInterface) && m_pageKind == kPageModules) {
        OnShowModules();
    } else if (kind == kChangeInterface && m_pageKind == kPageInterface) {
        ShowInterfaceProperty(m_currentName, m_secondName, true);
    } else if (kind == kChangeSite && m_pageKind == kPageDataObject) {
        // The site is looked up again by name, so the page gets the current record; when none is
        // found, the page is left alone.
        if (const Site* site = devicedata::FindWorkspaceSite(m_currentName))
            ShowDataObjectProperty(site, true);
    }
}

void CPropertyBar::RefreshDeviceIfShown(const std::string& device) {
    // The range test relies on the device page kinds being consecutive. Pages of other kinds are
    // left alone even if their name equals the device's.
    if (m_pageKind < kPageDevice || m_pageKind > kPageConfigFile || device != m_currentName)
        return;
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    // A reported name may still be found in the workspace; then the page is rebuilt from the
    // current data instead of being cleared.
    if (topo->FindDevice(m_currentName).isValid())
        ShowDeviceProperty(m_currentName, true);
    else
        ClearForView(nullptr);
}

// ---- the subscriber ----------------------------------------------------------

CPropertyBar::Subscriber::~Subscriber() {
    // Undoes RegisterAll, so the dispatcher keeps no pointer to a destroyed subscriber.
    EventDispatcher::Instance()->UnRegister(this);
}

void CPropertyBar::Subscriber::RegisterAll() {
    // A further event needs its id here as well as a branch in one of the two handlers.
    for (int id : {kEventPath, kEventDevicesDeleted, kEventPathObject, kEventSite})
        EventDispatcher::Instance()->Register(id, this);
}

// Clears the page while the object still exists, before its source would refer to something gone.
// A path object being removed is matched by pData2, a deleted path object or site by the 64-bit id
// in pData. The result is 1 for every event.
int CPropertyBar::Subscriber::OnPublishBefore(PublishData data) {
    CBaseProperty* source = m_pane->GetProperty();
    if (data.nPublisherID == kEventPathObject && data.nCode == kCodeRemoving) {
        if (PathpanelCenter::Instance()->IsPropertyOfPath(source, data.pData2))
            m_pane->ClearForView(nullptr);
    } else if (data.nPublisherID == kEventPathObject && data.nCode == kCodeDeleted && data.pData) {
        if (PathpanelCenter::Instance()->IsPropertyOfPathId(source,
                                                            *static_cast<const std::uint64_t*>(data.pData)))
            m_pane->ClearForView(nullptr);
    } else if (data.nPublisherID == kEventSite && data.nCode == kCodeDeleted && data.pData) {
        if (DevicepanelCenter::Instance()->IsPropertyOfObject(source,
                                                              *static_cast<const std::uint64_t*>(data.pData)))
            m_pane->ClearForView(nullptr);
    }
    return 1;
}

void CPropertyBar::Subscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID == kEventPath && data.nCode == kCodePathChanged && data.pData) {
        const auto id = static_cast<const PathletEntity*>(data.pData)->GetGuid().GetValue();
        // The changed path is compared by id, and the existing source refills the grid in place,
        // so neither the source nor the page kind is replaced.
        if (CBaseProperty* source = m_pane->GetProperty();
            source && PathpanelCenter::Instance()->IsPropertyOfPathId(source, id))
            source->ShowProperty(&m_pane->GetGrid(), false);
    } else if (data.nPublisherID == kEventDevicesDeleted && data.nCode == kCodeDeleted && data.pData) {
        // The names of the deleted devices.
        const auto names = *static_cast<const std::vector<std::string>*>(data.pData);
        // names is a copy, so the loop does not depend on the publisher's vector while a page is
        // rebuilt. Only a name equal to the current one has an effect.
        for (const std::string& name : names)
            m_pane->RefreshDeviceIfShown(name);
    }
}
