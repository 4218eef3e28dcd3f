/*
 * Clamps alpha and scales it to Qt's opacity range: 51 becomes 0.2.
 */
#include "widgetry/WindowAlpha.h"

#include "mfc/CWnd.h"

#include <algorithm>

namespace widgetry {

void SetWindowAlpha(CWnd* wnd, int alpha) {
    if (QWidget* w = wnd ? wnd->GetWidget() : nullptr)
        w->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

} // namespace widgetry
