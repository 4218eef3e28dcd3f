// The Workspace pane's window: its trees, caption line and search box, and
// what it hands to the object browser.
#include "shell/WorkspacePane.h"

#include "browser/BrowserGroups.h"
#include "browser/IObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceEvents.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

#include <QVBoxLayout>
#include <tuple>

#include <algorithm>
#include <cctype>
#include <type_traits>

namespace shell {

namespace {

// Hosts two trees in a splitter, the groups above and the devices below, and passes their
// notifications, commands and messages on to the object browser. CreateWidget has to run before
// OnCreate, which puts the trees, the caption and the search box into the splitter made there and
// then attaches the browser. The caption's lasting text is kept in m_captionText; searches and
// path choices write over it on screen alone, so ShowCaptionLine can bring it back. The pane also
// works without a browser: the calls to it are guarded.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Blanks are spaces and tabs. Text made of nothing else has to be caught first, because substr
// would throw when given npos as its start. For "  r1 " the first character kept is at 2 and the
// last at 3, so two characters are taken.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Compares without regard to case, in two passes, so that a full match wins over a partial one
// standing earlier: with the names "core10" and "core1", the text "CORE1 " gives index 1, not 0.
// Blank text is turned away first, since an empty string is found inside every name. Among several
// partial matches the first in the list wins.
std::optional<size_t> FindDeviceByName(const std::vector<std::string>& names, const std::string& text) {
    const std::string wanted = Lower(Trimmed(text));
    if (wanted.empty())
        return std::nullopt;
    for (size_t i = 0; i < names.size(); ++i)
        if (Lower(names[i]) == wanted)
            return i;
    for (size_t i = 0; i < names.size(); ++i)
        if (Lower(names[i]).find(wanted) != std::string::npos)
            return i;
    return std::nullopt;
}

} // namespace shell

namespace {

// The workspace's group of that id as the store has it now; none when it
// is not (or no longer) there.
template <class Group> std::optional<Group> StoredGroup(QVGuid2 id) {
    if constexpr (std::is_same_v<Group, DeviceList>)
        return browser::ReadWorkspaceDeviceGroup(id);
    else
        return browser::ReadWorkspaceLinkGroup(id);
}

// Tells the browser of a group added (0), removed (1) or changed (2). A
// removed group has left the store already: the browser finds its item by
// the id.
template <class Group, class Browser>
void TellGroupChange(Browser& browser, QVGuid2 id, LPARAM change, void (Browser::*add)(const Group&),
                     void (Browser::*update)(const Group&)) {
    const std::optional<Group> group = StoredGroup<Group>(id);
    // A removal goes through even when the store has nothing for the id: a group with the id and
    // an empty name stands in. An add or a change needs the stored group and is dropped when there
    // is none.
    if (change == 1) {
        if constexpr (std::is_same_v<Group, DeviceList>)
            browser.RemoveDeviceGroupItem(group ? *group : Group(id, std::string()));
        else
            browser.RemoveLinkGroupItem(group ? *group : Group(id, std::string()));
    } else if (group && change == 0) {
        (browser.*add)(*group);
    } else if (group && change == 2) {
        (browser.*update)(*group);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CWorkspacePane, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(CWorkspacePane::kMsgRefresh, &CWorkspacePane::OnRefresh)
ON_MESSAGE(CWorkspacePane::kMsgAttachedView, &CWorkspacePane::OnAttachedView)
ON_MESSAGE(CWorkspacePane::kMsgDeviceGroup, &CWorkspacePane::OnDeviceGroupChanged)
ON_MESSAGE(CWorkspacePane::kMsgLinkGroup, &CWorkspacePane::OnLinkGroupChanged)
END_MESSAGE_MAP()

CWorkspacePane::CWorkspacePane(IObjectBrowser* browser)
    : m_browser(browser), m_subscriber(std::make_unique<Subscriber>(*this)) {
    EventDispatcher::Instance()->Register(workspace_events::kPublisher, m_subscriber.get());
}

CWorkspacePane::~CWorkspacePane() {
    // The dispatcher was given a raw pointer to a subscriber that this pane owns, so it has to be
    // taken out before the members are destroyed.
    EventDispatcher::Instance()->UnRegister(m_subscriber.get());
    // Withdraws the pane only if it is still the registered one, so another pane that has taken
    // the place stays. OnDestroy does the same; whichever runs second finds nothing left to do.
    if (BenchpanelCenter::Instance()->GetWorkspacePane() == this)
        BenchpanelCenter::Instance()->SetWorkspacePane(nullptr);
}

// Opening and closing decide whether the caption line shows the stored caption or the text for no
// workspace, so the line is worked out again once either has been done.
void CWorkspacePane::Subscriber::OnPublishAfter(PublishData data) {
    if (data.nCode == workspace_events::kOpening || data.nCode == workspace_events::kClosing)
        m_pane.ShowCaptionLine();
}

QWidget* CWorkspacePane::CreateWidget(QWidget* parent, DWORD) {
    auto* window = new QWidget(parent);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, window);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);
    return window;
}

int CWorkspacePane::OnCreate(LPCREATESTRUCT) {
    // The trees are the pane's children (their notifications come here);
    // their widgets sit in the splitter.
    const DWORD style =
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    // Returning -1 makes the creation of the window fail. At this point the pane has not yet been
    // made known to BenchpanelCenter or attached to the browser, so neither has to be undone.
    if (!m_groupTree.Create(style, CRect(0, 0, 200, 150), this, kGroupTreeId) ||
        !m_deviceTree.Create(style, CRect(0, 0, 200, 250), this, kDeviceTreeId))
        return -1;
    auto* lower = new QWidget(m_splitter);
    auto* column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(2);
    m_caption = new QLabel(lower);
    m_caption->setObjectName("DeviceListCaption");
    m_caption->setTextFormat(Qt::PlainText);
    // A long caption is cut at the pane's edge; it never widens the pane.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_caption->setMinimumWidth(0);
    ShowCaptionLine();
    m_search = new QLineEdit(lower);
    m_search->setObjectName("DeviceSearch");
    m_search->setPlaceholderText("Search a device by host name");
    m_search->setClearButtonEnabled(true);
    QObject::connect(m_search, &QLineEdit::returnPressed, m_search,
                     [this] { SearchDevice(m_search->text().toStdString()); });
    m_pathButtons = new QWidget(lower);
    auto* row = new QHBoxLayout(m_pathButtons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const auto& [command, text, tip] :
         {std::tuple{kCmdPathSource, "Path Source", "Set the chosen device as the source of a path"},
          std::tuple{kCmdPathDestination, "Path Destination",
                     "Set the chosen device as the destination of a path"}}) {
        auto* button = new QToolButton(m_pathButtons);
        button->setText(text);
        button->setToolTip(tip);
        button->setObjectName(command == kCmdPathSource ? "PathSource" : "PathDestination");
        // A plain copy for the lambda to capture, because C++17 does not allow a structured
        // binding to be captured.
        const UINT id = command;
        QObject::connect(button, &QToolButton::clicked, button, [this, id] { SetPathEndpoint(id); });
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addWidget(m_caption);
    column->addWidget(m_search);
    column->addWidget(m_pathButtons);
    // The stretch of 1 gives the tree the spare height of the column, while the caption, search
    // box and buttons keep to the height they need.
    column->addWidget(m_deviceTree.GetWidget(), 1);
    m_splitter->addWidget(m_groupTree.GetWidget());
    m_splitter->addWidget(lower);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    BenchpanelCenter::Instance()->SetWorkspacePane(this);
    // Both trees and the caption exist by now, so whatever the browser does to them while
    // attaching has something to work on. Once set, m_attached keeps another run of OnCreate from
    // attaching a second time.
    if (m_browser && !m_attached) {
        m_attached = true;
        m_browser->Attach(this, &m_groupTree, &m_deviceTree);
        // A workspace open already shows at once.
        if (CBaseline::Instance())
            m_browser->Refresh();
    }
    return 0;
}

void CWorkspacePane::OnDestroy() {
    if (BenchpanelCenter::Instance()->GetWorkspacePane() == this)
        BenchpanelCenter::Instance()->SetWorkspacePane(nullptr);
}

// The text is kept even when it cannot be shown yet, because the label is not made or no workspace
// is open; a later ShowCaptionLine picks it up.
void CWorkspacePane::ShowDeviceListCaption(const std::string& caption) {
    m_captionText = caption;
    ShowCaptionLine();
}

void CWorkspacePane::ShowCaptionLine() {
    if (m_caption)
        m_caption->setText(QString::fromStdString(CBaseline::Instance() ? m_captionText : kNoWorkspace));
}

// Reads the label itself, so while the message of a search or a path choice is showing, that
// message comes back and not the stored caption.
std::string CWorkspacePane::CaptionLine() const {
    return m_caption ? m_caption->text().toStdString() : std::string();
}

// A value of zero or more in m_ownImageBase goes before the browser's answer. With neither to go
// by the base is 0, and items whose image is 0 or higher then do not count as devices in
// DeviceItems.
int CWorkspacePane::OwnImageBase() const {
    if (m_ownImageBase >= 0)
        return m_ownImageBase;
    return m_browser ? m_browser->GetOwnImageBase() : 0;
}

// Walks exactly two levels: the top items are folders and their children the candidates. A child
// is a device when its image number lies below the own-image base: with a base of 40, image 12 is
// taken and image 40 left out. Constness is cast away to call the tree's getters; nothing is
// changed through it.
std::vector<HTREEITEM> CWorkspacePane::DeviceItems() const {
    std::vector<HTREEITEM> devices;
    const int own = OwnImageBase();
    auto& tree = const_cast<CXTPTreeCtrl&>(m_deviceTree);
    for (HTREEITEM folder = tree.GetRootItem(); folder; folder = tree.GetNextSiblingItem(folder))
        for (HTREEITEM item = tree.GetChildItem(folder); item; item = tree.GetNextSiblingItem(item)) {
            int image = 0, selected = 0;
            tree.GetItemImage(item, image, selected);
            if (image < own)
                devices.push_back(item);
        }
    return devices;
}

// The names are gathered in the order of the items, so the index found among the names also picks
// the item. Returns null when nothing matches.
HTREEITEM CWorkspacePane::FindDevice(const std::string& text) const {
    const std::vector<HTREEITEM> items = DeviceItems();
    std::vector<std::string> names;
    for (HTREEITEM item : items)
        names.push_back(const_cast<CXTPTreeCtrl&>(m_deviceTree).GetItemText(item).str());
    const std::optional<size_t> found = shell::FindDeviceByName(names, text);
    return found ? items[*found] : nullptr;
}

// Looks first in the devices on show, then in the whole workspace, where a match makes it switch
// to the sites root and look again. True means that the device has been selected and scrolled into
// view; false leaves the caption telling why, unless the browser or the tree is missing, when
// nothing is touched.
bool CWorkspacePane::SearchDevice(const std::string& text) {
    if (!m_browser || m_deviceTree.GetSafeHwnd() == nullptr)
        return false;
    HTREEITEM device = FindDevice(text);
    // A device the list does not show may be elsewhere in the workspace: the
    // list of every device is looked at before the engineer is told.
    if (device == nullptr && m_browser->GetSelectedItemType() != kGroupItemSitesRoot &&
        CBaseline::Instance()) {
        std::vector<std::string> names;
        if (const GlobalDevstock* topo = CBaseline::Instance()->GetGNI())
            for (const TopoDevice& d : topo->GetDevices())
                names.push_back(d.name);
        // The names are tried before the group selection is moved, so a text that matches nothing
        // in the workspace leaves the engineer's group chosen. After the move FindDevice has to
        // run again, because it reads the items from the device tree.
        if (shell::FindDeviceByName(names, text))
            for (HTREEITEM top = m_groupTree.GetRootItem(); top; top = m_groupTree.GetNextSiblingItem(top))
                if (m_browser->GetItemType(top) == kGroupItemSitesRoot) {
                    m_browser->SelectGroupItem(top);
                    device = FindDevice(text);
                    break;
                }
    }
    if (device == nullptr) {
        const QString wanted = QString::fromStdString(text).trimmed();
        // An empty search is not reported as a failed one; it clears an earlier message by
        // bringing the usual caption back.
        if (wanted.isEmpty())
            ShowCaptionLine();
        else if (m_caption)
            m_caption->setText(QString::fromUtf8(kNoMatch).arg(wanted));
        return false;
    }
    if (m_caption)
        ShowCaptionLine();
    // The tree can hold several selected items; the old ones are dropped so that the found device
    // is the one left.
    m_deviceTree.SelectAll(FALSE);
    m_deviceTree.SelectItem(device);
    m_deviceTree.EnsureVisible(device);
    return true;
}

// ---- what the trees tell ------------------------------------------------

BOOL CWorkspacePane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr == nullptr || m_browser == nullptr)
        return CWnd::OnNotify(wParam, lParam, pResult);
    // The result is gathered in a local, because pResult may be null, and is handed over only when
    // one of the two trees' handlers took the notification. Otherwise CWnd gets it unchanged.
    LRESULT result = 0;
    bool handled = false;
    if (hdr->idFrom == kGroupTreeId)
        handled = NotifyGroupTree(hdr, &result);
    else if (hdr->idFrom == kDeviceTreeId)
        handled = NotifyDeviceTree(hdr, &result);
    if (!handled)
        return CWnd::OnNotify(wParam, lParam, pResult);
    if (pResult)
        *pResult = result;
    return TRUE;
}

bool CWorkspacePane::NotifyGroupTree(NMHDR* hdr, LRESULT* result) {
    switch (hdr->code) {
    case NM_CLICK:
        m_browser->OnGroupTreeClick(hdr, result);
        return true;
    case NM_DBLCLK:
        m_browser->OnGroupTreeDblClick(hdr, result);
        return true;
    case NM_RCLICK:
        m_browser->OnGroupTreeContextMenu(hdr, result);
        return true;
    case TVN_BEGINDRAG:
        m_browser->OnGroupTreeBeginDrag(hdr, result);
        return true;
    case TVN_SELCHANGED: {
        // Moving through the groups with the keys chooses each as a click does.
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        // Mouse clicks already arrive as NM_CLICK, and a selection made by code does not carry
        // TVC_BYKEYBOARD, so neither chooses the group a second time here. The notification still
        // counts as handled in those cases.
        if (nm->action == TVC_BYKEYBOARD && nm->itemNew.hItem != nullptr)
            m_browser->SelectGroupItem(nm->itemNew.hItem);
        return true;
    }
    default:
        return false;
    }
}

bool CWorkspacePane::NotifyDeviceTree(NMHDR* hdr, LRESULT* result) {
    switch (hdr->code) {
    case NM_DBLCLK:
        m_browser->OnDeviceTreeDblClick(hdr, result);
        return true;
    case NM_RCLICK:
        m_browser->OnDeviceTreeContextMenu(hdr, result);
        return true;
    case TVN_SELCHANGED:
        m_browser->OnDeviceTreeSelChanged(hdr, result);
        return true;
    case TVN_BEGINDRAG:
        m_browser->OnDeviceTreeBeginDrag(hdr, result);
        return true;
    case TVN_ITEMEXPANDING:
        m_browser->OnDeviceTreeItemExpanding(hdr, result);
        return true;
    default:
        return false;
    }
}

// ---- the browser's menus and messages --------------------------------------

BOOL CWorkspacePane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // MFC sends both the running of a command and the updating of its menu item through here, so
    // the browser gets the first chance at each.
    if (m_browser && m_browser->RouteCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The menus' commands that the browser leaves (the frame's own among them)
// are the main window's.
BOOL CWorkspacePane::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* main = AfxGetMainWnd();
    // A non-zero lParam marks a command that comes from a control, which is not passed on. If the
    // pane were the main window itself, the send below would come straight back here without end.
    if (main == nullptr || main == this || lParam != 0)
        return FALSE;
    main->SendMessage(WM_COMMAND, wParam, 0);
    return TRUE;
}

