// The note editor and viewer: their windows, and opening, saving and
// resetting a note. The note is written through a temporary file, so a
// failed save never leaves half a note behind.
#include "scriptbench/CTSDetailDlg.h"

#include "NoteTextEdit.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "scriptbench/NoteSearch.h"
#include "scriptbench/ScriptbenchIds.h"
#include "win32/MessageBox.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>

#include <cctype>
#include <filesystem>

namespace scriptbench {

namespace {
// Why the desktop's opener refused, as it told.
std::string LastError() {
    return QVLastError::Instance()->GetLastErrorText();
}

// The caption of the program's own questions: its name, or without one the
// application title of its resources (as the program's message boxes do).
CString AppTitle() {
    constexpr UINT kAppTitleString = 0xE000;
    const CWinApp* app = AfxGetApp();
    if (app && !app->m_strAppName.IsEmpty())
        return app->m_strAppName;
    CString title;
    AfxLoadString(kAppTitleString, title);
    return title;
}
} // namespace

CTSDetailDlg::CTSDetailDlg(CWnd* parent, bool viewer)
    : CDialog(viewer ? kIddViewer : kIdd, parent), m_viewer(viewer), m_editable(!viewer),
      m_launcher(DesktopLauncher()) {}

CTSDetailDlg::~CTSDetailDlg() {
    if (m_backPointer)
        *m_backPointer = nullptr;
}

QTextEdit* CTSDetailDlg::Editor() const {
    return m_editor;
}

void CTSDetailDlg::BuildLayout() {
    SetWindowText("Procedure Note");
    m_editor = new NoteTextEdit(m_note, GetWidget());
    m_editor->setObjectName(m_viewer ? "ProcedureNoteViewer" : "ProcedureNoteEditor");
    m_search = std::make_unique<NoteSearch>(*m_editor, [this](const char* text) {
        MessageBox(text, NoteSearch::kTitle, MB_OK | MB_ICONINFORMATION);
    });
    m_editor->onAnchor = [this](const std::string& address) { OpenAnchor(address); };
    m_editor->onContextMenu = [this](const QPoint& at, const std::string& anchor) {
        ShowContextMenu(at, anchor);
    };
    // Every change of the text or its formatting marks the note modified,
    // except loading it.
    QObject::connect(m_editor->document(), &QTextDocument::contentsChanged, m_editor, [this] {
        if (!m_loading)
            m_modified = true;
    });
    if (m_viewer) {
        BuildViewer();
        return;
    }
    SetDialogSize(760, 460);
    BuildBars();
    QObject::connect(m_editor, &QTextEdit::currentCharFormatChanged, m_editor,
                     [this] { SendMessage(kMsgNoteRefresh, 0, 0); });
    QObject::connect(m_editor, &QTextEdit::cursorPositionChanged, m_editor,
                     [this] { SendMessage(kMsgNoteRefresh, 0, 0); });
}

void CTSDetailDlg::BuildViewer() {
    // A frameless pop-up beside the catalog that does not take the focus.
    QWidget* w = GetWidget();
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    SetDialogSize(420, 300);
    m_title = new QLabel("Procedure Note", w);
    m_pin = new QToolButton(w);
    m_pin->setText("Pin");
    m_pin->setCheckable(true);
    m_pin->setToolTip("Keep the note where it is");
    QObject::connect(m_pin, &QToolButton::clicked, w, [this] {
        // The pin command keeps the button's look: the click's own toggle is undone first.
        m_pin->setChecked(!m_pin->isChecked());
        SendMessage(WM_COMMAND, kCmdNotePin, 0);
    });
    m_close = new QToolButton(w);
    m_close->setText("x");
    m_close->setToolTip("Close");
    QObject::connect(m_close, &QToolButton::clicked, w, [this] { ShowWindow(SW_HIDE); });
    m_editor->setReadOnly(true);
}

bool CTSDetailDlg::IsPinned() const {
    return m_pin && m_pin->isChecked();
}

BOOL CTSDetailDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ResetNote();
    return TRUE;
}

void CTSDetailDlg::OnSize(UINT, int cx, int cy) {
    if (m_viewer && m_editor && m_title) {
        m_title->setGeometry(6, 2, cx > 70 ? cx - 70 : 0, 18);
        m_pin->setGeometry(cx - 62, 1, 36, 19);
        m_close->setGeometry(cx - 22, 1, 20, 19);
        m_editor->setGeometry(2, 22, cx > 4 ? cx - 4 : 0, cy > 24 ? cy - 24 : 0);
        return;
    }
    if (!m_toolbar || !m_formatBar || !m_editor)
        return;
    const int bar = m_toolbar->sizeHint().height();
    const int format = m_formatBar->sizeHint().height();
    m_toolbar->setGeometry(0, 0, cx, bar);
    m_formatBar->setGeometry(0, bar, cx, format);
    m_editor->setGeometry(0, bar + format, cx, cy > bar + format ? cy - bar - format : 0);
}

void CTSDetailDlg::OnCancel() {
    // Escape and the close button only hide the editor.
    ShowWindow(SW_HIDE);
}

void CTSDetailDlg::PostNcDestroy() {
    SaveNote(m_path);
    delete this;
}

