/*
 * Lets the engineer choose the blocks of a document and the options they need, and turns the
 * choice into a request. The controls and the members exchange values through DoDataExchange: the
 * members fill the controls when the dialog opens, and OnOK reads them back, checks them and
 * builds the block list and the options. While the dialog is open, clicks only grey or enable
 * fields, judged by the live check boxes. Fill hands over what OnOK stored, so it belongs after a
 * DoModal that returned IDOK.
 */
#include "docpanel/CDocBlocksDlg.h"

#include "docpanel/DocpanelTexts.h"

#include "dataport/QVDataFolderManager.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <filesystem>
#include <set>

using docpanel::DocBlock;

namespace {

// Frames around fields send no commands.
constexpr UINT kFrameId = 0xFFFF;

// The workspace's data folders that exist on disk, each path once (the
// baseline of a local workspace is its configuration folder).
std::vector<docpanel::DocDataFolder> WorkspaceDataFolders() {
    std::vector<docpanel::DocDataFolder> out;
    std::set<std::string> paths;
    for (QVDataFolder* f : QVDataFolderManager::Instance()->GetAllDataFolders()) {
        std::error_code ec;
        // The order of the tests matters: a path is entered in the set only once it is known to be
        // a directory, and the error code keeps an unreadable path from throwing. Paths are
        // compared as text, so two spellings of one directory stay two entries.
        if (!f || !std::filesystem::is_directory(f->GetPath(), ec) || !paths.insert(f->GetPath()).second)
            continue;
        out.push_back({f->GetPath(), f->GetDisplayName()});
    }
    return out;
}

} // namespace

// The block check boxes share one handler through a range of IDs whose last one is included, hence
// the minus one: twelve blocks take IDC_FIRST_BLOCK to IDC_FIRST_BLOCK + 11. The IDs in that range
// must stay free of other controls.
IMPLEMENT_DYNAMIC(CDocBlocksDlg, CDialog)

BEGIN_MESSAGE_MAP(CDocBlocksDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, CDocBlocksDlg::IDC_FIRST_BLOCK,
                 CDocBlocksDlg::IDC_FIRST_BLOCK + std::size(docpanel::kAllBlocks) - 1,
                 &CDocBlocksDlg::OnBlockClicked)
ON_BN_CLICKED(CDocBlocksDlg::IDC_PORTS_ALL, &CDocBlocksDlg::OnPortsAllClicked)
END_MESSAGE_MAP()

CDocBlocksDlg::CDocBlocksDlg(const std::string& title, CWnd* parent)
    : CDialog(IDD, parent), m_title(title.c_str()) {
    for (int& c : m_checks)
        c = 1;
    m_commands = docpanel::kAllCommands;
}

// Takes only the title and whether there are device groups; the other defaults come from the
// constructor it delegates to.
CDocBlocksDlg::CDocBlocksDlg(const docpanel::DocRequest& request, CWnd* parent)
    : CDocBlocksDlg(request.title, parent) {
    m_hasGroups = !request.groups.empty();
}

