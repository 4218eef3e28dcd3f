// The note editor's commands: the clipboard, find and replace, lists and
// alignment, inserting pictures, text files, attached files and links, the
// context menus, and the viewer's pin.
#include "scriptbench/CTSDetailDlg.h"

#include "NoteTextEdit.h"
#include "RtfText.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "scriptbench/CDlgInputText.h"
#include "scriptbench/COleInsertDlg.h"
#include "scriptbench/NoteSearch.h"
#include "scriptbench/ScriptbenchIds.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace scriptbench {

// Routes the dialog's messages to their handlers and carries out the clipboard, list, alignment,
// insert, link and pin commands. Bar buttons, shortcuts and context menu entries meet here as
// WM_COMMAND ids, so one handler serves them all. Text is changed through the editor or a cursor
// on its document, and the handlers that change it first turn away a read-only editor. Pictures
// and attached files are stored as parts of m_note, and the text refers to them by an address made
// from the part's id, so a part must be added before its HTML is inserted.
BEGIN_MESSAGE_MAP(CTSDetailDlg, CDialog)
ON_WM_SIZE()
ON_MESSAGE(kMsgNoteRefresh, &CTSDetailDlg::OnRefreshBar)
ON_COMMAND(kCmdNoteNew, &CTSDetailDlg::OnNewNote)
ON_COMMAND(kCmdNoteOpen, &CTSDetailDlg::OnOpenNote)
ON_COMMAND(kCmdNoteSave, &CTSDetailDlg::OnSaveNote)
ON_COMMAND(kCmdNoteSaveAs, &CTSDetailDlg::OnSaveNoteAs)
ON_COMMAND(kCmdNoteCut, &CTSDetailDlg::OnCut)
ON_COMMAND(kCmdNoteCopy, &CTSDetailDlg::OnCopy)
ON_COMMAND(kCmdNotePaste, &CTSDetailDlg::OnPaste)
ON_COMMAND(kCmdNoteSelectAll, &CTSDetailDlg::OnSelectAll)
ON_COMMAND(kCmdNoteUndo, &CTSDetailDlg::OnUndo)
ON_COMMAND(kCmdNoteRedo, &CTSDetailDlg::OnRedo)
ON_COMMAND(kCmdNoteDelete, &CTSDetailDlg::OnDelete)
ON_COMMAND(kCmdNoteFindReplace, &CTSDetailDlg::OnFindReplace)
ON_COMMAND_RANGE(kCmdNoteNumberedFirst, kCmdNoteNumberedLast, &CTSDetailDlg::OnNumbered)
ON_COMMAND(kCmdNoteBulletList, &CTSDetailDlg::OnBulletList)
ON_COMMAND(kCmdNoteToggleNumbering, &CTSDetailDlg::OnToggleNumbering)
ON_COMMAND(kCmdNoteToggleBullets, &CTSDetailDlg::OnToggleBullets)
ON_COMMAND_RANGE(kCmdNoteAlignFirst, kCmdNoteAlignLast, &CTSDetailDlg::OnAlign)
ON_COMMAND(kCmdNoteBold, &CTSDetailDlg::OnBold)
ON_COMMAND(kCmdNoteItalic, &CTSDetailDlg::OnItalic)
ON_COMMAND(kCmdNoteUnderline, &CTSDetailDlg::OnUnderline)
ON_COMMAND(kCmdNoteFontName, &CTSDetailDlg::OnFontName)
ON_COMMAND(kCmdNoteFontSize, &CTSDetailDlg::OnFontSize)
ON_COMMAND(kCmdNoteFontDialog, &CTSDetailDlg::OnFontDialog)
ON_COMMAND(kCmdNoteTextColor, &CTSDetailDlg::OnTextColour)
ON_COMMAND(kCmdNoteColorSelector, &CTSDetailDlg::OnColourSelector)
ON_COMMAND(kCmdNoteMoreColors, &CTSDetailDlg::OnMoreColours)
ON_COMMAND(kCmdNoteInsertPicture, &CTSDetailDlg::OnInsertPicture)
ON_COMMAND(kCmdNoteInsertFile, &CTSDetailDlg::OnInsertFile)
ON_COMMAND(kCmdNoteInsertObject, &CTSDetailDlg::OnInsertObject)
ON_COMMAND(kCmdNoteInsertLink, &CTSDetailDlg::OnInsertLink)
ON_COMMAND(kCmdNoteRemoveLink, &CTSDetailDlg::OnRemoveLink)
ON_COMMAND(kCmdNotePin, &CTSDetailDlg::OnPin)
END_MESSAGE_MAP()

