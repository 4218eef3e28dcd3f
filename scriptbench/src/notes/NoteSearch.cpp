// One round of find and replace over the note editor's document.
#include "scriptbench/NoteSearch.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace scriptbench {

// Searches from the caret to the end of the note, then from the top back to the starting place,
// selecting one match per call. Begin sets the round's start; FindNext moves m_position past each
// match and m_wrapped records the jump to the top. Replace and ReplaceAll build on FindNext, so
// they share its round and its closing message.
void NoteSearch::Begin() {
    QTextCursor cursor = m_editor.textCursor();
    cursor.clearSelection();
    m_editor.setTextCursor(cursor);
    m_start = m_position = cursor.position();
    m_wrapped = m_foundAny = false;
}

void NoteSearch::EndRound() {
    m_tell(m_foundAny ? kFinished : kNotFound);
    // Back at the start, so the next FindNext opens a new round from the same place.
    m_position = m_start;
    m_wrapped = m_foundAny = false;
}

bool NoteSearch::FindNext(const std::string& text, bool matchCase) {
    if (text.empty())
        return false;
    const QTextCursor kept = m_editor.textCursor();
    const QTextDocument::FindFlags flags =
        matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor found = m_editor.document()->find(QString::fromStdString(text), m_position, flags);
    if (found.isNull()) {
        if (m_wrapped) {
            EndRound();
            return false;
        }
        m_wrapped = true;
        m_position = 0;
        found = m_editor.document()->find(QString::fromStdString(text), 0, flags);
        if (found.isNull()) {
            EndRound();
            return false;
        }
    }
    if (m_wrapped && found.selectionStart() >= m_start) {
        // Round the whole note and back where the search began.
        m_editor.setTextCursor(kept);
        EndRound();
        return false;
    }
    m_foundAny = true;
    m_position = found.selectionEnd();
    m_editor.setTextCursor(found);
    return true;
}

bool NoteSearch::Replace(const std::string& text, const std::string& replacement, bool matchCase) {
    if (!FindNext(text, matchCase))
        return false;
    QTextCursor cursor = m_editor.textCursor();
    const int start = cursor.selectionStart();
    const QString with = QString::fromStdString(replacement);
    cursor.insertText(with);
    cursor.setPosition(start);
    cursor.setPosition(start + static_cast<int>(with.size()), QTextCursor::KeepAnchor);
    m_editor.setTextCursor(cursor);
    // Going on behind the inserted text keeps it from being searched: replacing "a" with "aa"
    // would otherwise not end.
    m_position = start + static_cast<int>(with.size());
    // After the wrap the change lies before the start, which must shift with it. With m_start at
    // 10, "cat" replaced by "horse" moves it to 12, so the text there is not searched twice.
    if (m_wrapped)
        m_start += static_cast<int>(with.size()) - static_cast<int>(QString::fromStdString(text).size());
    return true;
}

void NoteSearch::ReplaceAll(const std::string& text, const std::string& replacement, bool matchCase) {
    // Ends when FindNext closes the round, so the message comes once, after the last replacement.
    while (Replace(text, replacement, matchCase)) {
    }
}

} // namespace scriptbench
