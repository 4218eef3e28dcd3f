// A combo box control of the command bars: a CComboBox window on the bar,
// enabled with its command, telling the frame when an item is chosen.
#include "xtp/CommandBars.h"

#include "mfc/CFrameWnd.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>

#include <functional>

namespace {
QComboBox* Box(const std::unique_ptr<CComboBox>& combo) {
    return combo ? qobject_cast<QComboBox*>(combo->GetWidget()) : nullptr;
}

// The edit field of an editable box: Enter confirms the text (once, whether
// or not it is an item of the list), and taking the focus is told.
class EditFilter : public QObject {
public:
    EditFilter(QObject* parent, std::function<void()> confirm, std::function<void()> focus)
        : QObject(parent), confirm_(std::move(confirm)), focus_(std::move(focus)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            focus_();
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                confirm_();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> confirm_;
    std::function<void()> focus_;
};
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
    auto execute = [this] { Notify(kExecuteNotification); };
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
        // The list is the owner's: a confirmed text is not added to it, and
        // Enter executes once, whatever the list holds.
        box->setInsertPolicy(QComboBox::NoInsert);
        QObject::disconnect(edit, &QLineEdit::returnPressed, box, nullptr);
        // The engineer's edits (not the owner's) and the focus reach the
        // frame as the box's notifications.
        QObject::connect(edit, &QLineEdit::textEdited, box, [this] { Notify(kEditChangeNotification); });
        // The box keeps the focus and hands its keys to the field itself,
        // past the field's filters: the box is watched as well, and a key
        // it takes never reaches the field's own watch.
        for (QWidget* watched : {static_cast<QWidget*>(edit), static_cast<QWidget*>(box)})
            watched->installEventFilter(new EditFilter(
                watched, [this] { Notify(kExecuteNotification); },
                [this] { Notify(kSetFocusNotification); }));
    }
}

void CXTPControlComboBox::Notify(UINT code) {
    CFrameWnd* site = Bars()->GetLiveSite();
    if (site == nullptr || combo_->m_hWnd == nullptr)
        return;
    NMHDR hdr{};
    hdr.hwndFrom = combo_->m_hWnd;
    hdr.idFrom = GetID();
    hdr.code = code;
    site->SendMessage(WM_NOTIFY, GetID(), reinterpret_cast<LPARAM>(&hdr));
}

void CXTPControlComboBox::SetEditHint(LPCTSTR hint) {
    if (QComboBox* box = Box(combo_); box && box->lineEdit())
        box->lineEdit()->setPlaceholderText(QString::fromUtf8(hint ? hint : ""));
}

CString CXTPControlComboBox::GetEditHint() const {
    const QComboBox* box = Box(combo_);
    return box && box->lineEdit() ? CString(box->lineEdit()->placeholderText()) : CString();
}

int CXTPControlComboBox::FindString(int startAfter, LPCTSTR text) const {
    const QComboBox* box = Box(combo_);
    if (box == nullptr)
        return -1;
    const QString prefix = QString::fromUtf8(text ? text : "");
    const int n = box->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k + n) % n;
        if (box->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int CXTPControlComboBox::InsertString(int index, LPCTSTR text) {
    QComboBox* box = Box(combo_);
    if (box == nullptr)
        return -1;
    // The first item of an empty list would become the edit text.
    const QString edit = box->currentText();
    const int at = combo_->InsertString(index, text);
    if (box->isEditable() && box->currentText() != edit) {
        QSignalBlocker block(box);
        box->setEditText(edit);
    }
    return at;
}

int CXTPControlComboBox::DeleteString(int index) {
    QComboBox* box = Box(combo_);
    if (box == nullptr || index < 0)
        return -1;
    const QString edit = box->currentText();
    const int left = combo_->DeleteString(static_cast<UINT>(index));
    if (box->isEditable() && box->currentText() != edit) {
        QSignalBlocker block(box);
        box->setEditText(edit);
    }
    return left;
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
