// The property sources of a map and of one object on it. Each takes what it
// shows when it is made, so it never reads a map that has since closed.
#pragma once

#include "widgetry/CBaseProperty.h"

#include <string>
#include <utility>
#include <vector>

class CTopologyBaseView;
namespace canvas {
class CNetMap;
class CDrawObject;
} // namespace canvas

namespace chartroom {

// One category of caption and value rows.
struct PropertyRows {
    std::string category;
    std::vector<std::pair<std::string, std::string>> rows;
    // The value of a caption, or empty.
    std::string Value(const std::string& caption) const;
};

// The rows of a map page (its view gives the package and the edit state; may be null).
PropertyRows MapRows(const canvas::CNetMap& map, CTopologyBaseView* view);
// The rows of one map object (a link's kind comes from the open topology, else from the page).
PropertyRows DrawObjectRows(const canvas::CDrawObject& object, CTopologyBaseView* view);

// A read-only source over rows made beforehand.
class CRowsProperty : public CBaseProperty {
public:
    CRowsProperty(PropertyRows rows, std::string title)
        : m_rows(std::move(rows)), m_title(std::move(title)) {}
    const PropertyRows& GetRows() const { return m_rows; }
    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;

private:
    PropertyRows m_rows;
    std::string m_title;
};

} // namespace chartroom
