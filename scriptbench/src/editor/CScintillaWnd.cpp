// The studio's Scintilla editor: the shared set-up, the style sets, search and
// replace, the context menu and the double-click from a syntax error to its
// line. Automatic indentation lives in ScintillaIndent.cpp.
#include "scriptbench/CScintillaWnd.h"

#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "mfc/CMenu.h"
#include "win32/MessageBox.h"

#include "scriptbench/ScintillaApi.h"
#include <QCursor>

#include <regex>

namespace scriptbench {

namespace {
using Sci = QsciScintillaBase;
// Wraps a QScintilla widget as a window of the studio and drives it almost wholly by Scintilla
// messages through SendEditor. CreateWidget turns the widget's signals into a WM_NOTIFY to the
// parent, automatic indentation, the error jump and the context menu. Set-up has a fixed order:
// InitBase resets all styles, then InitMargins and ApplySettings refine them. Find leaves its
// match as Scintilla's target, which ReplaceFound then replaces. Menu choices come back as
// WM_COMMAND and reach the small edit handlers through the message map.
constexpr UINT kCmdUndo = 57643, kCmdRedo = 57644, kCmdCut = 57635, kCmdCopy = 57634, kCmdPaste = 57637,
               kCmdSelectAll = 33335;
} // namespace

BEGIN_MESSAGE_MAP(CScintillaWnd, CWnd)
ON_WM_CONTEXTMENU()
ON_COMMAND(kCmdUndo, &CScintillaWnd::OnUndo)
ON_COMMAND(kCmdRedo, &CScintillaWnd::OnRedo)
ON_COMMAND(kCmdCut, &CScintillaWnd::OnCut)
ON_COMMAND(kCmdCopy, &CScintillaWnd::OnCopy)
ON_COMMAND(kCmdPaste, &CScintillaWnd::OnPaste)
ON_COMMAND(kCmdSelectAll, &CScintillaWnd::OnSelectAll)
ON_UPDATE_COMMAND_UI(kCmdUndo, &CScintillaWnd::OnUpdateUndo)
ON_UPDATE_COMMAND_UI(kCmdRedo, &CScintillaWnd::OnUpdateRedo)
ON_UPDATE_COMMAND_UI(kCmdPaste, &CScintillaWnd::OnUpdatePaste)
END_MESSAGE_MAP()

QWidget* CScintillaWnd::CreateWidget(QWidget* parent, DWORD) {
    auto* editor = new QsciScintillaBase(parent);
    // Only text changes reach the owner (styling passes would flood it).
    editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT);
    // The editor is also the connection's context object, so Qt drops the connection when the
    // widget is destroyed.
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                     [this](int position, int type, const char* text, int length, int linesAdded, int, int,
                            int, int, int) {
                         // Changes made while there is no parent or no window handle yet are not
                         // reported.
                         CWnd* owner = GetParent();
                         if (!owner || !m_hWnd)
                             return;
                         SCModifiedNotify n;
                         n.nmhdr.hwndFrom = m_hWnd;
                         n.nmhdr.idFrom = GetDlgCtrlID();
                         n.nmhdr.code = kScnModified;
                         n.position = position;
                         n.modificationType = type;
                         n.text = text;
                         n.length = length;
                         n.linesAdded = linesAdded;
                         // SendMessage returns only after the owner has handled the notice, so the
                         // structure can live on the stack. The owner must copy the text if it
                         // needs it later.
                         owner->SendMessage(WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
                     });
    // Scintilla reports a typed character once it is in the text; Enter has
    // then begun the new line, which is where the indentation rules look.
    QObject::connect(editor, &QsciScintillaBase::SCN_CHARADDED, editor, [this](int ch) { AutoIndent(ch); });
    QObject::connect(editor, &QsciScintillaBase::SCN_DOUBLECLICK, editor,
                     [this](int, int, int) { JumpToError(); });
    // In a Qt scroll area the mouse events go to the viewport, so the menu policy and the signal
    // belong there and not on the editor itself.
    editor->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editor->viewport(), &QWidget::customContextMenuRequested, editor, [this](const QPoint&) {
        // The menu needs screen coordinates; the signal's point is relative to the viewport and is
        // not used.
        const QPoint at = QCursor::pos();
        OnContextMenu(this, CPoint(at.x(), at.y()));
    });
    return editor;
}

