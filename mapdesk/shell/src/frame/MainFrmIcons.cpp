// The command icons: the table that creation registers before any bar
// exists, and those it registers after the panes exist (icons of the
// resource library given to other commands, and the device commands shown
// with the symbol of the devices they concern).
#include "shell/MainFrm.h"

#include "shell/FrameWorkspaceCommandIds.h"

#include "corelib/QVDeviceFactory.h"
#include "resdeck/Resdeck.h"
#include "xtp/CommandBars.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CSymbolManager.h"
#include "mapcommands/MapCmdTargets.h"
#endif

#include <QIcon>
#include <QPixmap>

#include <iterator>
#include <utility>

namespace {

// Icon resource, command.
constexpr std::pair<UINT, UINT> kResourceIcons[] = {
    {2653, 2657},  {1438, 33573}, {1437, 33540}, {6341, 34235}, {2652, 33574}, {3471, 33830},
    {4176, 34406}, {3472, 33831}, {2654, 33572}, {1641, 33583}, {1439, 33576}, {3672, 33354},
    {3999, 32827}, {3993, 34166}, {3798, 32985}, {4022, 34150}, {4043, 34823},
};

#ifdef MAPDESK_SHELL_HAS_MAPS
QIcon SymbolIcon(int type) {
    return QIcon(QPixmap::fromImage(canvas::CSymbolManager::Instance().GetSymbolOrDefault(type).Picture(24)));
}
#endif

} // namespace

std::vector<CMainFrame::DeviceTypeIcon> CMainFrame::DeviceTypeCommandIcons() {
    // A main type gives its icon only when it has sub types; by default the
    // icon of its first one. Type 1004 always gives its own icon.
    struct Rule {
        int type;
        std::vector<UINT> commands;
        enum { FirstSubType, MainType, Always } source;
    };
    static const Rule rules[] = {
        {1000, {6541, 34110}, Rule::FirstSubType}, {1001, {34111}, Rule::MainType},
        {1009, {34112}, Rule::FirstSubType},       {1002, {34113}, Rule::FirstSubType},
        {1030, {34124}, Rule::FirstSubType},       {1004, {34126}, Rule::Always},
        {1007, {34121}, Rule::FirstSubType},       {1008, {34122}, Rule::FirstSubType},
        {1024, {34125}, Rule::FirstSubType},
    };
    std::vector<DeviceTypeIcon> icons;
    for (const Rule& r : rules) {
        int iconType = r.type;
        if (r.source != Rule::Always) {
            const std::vector<int> subTypes = QVDeviceFactory::Instance()->GetSubTypes(r.type);
            if (subTypes.empty())
                continue;
            if (r.source == Rule::FirstSubType)
                iconType = subTypes.front();
        }
        for (UINT command : r.commands)
            icons.push_back({command, iconType});
    }
    return icons;
}

void CMainFrame::RegisterResourceCommandIcons() {
    if (!commandBars_)
        return;
    commandBars_->SetIcon(2657, QIcon());
    for (const auto& [icon, command] : kResourceIcons)
        commandBars_->SetIcon(command, resdeck::Icon(icon));
    commandBars_->SetIcon(6541, QIcon());
    // The draw button's ellipse and line, with the pictures the button
    // shows for their shapes.
    commandBars_->SetIcon(33538, resdeck::Icon(1438));
    commandBars_->SetIcon(33539, resdeck::Icon(1435));
}

void CMainFrame::RegisterDeviceTypeCommandIcons() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (!commandBars_)
        return;
    for (const DeviceTypeIcon& icon : DeviceTypeCommandIcons())
        commandBars_->SetIcon(icon.command, SymbolIcon(icon.deviceType));
#endif
}

