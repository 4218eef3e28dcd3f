// A whole window made see-through, as a floating tip is.
#pragma once

class CWnd;

namespace widgetry {

// alpha 0 (invisible) to 255 (opaque); nothing for a window without a widget.
void SetWindowAlpha(CWnd* wnd, int alpha);

} // namespace widgetry
