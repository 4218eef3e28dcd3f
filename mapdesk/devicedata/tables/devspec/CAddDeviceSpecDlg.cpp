/*
 * Lets the user enter a new device spec or edit an existing one, and writes it to KOMPlus.
 * SetDeviceSpec must be called before the dialog is shown to turn adding into updating.
 * BuildLayout creates the controls, OnInitDialog fills them from m_spec, and OnOK reads them into
 * a separate spec that replaces m_spec only after the store has accepted it. Shared field tables
 * tie each control to its member, so filling and reading cannot drift apart.
 */
#include "devicedata/CAddDeviceSpecDlg.h"

#include "devicedata/DeviceSpecRows.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "win32/MessageBox.h"

#include <cstdlib>

namespace devicedata {

using namespace devspec;

IMPLEMENT_DYNAMIC(CAddDeviceSpecDlg, CDialog)

namespace {

constexpr int kLeft = 10;
constexpr int kRow = 28;

// The edit fields below the device type: control, label, member, capacity.
struct Field {
    int id;
    const char* label;
    // A pointer to member lets one loop copy any of the fields between its control and a spec,
    // both in OnInitDialog and in OnOK.
    std::string SDeviceSpec::*member;
    size_t capacity;
};

// Used for filling and reading only. BuildLayout creates these two controls by hand, because the
// memory field is a taller multiline box.
const Field kOidFields[] = {
    {IDC_SPEC_CPU, "Retrieve CPU:", &SDeviceSpec::cpuOid, SDeviceSpec::kOidChars},
    {IDC_SPEC_MEMORY, "Retrieve Memory:", &SDeviceSpec::memoryOid, SDeviceSpec::kOidChars},
};

// BuildLayout makes one row of 28 pixels for each entry, in this order. The ten rows run from y
// 220 to 500, and the last edit box below them ends at 594, just above the buttons at 604. One
// more entry would push it to 622, so the dialog and its buttons would have to move too.
const Field kCommandFields[] = {
    {IDC_SPEC_CONFIG, "Retrieve configuration:", &SDeviceSpec::configCommand, SDeviceSpec::kCommandChars},
    {IDC_SPEC_ROUTE_TABLE, "Retrieve route table:", &SDeviceSpec::routeTableCommand,
     SDeviceSpec::kCommandChars},
    {IDC_SPEC_ROUTE_COUNT, "Retrieve route count:", &SDeviceSpec::routeCountCommand,
     SDeviceSpec::kCommandChars},
    {IDC_SPEC_ARP, "Retrieve ARP table:", &SDeviceSpec::arpTableCommand, SDeviceSpec::kCommandChars},
    {IDC_SPEC_MAC, "Retrieve MAC table:", &SDeviceSpec::macTableCommand, SDeviceSpec::kCommandChars},
    {IDC_SPEC_CDP, "Retrieve CDP table:", &SDeviceSpec::cdpTableCommand, SDeviceSpec::kCommandChars},
    {IDC_SPEC_STP, "Retrieve STP  table:", &SDeviceSpec::stpTableCommand, SDeviceSpec::kCommandChars},
    {IDC_SPEC_STOP_PAGING, "Stop paging:", &SDeviceSpec::stopPagingCommand, SDeviceSpec::kStopPagingChars},
    {IDC_SPEC_EXIT, "The command to exit:", &SDeviceSpec::exitCommand, SDeviceSpec::kShortChars},
    {IDC_SPEC_PRIVILEGE, "Enter the privilege mode:", &SDeviceSpec::privilegeCommand,
     SDeviceSpec::kShortChars},
};

const Field kInvalidField = {IDC_SPEC_INVALID,
                             "The output while entering an invalid command(Invalid command):",
                             &SDeviceSpec::invalidCommandOutput, SDeviceSpec::kInvalidChars};

int Say(CWnd* owner, const char* text, const char* title) {
    return ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, title, MB_OK | MB_ICONINFORMATION);
}

} // namespace

CAddDeviceSpecDlg::CAddDeviceSpecDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAddDeviceSpecDlg::SetDeviceSpec(const SDeviceSpec* spec) {
    // A null spec changes nothing, so the dialog stays in adding mode.
    if (!spec)
        return;
    m_spec = *spec;
    m_update = true;
}

