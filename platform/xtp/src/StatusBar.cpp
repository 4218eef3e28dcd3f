// Status bar panes as labels in a QStatusBar; ID_SEPARATOR is the wide
// message pane that stretches.
#include "xtp/StatusBar.h"

#include "win32/Messages.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <algorithm>

namespace {
// Names of the dynamic properties in which a pane's label, or a switch button, carries its extra
// values. They live in the widget and go when it is deleted.
constexpr const char* kMarkupProperty = "xtpMarkup";
constexpr const char* kCaptionProperty = "xtpCaption";
constexpr const char* kStyleProperty = "xtpPaneStyle";
constexpr const char* kSwitchProperty = "xtpSwitch";
} // namespace

BOOL CXTPStatusBar::Create(CFrameWnd* pParentWnd) {
    QMainWindow* mw = pParentWnd ? pParentWnd->GetMainWindowWidget() : nullptr;
    if (mw == nullptr)
        return FALSE;
    // QMainWindow makes its status bar on the first request and owns it. The frame is remembered
    // by handle, so a later click can ask IsWindow whether it still exists.
    bar_ = mw->statusBar();
    owner_ = pParentWnd->GetSafeHwnd();
    return TRUE;
}

// Replaces all panes. Deleting a label also deletes its icon, click filter and switch buttons, so
// pointers obtained earlier from GetPaneWidget or GetSwitch are no longer valid.
BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (bar_ == nullptr)
        return FALSE;
    for (Pane& p : panes_)
        delete p.label;
    panes_.clear();
    for (int i = 0; i < nIDCount; ++i)
        AddIndicator(lpIDArray[i]);
    return TRUE;
}

// A negative index, or one past the end, appends. Index 1 in a bar holding A and B gives A, the
// new pane, B.
BOOL CXTPStatusBar::AddIndicator(UINT nID, int nIndex) {
    if (bar_ == nullptr)
        return FALSE;
    auto* label = new QLabel(bar_);
    label->setObjectName(QString("Pane%1").arg(nID));
    CString text;
    // A separator, or an ID without a string resource, starts with no text.
    if (nID != ID_SEPARATOR && AfxLoadString(nID, text))
        label->setText(text.ToQString());
    int at = nIndex < 0 || nIndex > GetCount() ? GetCount() : nIndex;
    // Qt places permanent widgets in insertion order; rebuild after an insert.
    panes_.insert(panes_.begin() + at, Pane{nID, label});
    // removeWidget takes a label out of the bar and hides it but does not delete it. Texts and
    // properties therefore survive the rebuild, and each label has to be shown again below.
    for (Pane& p : panes_)
        bar_->removeWidget(p.label);
    for (Pane& p : panes_) {
        // The separator goes into the bar's ordinary area with stretch 1 and takes the free width.
        // The others are permanent widgets at the right, in the order of panes_.
        if (p.id == ID_SEPARATOR)
            bar_->addWidget(p.label, 1);
        else
            bar_->addPermanentWidget(p.label);
        p.label->show();
    }
    return TRUE;
}

int CXTPStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CXTPStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? panes_[static_cast<size_t>(nIndex)].id : 0;
}

BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    QLabel* label = panes_[static_cast<size_t>(nIndex)].label;
    const QString text = QString::fromUtf8(lpszNewText ? lpszNewText : "");
    if (markup_) {
        // The pane keeps the markup it was given and shows it as rich text.
        label->setProperty(kMarkupProperty, text);
        label->setTextFormat(Qt::RichText);
        label->setText(MarkupToRichText(text));
        return TRUE;
    }
    // An invalid value removes the property. GetPaneText uses its absence to tell plain text from
    // markup.
    label->setProperty(kMarkupProperty, QVariant());
    label->setText(text);
    return TRUE;
}

// Returns markup exactly as it was set, not the HTML generated for display, so a caller can read
// it, change it and set it again.
CString CXTPStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const QLabel* label = panes_[static_cast<size_t>(nIndex)].label;
    const QVariant markup = label->property(kMarkupProperty);
    return CString(markup.isValid() ? markup.toString() : label->text());
}

BOOL CXTPStatusBar::SetPaneWidth(int nIndex, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    panes_[static_cast<size_t>(nIndex)].label->setFixedWidth(cxWidth);
    return TRUE;
}

int CXTPStatusBar::GetPaneWidth(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? panes_[static_cast<size_t>(nIndex)].label->width() : 0;
}

