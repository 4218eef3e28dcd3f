// The address-to-device chooser of the unknown-device resolution.
#include "mapcommands/CResolveIPNetworkObjectDlg.h"

#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"
#include "outside/discovery/GuiRTCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace mapcommands {

// Turns an IP address into the one workspace device the user means when several records match it.
// Find collects the matching records as plain rows, the dialog lists them in the same order, and
// OK hands back the device name and subtype of the selected row. When nothing matches, the dialog
// offers a live discovery instead and ends as cancelled. The texts and the rule for refusing OK
// live in IpObjectMatches, apart from the window.
IpObjectMatches IpObjectMatches::Find(const GlobalDevstock* topo, const std::string& address) {
    IpObjectMatches found;
    if (!topo)
        return found;
    std::vector<std::pair<TopoDevice, TopoInterface>> records;
    // The returned count is kept apart from the rows: records with an invalid device are skipped
    // below, so the count and the number of rows can differ.
    found.m_records = topo->FindDevicesByIp(records, address);
    for (const auto& [device, iface] : records) {
        if (!device.isValid())
            continue;
        IpObjectRow row;
        row.device = device.getName();
        row.type = DeviceType::toString(device.getMainType());
        // A record without a valid interface is still listed, with an empty interface name.
        if (iface.isValid())
            row.interfaceName = iface.name;
        if (!iface.getPrimaryIp().isNull())
            row.interfaceIp = iface.getPrimaryIp().unmaskedAddress().textForm();
        row.subType = device.getSubType();
        found.m_rows.push_back(std::move(row));
    }
    return found;
}

std::string IpObjectMatches::SummaryText(const std::string& address) const {
    // snprintf stops at 511 characters and the terminator, so a very long address is cut short and
    // cannot overrun the buffer.
    char text[512];
    std::snprintf(text, sizeof text, "There are %d items matching %s,please select one of them...",
                  static_cast<int>(m_records), address.c_str());
    return text;
}

std::string IpObjectMatches::NotFoundQuestion(const std::string& address) {
    return "Cannot find the IP address in the current workspace:" + address +
           ".\n\t\t\t\t\t\t\tDo you want to discover it in the live network?";
}

// Returns the text to show when OK must not go ahead, or null when the row can be taken. The empty
// list is tested first so that it gets its own text. With 3 rows, selected 2 passes, while -1 and
// 3 both ask for a selection.
const char* IpObjectMatches::RefusalOf(int rowCount, int selected) {
    if (rowCount <= 0)
        return kNoObjectText;
    if (selected < 0 || selected >= rowCount)
        return kSelectObjectText;
    return nullptr;
}

IMPLEMENT_DYNAMIC(CResolveIPNetworkObjectDlg, CDialog)

BEGIN_MESSAGE_MAP(CResolveIPNetworkObjectDlg, CDialog)
ON_NOTIFY(NM_DBLCLK, CResolveIPNetworkObjectDlg::IDC_RESULTS, &CResolveIPNetworkObjectDlg::OnDoubleClick)
END_MESSAGE_MAP()

CResolveIPNetworkObjectDlg::CResolveIPNetworkObjectDlg(const char* address, CWnd* pParent)
    : CDialog(IDD_RESOLVE_IP, pParent), m_strIp(address ? address : "") {}

void CResolveIPNetworkObjectDlg::BuildLayout() {
    SetWindowText(kTitle);
    SetDialogSize(560, 320);
    m_summary.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 550, 28}, this, IDC_SUMMARY);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS,
                  RECT{10, 32, 550, 272}, this, IDC_RESULTS);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{390, 284, 465, 310}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{475, 284, 550, 310}, this, IDCANCEL);
    SetDefID(IDOK);
}

// Widens a column when a text needs more room and never narrows it. The need is the text's width
// in the list's font plus 16 pixels: from 70, a text 90 wide sets 106, and a later one 60 wide
// needs 76 and changes nothing. Without a widget the need is 0, so the width stays.
void CResolveIPNetworkObjectDlg::FitColumn(int column, const std::string& text) {
    const QWidget* list = m_list.GetWidget();
    const int needed =
        list ? QFontMetrics(list->font()).horizontalAdvance(QString::fromStdString(text)) + 16 : 0;
    if (needed > m_widths[static_cast<size_t>(column)]) {
        m_widths[static_cast<size_t>(column)] = needed;
        m_list.SetColumnWidth(column, needed);
    }
}

BOOL CResolveIPNetworkObjectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // "Devive" is the column's caption as the engineers know it.
    const char* captions[] = {"Devive", "Type", "Interface", "Interface IP", "Mask"};
    // This has to come before the first FitColumn call, which indexes the vector by column.
    m_widths.assign(5, 70);
    for (int c = 0; c < 5; ++c) {
        m_list.InsertColumn(c, captions[c], LVCFMT_LEFT, 70);
        FitColumn(c, captions[c]);
    }
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // Without a workspace the dialog stays open with an empty list, and OK then answers with the
    // no-object text.
    if (!topo)
        return TRUE;
    const std::string address = m_strIp.GetString();
    const IpObjectMatches matches = IpObjectMatches::Find(topo, address);
    int row = 0;
    for (const IpObjectRow& r : matches.Rows()) {
        m_list.InsertItem(row, r.device.c_str());
        m_list.SetItemText(row, 1, r.type.c_str());
        m_list.SetItemText(row, 2, r.interfaceName.c_str());
        m_list.SetItemText(row, 3, r.interfaceIp.c_str());
        // The subtype has no column of its own, so it travels as the row's item data until OnOK
        // reads it back.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(r.subType));
        FitColumn(0, r.device);
        FitColumn(1, r.type);
        FitColumn(2, r.interfaceName);
        FitColumn(3, r.interfaceIp);
        ++row;
    }
    m_summary.SetWindowText(matches.SummaryText(address).c_str());
    if (matches.RecordCount() == 0) {
        if (AfxMessageBox(IpObjectMatches::NotFoundQuestion(address).c_str(), MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
            const std::optional<IpAddress> ip = IpAddress::parse(address);
            // Live access follows only a discovery that found the device.
            if (GuiRTCenter::Instance()->DiscoverAddressLive(ip ? ip->toUint() : 0, "", 0))
                SlapanelCenter::Instance()->ActivateLiveAccess();
        }
        // Either answer ends the dialog as cancelled, so the caller gets no device from here even
        // after a successful discovery.
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CResolveIPNetworkObjectDlg::OnOK() {
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A refusal returns before the base OnOK, which keeps the dialog open and the result members
    // unchanged.
    if (const char* refusal = IpObjectMatches::RefusalOf(m_list.GetItemCount(), selected)) {
        AfxMessageBox(refusal, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strDevName = m_list.GetItemText(selected, 0);
    m_nItemData = static_cast<int>(m_list.GetItemData(selected));
    CDialog::OnOK();
}

void CResolveIPNetworkObjectDlg::OnDoubleClick(NMHDR*, LRESULT* pResult) {
    // Going through OnOK gives a double-click the same selection check as the button.
    OnOK();
    if (pResult)
        *pResult = 0;
}

} // namespace mapcommands
