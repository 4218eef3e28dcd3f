// The definition dialog of one vendor-and-model entry.
#include "devicedata/CVendorModelDlg.h"

#include "devicedata/VendorModelIcons.h"
#include "devicedata/VendorModelIds.h"
#include "devicedata/VendorModelRules.h"

#include "canvas/CSymbolManager.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "outside/NotAvailable.h"
#include "outside/modhub/GuiCenter.h"

#include <QLabel>
#include <QPixmap>

#include <fstream>
#include <sstream>

namespace devicedata::vendormodel {

// The handlers are bound by control ID, so the IDs here must be the ones BuildLayout gives the
// controls.
IMPLEMENT_DYNAMIC(CVendorModelDlg, CDialog)

BEGIN_MESSAGE_MAP(CVendorModelDlg, CDialog)
ON_CBN_SELCHANGE(IDC_VMD_DEVICE_TYPE, &CVendorModelDlg::OnDeviceTypeChanged)
ON_CBN_SELCHANGE(IDC_VMD_VENDOR, &CVendorModelDlg::ClearAutoUpdate)
ON_CBN_SELCHANGE(IDC_VMD_DRIVER, &CVendorModelDlg::ClearAutoUpdate)
ON_EN_CHANGE(IDC_VMD_MODEL, &CVendorModelDlg::ClearAutoUpdate)
ON_EN_CHANGE(IDC_VMD_CPU_OID, &CVendorModelDlg::ClearAutoUpdate)
ON_EN_CHANGE(IDC_VMD_MEMORY_OID, &CVendorModelDlg::ClearAutoUpdate)
ON_BN_CLICKED(IDC_VMD_CHANGE_ICON, &CVendorModelDlg::OnChangeIcon)
END_MESSAGE_MAP()

namespace {

// The first sub type whose register's display name is the text; 0 when none.
int TypeNamed(const std::string& name) {
    QVDeviceFactory* f = QVDeviceFactory::Instance();
    for (int type : f->GetSubTypes(-1, true))
        if (const QVDeviceTypeRegister* reg = f->GetRegister(type); reg && reg->GetDisplayName() == name)
            return type;
    return 0;
}

} // namespace

// Prepares a new definition. An empty OID is replaced by kDefaultOid, and auto update starts on
// until the user changes a field that clears it.
CVendorModelDlg::CVendorModelDlg(int deviceType, const std::string& oid, CWnd* pParent)
    : CDialog(IDD_VENDOR_MODEL_DLG, pParent) {
    m_record.deviceType = deviceType;
    m_record.oid = oid.empty() ? std::string(kDefaultOid) : oid;
    m_record.autoUpdate = true;
}

// Switches the dialog to editing and replaces everything the constructor set. Call it before
// DoModal, because OnInitDialog fills the controls from m_record and m_driverName and locks the
// OID by m_editMode.
void CVendorModelDlg::SetForEdit(const SVendorModel& stored, const std::string& driverName) {
    m_record = stored;
    m_driverName = driverName;
    m_editMode = true;
}

// The vector holds pointers so that a CStatic keeps its address when the vector grows; the created
// window stays tied to that object.
void CVendorModelDlg::Label(const char* text, const RECT& rect) {
    m_labels.push_back(std::make_unique<CStatic>());
    m_labels.back()->Create(text, WS_CHILD | WS_VISIBLE, rect, this);
}

// Creates the controls in code. Vendor is an editable combo box, so a name outside the list can be
// typed, while type and driver can only be picked from their lists.
void CVendorModelDlg::BuildLayout() {
    SetWindowText("Add Vendor and Model");
    SetDialogSize(440, 400);
    const DWORD label = WS_CHILD | WS_VISIBLE;
    const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    Label("OID:", RECT{12, 14, 110, 32});
    m_oidEdit.Create(field | ES_AUTOHSCROLL, RECT{116, 10, 428, 32}, this, IDC_VMD_OID);
    Label("Device type:", RECT{12, 44, 110, 62});
    m_typeCombo.Create(field | CBS_DROPDOWNLIST, RECT{116, 40, 428, 62}, this, IDC_VMD_DEVICE_TYPE);
    Label("Vendor:", RECT{12, 74, 110, 92});
    m_vendorCombo.Create(field | CBS_DROPDOWN | CBS_SORT, RECT{116, 70, 428, 92}, this, IDC_VMD_VENDOR);
    Label("Model:", RECT{12, 104, 110, 122});
    m_modelEdit.Create(field | ES_AUTOHSCROLL, RECT{116, 100, 428, 122}, this, IDC_VMD_MODEL);
    Label("Driver:", RECT{12, 134, 110, 152});
    m_driverCombo.Create(field | CBS_DROPDOWNLIST, RECT{116, 130, 428, 152}, this, IDC_VMD_DRIVER);
    Label("Icon:", RECT{12, 164, 110, 182});
    m_preview.Create("", label, RECT{116, 162, 164, 210}, this, IDC_VMD_ICON_AREA);
    m_iconButton.Create("Change Icon", field, RECT{176, 170, 286, 196}, this, IDC_VMD_CHANGE_ICON);
    m_autoUpdate.Create("Auto update", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                        RECT{300, 172, 428, 194}, this, IDC_VMD_AUTO_UPDATE);
    Label("Monitor CPU and Memory", RECT{12, 222, 428, 240});
    Label("CPU OID:", RECT{12, 250, 110, 268});
    m_cpuEdit.Create(field | ES_AUTOHSCROLL, RECT{116, 246, 428, 268}, this, IDC_VMD_CPU_OID);
    Label("Memory OID:", RECT{12, 280, 110, 298});
    m_memoryEdit.Create(field | ES_MULTILINE, RECT{116, 276, 428, 340}, this, IDC_VMD_MEMORY_OID);
    m_ok.Create("&OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{256, 360, 336, 388}, this,
                IDOK);
    m_cancel.Create("&Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{348, 360, 428, 388}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CVendorModelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Filling the controls below can raise the same change notifications as typing. While this
    // flag is set, ClearAutoUpdate ignores them, so opening a definition does not switch its auto
    // update off.
    m_filling = true;
    SetWindowText(kDialogCaption);
    m_oidEdit.SetLimitText(63);
    // The OID identifies a stored definition, so it cannot be typed over when editing; OnOK also
    // puts the stored OID back.
    m_oidEdit.SetReadOnly(m_editMode);

    QVDeviceFactory* f = QVDeviceFactory::Instance();
    const std::string typeName = DeviceType::Int2Str(m_record.deviceType);
    int chosen = -1;
    for (int main : DeviceType::GetMainDevTypes()) {
        for (int type : f->GetSubTypes(main, false)) {
            const QVDeviceTypeRegister* reg = f->GetRegister(type);
            if (!reg || !DeviceType::IsRealDevice(type))
                continue;
            const int row = m_typeCombo.AddString(reg->GetDisplayName().c_str());
            // A row matches by type number or by display name, so a record whose number is not
            // offered can still find its entry by name. If several rows match, the last one is
            // chosen.
            if (type == m_record.deviceType || reg->GetDisplayName() == typeName)
                chosen = row;
        }
    }
    // Without a match the first entry is selected. This is the usual case for a new definition
    // created with type 0, unless a listed type matches it.
    m_typeCombo.SetCurSel(chosen >= 0 ? chosen : 0);
    // The vendor list is loaded before the vendor text is set, so the record's own vendor is what
    // the box shows in the end.
    LoadVendorList();

    m_oidEdit.SetWindowText(m_record.oid.c_str());
    m_vendorCombo.SetWindowText(m_record.vendor.c_str());
    m_modelEdit.SetWindowText(m_record.model.c_str());
    m_cpuEdit.SetWindowText(m_record.cpuOid.c_str());
    m_memoryEdit.SetWindowText(m_record.memoryOid.c_str());
    // The driver list comes from a module this platform lacks: the box says
    // so, and a definition keeps the driver it has.
    const std::string driver = m_driverName.empty() ? outside::NotAvailableText(kDriverList) : m_driverName;
    m_driverCombo.SetCurSel(m_driverCombo.AddString(driver.c_str()));
    m_driverCombo.EnableWindow(FALSE);

    // Reads the type back from the box, so the record agrees with what is shown even when the
    // selection fell back to the first entry. The preview below relies on it.
    m_record.deviceType = TypeOfSelectedEntry();
    ShowPreview(DeviceType::Int2Str(m_record.deviceType), IconKey(m_record.vendor, m_record.model));
    m_autoUpdate.SetCheck(m_record.autoUpdate ? 1 : 0);
    m_filling = false;
    return TRUE;
}

std::string CVendorModelDlg::Text(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text.GetString();
}

// The rows carry no type number, so the type is looked up again by the display name. Returns 0
// when nothing is selected or no registered type has that name.
int CVendorModelDlg::TypeOfSelectedEntry() const {
    const int row = m_typeCombo.GetCurSel();
    if (row < 0)
        return 0;
    CString name;
    m_typeCombo.GetLBText(row, name);
    return TypeNamed(name.GetString());
}

// Fills the vendor box and keeps the names in m_vendorList, which ValidateInput uses later. If
// Vendors.txt cannot be opened both stay empty, and a vendor can still be typed.
void CVendorModelDlg::LoadVendorList() {
    std::ifstream in(QVFileSystem::GetSystemConfFolder() / "Vendors.txt", std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    m_vendorList = ParseVendorList(text.str());
    for (const std::string& name : m_vendorList)
        m_vendorCombo.AddString(name.c_str());
}

// Shows the picked file itself. Nothing is stored at this point; that waits for OnOK.
void CVendorModelDlg::ShowPreviewFile(const std::string& file) {
    ShowInLabel(qobject_cast<QLabel*>(m_preview.GetWidget()), QImage(QString::fromStdString(file)));
}

// Shows the icon for a type and a vendor-and-model key. The type arrives as a name and goes
// through TypeNamed, so an unknown name asks for the preview of type 0.
void CVendorModelDlg::ShowPreview(const std::string& typeName, const std::string& key) {
    ShowInLabel(qobject_cast<QLabel*>(m_preview.GetWidget()), PreviewImage(TypeNamed(typeName), key));
}

void CVendorModelDlg::OnDeviceTypeChanged() {
    const int row = m_typeCombo.GetCurSel();
    if (row < 0)
        return;
    CString name;
    m_typeCombo.GetLBText(row, name);
    // A picked icon file stays in the preview when the type changes, since OnOK will apply that
    // file to whichever type is selected then.
    if (m_newIconFile.empty())
        ShowPreview(name.GetString(), IconKey(Text(IDC_VMD_VENDOR), Text(IDC_VMD_MODEL)));
    ClearAutoUpdate();
    m_record.deviceType = TypeOfSelectedEntry();
}

// Runs when the user changes the type, the driver, a picked vendor, the model or one of the
// monitoring OIDs. The user can tick the box again afterwards, and OnOK takes its final state.
void CVendorModelDlg::ClearAutoUpdate() {
    if (!m_filling && m_autoUpdate.GetCheck())
        m_autoUpdate.SetCheck(0);
}

// Lets the user pick an icon and only remembers its path. Cancelling the dialog therefore leaves
// the icons as they were.
void CVendorModelDlg::OnChangeIcon() {
    const std::string key = IconKey(Text(IDC_VMD_VENDOR), Text(IDC_VMD_MODEL));
    if (!GuiCenter::Instance()->CheckOnlineShared(24, true))
        return;
    if (m_typeCombo.GetCurSel() < 0)
        return;
    CFileDialog pick(TRUE, ".png", nullptr, OFN_HIDEREADONLY,
                     "Images (*.png;*.bmp;*.jpg;*.ico)|*.png;*.bmp;*.jpg;*.jpeg;*.ico||", this);
    // The file dialog runs its own message loop, in which this window may be destroyed, so the
    // window is checked before any control is used again.
    if (pick.DoModal() != IDOK || !IsWindow(GetSafeHwnd()))
        return;
    const std::string file = pick.GetPathName().GetString();
    // Loading the file is the test: QImage is null for a missing file as well as for a format it
    // cannot read. An earlier choice in m_newIconFile survives a refusal.
    if (file.empty() || QImage(QString::fromStdString(file)).isNull()) {
        AfxMessageBox(("\"" + file + "\" is not an image this program can read.").c_str(),
                      MB_OK | MB_ICONERROR);
        return;
    }
    (void)key;
    m_newIconFile = file;
    ShowPreviewFile(file);
}

// Moves the controls' text into m_record, trimmed, and stops at the first bad field with a message
// and the focus on it. An empty model is accepted, an empty vendor is not. The CPU and memory OIDs
// are trimmed but not checked.
bool CVendorModelDlg::ValidateInput() {
    auto refuse = [this](const char* text, CWnd& control) {
        AfxMessageBox(text, MB_OK);
        GotoDlgCtrl(&control);
        return false;
    };
    m_record.oid = StlHelper::trim(Text(IDC_VMD_OID));
    if (m_record.oid.empty() || !IsValidOid(m_record.oid))
        return refuse(kBadOid, m_oidEdit);
    m_record.vendor = StlHelper::trim(Text(IDC_VMD_VENDOR));
    if (m_record.vendor.empty())
        return refuse(kBadVendor, m_vendorCombo);
    if (m_record.vendor.find('*') != std::string::npos)
        return refuse(kStarVendor, m_vendorCombo);
    m_record.model = StlHelper::trim(Text(IDC_VMD_MODEL));
    if (m_record.model.find('*') != std::string::npos)
        return refuse(kStarModel, m_modelEdit);
    m_record.deviceType = TypeOfSelectedEntry();
    m_record.vendor = KnownVendorSpelling(m_record.vendor, m_vendorList);
    m_record.cpuOid = StlHelper::trim(Text(IDC_VMD_CPU_OID));
    m_record.memoryOid = StlHelper::trim(Text(IDC_VMD_MEMORY_OID));
    return true;
}

// Stores the definition and closes only when the store accepts it. A refusal by the store puts the
// earlier m_record back and leaves the dialog open, with the user's input still in the controls.
void CVendorModelDlg::OnOK() {
    const SVendorModel before = m_record;
    if (!ValidateInput())
        return;
    SVendorModel rec = m_record;
    // ValidateInput does not read the check box, so its state is taken here.
    rec.autoUpdate = m_autoUpdate.GetCheck() != 0;
    if (m_editMode) {
        // The stored definition is changed once, here; a change by hand marks it.
        rec.oid = before.oid;
        const bool changed = rec.deviceType != before.deviceType || rec.vendor != before.vendor ||
                             rec.model != before.model || rec.driverId != before.driverId ||
                             rec.cpuOid != before.cpuOid || rec.memoryOid != before.memoryOid ||
                             rec.autoUpdate != before.autoUpdate;
        if (changed)
            rec.modified = 1;
        if (!KOMPlus::Instance()->UpdateVendorModel(rec)) {
            m_record = before;
            AfxMessageBox(kUpdateFailed, MB_OK);
            return;
        }
    } else {
        // A new definition goes to the store with id 0 and without the mark for a change by hand.
        rec.id = 0;
        rec.modified = 0;
        if (!KOMPlus::Instance()->AddVendorModel(rec)) {
            std::vector<SVendorModel> stored;
            // The failed add does not say why, so the stored definitions are read and searched for
            // the same OID. If that read fails too, the cause counts as unknown and the last
            // error's text is shown.
            const bool taken = KOMPlus::Instance()->GetVendorModels(stored) &&
                               std::any_of(stored.begin(), stored.end(),
                                           [&](const SVendorModel& s) { return s.oid == rec.oid; });
            m_record = before;
            AfxMessageBox(taken ? kOidTaken : QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK);
            if (taken)
                GotoDlgCtrl(&m_oidEdit);
            return;
        }
    }
    // GetRecord hands m_record to the view after the dialog closes, so it must hold what was
    // stored, including the check box and the modified mark.
    m_record = rec;
    // The definition is stored: the dialog closes whatever becomes of the icon.
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(rec.deviceType);
    // The icon is written after the definition, under the vendor and model that were stored rather
    // than those shown when the file was picked. It needs a registered type whose symbol exists;
    // otherwise this step is passed over.
    if (!m_newIconFile.empty() && reg && canvas::CSymbolManager::Instance().FindASymbol(reg->GetSymbolID())) {
        std::string error;
        if (!ChangeIconImage(DeviceType::Int2Str(rec.deviceType), IconKey(rec.vendor, rec.model),
                             m_newIconFile, error))
            AfxMessageBox(error.c_str(), MB_OK | MB_ICONERROR);
    }
    CDialog::OnOK();
}

} // namespace devicedata::vendormodel