// The rectangle is empty, so the caller has to place the window afterwards.
BOOL CScintillaWnd::CreateEditor(CWnd* parent, UINT id) {
    return CreateEx(WS_EX_CLIENTEDGE, "Scintilla", "Title", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

QsciScintillaBase* CScintillaWnd::Editor() const {
    return qobject_cast<QsciScintillaBase*>(GetWidget());
}

// Without a widget this returns 0, so a query then reads as position 0, an empty text or nothing
// to undo.
long CScintillaWnd::SendEditor(unsigned int message, unsigned long wParam, long lParam) const {
    QsciScintillaBase* editor = Editor();
    return editor ? editor->SendScintilla(message, wParam, lParam) : 0;
}

namespace {
// Scintilla takes string arguments as a number, so this relies on long being as wide as a pointer.
long Text(const char* s) {
    return reinterpret_cast<long>(s);
}
} // namespace

void CScintillaWnd::InitBase() {
    // The studio's texts are UTF-8 throughout on this platform.
    SendEditor(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    // Turns off Scintilla's built-in popup, since OnContextMenu builds its own.
    SendEditor(Sci::SCI_USEPOPUP, 0);
    SendEditor(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, 0x000000);
    SendEditor(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, 0xFFFFFF);
    SendEditor(Sci::SCI_STYLESETSIZE, Sci::STYLE_DEFAULT, 11);
    SendEditor(Sci::SCI_STYLESETFONT, Sci::STYLE_DEFAULT, Text("Verdana"));
    // Copies the default style to all others. It has to follow the lines above, which define that
    // style, and precede any other style setting, which it would erase.
    SendEditor(Sci::SCI_STYLECLEARALL);
    // Ctrl+letter keys belong to the studio's commands, not the editor's.
    for (int key = 'A'; key <= 'Z'; ++key) {
        // Scintilla packs a key as the character plus the modifiers shifted left by 16: Ctrl is 2,
        // so Ctrl+A is 65 + 131072 = 131137.
        SendEditor(Sci::SCI_CLEARCMDKEY, static_cast<unsigned long>(key + (Sci::SCMOD_CTRL << 16)));
        SendEditor(Sci::SCI_CLEARCMDKEY,
                   static_cast<unsigned long>(key + ((Sci::SCMOD_CTRL | Sci::SCMOD_SHIFT) << 16)));
        SendEditor(Sci::SCI_CLEARCMDKEY,
                   static_cast<unsigned long>(key + ((Sci::SCMOD_CTRL | Sci::SCMOD_ALT) << 16)));
    }
    // 10 is the newline character, so names in an autocompletion list are separated by line.
    SendEditor(Sci::SCI_AUTOCSETSEPARATOR, 10);
    SendEditor(Sci::SCI_SETCARETLINEVISIBLE, 1);
    SendEditor(Sci::SCI_SETCARETLINEBACK, 0xD2D2D2);
    // An alpha of 100 out of 255 keeps the caret line translucent, so a style's own background
    // shows through.
    SendEditor(Sci::SCI_SETCARETLINEBACKALPHA, 100);
}

void CScintillaWnd::InitMargins() {
    SendEditor(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER, 0x4D4D4D);
    SendEditor(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER, 0xCECECE);
    SendEditor(Sci::SCI_STYLESETSIZE, Sci::STYLE_LINENUMBER, 9);
    SendEditor(Sci::SCI_STYLESETFONT, Sci::STYLE_LINENUMBER, Text("Tahoma"));
    // Measured after the font and size are set, because the width depends on both. The margin has
    // room for three digits and 4 pixels: a digit 7 pixels wide gives 25.
    const long digit = SendEditor(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, Text("9"));
    SendEditor(Sci::SCI_SETMARGINWIDTHN, 0, 3 * digit + 4);
    // While margin 1 has no width, Scintilla shows a marker by colouring the background of its
    // line instead of drawing a symbol.
    SendEditor(Sci::SCI_SETMARGINWIDTHN, 1, 0);
}

// Resets the indentation rules, then reads the stored settings afresh and sends them to the
// editor. It can be called again after the settings change, but a style left out of the stored
// sets keeps its present look.
void CScintillaWnd::ApplySettings() {
    m_indentOpening = false;
    m_indentClosing = false;
    m_statementLookback = 0;
    m_statementIndent = {5, "class def elif else except finally for if try while with"};
    m_statementEnd = {};
    m_blockStart = {};
    m_blockEnd = {};

    PropSet props;
    props.Load();
    // The lexer comes before the keywords, since Scintilla hands keyword lists to the lexer that
    // is current at that moment.
    SendEditor(Sci::SCI_SETLEXER, Sci::SCLEX_PYTHON);
    // Current Scintilla sizes its style bytes itself; this call does nothing.
    SendEditor(Sci::SCI_SETSTYLEBITS, 7);
    for (size_t i = 0; i < props.m_keywords.size(); ++i)
        SendEditor(Sci::SCI_SETKEYWORDS, i, Text(props.m_keywords[i].c_str()));
    // If a style number were in both sets, the element style would win, being sent last.
    ApplyStyles(props.m_globalStyles);
    ApplyStyles(props.m_elementStyles);
    SendEditor(Sci::SCI_SETINDENT, 4);
    SendEditor(Sci::SCI_SETTABWIDTH, 4);
    SendEditor(Sci::SCI_SETUSETABS, 0);
}

// Changes only the listed styles. Size 0 or less and an empty font name mean "keep what the editor
// has"; colours have no such value and are always sent.
void CScintillaWnd::ApplyStyles(const std::vector<PropSet::Style>& styles) {
    for (const PropSet::Style& s : styles) {
        const auto style = static_cast<unsigned long>(s.style);
        SendEditor(Sci::SCI_STYLESETFORE, style, static_cast<long>(s.fore));
        SendEditor(Sci::SCI_STYLESETBACK, style, static_cast<long>(s.back));
        if (s.size > 0)
            SendEditor(Sci::SCI_STYLESETSIZE, style, s.size);
        if (!s.face.empty())
            SendEditor(Sci::SCI_STYLESETFONT, style, Text(s.face.c_str()));
    }
}

// Searches from the end of the selection going forward and from its start going backward, so the
// present match is not found again: with 10 to 14 selected, the search starts at 14 or at 10.
bool CScintillaWnd::Find(int flags, bool forward, const std::string& text) {
    const long start =
        forward ? SendEditor(Sci::SCI_GETSELECTIONEND) : SendEditor(Sci::SCI_GETSELECTIONSTART);
    // Collapses the selection to the starting point, which SCI_SEARCHANCHOR then records as the
    // place where the search begins.
    SendEditor(Sci::SCI_GOTOPOS, static_cast<unsigned long>(start));
    SendEditor(Sci::SCI_SEARCHANCHOR);
    const long found = SendEditor(forward ? Sci::SCI_SEARCHNEXT : Sci::SCI_SEARCHPREV,
                                  static_cast<unsigned long>(flags), Text(text.c_str()));
    if (found < 0) {
        const std::string message = "Cannot find \"" + text + "\"";
        MessageBox(message.c_str(), "", MB_OK);
        // Puts the caret at the start of the text, so the next forward search begins from the top.
        SendEditor(Sci::SCI_SETSELECTIONEND, 0);
        return false;
    }
    // Keeps the match as the target for ReplaceFound; the search itself only selects the match and
    // does not scroll to it.
    SendEditor(Sci::SCI_TARGETFROMSELECTION);
    SendEditor(Sci::SCI_SCROLLCARET);
    return true;
}

// Needs a successful Find just before it, with no edit in between that makes the target stale.
// Length -1 means the text ends at its first NUL. Afterwards the target spans the new text:
// replacing 10 to 14 by "ab" gives 10 to 12, and the next forward Find starts at 12.
void CScintillaWnd::ReplaceFound(const std::string& text) {
    const long start = SendEditor(Sci::SCI_GETTARGETSTART);
    SendEditor(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(-1), Text(text.c_str()));
    const long end = SendEditor(Sci::SCI_GETTARGETEND);
    // Caret at the start, anchor at the end: a forward search goes on after it.
    SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(end), start);
}

// The line counts from 0. Marks it with marker 0, unfolds it and the line after it, and selects it
// together with its line end.
void CScintillaWnd::GoToLine(int line) {
    SendEditor(Sci::SCI_MARKERDELETEALL, 0);
    SendEditor(Sci::SCI_MARKERDEFINE, 0, Sci::SC_MARK_ARROW);
    // Scintilla colours are 0xBBGGRR, so 0x7F0000 is a dark blue.
    SendEditor(Sci::SCI_MARKERSETFORE, 0, 0x7F0000);
    SendEditor(Sci::SCI_MARKERSETBACK, 0, 0x7F7F7F);
    SendEditor(Sci::SCI_MARKERADD, static_cast<unsigned long>(line), 0);
    const long start = SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    long next = SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    // A negative position means there is no such line; the end of the text is used instead.
    if (next < 0)
        next = SendEditor(Sci::SCI_GETLENGTH);
    const long lastLine = SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(next));
    for (long l = line; l <= lastLine; ++l)
        SendEditor(Sci::SCI_ENSUREVISIBLE, static_cast<unsigned long>(l));
    // The caret goes to the start of the line and the anchor to its end, so the caret stays on the
    // wanted line.
    SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(next), start);
    SetFocus();
}