// Places the controls in two columns, with "top" running down the left and "y" down the right.
// Each step of "y" past a frame must match that frame's height: the switch port frame runs from 54
// to 188, and the next one starts at 198.
void CDocBlocksDlg::BuildLayout() {
    using namespace docpanel;
    SetWindowText(kChooserTitle);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD check = child | WS_TABSTOP | BS_AUTOCHECKBOX;
    const DWORD edit = child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    const DWORD list = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    const int width = 780, line = 26, left = 20, right = 320, end = width - 20;
    m_titleLabel.Create("Title:", child, RECT{left, 20, left + 60, 20 + line}, this);
    m_titleEdit.Create(edit, RECT{left + 60, 18, end, 18 + line}, this, IDC_TITLE);

    // The blocks down the left.
    int top = 20 + line + 14;
    // The index ties a box to its block: box i shows kAllBlocks[i], has the ID IDC_FIRST_BLOCK + i
    // and is exchanged with m_checks[i].
    for (int i = 0; i < kBlockCount; ++i, top += line)
        m_boxes[i].Create(BlockCaption(kAllBlocks[i]), check,
                          RECT{left + 10, top, right - 10, top + line - 2}, this, IDC_FIRST_BLOCK + i);
    top += 6;
    m_groupMapsBox.Create(kGroupMapsText, check, RECT{left + 10, top, right - 10, top + line - 2}, this,
                          IDC_GROUP_MAPS);
    const int leftBottom = top + line;

    // What the blocks need, down the right.
    int y = 20 + line + 8;
    m_portsFrame.Create(BlockCaption(DocBlock::SwitchPorts), child | BS_GROUPBOX,
                        RECT{right, y, end, y + 4 * line + 30}, this, kFrameId);
    y += 22;
    m_portsAllBox.Create(kPortsAllText, check, RECT{right + 12, y, end - 12, y + line - 2}, this,
                         IDC_PORTS_ALL);
    y += line;
    m_portsOnMapsBox.Create(kPortsOnMapsText, check, RECT{right + 12, y, (right + end) / 2, y + line - 2},
                            this, IDC_PORTS_ON_MAPS);
    m_portsLanBox.Create(kPortsLanText, check, RECT{(right + end) / 2, y, end - 12, y + line - 2}, this,
                         IDC_PORTS_LAN);
    y += line;
    m_prefixLabel.Create(kPortsPrefixText, child, RECT{right + 12, y, end - 12, y + line - 4}, this);
    y += line - 4;
    m_prefixEdit.Create(edit, RECT{right + 12, y, end - 12, y + line}, this, IDC_PORT_PREFIXES);
    y += line + 22;

    const int labelWidth = 150;
    m_foldersFrame.Create("Data Folders", child | BS_GROUPBOX, RECT{right, y, end, y + 4 * line + 30}, this,
                          kFrameId);
    y += 22;
    m_firstLabel.Create(kFirstFolderText, child, RECT{right + 12, y, right + 12 + labelWidth, y + line},
                        this);
    // The height of a drop-down list includes its opened part, so 200 does not cover the rows
    // below while it is closed.
    m_firstList.Create(list, RECT{right + 12 + labelWidth, y, end - 12, y + 200}, this, IDC_FIRST_FOLDER);
    y += line + 4;
    m_secondLabel.Create(kSecondFolderText, child, RECT{right + 12, y, right + 12 + labelWidth, y + line},
                         this);
    m_secondList.Create(list, RECT{right + 12 + labelWidth, y, end - 12, y + 200}, this, IDC_SECOND_FOLDER);
    y += line + 4;
    m_destinationLabel.Create(kDestinationText, child,
                              RECT{right + 12, y, right + 12 + labelWidth + 60, y + line}, this);
    m_destinationEdit.Create(edit, RECT{right + 12 + labelWidth + 60, y, end - 12, y + line}, this,
                             IDC_DESTINATION);
    y += line;
    m_folderNote.Create("", child, RECT{right + 12, y, end - 12, y + line}, this, IDC_FOLDER_NOTE);
    y += line + 16;

    m_showFrame.Create(BlockCaption(DocBlock::ShowCommands), child | BS_GROUPBOX,
                       RECT{right, y, end, y + 2 * line + 34}, this, kFrameId);
    y += 22;
    m_showFolderLabel.Create(kShowFolderText, child,
                             RECT{right + 12, y, right + 12 + labelWidth + 60, y + line}, this);
    m_showList.Create(list, RECT{right + 12 + labelWidth + 60, y, end - 12, y + 200}, this, IDC_SHOW_FOLDER);
    y += line + 4;
    m_commandsLabel.Create(kShowCommandsText, child,
                           RECT{right + 12, y, right + 12 + labelWidth + 60, y + line}, this);
    m_commandsEdit.Create(edit, RECT{right + 12 + labelWidth + 60, y, end - 12, y + line}, this,
                          IDC_SHOW_COMMANDS);
    y += line + 16;

    // The buttons go below the longer column. With twelve blocks the left ends at 404 and the
    // right at 442, so they start at 456 and the dialog is 500 high.
    top = std::max(leftBottom, y) + 14;
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{end - 180, top, end - 90, top + 28}, this,
                IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{end - 80, top, end, top + 28}, this, IDCANCEL);
    SetDialogSize(width, top + 28 + 16);
}

BOOL CDocBlocksDlg::OnInitDialog() {
    m_folders = WorkspaceDataFolders();
    for (CComboBox* list : {&m_firstList, &m_secondList, &m_showList}) {
        list->ResetContent();
        // "(none)" takes index 0, so folder i of m_folders stands at index i + 1; Folder() undoes
        // this shift.
        list->AddString("(none)");
        for (const docpanel::DocDataFolder& f : m_folders)
            list->AddString(f.name.c_str());
    }
    // The base class runs the data exchange here, which selects list entries by index, so the
    // lists must be filled before it.
    CDialog::OnInitDialog();
    if (m_folders.size() == 1)
        m_folderNote.SetWindowText(docpanel::kOneDataFolder);
    m_groupMapsBox.ShowWindow(m_hasGroups ? SW_SHOW : SW_HIDE);
    // Has to follow the exchange, because it reads the check boxes' states from the controls.
    EnableFields();
    return TRUE;
}

// Runs in both directions, members to controls and back. A list with nothing selected gives the
// index -1, which Folder() takes as no folder.
void CDocBlocksDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TITLE, m_title);
    for (int i = 0; i < kBlockCount; ++i)
        DDX_Check(pDX, IDC_FIRST_BLOCK + i, m_checks[i]);
    DDX_Check(pDX, IDC_GROUP_MAPS, m_groupMaps);
    DDX_Check(pDX, IDC_PORTS_ALL, m_portsAll);
    DDX_Check(pDX, IDC_PORTS_ON_MAPS, m_portsOnMaps);
    DDX_Check(pDX, IDC_PORTS_LAN, m_portsLan);
    DDX_Text(pDX, IDC_PORT_PREFIXES, m_prefixes);
    DDX_CBIndex(pDX, IDC_FIRST_FOLDER, m_first);
    DDX_CBIndex(pDX, IDC_SECOND_FOLDER, m_second);
    DDX_Text(pDX, IDC_DESTINATION, m_destination);
    DDX_CBIndex(pDX, IDC_SHOW_FOLDER, m_show);
    DDX_Text(pDX, IDC_SHOW_COMMANDS, m_commands);
}

