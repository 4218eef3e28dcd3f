// The pieces of the flow chart's "Draw" bar that are widgets of their own:
// the painted button icons and the colour popups with their selectors.
#pragma once

#include "activex/FlowDrawing.h"

#include <QColor>
#include <QIcon>

#include <functional>

class QToolButton;
class QWidgetAction;

namespace scriptbench::chartbar {

QColor ToQColor(activex::FlowColor color);
activex::FlowColor FromQColor(const QColor& color);
// The icons of the draw-mode buttons, the line width and style samples, a
// lettered colour swatch and a sample of an arrow head.
QIcon ShapeIcon(unsigned id);
QIcon LineIcon(int width, int style);
QIcon SwatchIcon(const char* letter, activex::FlowColor color);
QIcon HeadIcon(int head);
// A colour popup on the button: a caption when torn off (none when null), the
// palette and, when moreName is given, a "More Colors..." entry. Returns the
// selector, whose current colour MarkColor sets.
QWidgetAction* ColorMenu(QToolButton* button, const char* tearOffTitle, const char* selectorName,
                         std::function<void(activex::FlowColor)> chosen, const char* moreName,
                         std::function<void()> more);
void MarkColor(QWidgetAction* selector, activex::FlowColor current);

} // namespace scriptbench::chartbar