BOOL CXTPStatusBar::SetTipText(int nIndex, LPCTSTR lpszTipText) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    panes_[static_cast<size_t>(nIndex)].label->setToolTip(QString::fromUtf8(lpszTipText ? lpszTipText : ""));
    return TRUE;
}

QLabel* CXTPStatusBar::GetPaneWidget(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? panes_[static_cast<size_t>(nIndex)].label : nullptr;
}

// The icon is a child label, because a QLabel shows either text or a pixmap. It is found again by
// its object name, so a second call replaces the picture instead of adding another label.
BOOL CXTPStatusBar::SetPaneIcon(int nIndex, const QIcon& icon) {
    QLabel* pane = GetPaneWidget(nIndex);
    if (pane == nullptr)
        return FALSE;
    auto* mark = pane->findChild<QLabel*>("PaneIcon", Qt::FindDirectChildrenOnly);
    // A null icon removes the mark. Deleting a null pointer does nothing, and an indent of -1
    // returns the label to its default.
    if (icon.isNull()) {
        delete mark;
        pane->setIndent(-1);
        return TRUE;
    }
    if (mark == nullptr) {
        mark = new QLabel(pane);
        mark->setObjectName("PaneIcon");
    }
    mark->setPixmap(icon.pixmap(16, 16));
    // Centred for the pane's height at the time of the call: a height of 24 puts it at y = 4, and
    // below 16 it stays at 0. It covers x 2 to 18, which the text indent of 20 clears.
    mark->setGeometry(2, std::max(0, (pane->height() - 16) / 2), 16, 16);
    mark->show();
    pane->setIndent(20);
    return TRUE;
}

namespace {
// A click on a button pane is its command to the frame.
class PaneClick : public QObject {
public:
    // The pane is the parent, so the filter is deleted with it. The object name is what
    // SetPaneButtonStyle searches for.
    PaneClick(QLabel* pane, HWND owner, UINT id) : QObject(pane), owner_(owner), id_(id) {
        setObjectName(kName);
    }
    static constexpr const char* kName = "PaneClick";
    // Only the release of the left button is consumed, and only while the owner window exists. The
    // command is posted, so it runs after this event has been handled and its handler may rebuild
    // the panes.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && owner_ != nullptr &&
            IsWindow(owner_)) {
            ::PostMessage(owner_, WM_COMMAND, id_, 0);
            return true;
        }
        return false;
    }

private:
    HWND owner_;
    UINT id_;
};
} // namespace

// Calls can be repeated: TRUE installs a filter only if none is there, and FALSE deletes the one
// found, which also takes it off the pane. The command ID is copied when the filter is installed.
BOOL CXTPStatusBar::SetPaneButtonStyle(int nIndex, BOOL button) {
    QLabel* pane = GetPaneWidget(nIndex);
    if (pane == nullptr)
        return FALSE;
    // Found by name: the filter is no meta-object class of its own.
    QObject* click = pane->findChild<QObject*>(PaneClick::kName, Qt::FindDirectChildrenOnly);
    if (button && click == nullptr)
        pane->installEventFilter(new PaneClick(pane, owner_, panes_[static_cast<size_t>(nIndex)].id));
    else if (!button && click != nullptr)
        delete click;
    pane->setFrameShape(button ? QFrame::Panel : QFrame::NoFrame);
    pane->setFrameShadow(button ? QFrame::Raised : QFrame::Plain);
    return TRUE;
}

// Adds up the width that is not pane content. Three shown panes, a 16-pixel grip and no margins
// give 3 * 7 + 16 = 37. isHidden is true only for a widget that is itself hidden, so panes still
// count while the frame is not on screen.
int CXTPStatusBar::GetLayoutRoom() const {
    if (bar_ == nullptr)
        return 0;
    // The gap the bar's layout leaves before each of its items.
    constexpr int kGap = 7;
    int room = 0;
    for (const Pane& pane : panes_)
        if (pane.label && !pane.label->isHidden())
            room += kGap;
    for (const QSizeGrip* grip : bar_->findChildren<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly))
        if (!grip->isHidden())
            room += grip->width();
    const QMargins margins = bar_->contentsMargins();
    return room + margins.left() + margins.right();
}

