// The transport protocols table window ("Port to Protocol List"): an empty
// document, its MDI frame and the view listing the workspace's application
// protocols by port and transport protocol, with Add, Edit, Delete, Search,
// the "Auto Update" box, sorting by a column, CSV export and import and the
// online update; the entry dialog that stores one entry itself, the find
// object of the general find dialog. The update runs under the table
// windows' progress dialog (tablekit/CTableTaskDlg.h). The rules and files
// are in TransportTable.h.
#pragma once

#include "dataport/KOMPlus.h"

#include "tablekit/ListFind.h"
#include "widgetry/ImportExportMenu.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <functional>
#include <string>
#include <vector>

namespace discovery {

enum : unsigned {
    IDD_TRANSPORT_FORM = 3972,
    IDD_ADD_TRANSPORT = 4292,
    IDC_TRANSPORT_LIST = 6692,
    IDC_TRANSPORT_ADD = 1039,
    IDC_TRANSPORT_EDIT = 1371,
    IDC_TRANSPORT_DELETE = 3431,
    IDC_TRANSPORT_SEARCH = 693,
    IDC_TRANSPORT_UPDATE = 370,
    IDC_TRANSPORT_NAME = 6924,
    IDC_TRANSPORT_DESCRIPTION = 152,
    IDC_TRANSPORT_PORT = 1437,
    IDC_TRANSPORT_PROTOCOL = 1477,
    ID_TRANSPORT_IMPORT = widgetry::kMenuImport,
    ID_TRANSPORT_EXPORT = widgetry::kMenuExport,
};

namespace transport {
inline constexpr const char* kBoxTitle = "Quorvane Ke Mapdesk";
inline constexpr const char* kEntryCaption = "Transport Protocol Port Properties";
inline constexpr const char* kSelectItem = "Please select an item.";
inline constexpr const char* kConfirmDelete = "Are you sure to delete the item(s)?";
inline constexpr const char* kDeleteFailed = "Failed to delete the transport item(s).";
inline constexpr const char* kStoreFailed = "Failed to modify transport information.";
inline constexpr const char* kNameEmpty = "The protocol name is empty.";
inline constexpr const char* kNameTooLong = "The length of protocol name must be less than 64.";
inline constexpr const char* kDescriptionTooLong = "The length of description must be less than 255.";
inline constexpr const char* kBadPort = "The port number must be between 1 and 65535.";
inline constexpr const char* kProtocolEmpty = "The transport protocol is empty.";
inline constexpr const char* kExists = "The transport already exists , please enter a different item.";
inline constexpr const char* kNoFile = "The file does not exist.";
inline constexpr const char* kImportTitle = "Importing Transport";
inline constexpr const char* kImportDone = "Importing transport finished.";
inline constexpr const char* kImportFailed = "Importing transport failed.";
inline constexpr const char* kExportFailed = "The transport is exported failed.";
inline constexpr const char* kExportDone = "Exporting transport finished.";
inline constexpr const char* kFilter = "Export (*.csv)|*.csv||";
inline constexpr const char* kFindTitle = "Find Transport Protocol";
inline constexpr const char* kUpdateTitle = "Update Port to Protocol List";
inline constexpr const char* kUpdated = "Update %d transport item(s).";
inline constexpr const char* kCheckDone = "Checking for updates completed.";
inline constexpr const char* kCheckFailed = "Checking for updates failed.";
inline constexpr const char* kUpdateNotStored = "The fetched entries could not be stored.";
} // namespace transport

class CTransPortDoc : public CDocument {
    DECLARE_DYNCREATE(CTransPortDoc)
};

class CTransPortView;

class CTransPortFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTransPortFrame)
public:
    // The title the GUI centre gave the window stays.
    void OnUpdateFrameTitle(BOOL) override {}
    // Activates the frame and returns its view; refresh runs the view's
    // initial update again first.
    CTransPortView* GetTransPortView(bool refresh);
};

class CTransPortView : public CView {
    DECLARE_DYNCREATE(CTransPortView)
public:
    void OnInitialUpdate() override;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    // The general find dialog over the list, from the row after the
    // selected one.
    void OnSearch();
    // Fetches the service's entries under the progress dialog, checks the
    // whole reply and stores the new and changed entries that take part in
    // the update; says what came of it.
    void OnUpdateFromServer();
    void ImportTransports();
    void ExportTransports();
    // Fills the list again from the store.
    void Fill();
    // Offline or without the rights the table cannot be changed; with
    // messages the engineer is told why.
    bool CanEdit(bool showMessages);
    // The engineer ticked or cleared a row's "Auto Update" box: stores the
    // record's flag, or puts the box back when refused or when storing fails.
    void OnAutoUpdateChanged(int row);
    // A click on a column's header sorts by it; the same column again
    // reverses the order. Every row keeps its record.
    void OnColumnClick(int column);

    CListCtrl& GetList() { return m_list; }
    const std::vector<STransport>& Records() const { return m_records; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDblClk(NMHDR* hdr, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void SetRow(int row, const STransport& rec);
    STransport* RecordOfRow(int row);
    int Message(const std::string& text, unsigned flags, bool boxTitle = false);

    CListCtrl m_list;
    CButton m_update, m_add, m_edit, m_search, m_delete;
    std::vector<STransport> m_records;
    bool m_settingBoxes = false;
    int m_sortColumn = -1;
    bool m_ascending[6] = {true, true, true, true, true, true};
};

// The general find dialog's search over the view's list, from the row
// after the first selected one.
class CTransPortFind : public devicedata::IListCtrlFind {
public:
    CTransPortFind(CListCtrl* list, int firstSelected) : IListCtrlFind(list, firstSelected) {}
    std::string GetFindTitle() const override { return transport::kFindTitle; }
};

// One transport entry, new or existing; stores it itself on OK.
class CAddTransportDlg : public CDialog {
public:
    explicit CAddTransportDlg(CWnd* parent);
    void SetRecord(const STransport& rec);
    const STransport& GetRecord() const { return m_record; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;

private:
    STransport m_record;
    bool m_new = true;
    CStatic m_nameLabel, m_portLabel, m_protocolLabel, m_descriptionLabel;
    CEdit m_name, m_port, m_description;
    CComboBox m_protocol;
    CButton m_btnOk, m_btnCancel;
};

// Hands the window's classes to the GUI centre's table slot.
using SetTransportClasses =
    std::function<void(CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)>;
void RegisterTransportTable(const SetTransportClasses& set);

} // namespace discovery
