// The name edit: a key filter on the edit's widget drops the characters a
// file name cannot hold before the widget sees them.
#include "scriptbench/CCatnameEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace scriptbench {

namespace {
class NameKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && CCatnameEdit::Swallows(text.at(0).unicode()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

bool CCatnameEdit::Swallows(char32_t c) {
    switch (c) {
    case U'"':
    case U'*':
    case U'/':
    case U':':
    case U'<':
    case U'>':
    case U'?':
    case U'\\':
    case U'|':
        return true;
    default:
        return false;
    }
}

void CCatnameEdit::FilterTyping(QWidget* editor) {
    if (!editor || editor->property("mapdeskNameFilter").toBool())
        return;
    editor->setProperty("mapdeskNameFilter", true);
    editor->installEventFilter(new NameKeyFilter(editor));
}

QWidget* CCatnameEdit::CreateWidget(QWidget* parent, DWORD dwStyle) {
    QWidget* widget = CEdit::CreateWidget(parent, dwStyle);
    FilterTyping(widget);
    return widget;
}

} // namespace scriptbench