LRESULT CWorkspacePane::OnRefresh(WPARAM, LPARAM) {
    if (m_browser)
        m_browser->Refresh();
    return 0;
}

// The pane shows no search view of its own besides the device list: it
// shows the browser's caption again.
LRESULT CWorkspacePane::OnAttachedView(WPARAM, LPARAM) {
    if (m_browser) {
        CString caption;
        m_browser->GetDeviceListCaption(caption);
        ShowDeviceListCaption(caption.str());
    }
    return 0;
}

LRESULT CWorkspacePane::OnDeviceGroupChanged(WPARAM wParam, LPARAM lParam) {
    // wParam carries the group's id and lParam the kind of change. Without an open workspace there
    // is no store to read the group from, so the message is dropped.
    if (m_browser && CBaseline::Instance())
        TellGroupChange<DeviceList>(*m_browser, QVGuid2(static_cast<std::uint64_t>(wParam)), lParam,
                                    &IObjectBrowser::AddDeviceGroupItem,
                                    &IObjectBrowser::UpdateDeviceGroupItem);
    return 0;
}

LRESULT CWorkspacePane::OnLinkGroupChanged(WPARAM wParam, LPARAM lParam) {
    if (m_browser && CBaseline::Instance())
        TellGroupChange<LinkGroup>(*m_browser, QVGuid2(static_cast<std::uint64_t>(wParam)), lParam,
                                   &IObjectBrowser::AddLinkGroupItem, &IObjectBrowser::UpdateLinkGroupItem);
    return 0;
}

