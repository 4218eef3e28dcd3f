// The note's text control: its parts as document resources and on the
// clipboard, and its clicks.
#include "NoteTextEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

namespace scriptbench {

// Links the text control to the note's parts. Images are looked up by address: the file icon comes
// from the style, a part's picture from its bytes, and what is neither or cannot be decoded goes
// to the base class. Copying puts the shown parts beside the HTML, and pasting adopts them into
// m_note before the text goes in. Clicks and menu requests are handed to the owner's callbacks, if
// set.
QVariant NoteTextEdit::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource) {
        const std::string address = name.toString().toStdString();
        if (address == kFileIcon)
            return QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32).toImage();
        if (const NotePart* part = m_note.Part(NoteDocument::PartIdOf(address))) {
            QImage image;
            if (image.loadFromData(reinterpret_cast<const uchar*>(part->data.data()),
                                   static_cast<int>(part->data.size())))
                return image;
        }
    }
    return QTextEdit::loadResource(type, name);
}

QMimeData* NoteTextEdit::createMimeDataFromSelection() const {
    const QTextDocumentFragment fragment(textCursor());
    auto* mime = new QMimeData;
    const QString html = fragment.toHtml();
    mime->setHtml(html);
    mime->setText(fragment.toPlainText());
    // The parts travel in a format of their own; other programs can still take the HTML or plain
    // text.
    const std::string parts = m_note.PartsOf(html.toStdString());
    if (!parts.empty())
        mime->setData(NoteDocument::kPartsMimeType, QByteArray::fromStdString(parts));
    return mime;
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source) {
    // Content without our parts format is left to the base class, as is anything put into a
    // read-only note.
    if (isReadOnly() || !source || !source->hasHtml() || !source->hasFormat(NoteDocument::kPartsMimeType)) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // The parts must be in the note before the fragment is built, as its images are looked up by
    // the new addresses.
    const std::string html = m_note.AdoptParts(source->html().toStdString(),
                                               source->data(NoteDocument::kPartsMimeType).toStdString());
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromHtml(QString::fromStdString(html), document()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NoteTextEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    const QString anchor = anchorAt(e->pos());
    if (!anchor.isEmpty() && onAnchor) {
        onAnchor(anchor.toStdString());
        // Returning here skips the base class, whose double click would select the word.
        e->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(e);
}

void NoteTextEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The base class goes first so that the selection is settled; a drag that selected text inside
    // a link then does not count as a click.
    QTextEdit::mouseReleaseEvent(e);
    // Read-only, a click has nothing else to do.
    if (isReadOnly() && e->button() == Qt::LeftButton && onAnchor && !textCursor().hasSelection()) {
        const QString anchor = anchorAt(e->pos());
        if (!anchor.isEmpty())
            onAnchor(anchor.toStdString());
    }
}

void NoteTextEdit::mouseMoveEvent(QMouseEvent* e) {
    QTextEdit::mouseMoveEvent(e);
    // Set on the viewport, the widget that lies under the mouse, and after the base class, so this
    // choice of cursor stands.
    viewport()->setCursor(anchorAt(e->pos()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void NoteTextEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (onContextMenu) {
        // Away from a link the anchor is passed as an empty string.
        onContextMenu(e->globalPos(), anchorAt(e->pos()).toStdString());
        e->accept();
        return;
    }
    QTextEdit::contextMenuEvent(e);
}

} // namespace scriptbench
