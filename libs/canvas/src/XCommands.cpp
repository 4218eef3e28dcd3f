// The undo commands and the undo list.
#include "canvas/XCommands.h"

#include "canvas/CNetMap.h"

namespace canvas {

// Takes ownership of the raw pointer, so the caller must not delete it.
void CXCmdMultiple::AddCommand(CXCommand* cmd) {
    AddCommand(std::unique_ptr<CXCommand>(cmd));
}

// Null is dropped here, which lets Do and Undo call every entry unchecked.
void CXCmdMultiple::AddCommand(std::unique_ptr<CXCommand> cmd) {
    if (cmd)
        m_cmds.push_back(std::move(cmd));
}

void CXCmdMultiple::Do() {
    for (auto& c : m_cmds)
        c->Do();
}

// Runs backwards, so each command finds the state it left behind.
void CXCmdMultiple::Undo() {
    for (auto it = m_cmds.rbegin(); it != m_cmds.rend(); ++it)
        (*it)->Undo();
}

// The command is already done when it enters the bundle, so the bundle should be recorded, not run
// again.
CCompBase* AddComponentAsStep(CNetMap& map, std::unique_ptr<CCompBase> comp, CXCmdMultiple& bundle) {
    CCompBase* added = map.AddComponent(std::move(comp));
    auto cmd = std::make_unique<CXCmdAddComp>();
    cmd->Init(&map, added);
    cmd->Do();
    bundle.AddCommand(std::move(cmd));
    return added;
}

void CXCmdPresence::Init(CNetMap* map, CCompBase* comp) {
    m_map = map;
    m_comp = comp;
}

void CXCmdPresence::Mark(bool deleted) {
    if (!m_comp)
        return;
    // Deleting only sets a mark, so undo can bring the same object back through the same pointer.
    m_comp->SetDeleted(deleted);
    if (m_map) {
        m_map->InvalidateFinder();
        m_map->SetModified(true);
    }
}

// Call this after the resize: the new rectangle is read from the component, the old one must be
// passed in.
void CXCmdChangedSize::Init(CNetMap* map, CCompBase* comp, const QRect& oldRect) {
    m_map = map;
    m_comp = comp;
    m_old = oldRect;
    m_new = comp ? comp->GetRect() : QRect();
}

void CXCmdChangedSize::Apply(const QRect& rect) {
    if (!m_comp)
        return;
    m_comp->SetRect(rect);
    if (m_map)
        m_map->SetModified(true);
}

// Records a bundle without running it. A new step discards what could be redone, and beyond the
// limit the oldest step goes; a limit of 0 means no bound.
void CXCommandsControler::Add(std::unique_ptr<CXCmdMultiple> bundle) {
    if (!bundle || bundle->IsEmpty())
        return;
    m_undo.push_back(std::move(bundle));
    m_redo.clear();
    if (m_limit && m_undo.size() > m_limit)
        m_undo.erase(m_undo.begin());
}

bool CXCommandsControler::Undo() {
    if (m_undo.empty())
        return false;
    // The step runs before it changes lists, and the emptied pointer is popped afterwards.
    m_undo.back()->Undo();
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    return true;
}

bool CXCommandsControler::Redo() {
    if (m_redo.empty())
        return false;
    m_redo.back()->Do();
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return true;
}

void CXCommandsControler::Reset() {
    m_undo.clear();
    m_redo.clear();
}

} // namespace canvas