namespace {

// The command icons, as (icon resource, command) pairs. A command named
// twice shows the icon of its later row.
constexpr std::pair<UINT, UINT> kCommandIcons[] = {
    // First rows of the commands registered twice.
    {3630, 3630},
    {32823, 32823},
    {32824, 32824},
    {57607, 57607},
    {6686, 6686},
    {4105, 4105},
    {33094, 33094},
    {33095, 33095},
    // Help, About and the ribbon's own buttons.
    {57664, 57670},
    {4064, 57664},
    {4121, 9164},
    {4122, 9163},
    {33021, 33021},
    {33003, 33003},
    {33022, 33022},
    {34270, 34270},
    {33030, 33030},
    {33899, 33899},
    // Files, edits and printing.
    {32987, 32987},
    {32986, 32986},
    {33898, 33898},
    {57665, 57665},
    {57602, 57602},
    {57606, 57606},
    {57609, 57609},
    {32893, 32893},
    {32871, 32871},
    {221, 221},
    {222, 222},
    {223, 223},
    {224, 224},
    {32981, 32981},
    {32948, 32948},
    {242, 242},
    {32954, 32954},
    {33019, 33019},
    {33020, 33020},
    {33010, 33010},
    {32794, 32794},
    {34366, 34366},
    {34756, 34756},
    {34340, 34340},
    {34891, 34891},
    {34892, 34892},
    {33922, 33922},
    // Maps.
    {32792, 32792},
    {34707, 34707},
    {3976, 3976},
    {33566, 33566},
    {33511, 33511},
    {32887, 32887},
    {6693, 6693},
    {34250, 34250},
    {34251, 34251},
    {34252, 34252},
    {33536, 33536},
    {33836, 33836},
    {34165, 34165},
    {32868, 32868},
    // Live network, discovery, benchmark and show commands.
    {33093, 33093},
    {116, 116},
    {32943, 32943},
    {33784, 33784},
    {6697, 6697},
    {6696, 6696},
    {6685, 6685},
    {33840, 33840},
    {34037, 34037},
    {6704, 6704},
    {34022, 34022},
    {1664, 1664},
    {1665, 1665},
    {33096, 33096},
    {33072, 33072},
    {57714, 57714},
    {4037, 4037},
    {4039, 4039},
    {4030, 4030},
    // Paths and route tables.
    {32911, 32911},
    {33913, 33913},
    {34706, 34706},
    {33057, 33057},
    {3892, 33604},
    {34704, 34704},
    {33138, 33138},
    {33156, 33156},
    {33157, 33157},
    {34136, 34136},
    {4001, 4001},
    {112, 112},
    {33607, 33607},
    {33606, 33606},
    // Layer 2 and monitoring.
    {33358, 33358},
    {33397, 33397},
    {34000, 34000},
    {33666, 33666},
    {33370, 33370},
    {1666, 1666},
    {33011, 33011},
    {34431, 34431},
    {33012, 33012},
    {33014, 33014},
    {33018, 33018},
    {33023, 33023},
    {33110, 33110},
    // Workspaces, imports, procedures and tab groups.
    {32793, 32793},
    {33004, 33004},
    {32918, 32918},
    {33902, 33902},
    {33134, 33134},
    {34084, 34084},
    {34085, 34085},
    {33151, 33151},
    {32944, 32944},
    {33742, 33742},
    {33743, 33743},
    {34470, 34470},
    {34530, 34530},
    {34541, 34541},
    {34532, 34532},
    {9158, 9158},
    {9157, 9157},
    {33598, 33598},
    // Commands whose pictures creation sets again later (large pictures,
    // the drawing strip, the icons of creation's second half).
    {33065, 33065},
    {33158, 33158},
    {34817, 34817},
    {34823, 34823},
    {2657, 2657},
    {34166, 34166},
    {32827, 32827},
    {34150, 34150},
    {33354, 33354},
    {34238, 34238},
    {34243, 34243},
    {34244, 34244},
    {34245, 34245},
    {34246, 34246},
    {32867, 32867},
    {32866, 32866},
    {32869, 32869},
    {32870, 32870},
    {34241, 34241},
    // Icon sizes, icons, labels and the text colour of the selection; the
    // configuration copy into a new master page.
    {34255, 34255},
    {34256, 34256},
    {34257, 34257},
    {34097, 34097},
    {32899, 32899},
    {34253, 34253},
    {34824, 34824},
    // Workspace data and map updates.
    {33132, 33132},
    {33589, 33589},
    {34445, 34445},
    {34446, 34446},
    {34050, 34050},
    // Later rows of the commands registered twice.
    {4007, 3630},
    {32823, 32823},
    {32824, 32824},
    {4010, 57607},
    {34251, 6686},
    {4105, 4105},
    {33743, 33094},
    {33742, 33095},
};

// The drawing bar's commands, in the order of their images in strip 34296.
static_assert(std::size(kCommandIcons) == 162);

constexpr UINT kDrawingStripCommands[] = {34238, 34243, 34244, 34245, 34246,
                                          32867, 32866, 32869, 32870, 34241};

} // namespace

const std::vector<std::pair<UINT, UINT>>& CMainFrame::CommandIconTable() {
    static const std::vector<std::pair<UINT, UINT>> table(std::begin(kCommandIcons), std::end(kCommandIcons));
    return table;
}

void CMainFrame::LoadCommandIcons() {
    commandBars_ = std::make_unique<CXTPCommandBars>(this);
    for (const auto& [icon, command] : kCommandIcons)
        commandBars_->SetIcon(command, resdeck::Icon(icon));
    const QPixmap strip = resdeck::Bitmap(34296);
    for (int i = 0; i < static_cast<int>(std::size(kDrawingStripCommands)); ++i)
        commandBars_->SetIcon(kDrawingStripCommands[i], QIcon(strip.copy(i * 16, 0, 16, 16)));
    // The large pictures of the import, the wizard and discovery.
    commandBars_->SetIcon(33065, resdeck::Icon(4033));
    commandBars_->SetIcon(33158, resdeck::Icon(4029));
    commandBars_->SetIcon(34817, resdeck::Icon(4029));
    // The asset report writes files out of the workspace: the export picture.
    commandBars_->SetIcon(shell::ID_ASSET_REPORT, resdeck::Icon(33566));
    // The design filters are documents of their own.
    commandBars_->SetIcon(shell::ID_DESIGN_READER_MANAGER, resdeck::Icon(3870));
    // The port-to-protocol list is a table: the table picture.
    commandBars_->SetIcon(shell::ID_DO_NOT_SCAN_CURRENT, resdeck::Icon(33138));
    // The live network settings: the credentials picture with a gear.
    commandBars_->SetIcon(shell::ID_LIVE_NETWORK_SETTINGS, resdeck::Icon(33543));
    // The device access tables are tables of settings: the properties picture.
    commandBars_->SetIcon(shell::ID_DEVICE_ACCESS_TABLES, resdeck::Icon(34891));
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The device button shows the router it places first.
    commandBars_->SetIcon(mapcommands::ID_DRAW_DEVICE,
                          SymbolIcon(mapcommands::CMapCmdTarget::DeviceTypeOfEntry(34110)));
#endif
}
