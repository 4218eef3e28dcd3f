// The page-name dialog: the name rules are the page list's, checked on OK.
#include "maps/CDlgMapName.h"

#include "chartroom/INetMapMediator.h"
#include "chartroom/MapPageNames.h"

#include "canvas/CNetMap.h"

#include "mfc/CWinApp.h"

// Asks for a page name and ends with OK once the shared name rules accept the text. The data
// exchange carries the text between the edit box and m_strName; opening the dialog saves the
// starting name, and OK checks the new text against it and the names in the page list. A refused
// name leaves the dialog open for another try.
IMPLEMENT_DYNAMIC(CDlgMapName, CDialog)

CDlgMapName::CDlgMapName(canvas::CNetMap* map, int kind, CWnd* pParent)
    : CDialog(IDD_MAP_NAME, pParent), m_pMap(map), m_nKind(kind) {}

void CDlgMapName::BuildLayout() {
    SetWindowText("Map");
    SetDialogSize(300, 90);
    m_label.Create("Page Name:", WS_CHILD | WS_VISIBLE, RECT{10, 14, 90, 32}, this);
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, RECT{95, 10, 290, 32}, this,
                  IDC_MAP_NAME);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{130, 55, 205, 80}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{215, 55, 290, 80}, this, IDCANCEL);
    SetDefID(IDOK);
}

void CDlgMapName::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MAP_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, chartroom::MapPageNames::kMaxLength);
}

BOOL CDlgMapName::OnInitDialog() {
    // The name the page had; kept for every retry, so that a refused attempt
    // does not become the name to compare against.
    m_strInitialName = m_strName;
    CDialog::OnInitDialog();
    if (m_nKind == kPage)
        SetWindowText("Rename Page");
    m_edit.SetLimitText(chartroom::MapPageNames::kMaxLength);
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
    // FALSE says the focus was set here; TRUE would let the dialog move it to its first tab stop.
    return FALSE;
}

void CDlgMapName::OnOK() {
    // A text that fails the exchange, such as one over the length limit, ends here with the dialog
    // still open.
    if (!UpdateData(TRUE))
        return;
    std::vector<std::string> names;
    // Without a page list, names stays empty and there is no other page to clash with.
    if (m_pPages) {
        std::vector<canvas::CNetMap*> maps;
        m_pPages->GetNetMaps(maps);
        for (const canvas::CNetMap* m : maps)
            names.push_back(m->GetName());
    }
    std::string name = m_strName.GetString();
    std::string message;
    if (chartroom::MapPageNames::Validate(name, m_strInitialName.GetString(), names, message)) {
        m_strName = name.c_str();
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(message.c_str(), MB_ICONSTOP);
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
}
