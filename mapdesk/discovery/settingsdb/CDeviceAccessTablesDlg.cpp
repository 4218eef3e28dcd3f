// The device access tables dialog: a tab bar over the settings-database grid,
// Add, Delete and Save below. The grid holds each table's edits; OK and Save
// write every edited table together, and a question guards closing.
#include "discovery/CDeviceAccessTablesDlg.h"

#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "dataport/KOMPlus.h"
#include "mfc/CWinApp.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>

namespace discovery {

// A tab bar whose tabs carry table ids; a change of the selected tab is
// told to the parent with WM_NOTIFY (kRtTabSelChange).
class RtTabControl : public CWnd {
public:
    // The bar starts with an empty rectangle; CRtGridDlg::OnSize gives it its place.
    BOOL Create(DWORD style, CWnd* parent, UINT id) {
        return CWnd::Create(nullptr, nullptr, style | WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
    }
    QTabBar* Bar() const { return qobject_cast<QTabBar*>(GetWidget()); }
    void InsertItem(int pos, const char* caption, int data) {
        // Adding the first tab makes it current, and the signal would reach the dialog before
        // setTabData has given the tab its table id.
        const QSignalBlocker quiet(Bar());
        Bar()->insertTab(pos, caption);
        Bar()->setTabData(pos, data);
    }
    // Returns 0 when no tab is selected, so 0 cannot serve as a table id here.
    int SelectedData() const {
        const int i = Bar()->currentIndex();
        return i < 0 ? 0 : Bar()->tabData(i).toInt();
    }
    // Moving to another tab emits currentChanged and so notifies the dialog. An id that no tab
    // carries leaves the selection as it is.
    void SelectData(int data) {
        for (int i = 0; i < Bar()->count(); ++i)
            if (Bar()->tabData(i).toInt() == data)
                Bar()->setCurrentIndex(i);
    }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD) override {
        auto* bar = new QTabBar(parent);
        bar->setObjectName("AccessTableTabs");
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
        QObject::connect(bar, &QTabBar::currentChanged, bar, [this] {
            CWnd* parent = GetParent();
            // Qt can report a change while the window has no handle or parent; there is nobody to
            // tell then.
            if (!parent || !m_hWnd)
                return;
            NMHDR hdr;
            hdr.hwndFrom = m_hWnd;
            hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            hdr.code = static_cast<UINT>(kRtTabSelChange);
            // SendMessage returns after the parent has handled the message, which is why hdr can
            // live on the stack.
            parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
        });
        return bar;
    }
};

BEGIN_MESSAGE_MAP(CRtGridDlg, CDialog)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_RT_ADD, &CRtGridDlg::OnAdd)
ON_BN_CLICKED(IDC_RT_DELETE, &CRtGridDlg::OnDelete)
ON_BN_CLICKED(IDC_RT_SAVE, &CRtGridDlg::OnOK)
END_MESSAGE_MAP()

CRtGridDlg::CRtGridDlg(CWnd* parent) : CDialog(IDD_RT_GRID, parent) {}

// The windows are destroyed while their C++ objects still exist. Both pointers are null if the
// layout was never built.
CRtGridDlg::~CRtGridDlg() {
    if (m_grid)
        m_grid->DestroyWindow();
    if (m_tabs)
        m_tabs->DestroyWindow();
}

void CRtGridDlg::BuildLayout() {
    SetWindowText(kRtGridCaption);
    // 324 by 202 dialog units.
    SetDialogSize(486, 328);
    m_tabs = std::make_unique<RtTabControl>();
    m_tabs->Create(WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, this, IDC_RT_TABS);

    m_grid = std::make_unique<CRtdbGrid>();
    m_grid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{0, 0, 0, 0}, this, IDC_RT_GRID);
    // The first table is loaded here because the tab is selected below with signals blocked, which
    // loads nothing.
    m_grid->LoadTable(kTableTelnetInfo, -1, false);

    // Inserted each at position 0: they stand from right to left in this order.
    static const AccessTableTab kTabs[] = {
        {"Telnet Info", kTableTelnetInfo},
        {"Enable Password", kTableEnablePassword},
        {"SNMP RO Community String", kTableSnmpRo},
        {"SNMP RW Community String", kTableSnmpRw},
        {"Jumpbox", kTableJumpbox},
        {"Appliance", kTableAppliance},
    };
    for (const AccessTableTab& tab : kTabs)
        m_tabs->InsertItem(0, tab.caption, tab.tableId);
    {
        // Each insertion at 0 pushes the earlier tabs to the right, so the starting tab is found
        // by id, not position. It is selected quietly, as its table is already in the grid.
        const QSignalBlocker quiet(m_tabs->Bar());
        m_tabs->SelectData(kTableTelnetInfo);
    }

    const RECT none{0, 0, 0, 0};
    m_notice.Create(kRtNoWorkspace, WS_CHILD, none, this, 0);
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_btnAdd.Create("Add", button, none, this, IDC_RT_ADD);
    m_btnDelete.Create("Delete", button, none, this, IDC_RT_DELETE);
    m_btnSave.Create("Save", button | BS_DEFPUSHBUTTON, none, this, IDC_RT_SAVE);
    const QSize size = GetWidget()->size();
    // The first layout is run by hand now that the controls exist; OnSize ignores calls that come
    // before the tabs and grid are made.
    OnSize(0, size.width(), size.height());
    ShowAvailability();
}

