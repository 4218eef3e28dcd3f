// The note editor's text control: a rich-text edit that shows the note's
// pictures and attached-file icons from the note's own parts, tells its
// owner when a link or an attached file is double-clicked (or clicked while
// read-only) and when the context menu is asked for, and shows a hand over
// links. Text copied, cut or dragged out of it carries the parts it shows,
// and text put in takes them into this note.
#pragma once

#include "scriptbench/NoteDocument.h"

#include <QTextEdit>

#include <functional>
#include <string>

namespace scriptbench {

class NoteTextEdit : public QTextEdit {
public:
    static constexpr const char* kFileIcon = "note-icon:file";

    NoteTextEdit(NoteDocument& note, QWidget* parent) : QTextEdit(parent), m_note(note) {}

    std::function<void(const std::string& address)> onAnchor;
    std::function<void(const QPoint& global, const std::string& anchor)> onContextMenu;

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    NoteDocument& m_note;
};

} // namespace scriptbench
