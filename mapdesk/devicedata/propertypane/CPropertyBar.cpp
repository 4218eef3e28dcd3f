// The property pane's window: its children, their layout, the toolbar and
// its commands, the help topic and the grid's notifications.
#include "devicedata/CPropertyBar.h"

#include "PropertyBarSubscriber.h"
#include "devicedata/CSplitterBar.h"
#include "devicedata/PropertyPaneRules.h"

#include "corelib/DeviceType.h"
#include "corelib/PropertybarName.h"
#include "corelib/QVDeviceFactory.h"
#include "devicepanel/CDevicepanelManager.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "outside/help/HelpViewer.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "topostore/Topostore.h"
#include "widgetry/CBaseProperty.h"

#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QShortcut>
#include <QToolBar>
#include <QWidget>

using namespace propertypane;

namespace {

// Builds a pane that shows one page about a current object: a property grid, the grid stacked with
// a configlet, a configuration text or a configuration file view. The views are created once,
// share the area under the toolbar and are hidden or shown as pages change. Toolbar clicks travel
// as WM_COMMAND to OnCommand, while the page kind decides captions, help topic and toolbar. The
// property source held in m_source fills the grid and gets its notifications back. Changes of
// size, split or toolbar visibility must end in LayoutChildren.
CPropertyBar* g_mainPane = nullptr;

// MFC's number for its command-help message. F1 sends it with an lParam of 0, which OnCommandHelp
// takes as a request for the current page's topic.
constexpr UINT kWmCommandHelp = 0x365;
constexpr UINT kWmIdleUpdateCmdUi = 0x364;
// The order ties each command to m_actions and to the captions in Create by index. UpdateToolbar
// refreshes the first three; the fourth stays disabled and hidden.
constexpr unsigned kToolbarCommands[4] = {kCmdDeviceInfo, kCmdConfiguration, kCmdModules, kCmdDisabled};

// Skips a child that is null or has no widget yet, so a layout may run while Create is still
// building the children.
void Place(CWnd* wnd, const PaneRect& r) {
    if (wnd && wnd->GetWidget())
        wnd->MoveWindow(r.x, r.y, r.w, r.h, TRUE);
}

} // namespace

CPropertyBar* CPropertyBar::GetMain() {
    return g_mainPane;
}

void CPropertyBar::SetMain(CPropertyBar* pane) {
    g_mainPane = pane;
}

// Events are subscribed to before Create has made the window, so whatever a handler calls must
// cope with a pane that has no widget.
CPropertyBar::CPropertyBar() : m_subscriber(std::make_unique<Subscriber>(this)) {
    m_subscriber->RegisterAll();
}

CPropertyBar::~CPropertyBar() {
    // Clears the pointer only when it names this pane; destroying a dialog's pane leaves the main
    // pane registered.
    if (g_mainPane == this)
        g_mainPane = nullptr;
    // The subscriber goes first: its handlers ask the pane for its property source, so no event
    // may arrive once that is gone.
    m_subscriber.reset();
    m_source.reset();
}

QWidget* CPropertyBar::CreateWidget(QWidget* parent, DWORD) {
    auto* w = new QWidget(parent);
    w->setObjectName("PropertyPane");
    w->setMinimumSize(160, 120);
    return w;
}