void CRtGridDlg::OnSize(UINT, int cx, int cy) {
    if (!m_tabs || !m_grid)
        return;
    m_tabs->MoveWindow(0, 0, cx, 25);
    // The tabs take 25 pixels and the bottom strip 33: at a height of 328 the grid is 270 high,
    // ends at 295, and the buttons start at 299.
    m_grid->MoveWindow(0, 25, cx, cy - 58);
    if (m_notice.GetSafeHwnd())
        m_notice.MoveWindow(8, 33, cx - 16, 40);
    // The buttons keep their places along the bottom edge (43 by 14 units
    // at x 53, 140 and 227).
    const int y = cy - 29;
    if (m_btnAdd.GetSafeHwnd()) {
        m_btnAdd.MoveWindow(80, y, 65, 23);
        m_btnDelete.MoveWindow(210, y, 65, 23);
        m_btnSave.MoveWindow(340, y, 65, 23);
    }
}

BOOL CRtGridDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // The sender's id alone decides, so a notification from the tab bar counts as a tab change
    // whatever its code.
    if (hdr && hdr->idFrom == IDC_RT_TABS) {
        OnTabChanged();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (hdr && hdr->idFrom == IDC_RT_GRID && m_grid) {
        m_grid->OnCellNotify(IDC_RT_GRID, hdr);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CRtGridDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Commands from 3001 up are offered to the grid first; those it does not take follow the
    // dialog's usual routing.
    if (m_grid && m_grid->GetSafeHwnd() && nCode == CN_COMMAND && nID >= 3001 &&
        m_grid->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CRtGridDlg::OnTabChanged() {
    // An edit under way is written (or refused) against the table it was made in.
    m_grid->EndEditing();
    m_grid->LoadTable(m_tabs->SelectedData(), -1, false);
    ShowAvailability();
}

// Shows either the notice or the grid, and lets Add and Delete follow the grid. Save keeps its
// state, because it writes through the manager and not just the shown table.
void CRtGridDlg::ShowAvailability() {
    const bool attached = m_grid->Manager().IsAttached();
    const bool available = attached && IsAccessTableAvailable(m_grid->TableId());
    m_notice.ShowWindow(available ? SW_HIDE : SW_SHOW);
    m_grid->ShowWindow(available ? SW_SHOW : SW_HIDE);
    m_btnAdd.EnableWindow(available);
    m_btnDelete.EnableWindow(available);
}

void CRtGridDlg::SelectTable(int tableId) {
    // The table is loaded by way of the tab bar's notification and OnTabChanged. If the tab is
    // already current, no signal comes and nothing is reloaded.
    m_tabs->SelectData(tableId);
}

int CRtGridDlg::CurrentTableId() const {
    return m_grid ? m_grid->TableId() : 0;
}

SettingsDbTable* CRtGridDlg::Table(int tableId) {
    return m_grid ? m_grid->Manager().GetTable(tableId) : nullptr;
}

QTableWidget* CRtGridDlg::Grid() const {
    return m_grid ? m_grid->Widget() : nullptr;
}

bool CRtGridDlg::IsModified() const {
    return m_grid && m_grid->Manager().IsModified();
}

void CRtGridDlg::OnAdd() {
    // Repeats the test of ShowAvailability, so a command that arrives by another way than the
    // button is held back too.
    if (m_grid->Manager().IsAttached() && IsAccessTableAvailable(m_grid->TableId()))
        m_grid->AddRecords(1);
}

void CRtGridDlg::OnDelete() {
    if (m_grid->Manager().IsAttached() && IsAccessTableAvailable(m_grid->TableId()))
        m_grid->RemoveRecords();
}

bool CRtGridDlg::Save() {
    std::string error;
    // The workspace is saved only after SaveAll has succeeded. If that second step fails, error
    // may be empty and the general text is shown.
    if (!m_grid->Manager().SaveAll(error) || !KOMPlus::Instance()->Save()) {
        AfxMessageBox(error.empty() ? "Failed to save the device access tables." : error.c_str(),
                      MB_OK | MB_ICONWARNING);
        m_grid->LoadTable(-1, -1, true);
        // False keeps the dialog open in both OnOK and OnCancel, so the user can correct the
        // entries and try again.
        return false;
    }
    return true;
}

void CRtGridDlg::OnOK() {
    m_grid->EndEditing(); // the edit under way is part of what is saved
    // Without a workspace the dialog closes with nothing saved; with one it closes after a
    // successful save. The Save button is mapped to this handler, so it closes the dialog as well.
    if (!m_grid->Manager().IsAttached() || Save())
        EndDialog(IDOK);
}

void CRtGridDlg::OnCancel() {
    // Ending the edit first lets a value still being typed count in the IsModified test.
    m_grid->EndEditing();
    if (IsModified()) {
        const int answer = AfxMessageBox(kRtAskSave, MB_YESNOCANCEL | MB_ICONQUESTION);
        // No goes on to close without saving, and Yes closes once the save succeeds. Either way
        // the dialog's result is IDCANCEL.
        if (answer == IDCANCEL || (answer == IDYES && !Save()))
            return;
    }
    EndDialog(IDCANCEL);
}

} // namespace discovery
