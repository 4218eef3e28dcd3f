// What the rest of the studio asks of a note dialog, the editor and the
// viewer alike: start a new note, open, save and reset one, put a text in
// front of it, and set its modified state, title and editability.
#pragma once

#include <string>

namespace scriptbench {

class ITsOperator {
public:
    virtual ~ITsOperator() = default;

    // Saves silently when possible, asks about changes left, then empties
    // the editor and forgets the path; false when the engineer cancelled.
    virtual bool NewNote() = 0;
    // Opens a note file; the open note is saved first. A path that is open
    // already is read again only when forced; a missing file gives an empty
    // note bound to the path; an empty path asks for the file.
    virtual bool OpenNote(const std::string& path, bool force) = 0;
    // Writes the note when it is editable, the path is not empty and it is modified.
    virtual bool SaveNote(const std::string& path) = 0;
    // Puts a text in front of the note's content.
    virtual void PrependText(const std::string& text) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // Empties the editor; the note is unmodified and without a title.
    virtual void ResetNote() = 0;
    // The window's caption in the editor, the border's title in the viewer
    // (null or empty: the default title).
    virtual void SetNoteTitle(const char* title) = 0;
    // In the editor only: read-only when false.
    virtual void SetEditable(bool editable) = 0;
};

} // namespace scriptbench
