// The traceroute results dialog: the printout's hops become a path drawn on
// the active design map, or on a new map when none is active.
#include "mapcommands/CTraceRouteResultDlg.h"

#include "mapcommands/PathCommands.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "pathpanel/PathEntity.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

// The text lives in m_text and travels both ways through DoDataExchange: SetResultText pushes it
// to the edit box, OnOK pulls it back, parses it, picks a map and draws. Until a path is drawn,
// each failure in OnOK returns with the dialog open, so the pasted text can be corrected.
IMPLEMENT_DYNAMIC(CTraceRouteResultDlg, CDialog)

BEGIN_MESSAGE_MAP(CTraceRouteResultDlg, CDialog)
ON_BN_CLICKED(CTraceRouteResultDlg::IDC_LIVE_TRACEROUTE, &CTraceRouteResultDlg::OnLiveTraceRoute)
END_MESSAGE_MAP()

CTraceRouteResultDlg::CTraceRouteResultDlg(CWnd* pParent) : CDialog(IDD_TRACEROUTE_RESULTS, pParent) {}

void CTraceRouteResultDlg::BuildLayout() {
    SetWindowText("Map Traceroute Results");
    SetDialogSize(520, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_prompt.Create("Paste the output of a traceroute; its hops are drawn as a path on the map.", child,
                    RECT{10, 10, 510, 28}, this);
    // ES_WANTRETURN lets Enter start a new line in the box; without it the key would press the
    // default button, Map.
    m_edit.Create(child | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL,
                  RECT{10, 32, 510, 314}, this, IDC_RESULT);
    m_live.Create("Quorvane Traceroute", child | WS_TABSTOP, RECT{10, 324, 170, 350}, this,
                  IDC_LIVE_TRACEROUTE);
    m_ok.Create("Map", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{350, 324, 425, 350}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{435, 324, 510, 350}, this, IDCANCEL);
}

void CTraceRouteResultDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RESULT, m_text);
}

void CTraceRouteResultDlg::SetResultText(const std::string& text) {
    m_text = text.c_str();
    // ShowTraceRouteResults sets the text before DoModal, when there is no window yet; then just
    // m_text is set.
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

// The pasted text is neither read nor parsed on this way out, so IDOK does not prove that a path
// was drawn.
void CTraceRouteResultDlg::OnLiveTraceRoute() {
    SlapanelCenter::Instance()->RunDeviceCommand(34706, "", 1000);
    EndDialog(IDOK);
}

void CTraceRouteResultDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const std::string text = m_text.GetString();
    // Text of nothing but blanks and line ends, such as " \r\n", counts as empty and gets its own
    // message instead of the parser's.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        AfxMessageBox(kEmptyText, MB_OK);
        return;
    }
    // The added newline ends the last hop's line even when the paste stopped short of one.
    const std::optional<PathEntity> path =
        PathEntity::FromTraceRoute(text + "\n", GetCurrentGlobalDevstock());
    if (!path) {
        AfxMessageBox(kUnparsableText, MB_OK);
        return;
    }
    CTopologyBaseView* view = ChartroomCenter::Instance()->GetActiveView();
    // Only an active L3 map is drawn on; otherwise a new one is made and named after the path.
    // Parsing has succeeded by now, so unreadable text does not leave an empty map behind.
    if (!view || !view->GetNetMap() || view->GetNetMap()->GetNetMapType() != canvas::kMapL3) {
        view = ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0);
        if (view && view->GetNetMap())
            view->GetNetMap()->SetName(path->GetName());
    }
    if (!view)
        return; // nothing to draw on: the dialog stays open with its text
    ShowPathOnView(*view, *path);
    EndDialog(IDOK);
}

void ShowTraceRouteResults() {
    CTraceRouteResultDlg dlg(AfxGetMainWnd());
    dlg.SetResultText("");
    dlg.DoModal();
}

} // namespace mapcommands