// Fails only when the pane's own window cannot be made. m_configlet and m_configText may be null
// afterwards, which is why their uses are tested. m_mainPane is read here, so it has to be set
// beforehand.
BOOL CPropertyBar::Create(CWnd* parent, UINT id) {
    if (!CWnd::Create("STATIC", "", 0x54000100, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    QWidget* pane = GetWidget();

    // The toolbar: device information, configuration, modules.
    m_toolbar = new QToolBar(pane);
    m_toolbar->setObjectName("PropertyPaneToolBar");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const char* captions[4] = {"Device Info", "Configuration", "Modules", ""};
    for (int i = 0; i < 4; ++i) {
        const unsigned id = kToolbarCommands[i];
        m_actions[i] = m_toolbar->addAction(captions[i]);
        m_actions[i]->setData(id);
        // The id is captured by value because the loop variable is gone when the click comes, and
        // pane as context ends the connection with the widget. Sending WM_COMMAND gives a click
        // the same path and checks as a command from elsewhere.
        QObject::connect(m_actions[i], &QAction::triggered, pane,
                         [this, id] { SendMessage(WM_COMMAND, id, 0); });
    }
    m_actions[3]->setEnabled(false);
    m_actions[3]->setVisible(false);
    if (!m_mainPane)
        m_toolbar->hide();

    m_grid.Create(CRect(0, 0, 0, 0), this, 0);
    m_grid.ShowHelp(FALSE);

    // m_configletOwned keeps the window alive; m_configlet is a plain pointer to the same object
    // and must not be deleted.
    m_configletOwned.reset(NotepanelCenter::Instance()->CreateConfigletWindow(this));
    m_configlet = m_configletOwned.get();
    if (m_configlet)
        m_configlet->ShowWindow(SW_HIDE);
    m_splitShown = false;

    m_splitter = std::make_unique<CSplitterBar>();
    m_splitter->Create(0x50010100, CRect(0, 0, 350, 6), this, 0);
    m_splitter->ShowWindow(SW_HIDE);
    m_splitter->SetBackgroundColor(RGB(148, 182, 239));

    m_configText = CDevicepanelManager::Instance()->CreateConfDlg(this);
    if (m_configText)
        m_configText->ShowWindow(SW_HIDE);

    m_configFileView = std::make_unique<CPropertyConfigFileDlg>(this);
    m_configFileView->CreateInPane(this);
    m_configFileView->ShowWindow(SW_HIDE);

    // F1 asks for the page's help topic.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), pane);
    // F1 works while the focus is in the pane or one of its children, such as the grid, and leaves
    // the rest of the program alone.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(help, &QShortcut::activated, pane, [this] { SendMessage(kWmCommandHelp, 0, 0); });

    // The toolbar comes first because the layout reads its visibility and height. UpdateToolbar
    // lays out by itself only when the visibility changes, hence the explicit call after it.
    UpdateToolbar();
    LayoutChildren();
    return TRUE;
}

// ---- layout ----------------------------------------------------------------

void CPropertyBar::LayoutChildren() {
    QWidget* pane = GetWidget();
    if (!pane)
        return;
    const int cx = pane->width();
    const int cy = pane->height();
    int h = 0;
    // isVisibleTo tells whether the toolbar would show if the pane did, so its height also counts
    // while the pane itself is hidden.
    if (m_toolbar && m_toolbar->isVisibleTo(pane))
        h = m_toolbar->sizeHint().height();
    if (m_splitShown)
        m_configletShare = PaneGeometry::ValidShare(m_configletShare);
    const PaneLayout l = PaneGeometry::Layout(cx, cy, h, m_splitShown, m_configletShare);
    if (m_toolbar)
        m_toolbar->setGeometry(l.toolbar.x, l.toolbar.y, l.toolbar.w, l.toolbar.h);
    Place(&m_grid, l.grid);
    if (m_splitShown) {
        Place(m_splitter.get(), l.splitter);
        Place(m_configlet, l.configlet);
    }
    // Both configuration views get the whole area under the toolbar, split or not: a 400 by 300
    // pane with a toolbar 30 high gives 0, 30, 400, 270. They overlap the grid, so a page switch
    // has to hide the others.
    const PaneRect below = {0, h, cx, cy - h};
    Place(m_configText, below);
    Place(m_configFileView.get(), below);
}

void CPropertyBar::ShowConfiglet(bool show) {
    // Repeating the current state does nothing, so HidePages can call this freely. Before the grid
    // exists the flag also stays unchanged.
    if (m_splitShown == show || !m_grid.GetWidget())
        return;
    m_splitShown = show;
    if (show) {
        // The splitter learns its two neighbours before it appears and can be dragged. Hiding the
        // split leaves the grid's own visibility to the caller.
        m_splitter->SetPanes(&m_grid, m_configlet);
        m_grid.ShowWindow(SW_SHOW);
        if (m_configlet)
            m_configlet->ShowWindow(SW_SHOW);
        m_splitter->ShowWindow(SW_SHOW);
    } else {
        if (m_configlet)
            m_configlet->ShowWindow(SW_HIDE);
        m_splitter->ShowWindow(SW_HIDE);
    }
    LayoutChildren();
}

// Turns the height the configlet now has into a share of the pane. Storing a share rather than
// pixels lets the next layout keep the user's split at another pane size.
void CPropertyBar::OnSplitterMoved() {
    QWidget* pane = GetWidget();
    if (!pane || !m_configlet || !m_configlet->GetWidget())
        return;
    m_configletShare =
        PaneGeometry::ShareAfterMove(m_configlet->GetWidget()->height(), pane->height(), m_configletShare);
}

// ---- state -----------------------------------------------------------------

void CPropertyBar::SetPageKind(int kind) {
    m_pageKind = kind;
    m_helpNumber = TraitsOf(kind).helpNumber;
    UpdateToolbar();
}

// Serves as the check on execution too: OnCommand asks it before configuration and modules, so a
// command sent without its button has no effect.
bool CPropertyBar::IsCommandVisible(unsigned id) const {
    switch (id) {
    case kCmdDeviceInfo:
        return m_deviceInfoButton;
    case kCmdConfiguration:
        return m_mainPane && m_configButton;
    case kCmdModules:
        return m_modulesButton;
    default:
        return false;
    }
}

std::string CPropertyBar::GetCommandCaption(unsigned id) const {
    if (id == kCmdDeviceInfo)
        return TraitsOf(m_pageKind).deviceInfoCaption;
    if (id == kCmdConfiguration)
        return "Configuration";
    if (id == kCmdModules)
        return "Modules";
    return {};
}

// 0 means no topic. Otherwise the page's number is an offset: 5 gives kHelpBase + 5.
unsigned CPropertyBar::GetHelpTopic() const {
    return m_helpNumber == 0 ? 0u : kHelpBase + static_cast<unsigned>(m_helpNumber);
}

void CPropertyBar::UpdateToolbar() {
    if (!m_toolbar)
        return;
    for (int i = 0; i < 3; ++i) {
        const unsigned id = kToolbarCommands[i];
        const QString caption = QString::fromStdString(GetCommandCaption(id));
        m_actions[i]->setText(caption);
        m_actions[i]->setToolTip(caption);
        m_actions[i]->setVisible(IsCommandVisible(id));
    }
    const bool shown = TraitsOf(m_pageKind).toolbarShown;
    // A toolbar that appears or goes moves everything below it, so the layout is redone only then.
    if (shown != m_toolbar->isVisibleTo(GetWidget())) {
        m_toolbar->setVisible(shown);
        LayoutChildren();
    }
}

void CPropertyBar::PostToolbarUpdate() {
    // The dialog's pane brings its buttons up to date once the page is built.
    if (!m_mainPane)
        PostMessage(kWmIdleUpdateCmdUi, 0, 0);
}

bool CPropertyBar::IsPaneVisible() const {
    return IsWindowVisible() != FALSE;
}

// Tells whether a page is worth building: a hidden pane declines unless forced, and a pane without
// a window declines even then.
bool CPropertyBar::Guard(bool force) const {
    if (!GetWidget())
        return false;
    return force || IsPaneVisible();
}

void CPropertyBar::RevealPane(bool force) {
    if (!force || !m_mainPane || IsPaneVisible() || !GetWidget())
        return;
    // The docking pane that holds the pane comes forward.
    for (QWidget* w = GetWidget()->parentWidget(); w; w = w->parentWidget()) {
        // Stops at the nearest dock. show() reopens a closed one and raise() brings it in front of
        // docks tabbed with it.
        if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            dock->show();
            dock->raise();
            break;
        }
    }
}

// Takes ownership of source, which must be a new object: the reset destroys the one held so far. A
// null source still reveals the pane but leaves the old page's source in place.
void CPropertyBar::SetProperty(CBaseProperty* source, bool force) {
    RevealPane(force);
    if (!source)
        return;
    m_source.reset(source);
    m_source->SetParentWnd(m_parentDialog);
    m_source->ShowProperty(&m_grid, true);
    // The new page starts without a device name, so a caller that shows a device has to set the
    // name after this call.
    SetDeviceName("");
}

void CPropertyBar::SetDeviceName(const std::string& name) {
    if (!m_mainPane)
        return;
    SetPropertybarDeviceName(name);
}

void CPropertyBar::SetCaption(const std::string& text) {
    if (m_parentDialog) {
        m_parentDialog->SetWindowText(text.c_str());
        return;
    }
    if (CWnd* main = AfxGetMainWnd()) {
        // The payload is a local that ends with this block, so the message has to be sent; a
        // posted one would arrive after the handle's owner is gone.
        LentFramePayload<PaneTitlePayload> lent(text);
        main->SendMessage(kMsgSetPaneTitle, static_cast<WPARAM>(lent.Handle()), 0);
    }
}

void CPropertyBar::ShowGrid() {
    m_grid.ShowWindow(SW_SHOW);
}

// First half of a page switch: the caller then shows the view it wants. Page kind, current name
// and property source stay as they were.
void CPropertyBar::HidePages() {
    m_grid.ShowWindow(SW_HIDE);
    m_grid.ShowHelp(FALSE);
    if (m_configText)
        m_configText->ShowWindow(SW_HIDE);
    if (m_configFileView)
        m_configFileView->ShowWindow(SW_HIDE);
    ShowConfiglet(false);
}

// Without an open workspace it returns 0 and does not write mainType, so the caller has to
// initialise that variable.
int CPropertyBar::DeviceSubTypeOf(const std::string& device, int* mainType) const {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return 0;
    const TopoDevice d = topo->FindDevice(device);
    if (mainType)
        *mainType = d.getMainType();
    return d.getSubType();
}

bool CPropertyBar::PassesConfigletTest(const std::string& device) const {
    // Starting from 0 makes the test fail without a workspace, since 0 is neither 1000 nor 1001.
    int mainType = 0;
    const int subType = DeviceSubTypeOf(device, &mainType);
    return QVDeviceFactory::Instance()->IsValidAction(subType, 21) && (mainType == 1000 || mainType == 1001);
}

// ---- commands and messages -------------------------------------------------

void CPropertyBar::OnDeviceInfo() {
    if (!m_deviceInfoButton)
        return;
    // These two kinds need the device page built again. For other kinds the grid still holds its
    // content, and swapping the views is enough.
    if (m_pageKind == kPageModules || m_pageKind == kPageConfigFile) {
        m_preferredDevicePage = kPageDevice;
        ShowDeviceProperty(m_currentName, true);
    } else {
        HidePages();
        ShowGrid();
    }
    if (m_pageKind >= kPageDevice && m_pageKind <= kPageConfigFile)
        m_preferredDevicePage = kPageDevice;
}

void CPropertyBar::OnConfiguration() {
    HidePages();
    // The range test relies on the page kinds from interface to route table being consecutive; the
    // switch's default takes the one not named there.
    const bool textPage = m_pageKind >= kPageInterface && m_pageKind <= kPageRouteTable;
    if (m_configText && textPage && DeviceType::IsNetworkDevice(m_currentSubType)) {
        m_configText->ShowWindow(SW_SHOW);
        switch (m_pageKind) {
        case kPageInterface:
            m_configText->ShowInterface(m_currentName, m_secondName, m_currentSubType);
            break;
        case kPageDeviceAcls:
            m_configText->ShowACLNode(m_currentName, m_currentSubType);
            break;
        case kPageAcl:
            m_configText->ShowACLNode(m_currentName, m_secondName, m_currentSubType);
            break;
        case kPageDeviceRouteTables:
            m_configText->ShowRTNode(m_currentName, m_currentSubType);
            break;
        default:
            m_configText->ShowRTNode(m_currentName, m_secondName, m_currentSubType);
            break;
        }
        // The page kind is left unchanged here, so OnDeviceInfo can return by merely showing the
        // grid. The file view below does change the kind, which is why leaving it rebuilds the
        // page.
        return;
    }
    SetPageKind(kPageConfigFile);
    m_preferredDevicePage = kPageConfigFile;
    m_configFileView->ShowWindow(SW_SHOW);
    m_configFileView->ShowDeviceConfig(m_currentName, nullptr);
}

BOOL CPropertyBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word may hold a notification code, so only the low word is compared. A command
    // whose button is hidden is still reported as handled; OnDeviceInfo makes that check itself.
    switch (static_cast<unsigned>(LOWORD(wParam))) {
    case kCmdDeviceInfo:
        OnDeviceInfo();
        return TRUE;
    case kCmdConfiguration:
        if (IsCommandVisible(kCmdConfiguration))
            OnConfiguration();
        return TRUE;
    case kCmdModules:
        if (IsCommandVisible(kCmdModules))
            OnShowModules();
        return TRUE;
    case kCmdDisabled:
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

LRESULT CPropertyBar::OnCommandHelp(LPARAM helpId) {
    unsigned id = static_cast<unsigned>(helpId);
    // An explicit topic wins; 0 falls back to the page's own. The result is 0 when neither gives a
    // topic.
    if (id == 0 && m_helpNumber != 0)
        id = GetHelpTopic();
    if (id == 0)
        return 0;
    HelpViewer::ShowTopic(id);
    return 1;
}

LRESULT CPropertyBar::OnGridNotify(WPARAM code, LPARAM data) {
    if (!m_source)
        return 0;
    // The code decides what data points to, so each cast must match its code. Edit changes carry a
    // structure around the item, and codes not listed count as a modification of the item.
    switch (code) {
    case XTP_PGN_SELECTION_CHANGED:
        return m_source->SelectionChanged(code, reinterpret_cast<CXTPPropertyGridItem*>(data));
    case XTP_PGN_INPLACEBUTTONDOWN:
        return m_source->OnLButtonDown(code, reinterpret_cast<CXTPPropertyGridInplaceButton*>(data));
    case XTP_PGN_EDIT_CHANGED: {
        auto* edit = reinterpret_cast<XTP_PROPERTYGRID_NOTIFYEDIT*>(data);
        return m_source->PropertyModified(code, edit ? edit->pItem : nullptr);
    }
    default:
        return m_source->PropertyModified(code, reinterpret_cast<CXTPPropertyGridItem*>(data));
    }
}

LRESULT CPropertyBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        // The base class handles the new size first, because the layout reads the widget's width
        // and height.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        LayoutChildren();
        return r;
    }
    case XTPWM_PROPERTYGRID_NOTIFY:
        return OnGridNotify(wParam, lParam);
    case kWmCommandHelp:
        return OnCommandHelp(lParam);
    case kMsgSplitterMoved:
        OnSplitterMoved();
        return 1;
    case kWmIdleUpdateCmdUi:
        UpdateToolbar();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