// Reads the control and not m_checks, which lags behind the clicks until the next exchange.
bool CDocBlocksDlg::Checked(DocBlock block) const {
    for (int i = 0; i < kBlockCount; ++i)
        if (docpanel::kAllBlocks[i] == block)
            return m_boxes[i].GetCheck() == 1;
    return false;
}

// Greys what the checked blocks do not use. Greying clears nothing: a disabled field keeps its
// value, and OnOK still reads it.
void CDocBlocksDlg::EnableFields() {
    const bool ports = Checked(DocBlock::SwitchPorts);
    // The port filters count only while "all ports" is off, so they need both the block and that
    // box.
    const bool filters = ports && m_portsAllBox.GetCheck() != 1;
    const bool propagation = Checked(DocBlock::RoutePropagation);
    // Two blocks share the folder pair, so it stays enabled while either is checked; the
    // destination serves route propagation alone.
    const bool folders = propagation || Checked(DocBlock::ConfigChanges);
    const bool show = Checked(DocBlock::ShowCommands);
    m_portsAllBox.EnableWindow(ports);
    for (CWnd* w :
         std::initializer_list<CWnd*>{&m_portsOnMapsBox, &m_portsLanBox, &m_prefixLabel, &m_prefixEdit})
        w->EnableWindow(filters);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_firstLabel, &m_firstList, &m_secondLabel, &m_secondList})
        w->EnableWindow(folders);
    m_destinationLabel.EnableWindow(propagation);
    m_destinationEdit.EnableWindow(propagation);
    for (CWnd* w :
         std::initializer_list<CWnd*>{&m_showFolderLabel, &m_showList, &m_commandsLabel, &m_commandsEdit})
        w->EnableWindow(show);
    m_groupMapsBox.EnableWindow(m_hasGroups);
}

void CDocBlocksDlg::OnBlockClicked(UINT) {
    EnableFields();
}

void CDocBlocksDlg::OnPortsAllClicked() {
    EnableFields();
}

// Turns a list index into a folder. With two folders, index 2 gives m_folders[1], while 0, -1 and
// 3 give an empty folder, whose empty path means none was chosen.
docpanel::DocDataFolder CDocBlocksDlg::Folder(int index) const {
    return index >= 1 && index <= static_cast<int>(m_folders.size())
               ? m_folders[static_cast<std::size_t>(index - 1)]
               : docpanel::DocDataFolder{};
}

// Each early return leaves the dialog open with the entries as they are; only EndDialog closes it.
void CDocBlocksDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // An earlier OK may have filled the list and then been refused, so it starts afresh. Walking
    // by index keeps the blocks in document order.
    m_blocks.clear();
    for (int i = 0; i < kBlockCount; ++i)
        if (m_checks[i] == 1)
            m_blocks.push_back(docpanel::kAllBlocks[i]);
    if (m_blocks.empty()) {
        AfxMessageBox(docpanel::kNothingChosen, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Fields not set below keep their defaults, such as manyDevices at 200.
    docpanel::DocOptions o;
    o.groupMaps = m_hasGroups && m_groupMaps == 1;
    o.allPorts = m_portsAll == 1;
    // With all ports taken, the filters are dropped even if their boxes are still checked or a
    // prefix is still typed.
    o.portsOnMaps = !o.allPorts && m_portsOnMaps == 1;
    o.lanPorts = !o.allPorts && m_portsLan == 1;
    o.portPrefixes = o.allPorts ? std::string() : std::string(m_prefixes.GetString());
    o.firstFolder = Folder(m_first);
    o.secondFolder = Folder(m_second);
    o.destination = m_destination.GetString();
    o.destination.erase(0, o.destination.find_first_not_of(" \t"));
    o.destination.erase(o.destination.find_last_not_of(" \t") + 1);
    o.showFolder = Folder(m_show);
    o.showCommands = m_commands.GetString();
    // A blank entry means all commands; any other text is passed on as typed, outer blanks
    // included.
    if (o.showCommands.find_first_not_of(" \t") == std::string::npos)
        o.showCommands = docpanel::kAllCommands;
    const bool compares =
        std::find(m_blocks.begin(), m_blocks.end(), DocBlock::ConfigChanges) != m_blocks.end();
    // Only configuration changes refuse the same folder twice; route propagation alone accepts it.
    // Two empty choices also pass, since the first path must be set for the test to hold.
    if (compares && !o.firstFolder.path.empty() && o.firstFolder.path == o.secondFolder.path) {
        AfxMessageBox(docpanel::kSameFolders, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_options = o;
    EndDialog(IDOK);
}

// An emptied title leaves the request's own in place, while the blocks and options are replaced
// whole. The maps, groups, workspace and parent window are not touched.
void CDocBlocksDlg::Fill(docpanel::DocRequest& request) const {
    request.blocks = m_blocks;
    if (!m_title.IsEmpty())
        request.title = m_title.GetString();
    request.options = m_options;
}
