// The access-settings dialog: tabs of credential kinds over one list, the
// commands on the selected entry, and the reminder of missing credentials
// that the workspace wizard asks for before it leaves its credentials step.
#include "discovery/CLiveSettingDlg.h"

#include "discovery/CAccessEntryDlg.h"
#include "discovery/CStoreProgressDlg.h"
#include "discovery/CredentialFiles.h"
#include "discovery/CredentialReminder.h"
#include "discovery/CredentialTexts.h"
#include "discovery/DiscoveryTexts.h"
#include "discovery/LiveSettingWidths.h"

#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "outside/help/HelpViewer.h"
#include "resdeck/Resdeck.h"
#include "session/NetworkServerWindows.h"
#include "topostore/Topostore.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace discovery {
namespace {

// Runs the access-settings dialog, either as a window of its own or as a page inside a wizard. One
// list control serves all the tabs: choosing a tab sets m_kind, and Refill then rebuilds the
// columns and rows from m_lists. The editing commands work on m_kind and the selected row, change
// the entries through m_lists and refill the list. A refill deletes the columns and drops the
// selection, so widths have to be saved before it and a row selected again after it. Without an
// open workspace the dialog still comes up, but with its list and command buttons disabled.
constexpr int kPictureSize = 64;

// The picture controls and the program's icon each one shows.
struct Picture {
    UINT control;
    unsigned icon;
};
// The index here is also the index into m_pictures: BuildLayout creates the controls in this order
// and ShowPicture walks both together, so the two arrays must keep the same length.
constexpr Picture kPictures[6] = {
    {CLiveSettingDlg::IDC_PICTURE_LOGIN, 33840},          // a terminal
    {CLiveSettingDlg::IDC_PICTURE_ENABLE, 33020},         // a password
    {CLiveSettingDlg::IDC_PICTURE_SNMP, 33011},           // a monitor
    {CLiveSettingDlg::IDC_PICTURE_JUMPBOX, 34706},        // a traced route
    {CLiveSettingDlg::IDC_PICTURE_SERVER, 33093},         // the network server
    {CLiveSettingDlg::IDC_PICTURE_SERVER_JUMPBOX, 32911}, // a path through a server
};

} // namespace

// Kinds without a case of their own share the jumpbox pictures. The server variant needs both a
// shared workspace and a dialog that is not in local mode; a local dialog in a shared workspace
// still gets the plain jumpbox picture.
UINT CLiveSettingDlg::PictureOf(int kind, bool local, bool sharedWorkspace) {
    switch (kind) {
    case kLogin:
        return IDC_PICTURE_LOGIN;
    case kEnable:
        return IDC_PICTURE_ENABLE;
    case kSnmp:
        return IDC_PICTURE_SNMP;
    case kServer:
        return IDC_PICTURE_SERVER;
    default:
        return !local && sharedWorkspace ? IDC_PICTURE_SERVER_JUMPBOX : IDC_PICTURE_JUMPBOX;
    }
}

BEGIN_MESSAGE_MAP(CLiveSettingDlg, CDialog)
ON_BN_CLICKED(IDC_ADD, &CLiveSettingDlg::OnAdd)
ON_BN_CLICKED(IDC_EDIT, &CLiveSettingDlg::OnEdit)
ON_BN_CLICKED(IDC_REMOVE, &CLiveSettingDlg::OnRemove)
ON_BN_CLICKED(IDC_VIEW_INFO, &CLiveSettingDlg::OnViewNetworkServerInfo)
ON_BN_CLICKED(IDC_EXPORT, &CLiveSettingDlg::ExportSettings)
ON_BN_CLICKED(IDC_IMPORT, &CLiveSettingDlg::ImportSettings)
ON_BN_CLICKED(IDC_MOVE_UP, &CLiveSettingDlg::OnMoveUp)
ON_BN_CLICKED(IDC_HELP, &CLiveSettingDlg::OnHelpButton)
ON_BN_CLICKED(IDC_CHECK_DEVICE_COUNT, &CLiveSettingDlg::OnCheckDeviceCount)
ON_BN_CLICKED(IDC_MOVE_DOWN, &CLiveSettingDlg::OnMoveDown)
ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CLiveSettingDlg::OnListDblClk)
ON_NOTIFY(NM_RCLICK, IDC_LIST, &CLiveSettingDlg::OnListRightClick)
END_MESSAGE_MAP()

