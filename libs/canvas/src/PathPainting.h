// Painting the page's calculated paths: the branches' curves with their
// direction arrows and where a branch ended short of its destination, and
// the path objects that list the branches.
#pragma once

class QPainter;

namespace canvas {

class CNetMap;
class CCompPathlet;
class CBaseEditControl;

// Every live branch of the page, the selected ones wider and in the
// selection colour.
void DrawPathLinks(QPainter& p, const CNetMap& map, const CBaseEditControl* edit, double zoom);
void DrawPathlet(QPainter& p, const CNetMap& map, const CCompPathlet& path, bool selected);

} // namespace canvas
