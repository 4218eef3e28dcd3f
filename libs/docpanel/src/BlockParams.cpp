/*
 * Keeps block parameters as a tree in which each parent owns its children. The typed lookups
 * search it from the root by ID and check the kind before they cast, so an unknown ID or another
 * kind gives null.
 */
#include "docpanel/BlockParams.h"

BlockParamBase::~BlockParamBase() = default;

BlockParamBase* BlockParamBase::GetItem(int position) const {
    if (position < 0 || position >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(position)].get();
}

// Takes ownership. The returned pointer outlives later additions, since a growing list moves only
// the owning pointers.
BlockParamBase* BlockParamBase::AddItem(std::unique_ptr<BlockParamBase> item) {
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

// Searches depth first, an item before its children, so the first match wins when an ID occurs
// twice. A group is never returned itself, but its children are searched.
BlockParamBase* BlockParamBase::GetItemFromID(int id) {
    if (m_id == id && m_kind != Kind::Group)
        return this;
    for (const auto& item : m_items)
        if (BlockParamBase* found = item->GetItemFromID(id))
            return found;
    return nullptr;
}

BlockParam_StrList* UseBlockParam::FindStrList(int id) {
    BlockParamBase* item = m_root.GetItemFromID(id);
    return item && item->GetKind() == BlockParamBase::Kind::StrList ? static_cast<BlockParam_StrList*>(item)
                                                                    : nullptr;
}

BlockParam_Check* UseBlockParam::FindCheck(int id) {
    BlockParamBase* item = m_root.GetItemFromID(id);
    return item && item->GetKind() == BlockParamBase::Kind::Check ? static_cast<BlockParam_Check*>(item)
                                                                  : nullptr;
}

BlockParam_Input* UseBlockParam::FindInput(int id) {
    BlockParamBase* item = m_root.GetItemFromID(id);
    return item && item->GetKind() == BlockParamBase::Kind::Input ? static_cast<BlockParam_Input*>(item)
                                                                  : nullptr;
}

// An empty result means either an empty list or no string list under this ID.
std::vector<std::string> UseBlockParam::StrListValue(int id) {
    BlockParam_StrList* list = FindStrList(id);
    return list ? list->GetValue() : std::vector<std::string>{};
}
