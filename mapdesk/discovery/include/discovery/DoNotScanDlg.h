// The do-not-scan dialog: the subnets that discovery leaves alone, kept in
// the workspace's settings store the moment each change is confirmed, with
// CSV export and import; and the subnet entry dialog it opens for Add and
// Modify. The rules and files are in DoNotScanList.h.
#pragma once

#include "dataport/KOMPlus.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "widgetry/ImportExportMenu.h"

#include <string>

namespace discovery {

enum : unsigned {
    IDD_DONOTSCAN = 4279,
    IDD_ADD_SUBNET = 3977,
    IDC_DNS_LIST = 231,
    IDC_DNS_TYPES = 6918,
    IDC_DNS_ADD = 1039,
    IDC_DNS_MODIFY = 1371,
    IDC_DNS_DELETE = 3431,
    IDC_SUBNET_ADDRESS = 673,
    IDC_SUBNET_MASK = 6693,
    IDC_SUBNET_DESCRIPTION = 152,
    ID_DNS_IMPORT = widgetry::kMenuImport,
    ID_DNS_EXPORT = widgetry::kMenuExport,
};

inline constexpr const char* kDoNotScanCaption = "Do-Not-Scan";
inline constexpr const char* kAddSubnetCaption = "Add Subnet";
inline constexpr const char* kZeroAddress = "IP address can not be 0.0.0.0";
inline constexpr const char* kBadMaskLength = "The mask length must be between 8 and 32.";
inline constexpr const char* kDescriptionTooLong = "The length of description must be less than 128.";
inline constexpr const char* kSubnetExists = "The subnet already exists , please enter a different subnet.";
inline constexpr const char* kSelectItem = "Please select an item.";
inline constexpr const char* kEntryNotChanged = "The entry could not be changed; the list is as it was.";
inline constexpr const char* kConfirmDelete = "Are you sure to delete the item(s)?";
inline constexpr const char* kNoFile = "The file does not exist.";
inline constexpr const char* kImportDone = "Finished importing Do-Not-Scan list.";
inline constexpr const char* kExportFailed = "Failed to export Do-Not-Scan list.";
inline constexpr const char* kExportDone = "Finished exporting Do-Not-Scan list.";
inline constexpr const char* kCsvFilter = "Export (*.csv)|*.csv||";
inline constexpr const char* kImportCaption = "Import Do-Not-Scan";
inline constexpr int kImportSeconds = 5;
inline constexpr const char* kNoScanTypesNotSaved =
    "The device types to leave alone could not be saved in the user's settings.";

// One subnet: a new one (empty) or a stored one to modify. Checks only; the
// opener stores the entry.
class CAddSubnetDlg : public CDialog {
public:
    explicit CAddSubnetDlg(CWnd* parent);
    void SetEntry(const DoNotScanEntry& entry);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // No field takes a double quote.
    BOOL PreTranslateMessage(MSG* msg) override;

    const std::string& Address() const { return m_addressText; }
    int MaskLength() const { return m_maskLength; }
    const std::string& Description() const { return m_descriptionText; }

protected:
    void BuildLayout() override;

private:
    DoNotScanEntry m_entry;
    bool m_new = true;
    std::string m_addressText, m_descriptionText;
    int m_maskLength = 0;
    CStatic m_addressLabel, m_maskLabel, m_descriptionLabel;
    CEdit m_address, m_mask, m_description;
    CButton m_btnOk, m_btnCancel;
};

class CDonotScanDlg : public CDialog {
public:
    explicit CDonotScanDlg(CWnd* parent);

    // Selects the row of that subnet when the dialog opens (or at once when
    // it is open); null changes nothing.
    void SelectSubnet(const char* text);

    BOOL OnInitDialog() override;
    // Stores the ticked device types and ends the dialog; Cancel leaves them.
    void OnOK() override;

    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    void ImportList();
    void ExportList();

    CListCtrl& List() { return m_list; }
    CListCtrl& TypeList() { return m_types; }

protected:
    void BuildLayout() override;

private:
    void LoadList();
    void LoadDeviceTypes();
    void AppendRow(const DoNotScanEntry& entry);
    int Message(const char* text, UINT type, const char* caption = nullptr);

    std::string m_selectSubnet;
    CStatic m_subnetGroup, m_typeGroup;
    CListCtrl m_list, m_types;
    CButton m_btnAdd, m_btnModify, m_btnDelete, m_btnOk, m_btnCancel;
    DECLARE_MESSAGE_MAP()
};

} // namespace discovery