namespace {
// Reads a file byte for byte into a string. A file that cannot be opened sets ok to false. An
// empty file counts as read: inserting nothing marks the string stream as failed, not the file
// stream that ok is taken from.
std::string ReadWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return content.str();
}

// For text that goes into insertHtml: a file named "a<b.txt" would otherwise be parsed as markup.
QString Escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}
} // namespace

// ---- file commands ---------------------------------------------------------

void CTSDetailDlg::OnNewNote() {
    // The result is not needed here: NewNote has itself asked about unsaved changes, and on a
    // refusal the old note simply stays.
    NewNote();
}

void CTSDetailDlg::OnOpenNote() {
    // An empty path makes OpenNote ask for the file, after the changes of the open note have been
    // dealt with.
    OpenNote(std::string(), false);
}

// Also called by LetChangesGo when the user answers Yes, which then looks at m_modified to learn
// whether the save worked. A note without a path goes through the file dialog.
void CTSDetailDlg::OnSaveNote() {
    if (m_viewer)
        return;
    if (m_path.empty()) {
        SaveWithDialog();
        return;
    }
    // SaveNote also returns false when there is nothing to save. The note still being modified is
    // what tells a failure from that case.
    if (!SaveNote(m_path) && m_modified && m_editable)
        ShowError("The note could not be saved: " + m_path);
}

void CTSDetailDlg::OnSaveNoteAs() {
    if (!m_viewer)
        SaveWithDialog();
}

// ---- editing ---------------------------------------------------------------

void CTSDetailDlg::OnCut() {
    if (!m_editor->isReadOnly())
        m_editor->cut();
}

// Copying changes nothing, so it has no read-only check and serves the viewer too.
void CTSDetailDlg::OnCopy() {
    m_editor->copy();
}

void CTSDetailDlg::OnPaste() {
    if (!m_editor->isReadOnly())
        m_editor->paste();
}

void CTSDetailDlg::OnSelectAll() {
    m_editor->selectAll();
}

void CTSDetailDlg::OnUndo() {
    if (!m_editor->isReadOnly())
        m_editor->undo();
}

void CTSDetailDlg::OnRedo() {
    if (!m_editor->isReadOnly())
        m_editor->redo();
}

void CTSDetailDlg::OnDelete() {
    // A cursor edits the document directly, past the editor's read-only state, so the check above
    // is what protects the text. Without a selection nothing is removed.
    if (!m_editor->isReadOnly())
        m_editor->textCursor().removeSelectedText();
}

void CTSDetailDlg::OnFindReplace() {
    m_search->Begin();
    CDlgReplace dlg(this, this);
    dlg.DoModal();
}

// Finding leaves the text alone and so works in a read-only note; the two replace methods check
// first.
void CTSDetailDlg::FindNext(CWnd*, const CString& find, BOOL matchCase) {
    m_search->FindNext(find.str(), matchCase != FALSE);
}

void CTSDetailDlg::Replace(CWnd*, const CString& find, const CString& replacement, BOOL matchCase) {
    if (!m_editor->isReadOnly())
        m_search->Replace(find.str(), replacement.str(), matchCase != FALSE);
}

void CTSDetailDlg::ReplaceAll(CWnd*, const CString& find, const CString& replacement, BOOL matchCase) {
    if (!m_editor->isReadOnly())
        m_search->ReplaceAll(find.str(), replacement.str(), matchCase != FALSE);
}

