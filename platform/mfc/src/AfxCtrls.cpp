// The common controls. Each tells its parent what the user did with the
// codes the handlers expect: WM_COMMAND for buttons, edits, combo and list
// boxes; WM_NOTIFY for list views and trees. Programmatic changes notify only
// where Windows does too (edits, list views, trees). The static, the button,
// the edit and the progress bar are here; the combo and list boxes are in
// AfxListBoxes.cpp, the list view in AfxListViews.cpp, the tree in CTreeCtrl.cpp.
#include "mfc/AfxCtrls.h"

#include "AfxCtrlsShared.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

// Wraps Qt widgets as the static, button, edit and progress controls. Create hands the style and
// rectangle to CWnd::Create, and CreateWidget turns the style bits into a fitting Qt widget. Later
// calls fetch that widget with As, a qobject_cast, so a call made without a widget, or on one of
// another kind, does nothing or returns a neutral value. Signals connected in CreateWidget reach
// the parent through NotifyCommand, which stays silent while the control has no window handle.
// Except for the progress bar's step, the state read and changed here lives in the Qt widget.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

using namespace afxctrls_detail;

// ---- CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CStatic::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* l = new QLabel(parent);
    // QLabel centres its text vertically by default, so AlignTop is part of every case to start
    // the text at the upper edge.
    l->setAlignment((dwStyle & SS_CENTER) ? Qt::AlignHCenter | Qt::AlignTop
                                          : ((dwStyle & SS_RIGHT) ? Qt::AlignRight | Qt::AlignTop
                                                                  : Qt::AlignLeft | Qt::AlignTop));
    l->setWordWrap(true);
    return l;
}

// ---- CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CButton::CreateWidget(QWidget* parent, DWORD dwStyle) {
    // The button type is a number within the style, not a set of flags, so it is masked out and
    // compared whole: BS_AUTOCHECKBOX (3) contains the bit of BS_CHECKBOX (2).
    DWORD kind = dwStyle & BS_TYPEMASK;
    // A group box is no QAbstractButton. It leaves before the click connection, and GetCheck,
    // SetCheck and Click have no effect on it.
    if (kind == BS_GROUPBOX)
        return new QGroupBox(parent);
    QAbstractButton* b = nullptr;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE) {
        auto* c = new QCheckBox(parent);
        c->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        b = c;
    } else if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        auto* r = new QRadioButton(parent);
        // Auto-exclusive radio buttons with the same Qt parent uncheck one another.
        r->setAutoExclusive(kind == BS_AUTORADIOBUTTON);
        b = r;
    } else {
        auto* p = new QPushButton(parent);
        p->setDefault(kind == BS_DEFPUSHBUTTON);
        // Push buttons in a QDialog are auto-default unless told otherwise and would take over the
        // Enter key on getting focus. Clearing this leaves Enter to the BS_DEFPUSHBUTTON one.
        p->setAutoDefault(kind == BS_DEFPUSHBUTTON);
        b = p;
    }
    // The clicked signal comes from the user or from Click, not from setChecked, so SetCheck does
    // not notify the parent.
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { NotifyCommand(this, BN_CLICKED); });
    return b;
}

int CButton::GetCheck() const {
    // The check box is tried first because it is a QAbstractButton too, and isChecked cannot tell
    // its third state (2) from checked (1).
    if (auto* c = As<QCheckBox>(this))
        return c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
    auto* b = As<QAbstractButton>(this);
    return b && b->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int nCheck) {
    if (auto* c = As<QCheckBox>(this)) {
        c->setCheckState(nCheck == 2 ? Qt::PartiallyChecked : (nCheck ? Qt::Checked : Qt::Unchecked));
        return;
    }
    if (auto* b = As<QAbstractButton>(this))
        b->setChecked(nCheck != 0);
}

void CButton::Click() {
    // QAbstractButton::click emits clicked, so the parent gets BN_CLICKED as for a real click. A
    // disabled button ignores it.
    if (auto* b = As<QAbstractButton>(this))
        b->click();
}