void CScintillaWnd::JumpToError() {
    const long lines = SendEditor(Sci::SCI_GETLINECOUNT);
    long line = SendEditor(Sci::SCI_LINEFROMPOSITION,
                           static_cast<unsigned long>(SendEditor(Sci::SCI_GETSELECTIONSTART)));
    if (line < 0)
        line = lines - 1;
    else if (line >= lines)
        line = 0;
    const long start = SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The style of the line's first character decides what happens: the five values below end the
    // jump, others get the line marked and selected, and only style 1 goes on to look for a line
    // number.
    const long style = SendEditor(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(start));
    if (style == 0 || style == 4 || style == 10 || style == 11 || style == 12)
        return;
    // -1 removes markers of every number, where GoToLine clears only marker 0.
    SendEditor(Sci::SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
    SendEditor(Sci::SCI_MARKERDEFINE, 0, Sci::SC_MARK_BACKGROUND);
    SendEditor(Sci::SCI_MARKERSETFORE, 0, 0x00007F);
    SendEditor(Sci::SCI_MARKERSETBACK, 0, 0x00FFFF);
    SendEditor(Sci::SCI_MARKERADD, static_cast<unsigned long>(line), 0);
    const long end = SendEditor(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
    if (style != 1)
        return;
    // A traceback line: the file between the first two double quotes, then
    // the first number after the closing quote.
    std::string text(static_cast<size_t>(end - start), '\0');
    // Scintilla also writes a closing NUL, which lands on the string's own terminator. An empty
    // line needs no call.
    if (end > start)
        Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    const size_t open = text.find('"');
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos)
        return;
    std::smatch m;
    const std::string rest = text.substr(close + 1);
    if (!std::regex_search(rest, m, std::regex("[0-9]+")))
        return;
    // Tracebacks count lines from 1 and the editor from 0, so 12 is sent as 11.
    const int target = std::stoi(m.str()) - 1;
    if (CDPEditMainFrame* frame = StudioDocManager::Instance()->GetMainFrame())
        frame->SendMessage(kMsgGotoLine, static_cast<WPARAM>(target), 0);
}

std::string CScintillaWnd::GetText() const {
    // The length is in bytes, not characters. The buffer has one byte more for the NUL that
    // Scintilla adds, and resize drops it again.
    const long length = SendEditor(Sci::SCI_GETLENGTH);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendEditor(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), reinterpret_cast<long>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void CScintillaWnd::SetText(const std::string& text) {
    SendEditor(Sci::SCI_CLEARALL);
    // The length is passed along, so a NUL inside the text does not cut it short.
    SendEditor(Sci::SCI_APPENDTEXT, text.size(), Text(text.data()));
}

void CScintillaWnd::SetReadOnlyText(const std::string& text) {
    // Scintilla ignores changes while read-only, so the lock is lifted for SetText and set again
    // whatever it was before.
    SendEditor(Sci::SCI_SETREADONLY, 0);
    SetText(text);
    SendEditor(Sci::SCI_SETREADONLY, 1);
}

void CScintillaWnd::OnContextMenu(CWnd*, CPoint point) {
    if (!m_contextMenu)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdUndo, "Undo");
    menu.AppendMenu(MF_STRING, kCmdRedo, "Redo");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, kCmdCut, "Cut");
    menu.AppendMenu(MF_STRING, kCmdCopy, "Copy");
    menu.AppendMenu(MF_STRING, kCmdPaste, "Paste");
    menu.AppendMenu(MF_STRING, kCmdSelectAll, "Select All");
    // The update handlers serve menus that ask for their state; this popup is built on the spot,
    // so its items are greyed here.
    if (!SendEditor(Sci::SCI_CANUNDO))
        menu.EnableMenuItem(kCmdUndo, MF_BYCOMMAND | MF_GRAYED);
    if (!SendEditor(Sci::SCI_CANREDO))
        menu.EnableMenuItem(kCmdRedo, MF_BYCOMMAND | MF_GRAYED);
    if (!SendEditor(Sci::SCI_CANPASTE))
        menu.EnableMenuItem(kCmdPaste, MF_BYCOMMAND | MF_GRAYED);
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
    // TrackPopupMenu returns the chosen command, or 0 when the menu is dismissed; sending it on
    // runs the same handler as any other WM_COMMAND.
    if (chosen)
        SendMessage(WM_COMMAND, chosen, 0);
}

void CScintillaWnd::OnUndo() {
    SendEditor(Sci::SCI_UNDO);
}
void CScintillaWnd::OnRedo() {
    SendEditor(Sci::SCI_REDO);
}
void CScintillaWnd::OnCut() {
    SendEditor(Sci::SCI_CUT);
}
void CScintillaWnd::OnCopy() {
    SendEditor(Sci::SCI_COPY);
}
void CScintillaWnd::OnPaste() {
    SendEditor(Sci::SCI_PASTE);
}
void CScintillaWnd::OnSelectAll() {
    SendEditor(Sci::SCI_SELECTALL);
}
void CScintillaWnd::OnUpdateUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SendEditor(Sci::SCI_CANUNDO) != 0);
}
void CScintillaWnd::OnUpdateRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SendEditor(Sci::SCI_CANREDO) != 0);
}
void CScintillaWnd::OnUpdatePaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SendEditor(Sci::SCI_CANPASTE) != 0);
}

} // namespace scriptbench
