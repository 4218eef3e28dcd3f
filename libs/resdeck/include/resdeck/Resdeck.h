// The resource library: captions, tooltips, document strings and prompts by
// resource id, and the program's icons and bitmaps. The pictures are drawn
// here in code, so the set needs no image files.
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

// An icon for a command or icon resource id; every id gets one, so a command
// without a picture of its own still shows a distinct mark.
QIcon Icon(unsigned id);
// Bitmap resources: the splash pictures (256, 3759, 3760, 3773, 3783, 6679,
// 6886), the pane icon strip 288 (18 images of 16 x 16) and the splitter
// buttons 7063 and 7064, the validate-map pane's lock (3545 shut, 3546 open),
// help (6307) and drop-down (329) marks. A null pixmap for an unknown id.
QPixmap Bitmap(unsigned id);

} // namespace resdeck
