// The map objects the engineer copied or cut, kept for pasting on this map or
// another one. Plain map work, without a window: copies of the objects are
// held, and a paste adds fresh copies that the target map can take.
#pragma once

#include <QPoint>

#include <list>
#include <memory>
#include <vector>

namespace canvas {
class CCompBase;
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace mapcommands {

class MapObjectClipboard {
public:
    // The program's one clipboard of map objects.
    static MapObjectClipboard& Instance();

    // Keeps copies of the live objects (deleted ones are skipped); false
    // when none was left to copy.
    bool Copy(const std::list<canvas::CCompBase*>& objects);
    bool IsEmpty() const { return m_objects.empty(); }
    std::size_t Count() const { return m_objects.size(); }
    void Clear() { m_objects.clear(); }

    // Adds copies to the map as steps of the bundle and returns them as the
    // map holds them. A device the map shows already, and a link the map
    // has already or whose devices it lacks, are left out: a map shows a
    // device once. With a point the copies keep their layout with their
    // top-left corner there; without one they are moved 20 units aside.
    std::vector<canvas::CCompBase*> Paste(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle,
                                          const QPoint* at = nullptr) const;

private:
    std::vector<std::unique_ptr<canvas::CCompBase>> m_objects;
};

} // namespace mapcommands