CLiveSettingDlg::CLiveSettingDlg(int standalone, CWnd* parent, int localFlag)
    : CDialog(IDD, parent), m_standalone(standalone), m_local(localFlag),
      m_lists(*KOMPlus::Instance(), localFlag != 0) {}

// The tab bar's connection holds a raw pointer to this dialog, and the bar belongs to the dialog's
// widget, not to this class. The null arguments drop every connection the bar has as a sender. The
// check covers a dialog whose layout was never built.
CLiveSettingDlg::~CLiveSettingDlg() {
    // The tab bar must not call back into a dialog that is going.
    if (m_tabs)
        QObject::disconnect(m_tabs, nullptr, nullptr, nullptr);
}

void CLiveSettingDlg::BuildLayout() {
    const bool shared = QVEnvironment::Instance()->IsShareWorkspace();
    if (m_local) {
        SetWindowText(kTitleLocalCli);
        // OnHelpButton opens this topic; while the member is zero it falls back to the dialog's
        // own id.
        m_nIDHelp = IDD_LOCAL_CLI_HELP;
    } else {
        SetWindowText(shared ? kTitleSharedSettings : kTitleLiveSettings);
    }
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());

    // A page shows the wizard's step title above it instead of a heading.
    if (m_standalone) {
        m_group.Create(m_local ? kGroupLocal : (shared ? kGroupShared : kGroupDefault), child, none, this,
                       IDC_GROUP);
        QFont bold = m_group.GetWidget()->font();
        bold.setBold(true);
        m_group.GetWidget()->setFont(bold);
        outer->addWidget(m_group.GetWidget());
    }
    m_notice.Create(kNotUsedHere, child, none, this, IDC_NOTICE);
    outer->addWidget(m_notice.GetWidget());
    m_noWorkspace.Create(kNoWorkspace, WS_CHILD, none, this, IDC_NO_WORKSPACE);
    m_noWorkspace.ShowWindow(SW_HIDE); // shown by the start when no workspace is open
    outer->addWidget(m_noWorkspace.GetWidget());

    auto* tabs = new QTabBar(GetWidget());
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);
    for (int kind : m_lists.Kinds())
        tabs->addTab(QString::fromStdString(AccessSettingsLists::TabLabel(kind, m_local != 0, shared)));
    // Connected after the tabs are added on purpose: QTabBar emits currentChanged when its first
    // tab goes in, and OnTabChanged would then use the list and the description before they are
    // created. OnInitDialog makes the first fill itself.
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this](int tab) { OnTabChanged(tab); });
    outer->addWidget(tabs);
    m_tabs = tabs;

    auto* body = new QHBoxLayout;
    m_list.Create(child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, none, this,
                  IDC_LIST);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Every column keeps the width it is given, the last one too, so that
    // the widths remembered are the engineer's.
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget()))
        tree->header()->setStretchLastSection(false);
    body->addWidget(m_list.GetWidget(), 1);
    auto* side = new QVBoxLayout;
    m_description.Create("", child, none, this, IDC_DESCRIPTION);
    m_description.GetWidget()->setFixedWidth(190);
    side->addWidget(m_description.GetWidget());
    // All the pictures are stacked in the same column and start hidden. ShowPicture later leaves
    // one visible, so the layout gives room to that one alone.
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        m_pictures[i].Create("", WS_CHILD, none, this, kPictures[i].control);
        if (auto* label = qobject_cast<QLabel*>(m_pictures[i].GetWidget())) {
            label->setPixmap(resdeck::BundledIcon(kPictures[i].icon).pixmap(kPictureSize, kPictureSize));
            label->setAlignment(Qt::AlignCenter);
            label->setFixedHeight(kPictureSize + 8);
        }
        m_pictures[i].ShowWindow(SW_HIDE);
        side->addWidget(m_pictures[i].GetWidget());
    }
    // Add is the default button just in the standalone window; in a page, Enter is left to the
    // wizard.
    m_btnAdd.Create("Add...", child | WS_TABSTOP | (m_standalone ? BS_DEFPUSHBUTTON : 0), none, this,
                    IDC_ADD);
    m_btnEdit.Create("Edit...", child | WS_TABSTOP, none, this, IDC_EDIT);
    m_btnRemove.Create("Remove", child | WS_TABSTOP, none, this, IDC_REMOVE);
    m_btnViewInfo.Create("View Information", child | WS_TABSTOP, none, this, IDC_VIEW_INFO);
    m_btnExport.Create("Export", child | WS_TABSTOP, none, this, IDC_EXPORT);
    m_btnImport.Create("Import", child | WS_TABSTOP, none, this, IDC_IMPORT);
    m_btnMoveUp.Create("Move Up", child | WS_TABSTOP, none, this, IDC_MOVE_UP);
    m_btnMoveDown.Create("Move Down", child | WS_TABSTOP, none, this, IDC_MOVE_DOWN);
    m_btnRecount.Create("Check Device Count", child | WS_TABSTOP, none, this, IDC_CHECK_DEVICE_COUNT);
    for (CButton* b : {&m_btnAdd, &m_btnEdit, &m_btnRemove, &m_btnViewInfo})
        side->addWidget(b->GetWidget());
    side->addStretch(1);
    body->addLayout(side);
    outer->addLayout(body, 1);
    // Under the list: the order of the entries, their counts and the files.
    auto* under = new QHBoxLayout;
    under->addWidget(m_btnMoveUp.GetWidget());
    under->addWidget(m_btnMoveDown.GetWidget());
    under->addStretch(1);
    for (CButton* b : {&m_btnRecount, &m_btnExport, &m_btnImport})
        under->addWidget(b->GetWidget());
    outer->addLayout(under);

    if (m_standalone) {
        // Close carries IDCANCEL, so it takes the same path as Escape through OnCancel, which
        // saves the column widths. It undoes nothing, since changes are stored as they are made.
        m_btnClose.Create("Close", child | WS_TABSTOP, none, this, IDCANCEL);
        m_btnHelp.Create("Help", child | WS_TABSTOP, none, this, IDC_HELP);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(m_btnHelp.GetWidget());
        bottom->addStretch(1);
        bottom->addWidget(m_btnClose.GetWidget());
        outer->addLayout(bottom);
    }
    SetDialogSize(740, 440);
}