// ---- lists and alignment ----------------------------------------------------

// The paragraph's list: 1 none, 2 bullets, 4 numbered.
int CTSDetailDlg::ListStyle() const {
    // The cursor's paragraph decides, even when a selection covers several. Any style other than
    // the three bullet shapes counts as numbered.
    const QTextList* list = m_editor->textCursor().currentList();
    if (!list)
        return 1;
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                   style == QTextListFormat::ListSquare
               ? 2
               : 4;
}

// The style takes the codes that ListStyle returns: 1 removes, 2 sets bullets, 4 numbers. The
// numbering code is looked at just for style 4.
void CTSDetailDlg::SetListStyle(int style, int numbering) {
    if (m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    // The edit block makes the whole change one undo step. Every path must reach endEditBlock
    // below.
    cursor.beginEditBlock();
    if (style == 1) {
        if (QTextList* list = cursor.currentList()) {
            // Only the block at the cursor's position leaves the list; the other items stay in it.
            list->remove(cursor.block());
            QTextBlockFormat block = cursor.blockFormat();
            // Qt hands the list's indent to a paragraph that leaves it, so without this the text
            // would stay shifted to the right.
            block.setIndent(0);
            cursor.setBlockFormat(block);
        }
    } else {
        QTextListFormat::Style qt = QTextListFormat::ListDisc;
        if (style == 4) {
            switch (numbering) {
            case 5:
                qt = QTextListFormat::ListLowerAlpha;
                break;
            case 4:
                qt = QTextListFormat::ListUpperAlpha;
                break;
            case 6:
                qt = QTextListFormat::ListUpperRoman;
                break;
            case 7:
                qt = QTextListFormat::ListLowerRoman;
                break;
            default:
                // Code 3, which the first menu entry and the toggle button pass, arrives here, as
                // would an unknown code.
                qt = QTextListFormat::ListDecimal;
            }
        }
        // An existing list is restyled as a whole, so all its items change together and keep their
        // indent. Outside a list a new one is created.
        if (QTextList* list = cursor.currentList()) {
            QTextListFormat format = list->format();
            format.setStyle(qt);
            list->setFormat(format);
        } else {
            QTextListFormat format;
            format.setStyle(qt);
            cursor.createList(format);
        }
    }
    cursor.endEditBlock();
    SendMessage(kMsgNoteRefresh, 0, 0);
}

// Turns the menu position into a numbering code. The third entry, "A, B, C", has offset 2 and
// gives code 4, which SetListStyle maps to upper-case letters.
void CTSDetailDlg::OnNumbered(UINT id) {
    static constexpr int kNumbering[] = {3, 5, 4, 6, 7};
    SetListStyle(4, kNumbering[id - kCmdNoteNumberedFirst]);
}

void CTSDetailDlg::OnBulletList() {
    SetListStyle(2, 0);
}

void CTSDetailDlg::OnToggleNumbering() {
    // Pressed on a bulleted paragraph, this turns the list into a numbered one; pressed on a
    // numbered one, it takes the paragraph out.
    SetListStyle(ListStyle() == 4 ? 1 : 4, 3);
}

void CTSDetailDlg::OnToggleBullets() {
    SetListStyle(ListStyle() == 2 ? 1 : 2, 0);
}

// The table follows the id offsets, with right at 1 and centre at 2. AlignAbsolute keeps left and
// right literal in right-to-left paragraphs, where Qt would otherwise swap them.
void CTSDetailDlg::OnAlign(UINT id) {
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft | Qt::AlignAbsolute,
                                               Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    if (m_editor->isReadOnly())
        return;
    m_editor->setAlignment(kAlign[id - kCmdNoteAlignFirst]);
    SendMessage(kMsgNoteRefresh, 0, 0);
}

// ---- inserting -------------------------------------------------------------

void CTSDetailDlg::OnInsertPicture() {
    if (m_editor->isReadOnly())
        return;
    // The added bars end the filter list, as the MFC file dialog expects.
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    (std::string(kPictureFilter) + "||").c_str(), this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().str();
    bool ok = false;
    std::string data = ReadWhole(path, ok);
    QImage image;
    // Decoding is just a test that Qt can show the file. The note stores the file's original
    // bytes, not the decoded image.
    if (!ok ||
        !image.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()))) {
        ShowError("The picture \"" + path + "\" could not be read.");
        return;
    }
    // Adding the part yields the id that the image address below is built from. The data is moved
    // away here, so it must not be used afterwards.
    const int id =
        m_note.AddPart(NotePart::Picture, std::filesystem::path(path).filename().string(), std::move(data));
    m_editor->textCursor().insertHtml(
        QString("<img src=\"%1\" />").arg(QString::fromStdString(NoteDocument::PartAddress(id))));
}