void CTSDetailDlg::ShowError(const std::string& text) {
    MessageBox(text.c_str(), kErrorTitle, MB_OK | MB_ICONEXCLAMATION);
}

void CTSDetailDlg::ResetNote() {
    m_loading = true;
    m_note = NoteDocument();
    if (m_editor) {
        m_editor->clear();
        // The empty note of the template: Times New Roman, 12 points.
        m_editor->document()->setDefaultFont(QFont("Times New Roman", 12));
        m_editor->setCurrentCharFormat(QTextCharFormat());
        m_editor->setReadOnly(!m_editable);
    }
    m_loading = false;
    m_modified = false;
    SetNoteTitle(nullptr);
}

void CTSDetailDlg::SetNoteTitle(const char* title) {
    const char* text = title && *title ? title : "Procedure Note";
    if (m_title)
        m_title->setText(QString::fromUtf8(text));
    SetWindowText(text);
}

void CTSDetailDlg::SetEditable(bool editable) {
    if (m_viewer)
        return; // the viewer stays read-only
    m_editable = editable;
    if (m_editor)
        m_editor->setReadOnly(!editable);
    if (m_toolbar)
        m_toolbar->setEnabled(editable);
    if (m_formatBar)
        m_formatBar->setEnabled(editable);
}

bool CTSDetailDlg::SaveNote(const std::string& path) {
    if (!m_editable || path.empty() || !m_modified || !m_editor)
        return false;
    m_note.html = m_editor->toHtml().toStdString();
    if (!m_note.Save(path))
        return false; // still modified: a later close asks again
    m_modified = false;
    return true;
}

std::string CTSDetailDlg::NoteSaveName(const std::string& chosen) {
    std::string tail = chosen.size() > 3 ? chosen.substr(chosen.size() - 4) : std::string();
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".doc" ? chosen : chosen + ".doc";
}

bool CTSDetailDlg::SaveWithDialog() {
    CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kNoteFilter, this);
    if (dlg.DoModal() != IDOK)
        return false;
    const std::string path = NoteSaveName(dlg.GetPathName().str());
    if (!SaveNote(path)) {
        if (m_modified)
            ShowError("The note could not be saved: " + path);
        return false;
    }
    m_path = path;
    return true;
}

bool CTSDetailDlg::LetChangesGo() {
    SaveNote(m_path);
    if (!m_modified || !m_editable)
        return true;
    if (!m_path.empty()) {
        // The open note could not be written: keep it rather than lose it.
        ShowError("The note could not be saved: " + m_path);
        return false;
    }
    const int answer = MessageBox("Content changed, Save?", AppTitle(), MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        OnSaveNote();
        if (m_modified)
            return false; // not saved: the note stays rather than being lost
    }
    return true;
}

bool CTSDetailDlg::NewNote() {
    if (!GetSafeHwnd())
        return false;
    if (!LetChangesGo())
        return false;
    ResetNote();
    m_path.clear();
    return true;
}

bool CTSDetailDlg::OpenNote(const std::string& requested, bool force) {
    if (!GetSafeHwnd())
        return false;
    if (requested == m_path && !force && !requested.empty())
        return true;
    if (!LetChangesGo())
        return false;
    std::string path = requested;
    if (path.empty()) {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kNoteFilter, this);
        if (dlg.DoModal() != IDOK)
            return false;
        path = dlg.GetPathName().str();
    }
    ResetNote();
    m_path = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true; // a new note, written on the first save
    NoteDocument loaded;
    if (!NoteDocument::Load(path, loaded))
        return false; // an empty note bound to the path
    m_loading = true;
    m_note = std::move(loaded);
    m_editor->setHtml(QString::fromStdString(m_note.html));
    m_loading = false;
    m_modified = false;
    m_editor->moveCursor(QTextCursor::Start);
    return true;
}

void CTSDetailDlg::PrependText(const std::string& text) {
    if (text.empty() || !m_editor)
        return;
    // The note's content and its parts stay; the text goes in front of them.
    const QTextDocumentFragment kept(m_editor->document());
    NoteDocument parts = m_note;
    ResetNote();
    m_note = std::move(parts);
    QTextCursor cursor(m_editor->document());
    cursor.insertText(QString::fromStdString(text));
    cursor.insertFragment(kept);
    m_editor->setTextCursor(cursor);
    m_editor->viewport()->update();
}

void CTSDetailDlg::OpenAnchor(const std::string& address) {
    if (const int id = NoteDocument::PartIdOf(address)) {
        const NotePart* part = m_note.Part(id);
        if (!part) {
            ShowError("The attached file of this item is not in the note any more; there is nothing to "
                      "open.");
            return;
        }
        const std::string copy = m_copies.Write(id, part->name, part->data);
        if (copy.empty()) {
            ShowError("The attached file \"" + part->name + "\" could not be written for opening.");
            return;
        }
        if (!m_launcher(copy))
            ShowError("The attached file \"" + part->name + "\" could not be opened. " + LastError());
        return;
    }
    const NoteLinkStep step = NoteLinks::Decide(address, QVFileSystem::GetCurrentBaselineFolder());
    if (!step.open) {
        ShowError(step.refusal);
        return;
    }
    if (!m_launcher(step.target))
        ShowError("The link \"" + address + "\" could not be opened. " + LastError());
}

} // namespace scriptbench
