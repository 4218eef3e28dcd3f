// The colour dialog of the map's Background Color command. A test answers it
// through the modal hook: it is offered as class "CColorDialog" whose field
// kColorId holds the colour as "#rrggbb"; pressing IDOK takes the colour
// written there.
#pragma once

#include "win32/Win32Types.h"

#include <QColor>

class CWnd;

namespace mapcommands {

class ColorChoiceDialog {
public:
    static constexpr int kColorId = 706;

    explicit ColorChoiceDialog(QColor initial, CWnd* parent = nullptr)
        : m_color(initial), m_pParent(parent) {}

    INT_PTR DoModal();
    QColor GetColor() const { return m_color; }

private:
    QColor m_color;
    CWnd* m_pParent;
};

} // namespace mapcommands