void CWorkspacePane::SetPathEndpoint(UINT command) {
    // The device of the chosen item: the item under its type folder that
    // holds it (an interface stands for its device).
    HTREEITEM item = m_deviceTree.GetSelectedItem();
    // Climbs while the item still has a grandparent. From an interface under R1 under a type
    // folder it goes up once, to R1; R1 has the folder as parent and nothing above that, so the
    // loop stops. A folder chosen by itself has no parent and is refused below.
    while (item && m_deviceTree.GetParentItem(item) &&
           m_deviceTree.GetParentItem(m_deviceTree.GetParentItem(item)))
        item = m_deviceTree.GetParentItem(item);
    // The browser is asked last, so its command runs only when there is a device to run it for. An
    // answer of 0 counts as a refusal, and the endpoints chosen earlier stay as they were.
    if (!m_browser || !item || !m_deviceTree.GetParentItem(item) ||
        m_browser->OnPathEndpointCommand(command) == 0) {
        if (m_caption)
            m_caption->setText(kPathNoDevice);
        return;
    }
    const QString device = QString::fromStdString(m_deviceTree.GetItemText(item).str());
    (command == kCmdPathSource ? m_pathSource : m_pathDestination) = device.toStdString();
    if (!m_caption)
        return;
    // Choosing R1 as source shows the message for the source alone; choosing R2 as destination
    // afterwards shows both. The two names go into a single arg call, so a name that happens to
    // hold something like %2 is not taken for a place to fill.
    if (!m_pathSource.empty() && !m_pathDestination.empty())
        m_caption->setText(
            QString::fromUtf8(kPathBothSet)
                .arg(QString::fromStdString(m_pathSource), QString::fromStdString(m_pathDestination)));
    else
        m_caption->setText(
            QString::fromUtf8(command == kCmdPathSource ? kPathSourceSet : kPathDestinationSet).arg(device));
}
