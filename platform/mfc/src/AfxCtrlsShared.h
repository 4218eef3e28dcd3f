// What the common controls' source files share: the role that holds an
// item's data, the notifications to the parent and the control's widget.
#pragma once

#include "mfc/AfxCtrls.h"

#include <QWidget>

namespace afxctrls_detail {

constexpr int kDataRole = Qt::UserRole + 1;

inline void NotifyCommand(CWnd* ctrl, UINT code) {
    if (ctrl->m_hWnd == nullptr)
        return;
    if (CWnd* parent = ctrl->GetParent())
        parent->SendMessage(WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(ctrl->GetDlgCtrlID()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(ctrl->m_hWnd));
}

// The parent's answer to the notification (0 without a parent).
inline LRESULT NotifyParent(CWnd* ctrl, NMHDR& hdr, UINT code) {
    if (ctrl->m_hWnd == nullptr)
        return 0;
    hdr.hwndFrom = ctrl->m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(ctrl->GetDlgCtrlID());
    hdr.code = code;
    CWnd* parent = ctrl->GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

template <class W> W* As(const CWnd* c) {
    return qobject_cast<W*>(c->GetWidget());
}

} // namespace afxctrls_detail
