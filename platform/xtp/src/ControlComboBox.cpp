// A combo box control of the command bars: a CComboBox window on the bar,
// enabled with its command, telling the frame when an item is chosen.
#include "xtp/CommandBars.h"

#include "mfc/CFrameWnd.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace {
QComboBox* Box(const std::unique_ptr<CComboBox>& combo) {
    return combo ? qobject_cast<QComboBox*>(combo->GetWidget()) : nullptr;
}
} // namespace

CXTPControlComboBox::CXTPControlComboBox(CXTPCommandBars* bars, UINT id)
    : CXTPControl(bars, id, xtpControlComboBox), combo_(std::make_unique<CComboBox>()) {
    CFrameWnd* frame = bars->GetSite();
    if (frame == nullptr ||
        !combo_->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 50, 200), frame, id))
        return;
    QComboBox* box = Box(combo_);
    QAction* action = GetAction();
    box->setEnabled(action->isEnabled());
    box->setToolTip(action->toolTip());
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QObject::connect(action, &QAction::changed, box, [box, action] { box->setEnabled(action->isEnabled()); });
    auto execute = [this] {
        CFrameWnd* site = Bars()->GetLiveSite();
        if (site == nullptr || combo_->m_hWnd == nullptr)
            return;
        NMHDR hdr{};
        hdr.hwndFrom = combo_->m_hWnd;
        hdr.idFrom = GetID();
        hdr.code = kExecuteNotification;
        site->SendMessage(WM_NOTIFY, GetID(), reinterpret_cast<LPARAM>(&hdr));
    };
    QObject::connect(box, &QComboBox::activated, box, execute);
    if (QLineEdit* edit = box->lineEdit())
        QObject::connect(edit, &QLineEdit::returnPressed, box, execute);
}

CXTPControlComboBox::~CXTPControlComboBox() = default;

QWidget* CXTPControlComboBox::GetWidget() const {
    return combo_->GetWidget();
}

void CXTPControlComboBox::SetWidth(int width) {
    // At least that wide, and wide enough for its longest item.
    if (QComboBox* box = Box(combo_))
        box->setMinimumWidth(width);
}

void CXTPControlComboBox::SetDropDownListStyle(BOOL listOnly) {
    QComboBox* box = Box(combo_);
    if (box == nullptr)
        return;
    box->setEditable(listOnly == FALSE);
    if (QLineEdit* edit = box->lineEdit()) {
        QObject::disconnect(edit, &QLineEdit::returnPressed, box, nullptr);
        QObject::connect(edit, &QLineEdit::returnPressed, box,
                         [box] { Q_EMIT box->activated(box->currentIndex()); });
    }
}

BOOL CXTPControlComboBox::GetDropDownListStyle() const {
    QComboBox* box = Box(combo_);
    return box && !box->isEditable();
}

void CXTPControlComboBox::SetEnabled(BOOL enabled) {
    GetAction()->setEnabled(enabled != FALSE);
}

BOOL CXTPControlComboBox::GetEnabled() const {
    QComboBox* box = Box(combo_);
    return box ? box->isEnabled() : GetAction()->isEnabled();
}

int CXTPControlComboBox::AddString(LPCTSTR text) {
    return combo_->m_hWnd ? combo_->AddString(text) : -1;
}

int CXTPControlComboBox::GetCount() const {
    return combo_->m_hWnd ? combo_->GetCount() : 0;
}

CString CXTPControlComboBox::GetListText(int index) const {
    CString text;
    if (combo_->m_hWnd && index >= 0 && index < combo_->GetCount())
        combo_->GetLBText(index, text);
    return text;
}

int CXTPControlComboBox::GetCurSel() const {
    return combo_->m_hWnd ? combo_->GetCurSel() : -1;
}

void CXTPControlComboBox::SetCurSel(int index) {
    if (combo_->m_hWnd)
        combo_->SetCurSel(index);
}

CString CXTPControlComboBox::GetEditText() const {
    if (const QComboBox* box = Box(combo_); box && !box->isEditable() && box->currentIndex() < 0)
        return CString(box->placeholderText().toUtf8().constData());
    return combo_->m_hWnd ? combo_->GetWindowText() : CString();
}

void CXTPControlComboBox::SetEditText(LPCTSTR text) {
    QComboBox* box = Box(combo_);
    if (box == nullptr)
        return;
    const QString value = QString::fromUtf8(text ? text : "");
    if (box->isEditable()) {
        box->setEditText(value);
        return;
    }
    // A list selects the matching item; a text that is none of them (the
    // zoom box at 51%) is shown with no item selected.
    // The text reads as the box's own value, not in the faint colour of a
    // hint.
    const int index = box->findText(value);
    box->setPlaceholderText(index < 0 ? value : QString());
    QPalette palette = box->palette();
    palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::Text));
    box->setPalette(palette);
    box->setCurrentIndex(index);
}
