// The layout of a table window: its list fills the window above one row of
// buttons; the buttons given from the right sit at the right edge, the one
// on the left at the left.
#pragma once

#include <initializer_list>

class CWnd;

namespace widgetry {

void LayoutTableButtonRow(CWnd& list, std::initializer_list<CWnd*> fromRight, CWnd* left, int cx, int cy);

} // namespace widgetry
