// The undo commands of a map: each change of a component is one command with
// Do and Undo; a user action bundles its commands into one CXCmdMultiple, and
// the undo list (CXCommandsControler) undoes and redoes whole bundles.
#pragma once

#include <QRect>

#include <cstddef>
#include <memory>
#include <vector>

namespace canvas {

class CNetMap;
class CCompBase;

class CXCommand {
public:
    virtual ~CXCommand() = default;
    virtual void Do() = 0;
    virtual void Undo() = 0;
};

class CXCmdMultiple : public CXCommand {
public:
    // Takes ownership; a null command is ignored.
    void AddCommand(CXCommand* cmd);
    void AddCommand(std::unique_ptr<CXCommand> cmd);
    bool IsEmpty() const { return m_cmds.empty(); }
    std::size_t GetCount() const { return m_cmds.size(); }
    void Do() override;
    // Undoes in reverse order, so later changes are taken back first.
    void Undo() override;

private:
    std::vector<std::unique_ptr<CXCommand>> m_cmds;
};

// A component that appears or disappears: it is only ever marked deleted, so
// undo can bring it back with its links and labels.
class CXCmdPresence : public CXCommand {
public:
    void Init(CNetMap* map, CCompBase* comp);
    void Do() override { Mark(m_deletedByDo); }
    void Undo() override { Mark(!m_deletedByDo); }

protected:
    explicit CXCmdPresence(bool deletedByDo) : m_deletedByDo(deletedByDo) {}

private:
    void Mark(bool deleted);

    const bool m_deletedByDo;
    CNetMap* m_map = nullptr;
    CCompBase* m_comp = nullptr;
};

// A component that was added to the map: Undo marks it deleted, Do restores.
class CXCmdAddComp : public CXCmdPresence {
public:
    CXCmdAddComp() : CXCmdPresence(false) {}
};

// Adds the component to the map as one more step of the bundle (already
// done); returns the component as the map holds it.
CCompBase* AddComponentAsStep(CNetMap& map, std::unique_ptr<CCompBase> comp, CXCmdMultiple& bundle);

// A component deleted from the map (kept, marked deleted, for undo).
class CXCmdDel : public CXCmdPresence {
public:
    CXCmdDel() : CXCmdPresence(true) {}
};

// A component moved or resized: Init with its old bounds, SetNewRect the new.
// Given its map, Do and Undo mark the map modified like every other command;
// the form without a map leaves the mark to the caller.
class CXCmdChangedSize : public CXCommand {
public:
    void Init(CNetMap* map, CCompBase* comp, const QRect& oldRect);
    void Init(CCompBase* comp, const QRect& oldRect) { Init(nullptr, comp, oldRect); }
    void SetNewRect(const QRect& rect) { m_new = rect; }
    void Do() override { Apply(m_new); }
    void Undo() override { Apply(m_old); }

private:
    void Apply(const QRect& rect);

    CNetMap* m_map = nullptr;
    CCompBase* m_comp = nullptr;
    QRect m_old;
    QRect m_new;
};

// The drawing order of the map's components changed (Init with the order
// before and after; Do puts the new one in place).
class CXCmdOrder : public CXCommand {
public:
    void Init(CNetMap* map, std::vector<CCompBase*> before, std::vector<CCompBase*> after);
    void Do() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    void Apply(const std::vector<CCompBase*>& order);

    CNetMap* m_map = nullptr;
    std::vector<CCompBase*> m_before;
    std::vector<CCompBase*> m_after;
};

// The undo list: a stack of bundles and the redo stack above it.
class CXCommandsControler {
public:
    explicit CXCommandsControler(std::size_t limit = 100) : m_limit(limit) {}
    // Takes a bundle that has already been done; drops the redo stack.
    void Add(std::unique_ptr<CXCmdMultiple> bundle);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();
    void Reset();
    std::size_t GetUndoCount() const { return m_undo.size(); }

private:
    std::size_t m_limit;
    std::vector<std::unique_ptr<CXCmdMultiple>> m_undo;
    std::vector<std::unique_ptr<CXCmdMultiple>> m_redo;
};

} // namespace canvas
