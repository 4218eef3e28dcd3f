// A colour picker button: it shows its colour, offers a palette of standard
// colours (and the full colour chooser) when clicked, and tells its parent
// with WM_COMMAND code CPN_XTP_SELENDOK once a colour was chosen.
#pragma once

#include "mfc/CWnd.h"

constexpr UINT CPN_XTP_SELENDOK = 10028;

class CXTPColorPicker : public CWnd {
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Colours are 0x00BBGGRR.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }
    // Takes a colour as the user's choice: sets it and notifies the parent.
    void ChooseColor(COLORREF color);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    void Paint();
    COLORREF m_color = 0;
};