void CTSDetailDlg::OnInsertFile() {
    if (m_editor->isReadOnly())
        return;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kInsertFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().str();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    const std::string content = ReadWhole(path, ok);
    // The lower-cased last four characters decide the format, so "NOTES.RTF" is taken as rich
    // text. A path of three characters or fewer has no tail and is inserted as plain text.
    std::string tail = path.size() > 3 ? path.substr(path.size() - 4) : std::string();
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ok) {
        // Rich text is converted to HTML first. Any other content goes in literally as UTF-8, so
        // tags in it show as text.
        if (tail == ".rtf")
            m_editor->textCursor().insertHtml(QString::fromStdString(RtfText::ToHtml(content)));
        else
            m_editor->textCursor().insertText(QString::fromUtf8(content));
    }
    // The normal pointer comes back before the error box opens, so the user does not face a
    // question under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        ShowError("The file \"" + path + "\" could not be read.");
}

void CTSDetailDlg::OnInsertObject() {
    if (m_viewer || m_editor->isReadOnly())
        return;
    COleInsertDlg dlg(this);
    if (dlg.DoModal() == IDOK)
        InsertAttachment(dlg.GetPathName());
}

// Puts a copy of the whole file into the note as a part, so later changes to the original do not
// reach the note. A file that cannot be read leaves the note untouched.
void CTSDetailDlg::InsertAttachment(const std::string& path) {
    bool ok = false;
    std::string data = ReadWhole(path, ok);
    if (!ok) {
        ShowError("The file \"" + path + "\" could not be read.");
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    const int id = m_note.AddPart(NotePart::File, name, std::move(data));
    const QString address = QString::fromStdString(NoteDocument::PartAddress(id));
    // The file shows as its icon and name; both carry the part's address.
    m_editor->textCursor().insertHtml(
        QString("<a href=\"%1\"><img src=\"%2\" width=\"32\" height=\"32\" />%3</a>")
            .arg(address, NoteTextEdit::kFileIcon, Escaped(name)));
    // What follows is typed as plain text again.
    QTextCharFormat plain;
    // Without this format the text typed next would carry on the link; the space gives the cursor
    // a plain character to continue from.
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setForeground(m_editor->palette().text());
    plain.setFontUnderline(false);
    m_editor->textCursor().insertText(" ", plain);
}

void CTSDetailDlg::OnInsertLink() {
    if (m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Inside an existing link its address is offered for editing; elsewhere the field starts
    // empty.
    const std::string current = cursor.charFormat().anchorHref().toStdString();
    // The check refuses an address made of spaces and tabs alone, so the trimmed address below
    // still has content: "  a.txt " becomes "a.txt".
    CDlgInputText dlg(this, "Insert Link", "Link address:", current, "",
                      [](const std::string& text, bool& refused) -> std::string {
                          refused = text.find_first_not_of(" \t") == std::string::npos;
                          return refused ? NoteLinks::kNoLink : std::string();
                      });
    if (dlg.DoModal() != IDOK)
        return;
    const QString address = QString::fromStdString(dlg.GetText()).trimmed();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    // Link and trailing space are undone together, as one step.
    cursor.beginEditBlock();
    // Selected text keeps its wording and gains the link. With nothing selected the address itself
    // becomes the visible text, followed by a plain space so that typing continues outside the
    // link.
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(link);
    } else {
        cursor.insertText(address, link);
        QTextCharFormat plain = cursor.charFormat();
        plain.setAnchor(false);
        plain.setAnchorHref(QString());
        plain.setForeground(m_editor->palette().text());
        plain.setFontUnderline(false);
        cursor.insertText(" ", plain);
    }
    cursor.endEditBlock();
    // The cursor is a copy; handing it back moves the visible one behind the inserted text.
    m_editor->setTextCursor(cursor);
}

void CTSDetailDlg::OnRemoveLink() {
    if (m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Without a selection the word under the cursor is taken. The selection is made on a copy of
    // the cursor, so the user's own stays as it was.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    QTextCharFormat plain;
    // The words stay; the four properties that OnInsertLink sets are put back to plain ones.
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setForeground(m_editor->palette().text());
    plain.setFontUnderline(false);
    cursor.mergeCharFormat(plain);
}

// ---- menus and the pin -------------------------------------------------------

void CTSDetailDlg::ShowContextMenu(const QPoint& at, const std::string& anchor) {
    const bool canCopy = m_editor->textCursor().hasSelection();
    CMenu menu;
    menu.CreatePopupMenu();
    if (m_viewer) {
        menu.AppendMenu(MF_STRING | (canCopy ? 0u : MF_GRAYED), kCmdNoteCopy, "&Copy");
        menu.AppendMenu(MF_STRING, kCmdNoteSelectAll, "Select &All");
    } else {
        // A read-only editor gets no menu at all, unlike the viewer, which still offers copying
        // and selecting.
        if (m_editor->isReadOnly())
            return;
        const bool canPaste = m_editor->canPaste();
        // The id is 0 for ordinary links and plain text. On an attached file the menu stops after
        // the clipboard commands.
        const bool object = NoteDocument::PartIdOf(anchor) != 0;
        menu.AppendMenu(MF_STRING | (canCopy ? 0u : MF_GRAYED), kCmdNoteCut, "Cu&t");
        menu.AppendMenu(MF_STRING | (canCopy ? 0u : MF_GRAYED), kCmdNoteCopy, "&Copy");
        menu.AppendMenu(MF_STRING | (canPaste ? 0u : MF_GRAYED), kCmdNotePaste, "&Paste");
        // With text selected the menu offers formatting and links; with none it offers what can be
        // inserted at the cursor.
        if (!object && canCopy) {
            menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, kCmdNoteBold, "&Bold");
            menu.AppendMenu(MF_STRING, kCmdNoteItalic, "&Italic");
            menu.AppendMenu(MF_STRING, kCmdNoteUnderline, "&Underline");
            menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, kCmdNoteInsertLink, "Insert &Link...");
            menu.AppendMenu(MF_STRING, kCmdNoteRemoveLink, "&Remove Link");
        } else if (!object) {
            menu.AppendMenu(MF_STRING, kCmdNoteSelectAll, "Select &All");
            menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, kCmdNoteInsertPicture, "Insert &Picture...");
            menu.AppendMenu(MF_STRING, kCmdNoteInsertFile, "Insert &File...");
            menu.AppendMenu(MF_STRING, kCmdNoteInsertObject, "Insert &Object...");
            menu.AppendMenu(MF_STRING, kCmdNoteInsertLink, "Insert &Link...");
        }
    }
    // TPM_RETURNCMD makes the menu return the chosen id instead of sending it, and 0 when it is
    // dismissed. The id then takes the same route as a bar button's.
    const UINT id = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, at.x(), at.y(), this);
    if (id)
        SendMessage(WM_COMMAND, id, 0);
}

// The button's tick is itself the pin state that IsPinned reads. A click's own toggle is undone
// before this command is sent, so click and command together flip it once: unpinned, ticked by the
// click, unticked again, then ticked here.
void CTSDetailDlg::OnPin() {
    if (m_pin)
        m_pin->setChecked(!m_pin->isChecked());
}

} // namespace scriptbench