BOOL CXTPStatusBar::AddSwitchPane(UINT nID, const std::vector<UINT>& switches,
                                  const std::vector<QIcon>& icons) {
    if (!AddIndicator(nID))
        return FALSE;
    // The new pane is looked up by ID and the first match wins, so nID must not already be used by
    // another pane.
    QLabel* pane = GetPaneWidget(CommandToIndex(nID));
    auto* row = new QHBoxLayout(pane);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    for (size_t i = 0; i < switches.size(); ++i) {
        auto* button = new QToolButton(pane);
        const UINT id = switches[i];
        button->setProperty(kSwitchProperty, id);
        button->setAutoRaise(true);
        // Without an icon the first switch shows a left arrow sign and the later ones a right
        // arrow sign. The icon list may be shorter than the switch list.
        if (i < icons.size() && !icons[i].isNull())
            button->setIcon(icons[i]);
        else
            button->setText(i == 0 ? "<" : ">");
        // Handle and ID are captured by value, so the click does not depend on this object. The
        // command is sent, not posted, and its handler runs inside the button's clicked signal.
        const HWND owner = owner_;
        QObject::connect(button, &QToolButton::clicked, button, [owner, id] {
            if (owner != nullptr && IsWindow(owner))
                ::SendMessage(owner, WM_COMMAND, id, 0);
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    // A label takes its size hint from its text and not from a layout placed in it, so the width
    // of the buttons has to be set explicitly.
    pane->setMinimumWidth(row->sizeHint().width());
    return TRUE;
}

// Searches the panes in order and returns the first button with this ID. A button without the
// property would read as 0.
QToolButton* CXTPStatusBar::GetSwitch(UINT nSwitchID) const {
    for (const Pane& pane : panes_)
        for (QToolButton* b : pane.label->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->property(kSwitchProperty).toUInt() == nSwitchID)
                return b;
    return nullptr;
}

// Translates Bold and Run elements, with the Foreground of a Run as its colour. Other elements
// lose their tags but keep their text.
QString CXTPStatusBar::MarkupToRichText(const QString& markup) {
    QXmlStreamReader xml(markup);
    QString html;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("Bold"))
                html += "<b>";
            else if (xml.name() == QLatin1String("Run")) {
                const QString colour = xml.attributes().value("Foreground").toString();
                html += colour.isEmpty() ? QString("<span>")
                                         : QString("<span style=\"color:%1\">").arg(colour.toHtmlEscaped());
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("Bold"))
                html += "</b>";
            else if (xml.name() == QLatin1String("Run"))
                html += "</span>";
            break;
        // The text is escaped before the blanks are replaced. The other way round, the ampersand
        // of each inserted entity would be escaped too and appear as text.
        case QXmlStreamReader::Characters:
            // Blanks between runs are kept (rich text would fold them away).
            html += xml.text().toString().toHtmlEscaped().replace(' ', "&nbsp;");
            break;
        default:
            break;
        }
    }
    // Input that is not well-formed XML is shown literally, and what was converted up to the error
    // is dropped. Plain text without a root element takes this path as well.
    return xml.hasError() ? markup.toHtmlEscaped() : html;
}

BOOL CXTPStatusBar::SetPaneCaption(int nIndex, LPCTSTR caption) {
    QLabel* pane = GetPaneWidget(nIndex);
    if (pane == nullptr)
        return FALSE;
    pane->setProperty(kCaptionProperty, QString::fromUtf8(caption ? caption : ""));
    pane->setAccessibleName(QString::fromUtf8(caption ? caption : ""));
    return TRUE;
}

CString CXTPStatusBar::GetPaneCaption(int nIndex) const {
    const QLabel* pane = GetPaneWidget(nIndex);
    return pane ? CString(pane->property(kCaptionProperty).toString()) : CString();
}

// The style is only stored for GetPaneStyle and does not alter how the label looks. A pane that
// never had one reads as 0, as does a bad index.
BOOL CXTPStatusBar::SetPaneStyle(int nIndex, UINT style) {
    QLabel* pane = GetPaneWidget(nIndex);
    if (pane == nullptr)
        return FALSE;
    pane->setProperty(kStyleProperty, style);
    return TRUE;
}

UINT CXTPStatusBar::GetPaneStyle(int nIndex) const {
    const QLabel* pane = GetPaneWidget(nIndex);
    return pane ? pane->property(kStyleProperty).toUInt() : 0;
}

void CXTPStatusBar::SetMinHeight(int height) {
    if (bar_ != nullptr)
        bar_->setMinimumHeight(height);
}
