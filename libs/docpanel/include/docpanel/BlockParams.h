// The block parameters of a network document: a tree of items, each with an
// identifier, that the generator fills from the engineer's choices and the
// documentation actions read by identifier.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One item of the tree. Its kind tells which of the derived classes it is.
class BlockParamBase {
public:
    enum class Kind { Group, StrList, Check, Input };

    BlockParamBase(int id, Kind kind) : m_id(id), m_kind(kind) {}
    virtual ~BlockParamBase();
    BlockParamBase(const BlockParamBase&) = delete;
    BlockParamBase& operator=(const BlockParamBase&) = delete;

    int GetID() const { return m_id; }
    Kind GetKind() const { return m_kind; }

    // The sub-item at a position, or null past the last one.
    BlockParamBase* GetItem(int position) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Takes the item; returns it for the caller to fill.
    BlockParamBase* AddItem(std::unique_ptr<BlockParamBase> item);
    // This item or the first item below it (depth first) with the identifier.
    BlockParamBase* GetItemFromID(int id);

private:
    int m_id;
    Kind m_kind;
    std::vector<std::unique_ptr<BlockParamBase>> m_items;
};

// A list of texts (the map files of a run, device-group names, commands).
class BlockParam_StrList : public BlockParamBase {
public:
    explicit BlockParam_StrList(int id, std::vector<std::string> values = {})
        : BlockParamBase(id, Kind::StrList), m_values(std::move(values)) {}
    const std::vector<std::string>& GetValue() const { return m_values; }
    void SetValue(std::vector<std::string> values) { m_values = std::move(values); }

private:
    std::vector<std::string> m_values;
};

// A check box.
class BlockParam_Check : public BlockParamBase {
public:
    explicit BlockParam_Check(int id, bool value = false) : BlockParamBase(id, Kind::Check), m_value(value) {}
    bool GetValue() const { return m_value; }
    void SetValue(bool value) { m_value = value; }

private:
    bool m_value;
};

// A text input (a data folder's path).
class BlockParam_Input : public BlockParamBase {
public:
    explicit BlockParam_Input(int id, std::string value = {})
        : BlockParamBase(id, Kind::Input), m_value(std::move(value)) {}
    const std::string& GetValue() const { return m_value; }
    void SetValue(std::string value) { m_value = std::move(value); }

private:
    std::string m_value;
};

// The parameter set of one documentation run: its root item holds the rest.
class UseBlockParam {
public:
    UseBlockParam() : m_root(0, BlockParamBase::Kind::Group) {}
    BlockParamBase* GetParamRoot() { return &m_root; }

    // Typed look-ups by identifier: null when the set holds no item of that
    // identifier and kind.
    BlockParam_StrList* FindStrList(int id);
    BlockParam_Check* FindCheck(int id);
    BlockParam_Input* FindInput(int id);
    // The texts of a list item, empty when there is none.
    std::vector<std::string> StrListValue(int id);

private:
    BlockParamBase m_root;
};

namespace docpanel {
// Identifiers of the block parameters the documentation actions read.
enum BlockParamId : int {
    kParamMapFiles = 100,     // BlockParam_StrList: map files of the run, in order
    kParamDeviceGroups = 101, // BlockParam_StrList: device groups whose devices join
    kParamDataFolder = 102,   // BlockParam_Input: path of a data folder
    kParamShowCommands = 105, // BlockParam_StrList: show-command names
    kParamPackages = 106,     // BlockParam_Check: every map file is a package of pages
    kParamGroupMaps = 107,    // BlockParam_Check: each device group of 101 brings its map
};
// Identifiers of the check items of a switch-port table's column definition:
// each checked one asks for its column, in the items' order.
enum SwitchPortColumnId : int {
    kColPortNeighbours = 606, // the layer-2 neighbours, "device:port" a line
    kColPortMode = 607,
    kColPortTrunkEncap = 608,
    kColPortNativeVlan = 609,
    kColPortPermitVlan = 610,
    kColPortDuplex = 611,
    kColPortSpeed = 612,       // the configured speed, else the bandwidth in Mbit/s
    kColPortStpBlocking = 613, // the VLANs the spanning tree blocks the port in
    kColPortStpRole = 614,     // the port's spanning-tree roles
};
} // namespace docpanel
