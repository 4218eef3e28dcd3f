// The colour dialog. A test answers it through the modal hook: the dialog is
// offered as class "CColorDialog" whose field kColorId holds the colour as
// "#rrggbb"; pressing IDOK takes the colour written there.
#pragma once

#include "win32/Win32Types.h"

#include <QColor>

class CWnd;

class CColorDialog {
public:
    static constexpr int kColorId = 706;

    explicit CColorDialog(QColor initial, CWnd* pParentWnd = nullptr)
        : m_color(initial), m_pParent(pParentWnd) {}

    INT_PTR DoModal();
    QColor GetColor() const { return m_color; }

private:
    QColor m_color;
    CWnd* m_pParent;
};
