// The resource library: captions, tooltips, document strings and prompts by
// resource id, and the program's icons and bitmaps. Generic icons come from
// the desktop's icon theme with pictures of ours as the fallback; the
// program's own pictures are SVG files compiled in, or drawn in code.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <utility>
#include <vector>

namespace resdeck {

// The text of a string resource, or null when there is none.
const char* String(unsigned id);
// Every string resource, for the window layer's string table.
const std::vector<std::pair<unsigned, const char*>>& Strings();

// The icon of a command or icon resource id: the icon theme's picture for a
// generic action, else ours; a null icon for an id the library has none for.
QIcon Icon(unsigned id);
bool HasIcon(unsigned id);
// Our own picture of the id, never the theme's (null when there is none).
QIcon BundledIcon(unsigned id);
// Every id with an icon.
std::vector<unsigned> IconIds();
// The group-icon resources of the program module, in the order their
// enumeration yields them (ascending): the documentation generator names an
// icon by the program's path and its index here.
const std::vector<unsigned>& GroupIconIds();
// Bitmap resources: the splash pictures (256, 3759, 3760, 3773, 3783, 6679,
// 6886), the pane icon strip 288 (18 images of 16 x 16), the drawing bar's
// strip 34296 (10 images of 16 x 16), the event console's strip 175 (12
// images of 16 x 16 on magenta) and the splitter
// buttons 7063 and 7064, the validate-map pane's lock (3545 shut, 3546 open),
// help (6307) and drop-down (329) marks. A null pixmap for an unknown id.
QPixmap Bitmap(unsigned id);
QPixmap PaneIconStrip();
QPixmap DrawingStrip();
QPixmap EventImageStrip();

} // namespace resdeck
