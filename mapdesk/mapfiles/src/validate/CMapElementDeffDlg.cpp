// The map element difference dialog: one row per difference of the device,
// grouped by element type, as the map's comparison with the workspace found
// them. The dialog reads the comparison once and compares nothing itself.
#include "mapfiles/CMapElementDeffDlg.h"

#include "mapfiles/MapValidation.h"

#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "devstock/GlobalDevstock.h"
#include "resdeck/Resdeck.h"

namespace mapfiles {

// Builds a grouped report of one device's differences and rewrites its group headings.
// OnInitDialog makes the four columns, groups by the first and lets FillReport load the rows the
// map holds for m_strDevice. When the report asks for a heading, OnReportGroupCaption passes it
// through the caption function, which turns "Element Type: Gi0/1" into "Element Type: Port(Gi0/1)"
// or "Element Type: Interface(Gi0/1)". The view and the device name have to be set before the
// dialog opens, because both are read while it starts.
std::string DifferenceGroupCaption(const std::string& caption,
                                   const std::function<bool(const std::string&)>& isSwitchPort) {
    static const std::string separator = ": ";
    const std::size_t at = caption.find(separator);
    // A caption without the separator, or with nothing before it, passes through unchanged. In
    // "Element Type: Gi0/1" the separator is found at 12, so the prefix takes 14 characters and
    // the value is "Gi0/1".
    if (at == std::string::npos || at == 0)
        return caption;
    const std::string prefix = caption.substr(0, at + separator.size());
    const std::string value = caption.substr(at + separator.size());
    if (value == kDeviceDataGroup)
        return caption;
    const char* kind = isSwitchPort && isSwitchPort(value) ? "Port" : "Interface";
    return prefix + kind + "(" + value + ")";
}

} // namespace mapfiles

IMPLEMENT_DYNAMIC(CMapElementDeffDlg, CXTPResizeDialog)

BEGIN_MESSAGE_MAP(CMapElementDeffDlg, CXTPResizeDialog)
ON_NOTIFY(XTP_NM_REPORT_GETGROUPROWCAPTION, CMapElementDeffDlg::kReport,
          &CMapElementDeffDlg::OnReportGroupCaption)
END_MESSAGE_MAP()

CMapElementDeffDlg::CMapElementDeffDlg(CWnd* pParent) : CXTPResizeDialog(IDD, pParent, xtpResizeNoSizeIcon) {}

void CMapElementDeffDlg::BuildLayout() {
    SetDialogSize(560, 300);
}

BOOL CMapElementDeffDlg::OnInitDialog() {
    CXTPResizeDialog::OnInitDialog();
    if (QWidget* w = GetWidget())
        w->setWindowIcon(resdeck::Icon(kAppIcon));
    CString title;
    title.Format(kTitle, m_strDevice.c_str());
    SetWindowText(title);

    CRect client;
    GetClientRect(&client);
    client.DeflateRect(2, 2);
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | kReportStyle, client, this, kReport);
    m_report.SetGridStyle(TRUE, xtpReportGridSolid);
    m_report.GetReportHeader()->AllowColumnRemove(FALSE);
    m_report.ShadeGroupHeadings(TRUE);
    int index = 0;
    for (const char* caption : {"Element Type", "Data", "In Map", "In Workspace"}) {
        m_report.AddColumn(new CXTPReportColumn(index, caption, 60, TRUE, XTP_REPORT_NOICON, TRUE, TRUE));
        ++index;
    }
    // Column 0 holds the group key that a stored row carries as its first text, so the rows of one
    // port fall under one heading.
    m_report.GetColumns()->GetGroupsOrder()->Add(m_report.GetColumns()->GetAt(0));
    FillReport();
    SetResize(kReport, XTP_ANCHOR_TOPLEFT, XTP_ANCHOR_BOTTOMRIGHT);
    return TRUE;
}

// With no view, no map or no entry for the device the report stays empty; Populate still runs so
// that the cleared content is shown.
void CMapElementDeffDlg::FillReport() {
    m_report.ResetContent();
    const canvas::CNetMap* map = m_pView ? m_pView->GetNetMap() : nullptr;
    if (map != nullptr) {
        const auto& diffs = map->GetMapWorkspaceDiffs();
        if (const auto it = diffs.find(m_strDevice); it != diffs.end()) {
            for (const auto& [element, rows] : it->second.rows) {
                for (const auto& row : rows) {
                    auto* record = new CXTPReportRecord;
                    // Texts become items by position, so a stored row has to follow the column
                    // order set up in OnInitDialog.
                    for (const std::string& text : row)
                        record->AddItem(new CXTPReportRecordItemText(text.c_str()));
                    m_report.AddRecord(record);
                }
            }
        }
    }
    m_report.Populate();
}

// True only on an L2 map, so on other map types the headings say "Interface". m_pView needs no
// second check below, because a non-null map can only have come through it.
bool CMapElementDeffDlg::IsSwitchPortOfDevice(const std::string& name) const {
    const canvas::CNetMap* map = m_pView ? m_pView->GetNetMap() : nullptr;
    if (map == nullptr || map->GetNetMapType() != canvas::kMapL2)
        return false;
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    return topo != nullptr && topo->FindSwitchPort(m_strDevice, name).isValid();
}

void CMapElementDeffDlg::OnReportGroupCaption(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTGROUPROWCAPTION*>(pNMHDR);
    if (nm->pRow == nullptr || !nm->pRow->IsGroupRow())
        return;
    nm->strCaption = mapfiles::DifferenceGroupCaption(nm->strCaption.str(), [this](const std::string& value) {
                         return IsSwitchPortOfDevice(value);
                     }).c_str();
    if (pResult)
        *pResult = 1;
}