void CAddDeviceSpecDlg::AddEdit(int id, const char* label, int x, int y, int labelWidth, int width,
                                UINT limit, DWORD style) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto text = std::make_unique<CStatic>();
    text->Create(label, child, RECT{x, y + 3, x + labelWidth, y + 22}, this);
    // The dialog keeps the control objects in m_controls because they must live as long as their
    // windows; a local object would be gone at the end of this method.
    m_controls.push_back(std::move(text));
    auto edit = std::make_unique<CEdit>();
    const int height = (style & ES_MULTILINE) ? 44 : 22;
    edit->Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | style,
                 RECT{x + labelWidth, y, x + labelWidth + width, y + height}, this, static_cast<UINT>(id));
    // A limit of 0 means that no limit is set here.
    if (limit)
        edit->SetLimitText(limit);
    m_controls.push_back(std::move(edit));
}

void CAddDeviceSpecDlg::BuildLayout() {
    SetWindowText("Dialog");
    SetDialogSize(620, 640);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    int y = 10;
    AddEdit(IDC_SPEC_VENDOR, "Vendor:", kLeft, y, 180, 420, SDeviceSpec::kNameChars - 2);
    y += kRow;
    AddEdit(IDC_SPEC_MODEL, "Model:", kLeft, y, 180, 420, SDeviceSpec::kNameChars - 2);
    y += kRow;
    auto typeLabel = std::make_unique<CStatic>();
    typeLabel->Create("Device type:", child, RECT{kLeft, y + 3, kLeft + 180, y + 22}, this);
    m_controls.push_back(std::move(typeLabel));
    // This style lets the user type a name as well as choose one, which is why OnOK has to check
    // the text. The height of 200 includes the opened list.
    m_type.Create(child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT,
                  RECT{kLeft + 180, y, 610, y + 200}, this, IDC_SPEC_DEVICE_TYPE);
    y += kRow + 4;

    auto oidGroup = std::make_unique<CStatic>();
    oidGroup->Create("SNMP OID of", child, RECT{kLeft, y, 300, y + 20}, this);
    m_controls.push_back(std::move(oidGroup));
    y += 22;
    AddEdit(IDC_SPEC_CPU, "Retrieve CPU:", kLeft + 10, y, 170, 420, SDeviceSpec::kOidChars - 2);
    y += kRow;
    // Typing is not limited in this box; the text is cut to the field's capacity only in OnOK.
    AddEdit(IDC_SPEC_MEMORY, "Retrieve Memory:", kLeft + 10, y, 170, 420, 0, ES_MULTILINE);
    y += kRow + 22;

    auto cliGroup = std::make_unique<CStatic>();
    cliGroup->Create("CLI Command of", child, RECT{kLeft, y, 300, y + 20}, this);
    m_controls.push_back(std::move(cliGroup));
    y += 22;
    for (const Field& f : kCommandFields) {
        AddEdit(f.id, f.label, kLeft + 10, y, 170, 420, static_cast<UINT>(f.capacity - 2));
        y += kRow;
    }
    auto invalidLabel = std::make_unique<CStatic>();
    // The label is too long for the 170 pixel label column, so it gets a line of its own and the
    // edit box below has an empty label.
    invalidLabel->Create(kInvalidField.label, child, RECT{kLeft, y + 3, 610, y + 22}, this);
    m_controls.push_back(std::move(invalidLabel));
    y += 22;
    AddEdit(IDC_SPEC_INVALID, "", kLeft + 10, y, 170, 420, SDeviceSpec::kInvalidChars - 2);
    y += kRow;
    auto pwdLabel = std::make_unique<CStatic>();
    pwdLabel->Create("PwdInterval(The interval to pause while entering the password):", child,
                     RECT{kLeft, y + 3, 610, y + 22}, this);
    m_controls.push_back(std::move(pwdLabel));
    y += 22;
    AddEdit(IDC_SPEC_PWD_INTERVAL, "", kLeft + 10, y, 170, 120, 30);
    auto ms = std::make_unique<CStatic>();
    ms->Create("ms", child, RECT{kLeft + 305, y + 3, kLeft + 340, y + 22}, this);
    m_controls.push_back(std::move(ms));

    auto ok = std::make_unique<CButton>();
    ok->Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{430, 604, 515, 630}, this, IDOK);
    m_controls.push_back(std::move(ok));
    auto cancel = std::make_unique<CButton>();
    cancel->Create("Cancel", child | WS_TABSTOP, RECT{525, 604, 610, 630}, this, IDCANCEL);
    m_controls.push_back(std::move(cancel));
    SetDefID(IDOK);
}

