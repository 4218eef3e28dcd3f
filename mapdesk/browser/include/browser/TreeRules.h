// The rules of the browser's trees that need no window: the counts in item
// texts, the saved position of the group tree's selection, the texts of
// interface items, where a new device item goes among its siblings and
// what kind a group-tree item is.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace browser {

// "name(count)".
std::string WithCount(const std::string& name, int count);
// A type folder's text: cut before its first "(" and given the count.
std::string FolderText(const std::string& text, int count);
// A text that carries a count in parentheses (between its last "(" and
// its last ")") made to show `children` instead, the text around kept. No
// value when the text carries no count or already shows that number.
std::optional<std::string> RecountText(const std::string& text, int children);
// The count a text carries (as RecountText reads it), or -1.
int CountInText(const std::string& text);

// The position of an item as ".a.b.c": its index among its siblings at
// each level, the top level first.
std::string FormatSelectionPath(const std::vector<int>& positions);
// Reads such a value back; no value for an empty or malformed one (a part
// that is not a whole number of at most six digits).
std::optional<std::vector<int>> ParseSelectionPath(const std::string& value);

// An interface item's text: "name(address)", "name(shutdown)" for a shut
// interface whatever its address, "name(No IP Address)" without one (or
// with 0.0.0.0).
std::string InterfaceItemText(const std::string& name, const std::string& address, bool shutdown);
constexpr const char* kNoIpAddress = "No IP Address";
constexpr const char* kShutdown = "shutdown";
// Whether an interface item stands for no address of its own: its text
// shows "(No IP Address)" or "(shutdown)" after its first character.
bool InterfaceTextHasNoAddress(const std::string& text);

// One child of a folder, as the sorted insert sees it.
struct SiblingFacts {
    std::string text;
    int image = 0;
};
// Where a device item of that name and image goes among a folder's
// children: the index of the child it goes in front of (children.size()
// for the end). Devices of one symbol stay together, in name order without
// regard to case; a symbol not yet in the folder goes last.
size_t SortedInsertIndex(const std::vector<SiblingFacts>& children, const std::string& name, int image);

// The fixed items of the group tree an item can be, or its parent.
enum class GroupAnchor {
    None,
    SitesRoot,
    DeviceGroupRoot,
    LinkGroupRoot,
    DeviceLocal,
    DeviceShared,
    DeviceSystem,
    LinkLocal,
    LinkShared
};
// The type code (IObjectBrowser::GetItemType) of a group-tree item that is
// `self` (None for a plain item), whose parent is `parent`, which has the
// sites root among its ancestors or not, and whose item data is set or not.
int ClassifyGroupItem(GroupAnchor self, GroupAnchor parent, bool underSitesRoot, bool hasData);

} // namespace browser
