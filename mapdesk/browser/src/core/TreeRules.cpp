/*
 * Builds the texts of tree items and reads them back, finds the place of a new item among its
 * siblings and classifies the items of the group tree. The functions work on strings and plain
 * values and share no state, so the caller reads the tree and applies the result. FindCount is the
 * common reader of counts behind CountInText and RecountText. ParseSelectionPath takes back what
 * FormatSelectionPath wrote, except for an empty list, whose empty text it refuses.
 */
#include "browser/TreeRules.h"

#include "browser/IObjectBrowser.h"

#include <QString>

#include <cctype>

namespace browser {

std::string WithCount(const std::string& name, int count) {
    return name + "(" + std::to_string(count) + ")";
}

// Everything from the first "(" on is replaced: "Router(3)" with 5 becomes "Router(5)". Without a
// "(" the search yields npos and substr keeps the whole text.
std::string FolderText(const std::string& text, int count) {
    return WithCount(text.substr(0, text.find('(')), count);
}

namespace {

// The count between the last "(" and the last ")", with where they are.
struct CountPlace {
    size_t open = std::string::npos, close = std::string::npos;
    int value = -1;
};

// A value of -1 means there is no count, and the places then stay npos. "Lab(A)(12)" gives 12,
// "Lab(A)" gives -1.
CountPlace FindCount(const std::string& text) {
    CountPlace place;
    const size_t open = text.rfind('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return place;
    const std::string digits = text.substr(open + 1, close - open - 1);
    // At most nine digits keep std::stoi within int (999999999 fits), and it would throw on an
    // empty string.
    if (digits.empty() || digits.size() > 9)
        return place;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return place;
    place.open = open;
    place.close = close;
    place.value = std::stoi(digits);
    return place;
}

} // namespace

int CountInText(const std::string& text) {
    return FindCount(text).value;
}

// No result means that the text needs no update: it has no count or already shows this one. What
// follows the ")" is kept, so "Lab(3) x" with 4 becomes "Lab(4) x".
std::optional<std::string> RecountText(const std::string& text, int children) {
    const CountPlace place = FindCount(text);
    if (place.value < 0 || place.value == children)
        return std::nullopt;
    return text.substr(0, place.open) + "(" + std::to_string(children) + ")" + text.substr(place.close + 1);
}

// Positions 0 and 2 give ".0.2".
std::string FormatSelectionPath(const std::vector<int>& positions) {
    std::string out;
    for (int p : positions)
        out += "." + std::to_string(p);
    return out;
}

// One bad part rejects the whole value; a partial path is not returned.
std::optional<std::vector<int>> ParseSelectionPath(const std::string& value) {
    if (value.empty() || value.front() != '.')
        return std::nullopt;
    std::vector<int> out;
    size_t at = 1;
    // The "<=" lets a trailing dot be seen: at then equals the size, the part is empty and the
    // value is refused.
    while (at <= value.size()) {
        const size_t dot = value.find('.', at);
        const std::string part = value.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (part.empty() || part.size() > 6)
            return std::nullopt;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
        out.push_back(std::stoi(part));
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return out;
}

// The shutdown state wins over an address the interface may still have.
std::string InterfaceItemText(const std::string& name, const std::string& address, bool shutdown) {
    if (shutdown)
        return name + "(" + kShutdown + ")";
    if (address.empty() || address == "0.0.0.0")
        return name + "(" + kNoIpAddress + ")";
    return name + "(" + address + ")";
}

bool InterfaceTextHasNoAddress(const std::string& text) {
    for (const std::string mark :
         {std::string("(") + kNoIpAddress + ")", std::string("(") + kShutdown + ")"}) {
        // The mark counts only with some text before it, so a text that begins with the mark does
        // not qualify by it.
        const size_t at = text.find(mark);
        if (at != std::string::npos && at > 0)
            return true;
    }
    return false;
}

// Expects items of one symbol to stand together in name order. With A and C of symbol 1 followed
// by X of symbol 2, a new B of symbol 1 gets index 1 and a D gets 2; symbol 3 goes to the end, 3.
// An equal name puts the new item before the old one.
size_t SortedInsertIndex(const std::vector<SiblingFacts>& children, const std::string& name, int image) {
    const QString wanted = QString::fromStdString(name);
    bool inRun = false;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].image != image) {
            if (inRun)
                return i; // after the last item of this symbol
            continue;
        }
        inRun = true;
        if (QString::fromStdString(children[i].text).compare(wanted, Qt::CaseInsensitive) >= 0)
            return i;
    }
    return children.size();
}

// The item's own anchor is decisive; the parent is looked at only for an item that is no anchor
// itself.
int ClassifyGroupItem(GroupAnchor self, GroupAnchor parent, bool underSitesRoot, bool hasData) {
    switch (self) {
    case GroupAnchor::DeviceLocal:
        return kGroupItemDeviceGroupLocalFolder;
    case GroupAnchor::DeviceShared:
        return kGroupItemDeviceGroupSharedFolder;
    case GroupAnchor::DeviceSystem:
        return kGroupItemDeviceGroupSystemFolder;
    case GroupAnchor::LinkLocal:
        return kGroupItemLinkGroupLocalFolder;
    case GroupAnchor::LinkShared:
        return kGroupItemLinkGroupSharedFolder;
    case GroupAnchor::SitesRoot:
        return kGroupItemSitesRoot;
    case GroupAnchor::DeviceGroupRoot:
        return kGroupItemDeviceGroupRoot;
    case GroupAnchor::LinkGroupRoot:
        return kGroupItemLinkGroupRoot;
    case GroupAnchor::None:
        break;
    }
    switch (parent) {
    case GroupAnchor::DeviceLocal:
        return kGroupItemLocalDeviceGroup;
    case GroupAnchor::DeviceShared:
        return kGroupItemSharedDeviceGroup;
    case GroupAnchor::DeviceSystem:
        return kGroupItemSystemDeviceGroup;
    case GroupAnchor::LinkLocal:
        return kGroupItemLocalLinkGroup;
    case GroupAnchor::LinkShared:
        return kGroupItemSharedLinkGroup;
    default:
        break;
    }
    // Reached also when the parent is one of the root anchors, which the switch above leaves to
    // its default.
    if (underSitesRoot)
        return hasData ? kGroupItemSite : kGroupItemUnassigned;
    return kGroupItemNone;
}

} // namespace browser
