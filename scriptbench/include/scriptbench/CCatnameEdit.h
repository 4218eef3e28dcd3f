// An edit that keeps out of a name the characters a file or folder name
// cannot hold: typed double quote, asterisk, slash, colon, less-than,
// greater-than, question mark, backslash and vertical bar are swallowed;
// pasted text is taken as it is.
#pragma once

#include "mfc/AfxCtrls.h"

class QWidget;

namespace scriptbench {

class CCatnameEdit : public CEdit {
public:
    static bool Swallows(char32_t c);
    // Filters the typing of an existing editor (the tree's label editor).
    static void FilterTyping(QWidget* editor);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

} // namespace scriptbench
