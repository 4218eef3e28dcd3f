// The command icons that creation registers after the panes exist: icons of
// the resource library given to other commands, and the device commands
// shown with the symbol of the devices they concern.
#include "shell/MainFrm.h"

#include "corelib/QVDeviceFactory.h"
#include "resdeck/Resdeck.h"
#include "xtp/CommandBars.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CSymbolManager.h"
#endif

#include <QIcon>
#include <QPixmap>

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
}

void CMainFrame::RegisterDeviceTypeCommandIcons() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (!commandBars_)
        return;
    for (const DeviceTypeIcon& icon : DeviceTypeCommandIcons())
        commandBars_->SetIcon(icon.command, SymbolIcon(icon.deviceType));
#endif
}
