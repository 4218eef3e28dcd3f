// The font dialog. A test answers it through the modal hook: the dialog is
// offered as class "CFontDialog" whose field kFontId holds the font as
// QFont::toString() text; pressing IDOK takes the font written there.
#pragma once

#include "win32/Win32Types.h"

#include <QFont>

class CWnd;

class CFontDialog {
public:
    static constexpr int kFontId = 1136;

    explicit CFontDialog(const QFont& initial, CWnd* pParentWnd = nullptr)
        : m_font(initial), m_pParent(pParentWnd) {}

    INT_PTR DoModal();
    QFont GetFont() const { return m_font; }

private:
    QFont m_font;
    CWnd* m_pParent;
};
