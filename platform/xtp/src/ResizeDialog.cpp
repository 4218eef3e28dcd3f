// The toolkit's resizable dialog: anchored controls follow the dialog's size.
#include "xtp/ResizeDialog.h"

#include <QDialog>

#include <cmath>

// Keeps a dialog's controls anchored while the dialog changes size. SetResize records a control's
// rectangle together with the client size at that moment, and OnSize derives each new rectangle
// from that record, not from the control's last position, so rounding errors don't add up over
// many resizes. The controls must exist and stand in their designed places when they are
// registered.
IMPLEMENT_DYNAMIC(CXTPResizeDialog, CDialog)

BEGIN_MESSAGE_MAP(CXTPResizeDialog, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CXTPResizeDialog::CXTPResizeDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT nFlags)
    : CDialog(nIDTemplate, pParentWnd), m_nFlags(nFlags) {}

BOOL CXTPResizeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* dialog = qobject_cast<QDialog*>(GetWidget()))
        dialog->setSizeGripEnabled((m_nFlags & xtpResizeNoSizeIcon) == 0);
    return TRUE;
}

BOOL CXTPResizeDialog::SetResize(int nID, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight) {
    CWnd* control = GetDlgItem(nID);
    if (control == nullptr)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    CRect r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    // Registering a control again replaces its anchor and makes the present layout its new
    // baseline.
    std::erase_if(m_anchors, [nID](const Anchor& a) { return a.id == nID; });
    m_anchors.push_back({nID, r, CSize(client.Width(), client.Height()), topLeft, bottomRight});
    return TRUE;
}

void CXTPResizeDialog::OnSize(UINT, int cx, int cy) {
    for (const Anchor& a : m_anchors) {
        CWnd* control = GetDlgItem(a.id);
        if (control == nullptr)
            continue;
        // With the client 100 wider than at registration, a left edge at 20 with share 0.5 lands
        // at 70.
        const int dx = cx - a.client.cx, dy = cy - a.client.cy;
        const auto move = [](int at, int by, float share) {
            return at + static_cast<int>(std::lround(by * share));
        };
        control->MoveWindow(move(a.rect.left, dx, a.topLeft.x), move(a.rect.top, dy, a.topLeft.y),
                            move(a.rect.right, dx, a.bottomRight.x) - move(a.rect.left, dx, a.topLeft.x),
                            move(a.rect.bottom, dy, a.bottomRight.y) - move(a.rect.top, dy, a.topLeft.y));
    }
}
