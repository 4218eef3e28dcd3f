// The spin control: two arrow buttons that step the number of their buddy
// edit within a range.
#include "mfc/AfxCtrls.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CSpinButtonCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The up button is added first and so sits on top; its delta also picks the arrow and the
    // object name.
    for (int delta : {1, -1}) {
        auto* button = new QToolButton(box);
        button->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        // A click on an arrow leaves the keyboard focus where it is, for instance in the buddy
        // edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setObjectName(delta > 0 ? "SpinUp" : "SpinDown");
        // With box as the context object the connection ends when the box is destroyed.
        QObject::connect(button, &QToolButton::clicked, box, [this, delta] { Step(delta); });
        layout->addWidget(button);
    }
    return box;
}

// Passing null detaches the buddy, after which Step does nothing.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    CWnd* old = buddy_;
    buddy_ = pWndBuddy;
    return old;
}

// Bounds given in reverse are swapped, because std::clamp in Step requires lower_ not to exceed
// upper_.
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    lower_ = std::min(nLower, nUpper);
    upper_ = std::max(nLower, nUpper);
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
    nLower = lower_;
    nUpper = upper_;
}

// With a range of 1 to 10, "10" stepped up stays "10" and "7 km" becomes "8", as std::stoi stops
// at the first non-digit. Text without a leading number, or one too large for int, becomes "1"
// with either arrow, since delta is zeroed.
void CSpinButtonCtrl::Step(int delta) {
    if (!buddy_)
        return;
    CString text;
    buddy_->GetWindowText(text);
    int value = 0;
    try {
        value = std::stoi(text.str());
    } catch (...) {
        value = lower_;
        delta = 0;
    }
    buddy_->SetWindowText(std::to_string(std::clamp(value + delta, lower_, upper_)).c_str());
}
