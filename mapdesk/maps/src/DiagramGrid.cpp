// The grid of automatic diagrams and the settings that shape it.
#include "maps/DiagramGrid.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"

#include <algorithm>

namespace maps {

DiagramSettings DiagramSettings::Read(int defaultSpace) {
    const CConf& conf = CGlobalSet::GetConf();
    DiagramSettings s;
    s.maxColumn = conf.GetIntValue(kSection, "MaxColumn", 10);
    s.hSpace = conf.GetIntValue(kSection, "HSpace", defaultSpace);
    s.vSpace = conf.GetIntValue(kSection, "VSpace", defaultSpace);
    s.layoutLimit = conf.GetIntValue(kLimitSection, kLimitKey, 200);
    return s;
}

QPoint DiagramGrid::StartPoint(bool mapHasComponents, QPoint addPoint, QPoint emptyMapStart) {
    const QPoint start = mapHasComponents ? addPoint : emptyMapStart;
    return QPoint(std::max(start.x(), kMinStart), std::max(start.y(), kMinStart));
}

// At least one column, because At divides by this number.
DiagramGrid::DiagramGrid(QPoint start, const DiagramSettings& settings)
    : m_start(start), m_current(start), m_maxColumn(std::max(1, settings.maxColumn)),
      m_hSpace(settings.hSpace), m_vSpace(settings.vSpace) {}

// Call with rising indices, and Placed after each symbol: only a row's first index computes a
// position, the others return where Placed left off. With ten columns, start y 50 and vertical
// space 100, index 20 starts its row at y 250.
QPoint DiagramGrid::At(int index) {
    if (index % m_maxColumn == 0)
        m_current = QPoint(m_start.x(), m_start.y() + m_vSpace * (index / m_maxColumn));
    return m_current;
}

// QRect's right edge is the last pixel inside: a symbol at x 100, 40 wide, ends at 139, so the
// next starts at 140 plus the space.
void DiagramGrid::Placed(const QRect& rect) {
    m_current.setX(rect.right() + 1 + m_hSpace);
}

} // namespace maps
