// The device source: rows from the open topology, edits through the open
// workspace (store first, then the topology).
#include "devicepanel/CDeviceProperty.h"

#include "devicepanel/PropertyCommon.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "netprims/DataFolder.h"
#include "netprims/DeviceFacts.h"
#include "topostore/Topostore.h"

using namespace devicepanel;

// Shows one device in a property grid and saves the fields the user edits. FillProperty looks the
// device up anew and gives an id to the rows that can be edited; PropertyModified recognises a
// finished edit by that id and passes it to Commit. Commit changes its own copy of the device and
// hands that to the workspace, which may refuse it. Whatever the outcome, the row is then compared
// with the topology's value through FieldOf, so the grid and the topology agree again.
CDeviceProperty::CDeviceProperty(const CString& host, CWnd* parentDialog, bool mainPane)
    : m_host(host.str()), m_mainPane(mainPane) {
    SetParentWnd(parentDialog);
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock(false))
        m_subType = topo->GetDeviceType(m_host);
}

void CDeviceProperty::SetDockingPaneTitle() {
    SetPaneTitle(PropertiesTitle(m_host));
}

void CDeviceProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const TopoDevice device = topo ? topo->FindDevice(m_host, true) : TopoDevice();
    CXTPPropertyGridItem* cat = grid->AddCategory("Device");
    AddReadOnlyItem(cat, "Name", device.isValid() ? device.name : m_host);
    // Returning here also protects the end of the method, which dereferences topo: without a
    // topology the device is a default TopoDevice, and this test counts on that being invalid.
    if (!device.isValid()) {
        AddReadOnlyItem(cat, "Status", kNotInWorkspace);
        return;
    }
    // The constructor's value may be out of date, or unset if no topology was open then, so each
    // fill refreshes it.
    m_subType = device.subType;
    AddReadOnlyItem(cat, "Type", DeviceType::Int2Str(device.subType));
    auto editable = [&](const char* caption, UINT id, const std::string& value, const char* help) {
        auto* item = cat->AddChildItem(new CXTPPropertyGridItem(caption, value.c_str()));
        // PropertyModified ignores items whose id is outside the editable range, so a row without
        // the right id could be typed in but would not be saved.
        item->SetID(id);
        item->SetDescription(help);
    };
    editable("Vendor", kVendor, device.vendor, "The device's maker.");
    editable("Model", kModel, device.model, "The device's model.");
    AddReadOnlyItem(cat, "Site", device.site);
    // The text comes from FieldOf because PropertyModified later compares with the same form; a
    // null address is an empty text in both places.
    editable("Management IP", kManageIp, FieldOf(device, kManageIp),
             "The address the device is managed at: a dotted IPv4 address, or empty.");
    if (!device.defaultGateway.isNull())
        AddReadOnlyItem(cat, "Default Gateway", device.defaultGateway.textForm());
    editable("Description", kDescription, device.description, "Your own note on the device.");

    // What the device said of itself when its "show version" was imported.
    std::string versionText;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    // The category appears only when the folder has a version table for the device and parsing it
    // gives at least one entry; the first entry is the one shown.
    if (folder && folder->ReadTable(device.name, DeviceTable::Version, versionText)) {
        const auto version = DeviceFacts::parseShowVersion(versionText);
        if (!version.entries.empty()) {
            const VersionInfo& v = version.entries.front();
            CXTPPropertyGridItem* ver = grid->AddCategory("Version");
            AddReadOnlyItem(ver, "Operating System", DeviceOsName(v.os));
            AddReadOnlyItem(ver, "Software", v.software);
            AddReadOnlyItem(ver, "Serial Number", v.serial);
            if (!v.uptime.empty())
                AddReadOnlyItem(ver, "Uptime (when saved)", v.uptime);
        }
    }

    CXTPPropertyGridItem* conf = grid->AddCategory("Configuration");
    const std::string file = DeviceConfigFilePath(m_host);
    AddReadOnlyItem(conf, "File", file.empty() ? std::string(kNotInWorkspace) : file);
    AddReadOnlyItem(conf, "Modified", GetDeviceConfigFileTime(m_host));

    CXTPPropertyGridItem* ifs = grid->AddCategory("Interfaces");
    // Each row: the interface's address and its link partner; its own
    // description is the row's help text.
    for (const TopoInterface& i : device.interfaces)
        AddReadOnlyItem(ifs, i.name, InterfaceRowText(*topo, i), i.description);
}