// ---- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CEdit::CreateWidget(QWidget* parent, DWORD dwStyle) {
    // A multi-line edit takes just the read-only style; the password, number and alignment styles
    // are handled for the single line below.
    if (dwStyle & ES_MULTILINE) {
        auto* p = new QPlainTextEdit(parent);
        p->setReadOnly(dwStyle & ES_READONLY);
        QObject::connect(p, &QPlainTextEdit::textChanged, p, [this] { NotifyCommand(this, EN_CHANGE); });
        return p;
    }
    auto* e = new QLineEdit(parent);
    e->setReadOnly(dwStyle & ES_READONLY);
    if (dwStyle & ES_PASSWORD)
        e->setEchoMode(QLineEdit::Password);
    // The validator limits typing to non-negative integers that fit an int. Text set with setText
    // is not checked. The line edit is its parent and deletes it.
    if (dwStyle & ES_NUMBER)
        e->setValidator(new QIntValidator(0, INT_MAX, e));
    if (dwStyle & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter);
    else if (dwStyle & ES_RIGHT)
        e->setAlignment(Qt::AlignRight);
    // Unlike textEdited, textChanged also fires when the program sets the text, so EN_CHANGE is
    // sent then as well.
    QObject::connect(e, &QLineEdit::textChanged, e, [this] { NotifyCommand(this, EN_CHANGE); });
    return e;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    if (auto* e = As<QLineEdit>(this)) {
        // QLineEdit takes a start and a length, not an end. With "hello", (2, 4) selects 2
        // characters from position 2, and (2, -1) selects 5 - 2 = 3, up to the end.
        if (nStartChar == 0 && nEndChar == -1)
            e->selectAll();
        else if (nStartChar == -1)
            e->deselect();
        else if (nEndChar < 0)
            e->setSelection(nStartChar, static_cast<int>(e->text().size()) - nStartChar);
        else
            e->setSelection(nStartChar, nEndChar - nStartChar);
    } else if (auto* p = As<QPlainTextEdit>(this)) {
        // This is a copy of the edit's cursor; nothing shows until setTextCursor hands it back.
        QTextCursor c = p->textCursor();
        if (nStartChar < 0) {
            c.movePosition(QTextCursor::End);
        } else if (nEndChar < 0) {
            // From the start to the end of the text: (0, -1) selects it all.
            c.setPosition(nStartChar);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        } else {
            // The first call sets anchor and position together; the second moves just the
            // position, and the text between them becomes selected.
            c.setPosition(std::max(nStartChar, 0));
            c.setPosition(nEndChar, QTextCursor::KeepAnchor);
        }
        p->setTextCursor(c);
    }
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL) {
    // A null pointer counts as empty text, which deletes the selection. With nothing selected the
    // text goes in at the caret.
    QString t = QString::fromUtf8(lpszNewText ? lpszNewText : "");
    if (auto* e = As<QLineEdit>(this))
        e->insert(t);
    else if (auto* p = As<QPlainTextEdit>(this))
        p->insertPlainText(t);
}

void CEdit::SetReadOnly(BOOL bReadOnly) {
    if (auto* e = As<QLineEdit>(this))
        e->setReadOnly(bReadOnly);
    else if (auto* p = As<QPlainTextEdit>(this))
        p->setReadOnly(bReadOnly);
}

void CEdit::SetLimitText(UINT nMax) {
    // Zero restores QLineEdit's own default of 32767. A multi-line edit has no limit set here.
    if (auto* e = As<QLineEdit>(this))
        e->setMaxLength(nMax == 0 ? 32767 : static_cast<int>(nMax));
}

int CEdit::GetLineCount() const {
    // Blocks are paragraphs: a long line that wraps counts once, and an empty text counts as 1.
    if (auto* p = As<QPlainTextEdit>(this))
        return p->document()->blockCount();
    return 1;
}

// ---- CProgressCtrl

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CProgressCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(false);
    return p;
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    // An upper end below the lower one is raised to it, so (50, 20) becomes 50 to 50. The
    // std::clamp calls in SetPos and StepIt depend on this order.
    if (auto* p = As<QProgressBar>(this))
        p->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    auto* p = As<QProgressBar>(this);
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
    auto* p = As<QProgressBar>(this);
    if (!p)
        return 0;
    int old = p->value();
    // QProgressBar ignores a value outside its range, so 150 in a range of 0 to 100 is clamped to
    // 100 and fills the bar.
    p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
    return old;
}

LRESULT CProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PBM_SETRANGE32) {
        // The old range is the message's answer and has to be read before SetRange32 replaces it.
        // The lower end goes in the low word and the upper in the high word, so each keeps 16
        // bits.
        int lower = 0, upper = 0;
        GetRange(lower, upper);
        SetRange32(static_cast<int>(wParam), static_cast<int>(lParam));
        return MAKELONG(static_cast<WORD>(lower), static_cast<WORD>(upper));
    }
    if (message == PBM_SETPOS)
        return SetPos(static_cast<int>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

int CProgressCtrl::GetPos() const {
    auto* p = As<QProgressBar>(this);
    return p ? p->value() : 0;
}

int CProgressCtrl::OffsetPos(int nPos) {
    // SetPos clamps the sum and returns the position from before the move.
    return SetPos(GetPos() + nPos);
}
int CProgressCtrl::SetStep(int nStep) {
    return std::exchange(step_, nStep);
}

int CProgressCtrl::StepIt() {
    auto* p = As<QProgressBar>(this);
    if (!p)
        return 0;
    int old = p->value();
    // With a range of 0 to 100 and a step of 10, 95 gives 105 and wraps to 5, while 90 stops at
    // exactly 100. The clamp below catches a negative step that falls under the minimum.
    int next = old + step_;
    // The bar wraps to the start when a step passes its end.
    if (next > p->maximum())
        next = p->minimum() + (next - p->maximum());
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return old;
}