BOOL CAddDeviceSpecDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(kTitle);
    SetDlgItemText(IDC_SPEC_VENDOR, m_spec.vendor.c_str());
    SetDlgItemText(IDC_SPEC_MODEL, m_spec.model.c_str());
    for (const QVDeviceTypeRegister* reg : QVDeviceFactory::Instance()->GetRegisters(-1, true)) {
        // Only types that stand for real devices are offered.
        if (reg && DeviceType::IsRealDevice(reg->GetType()))
            m_type.AddString(reg->GetDisplayName().c_str());
    }
    // A new spec has no type yet: nothing is chosen until the engineer does.
    const std::string name = m_spec.deviceType != 0 ? DeviceTypeName(m_spec.deviceType) : std::string();
    // -1 leaves the box without a selection. FindStringExact also gives -1 when the type's name is
    // not in the list, so such a spec opens with no type chosen.
    m_type.SetCurSel(name.empty() ? -1 : m_type.FindStringExact(-1, name.c_str()));
    for (const Field& f : kOidFields)
        SetDlgItemText(f.id, (m_spec.*f.member).c_str());
    for (const Field& f : kCommandFields)
        SetDlgItemText(f.id, (m_spec.*f.member).c_str());
    SetDlgItemText(kInvalidField.id, (m_spec.*kInvalidField.member).c_str());
    SetDlgItemText(IDC_SPEC_PWD_INTERVAL, std::to_string(m_spec.passwordInterval).c_str());
    return TRUE;
}

std::string CAddDeviceSpecDlg::Text(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text.GetString();
}

void CAddDeviceSpecDlg::OnOK() {
    // Each early return in this method skips CDialog::OnOK, so the dialog stays open with the
    // user's input intact.
    if (QVEnvironment::Instance()->IsOffline()) {
        Say(this, kOffline, kShortTitle);
        return;
    }
    SDeviceSpec spec;
    // The id is not editable but must be carried over, so that an update reaches the record that
    // was opened.
    spec.id = m_spec.id;
    spec.vendor = CutToCapacity(Text(IDC_SPEC_VENDOR), SDeviceSpec::kNameChars - 1);
    spec.model = CutToCapacity(Text(IDC_SPEC_MODEL), SDeviceSpec::kNameChars - 1);
    const std::string typeName = Text(IDC_SPEC_DEVICE_TYPE);
    if (typeName.empty()) {
        Say(this, kTypeNull, kProductTitle);
        return;
    }
    spec.deviceType = DeviceTypeOfName(typeName);
    // 0 marks a typed name that matches no device type.
    if (spec.deviceType == 0) {
        Say(this, kTypeError, kProductTitle);
        return;
    }
    for (const Field& f : kOidFields)
        spec.*f.member = CutToCapacity(Text(f.id), f.capacity - 1);
    for (const Field& f : kCommandFields)
        spec.*f.member = CutToCapacity(Text(f.id), f.capacity - 1);
    spec.*kInvalidField.member = CutToCapacity(Text(kInvalidField.id), kInvalidField.capacity - 1);
    // Reads the leading digits only: "250" gives 250, "12ms" gives 12, and an empty or wordy text
    // gives 0.
    spec.passwordInterval = static_cast<int>(std::strtol(Text(IDC_SPEC_PWD_INTERVAL).c_str(), nullptr, 10));

    const bool stored =
        m_update ? KOMPlus::Instance()->UpdateDeviceSpec(spec) : KOMPlus::Instance()->AddDeviceSpec(spec);
    if (!stored) {
        Say(this, m_update ? kUpdateFailed : kAddFailed, kStoreTitle);
        return;
    }
    // Taken over only after the store succeeded, so a caller that gets IDOK reads the values as
    // stored, including any cuts.
    m_spec = spec;
    CDialog::OnOK();
}

} // namespace devicedata