// Gives the stored value in the form its row shows. An id that is not an editable field gives an
// empty text.
std::string CDeviceProperty::FieldOf(const TopoDevice& device, UINT field) {
    switch (field) {
    case kVendor:
        return device.vendor;
    case kModel:
        return device.model;
    case kManageIp:
        return device.manageIp.isNull() ? std::string() : device.manageIp.textForm();
    case kDescription:
        return device.description;
    default:
        return {};
    }
}

// The checks run from the most general to the particular, and the first that fails sets error,
// which the single message at the end reports. An unknown field returns false without a message.
bool CDeviceProperty::Commit(UINT field, const std::string& caption, const std::string& value) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    CBaseline* baseline = CBaseline::Instance();
    std::string error;
    // This is a local copy, so a value the workspace refuses has not already been written into the
    // topology's device.
    TopoDevice device = topo ? topo->FindDevice(m_host) : TopoDevice();
    if (!baseline || !topo) {
        error = "no workspace is open.";
    } else if (!device.isValid()) {
        error = "the device \"" + m_host + "\" is no longer in the workspace.";
    } else if (field == kManageIp &&
               (!IsDottedIpv4OrEmpty(value) || (!value.empty() && !IpAddress::parse(value)))) {
        error = "\"" + value + "\" is not an IPv4 address (a.b.c.d).";
    } else {
        switch (field) {
        case kVendor:
            device.vendor = value;
            break;
        case kModel:
            device.model = value;
            break;
        case kManageIp:
            // The dereference relies on the check above, which lets a non-empty address through
            // only if parse succeeds. An empty value clears the address.
            device.manageIp = value.empty() ? IpAddress() : *IpAddress::parse(value);
            break;
        case kDescription:
            device.description = value;
            break;
        default:
            return false;
        }
        // On failure UpdateDevice's error text falls through to the message below.
        if (baseline->UpdateDevice(device, error))
            return true;
    }
    AfxMessageBox(("The " + caption + " of " + m_host + " was not saved: " + error).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Returns 1 for a notification it has dealt with and 0 for the rest, including changes to
// read-only rows.
int CDeviceProperty::PropertyModified(WPARAM code, CXTPPropertyGridItem* item) {
    if (!item)
        return 0;
    const UINT field = item->GetID();
    // The range test needs kVendor and kDescription to stay the lowest and highest of the editable
    // ids.
    if (field < kVendor || field > kDescription)
        return 0;
    if (code == XTP_PGN_EDIT_CHANGED) {
        item->GetInplaceEdit().SetLimitText(field == kDescription ? 1024 : field == kManageIp ? 15 : 128);
        return 1;
    }
    if (code != XTP_PGN_ITEMVALUE_CHANGED)
        return 0;
    const std::string value = item->GetValue().str();
    // The result is not needed, because the comparison below puts the row right after a success
    // and after a refusal alike.
    Commit(field, item->GetCaption().str(), value);
    // The item shows what is stored: the value as written, or, after a
    // refusal, the value it had.
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // A second lookup is needed since Commit worked on its own copy. If the topology or the device
    // has gone, the row becomes empty.
    const TopoDevice stored = topo ? topo->FindDevice(m_host) : TopoDevice();
    const std::string shown = FieldOf(stored, field);
    if (shown != value)
        item->SetValue(shown.c_str());
    return 1;
}
