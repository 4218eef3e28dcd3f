// The toolkit's resizable dialog: controls registered with SetResize keep
// their distances to the dialog's edges in proportion to the two anchor
// points given (0, 0 stays with the top left corner, 1, 1 follows the
// bottom right one).
#pragma once

#include "mfc/CDialog.h"

#include <vector>

struct XTP_RESIZEPOINT {
    float x = 0;
    float y = 0;
};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_TOPLEFT{0, 0};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_BOTTOMRIGHT{1, 1};

// Construction flags.
enum XTPResizeFlags : UINT {
    xtpResizeNoSizeIcon = 0x01, // no size grip in the bottom right corner
};

class CXTPResizeDialog : public CDialog {
    DECLARE_DYNAMIC(CXTPResizeDialog)
public:
    CXTPResizeDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nFlags = 0);

    // Anchors the control (by id) at its place now; false without it.
    BOOL SetResize(int nID, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    struct Anchor {
        int id;
        CRect rect; // at the size the dialog had when anchored
        CSize client;
        XTP_RESIZEPOINT topLeft, bottomRight;
    };
    UINT m_nFlags;
    std::vector<Anchor> m_anchors;
};