// The base call comes first because the lines after it use controls that BuildLayout creates.
BOOL CLiveSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_lists.IsAvailable()) {
        m_noWorkspace.ShowWindow(SW_SHOW);
        m_tabs->setEnabled(false);
        m_list.EnableWindow(FALSE);
    }
    // The second tab first for the start page code 3; its refill follows.
    const int first = m_initialPage == 3 && m_tabs->count() > 1 ? 1 : 0;
    {
        // Signals are blocked so that the explicit call below is the one fill. Without the
        // blocker, moving to index 1 would fill the list twice; without the explicit call, staying
        // on index 0 would not fill it at all, as Qt reports no change.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(first);
    }
    OnTabChanged(first);
    return TRUE;
}

// Widths are saved first in both modes, while the list still exists. In a page the command is
// passed to the parent as if its own OK button had been clicked; with no parent nothing more
// happens.
void CLiveSettingDlg::OnOK() {
    SaveColumnWidths();
    if (m_standalone) {
        EndDialog(IDOK); // every change is stored already
        return;
    }
    // A page leaves Enter and Escape to the wizard it sits in.
    if (CWnd* wizard = GetParent())
        wizard->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CLiveSettingDlg::OnCancel() {
    SaveColumnWidths();
    if (m_standalone) {
        EndDialog(IDCANCEL);
        return;
    }
    if (CWnd* wizard = GetParent())
        wizard->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Brings up the tab of a kind and refills the list exactly once. QTabBar emits currentChanged just
// when the index differs, so for the tab already in front OnTabChanged is called directly. A kind
// without a tab leaves everything as it is.
void CLiveSettingDlg::SelectKind(int kind) {
    const std::vector<int> kinds = m_lists.Kinds();
    for (size_t tab = 0; tab < kinds.size(); ++tab) {
        if (kinds[tab] != kind)
            continue;
        if (m_tabs->currentIndex() == static_cast<int>(tab))
            OnTabChanged(static_cast<int>(tab));
        else
            m_tabs->setCurrentIndex(static_cast<int>(tab)); // refills through the tab change
        return;
    }
}

// An index outside the kinds is ignored, which covers the -1 that QTabBar reports when it has no
// current tab.
void CLiveSettingDlg::OnTabChanged(int tab) {
    const std::vector<int> kinds = m_lists.Kinds();
    if (tab < 0 || tab >= static_cast<int>(kinds.size()))
        return;
    // Must run before m_kind changes: the columns on screen still belong to the old kind, and
    // their widths are remembered under m_kind.
    SaveColumnWidths();
    m_kind = kinds[static_cast<size_t>(tab)];
    m_description.SetWindowText(AccessSettingsLists::Description(m_kind, m_local != 0).c_str());
    Refill();
}

// Rebuilds the list for m_kind from nothing, because each kind brings its own columns. The caller
// saves the widths beforehand if they are to survive, and selects a row afterwards if one should
// stay marked.
void CLiveSettingDlg::Refill() {
    m_list.DeleteAllItems();
    // Column 0 is deleted until none is left, as the remaining columns move down by one after each
    // deletion.
    while (m_list.GetColumnCount() > 0)
        m_list.DeleteColumn(0);
    const std::vector<ListColumn> columns = m_lists.Columns(m_kind);
    std::vector<int> defaults;
    for (const ListColumn& c : columns)
        defaults.push_back(c.width);
    // Get returns the defaults unless it remembers exactly as many widths as there are defaults,
    // so widths[col] below stays in range even if the set of columns has changed.
    const std::vector<int> widths = LiveSettingWidths::Get(m_kind, m_local != 0, defaults);
    for (size_t col = 0; col < columns.size(); ++col)
        m_list.InsertColumn(static_cast<int>(col), columns[col].title.c_str(), LVCFMT_LEFT, widths[col]);
    // Entries are read again on each refill, so the rows show what the store holds now and not
    // what an earlier tab visit left.
    if (m_lists.IsAvailable())
        m_lists.Load(m_kind);
    int row = 0;
    // The first cell creates the row and the others are set on it, so every row must have at least
    // one cell.
    for (const auto& cells : m_lists.Rows(m_kind)) {
        m_list.InsertItem(row, cells.front().c_str());
        for (size_t i = 1; i < cells.size(); ++i)
            m_list.SetItemText(row, static_cast<int>(i), cells[i].c_str());
        ++row;
    }
    UpdateButtons();
    ShowPicture();
}

// Reads the widths from the Qt tree behind the list and remembers them under m_kind. With no
// columns there is nothing to remember. They are kept in memory in a static map, so they outlast
// the dialog but not the program.
void CLiveSettingDlg::SaveColumnWidths() {
    auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget());
    if (!tree || tree->columnCount() == 0)
        return;
    std::vector<int> widths;
    for (int col = 0; col < tree->columnCount(); ++col)
        widths.push_back(tree->columnWidth(col));
    LiveSettingWidths::Save(m_kind, m_local != 0, widths);
}

void CLiveSettingDlg::ShowPicture() {
    const UINT shown = PictureOf(m_kind, m_local != 0, QVEnvironment::Instance()->IsShareWorkspace());
    for (size_t i = 0; i < std::size(kPictures); ++i)
        m_pictures[i].ShowWindow(kPictures[i].control == shown ? SW_SHOW : SW_HIDE);
}

// Changing or reordering entries needs an open workspace and online work. Export, import, the
// recount and the server information need just the workspace, so they stay enabled offline.
void CLiveSettingDlg::UpdateButtons() {
    const bool editable = m_lists.IsAvailable() && !QVEnvironment::Instance()->IsOffline();
    for (CButton* b : {&m_btnAdd, &m_btnEdit, &m_btnRemove, &m_btnMoveUp, &m_btnMoveDown})
        b->EnableWindow(editable);
    m_btnViewInfo.ShowWindow(m_kind == kServer ? SW_SHOW : SW_HIDE);
    m_btnViewInfo.EnableWindow(m_lists.IsAvailable());
    m_btnExport.EnableWindow(m_lists.IsAvailable());
    m_btnImport.EnableWindow(m_lists.IsAvailable());
    m_btnRecount.EnableWindow(m_lists.IsAvailable());
}

// Gives -1 when nothing is selected; callers must test for that before they use the row as an
// index.
int CLiveSettingDlg::SelectedRow() const {
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// Rows out of range are ignored, so a caller may pass the item count minus one without checking
// for an empty list, where that is -1.
void CLiveSettingDlg::SelectRow(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// Returns true when the command must stop, after telling the engineer why. The commands ask again
// although their buttons are disabled offline, because a double click in the list reaches OnEdit
// without a button.
bool CLiveSettingDlg::RefuseWhenOffline() {
    if (!QVEnvironment::Instance()->IsOffline())
        return false;
    MessageBox(kOffline, kProductTitle, MB_OK);
    return true;
}

void CLiveSettingDlg::OnAdd() {
    if (!m_lists.IsAvailable() || RefuseWhenOffline())
        return;
    // Row -1 asks for a new entry instead of an edit. A cancelled entry returns false and leaves
    // the list untouched; otherwise the last row is selected after the refill.
    if (EditAccessEntry(m_lists, m_kind, -1, this)) {
        SaveColumnWidths();
        Refill();
        SelectRow(m_list.GetItemCount() - 1);
    }
}

void CLiveSettingDlg::OnEdit() {
    if (!m_lists.IsAvailable() || RefuseWhenOffline())
        return;
    const int row = SelectedRow();
    if (row < 0) {
        AfxMessageBox(kSelectToEdit, MB_ICONINFORMATION);
        return;
    }
    SaveColumnWidths();
    if (row >= m_lists.Count(m_kind))
        return; // the list changed under the dialog
    if (EditAccessEntry(m_lists, m_kind, row, this)) {
        Refill();
        SelectRow(row);
    }
}

// A double click beside the rows has no selected row and is ignored, where the Edit button would
// show a message asking for a selection.
void CLiveSettingDlg::OnListDblClk(NMHDR*, LRESULT* result) {
    if (SelectedRow() >= 0)
        OnEdit();
    if (result)
        *result = 0;
}

void CLiveSettingDlg::OnRemove() {
    if (!m_lists.IsAvailable() || RefuseWhenOffline())
        return;
    const int row = SelectedRow();
    if (row < 0) {
        AfxMessageBox(kSelectToRemove, MB_ICONINFORMATION);
        return;
    }
    if (AfxMessageBox(kConfirmRemove, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_lists.Remove(m_kind, row);
    SaveColumnWidths();
    Refill();
    // Selection stays at the same position, now held by the next entry, or moves to the new last
    // row. With five rows, removing row 1 selects row 1 again, while removing row 4 leaves a count
    // of 4 and selects row 3.
    const int count = m_list.GetItemCount();
    if (count > 0)
        SelectRow(row < count ? row : count - 1);
}

void CLiveSettingDlg::OnHelpButton() {
    HelpViewer::ShowTopic(m_nIDHelp ? m_nIDHelp : static_cast<unsigned>(IDD));
}

void CLiveSettingDlg::OnCheckDeviceCount() {
    if (!m_lists.IsAvailable())
        return;
    // A large workspace is counted on a worker under a progress window.
    const GlobalDevstock* devices = GetCurrentGlobalDevstock(false);
    // The estimate is 60 seconds for 18000 devices, cut to whole seconds. 800 devices give 2 and
    // are counted here directly; 1000 give 3 and go to the worker. Without a device store the
    // count is 0.
    const int seconds = CStoreProgressDlg::RecountSeconds(devices ? devices->DeviceCount() : 0);
    if (seconds < 3) {
        m_lists.Recount(m_kind);
    } else {
        // Kind and mode are copied into locals so that the worker's function captures plain values
        // and does not reach into the dialog from another thread. The shared flag can be true just
        // for logins and jumpboxes, the kinds that also have a local list.
        const int kind = m_kind;
        const bool shared = (kind == kLogin || kind == kJumpbox) ? m_local == 0 : false;
        CStoreProgressDlg progress(this, CStoreProgressDlg::kRecountCaption, seconds,
                                   [kind, shared] { return KOMPlus::Instance()->CalRefCount(kind, shared); });
        progress.DoModal();
    }
    // The list is refilled whether the count was finished or cancelled.
    SaveColumnWidths();
    Refill();
}

void CLiveSettingDlg::OnListRightClick(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
    if (m_list.GetSelectedCount() != 1)
        return;
    const int row = SelectedRow();
    const bool offline = QVEnvironment::Instance()->IsOffline() || !m_lists.IsAvailable();
    CMenu menu;
    menu.CreatePopupMenu();
    // Moving up is greyed on the first row and moving down on the last, so a single row has both
    // greyed. Offline work or a missing workspace greys both as well.
    menu.AppendMenu(MF_STRING | (row == 0 || offline ? MF_GRAYED : 0), IDC_MOVE_UP, "Move Up");
    menu.AppendMenu(MF_STRING | (row == m_list.GetItemCount() - 1 || offline ? MF_GRAYED : 0), IDC_MOVE_DOWN,
                    "Move Down");
    CPoint point;
    ::GetCursorPos(&point);
    // TPM_RETURNCMD hands the chosen id back instead of posting it as a command, so the move is
    // called from here. A dismissed menu gives 0 and matches neither id.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (chosen == IDC_MOVE_UP)
        OnMoveUp();
    else if (chosen == IDC_MOVE_DOWN)
        OnMoveDown();
}

void CLiveSettingDlg::OnMoveUp() {
    MoveSelected(-1);
}

void CLiveSettingDlg::OnMoveDown() {
    MoveSelected(1);
}

// Step is -1 for up and 1 for down. The entry trades places with its neighbour; from row 2 a step
// of -1 swaps rows 2 and 1, and the selection follows the entry to row 1, so repeated clicks keep
// moving it.
void CLiveSettingDlg::MoveSelected(int step) {
    if (!m_lists.IsAvailable() || RefuseWhenOffline())
        return;
    if (m_list.GetSelectedCount() != 1) {
        AfxMessageBox(kSelectOne, MB_OK);
        return;
    }
    const int row = SelectedRow();
    const int to = row + step;
    if (to < 0 || to >= m_list.GetItemCount())
        return; // the first row goes no higher, the last no lower
    if (!m_lists.Swap(m_kind, row, to))
        return; // the list changed under the dialog
    SaveColumnWidths();
    Refill();
    SelectRow(to);
}

void CLiveSettingDlg::OnViewNetworkServerInfo() {
    // On any other tab the row is taken as -1, so a row of another kind is never used as an index
    // into the servers.
    const int row = m_kind == kServer ? SelectedRow() : -1;
    if (row < 0 || row >= m_lists.Count(kServer)) {
        AfxMessageBox(kSelectServer, MB_ICONINFORMATION);
        return;
    }
    session::CAPInformationDlg dlg(nullptr, m_lists.ServerAddress(row), "");
    dlg.DoModal();
    Refill();
    SelectRow(row);
}

// Returns true when the caller may go on and false when it should stay. Nothing missing, a
// switched-off reminder, or a reminder closed without OK all give true.
bool CLiveSettingDlg::PromptForMissingCredentials() {
    // Discovery is what needs these lists; the engineer may switch the
    // reminder off in it.
    const int missing = m_lists.FirstMissingKind();
    if (missing < 0 || !AccessSettingsLists::IsReminderOn())
        return true;
    CNSMsgDlg reminder(this);
    if (reminder.DoModal() != IDOK)
        return true;
    // The tab is switched first, so that the list behind the entry dialog shows the missing kind.
    // The answer is false even if the entry is then cancelled, which leaves the engineer on the
    // list to decide.
    SelectKind(missing);
    EditAccessEntry(m_lists, missing, -1, this);
    Refill();
    return false;
}

} // namespace discovery
