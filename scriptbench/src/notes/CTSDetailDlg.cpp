// The note editor: a rich-text editor with a small formatting bar; the note
// is written through a temporary file so a failed save never leaves half a
// note behind.
#include "scriptbench/CTSDetailDlg.h"

#include "corelib/AtomicFile.h"
#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace scriptbench {

bool NoteFile::Load(const std::string& path, std::string& html) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    const QString text = QString::fromUtf8(content.str());
    html = Qt::mightBeRichText(text) ? text.toStdString()
                                     : QTextDocumentFragment::fromPlainText(text).toHtml().toStdString();
    return true;
}

bool NoteFile::Save(const std::string& path, const std::string& html) {
    return WriteFileAtomic(path, html);
}

BEGIN_MESSAGE_MAP(CTSDetailDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CTSDetailDlg::~CTSDetailDlg() {
    if (m_backPointer)
        *m_backPointer = nullptr;
}

void CTSDetailDlg::BuildLayout() {
    SetWindowText("Procedure Note");
    m_editor = new QTextEdit(GetWidget());
    m_editor->setObjectName(m_viewer ? "ProcedureNoteViewer" : "ProcedureNoteEditor");
    if (m_viewer) {
        BuildViewer();
        return;
    }
    SetDialogSize(560, 420);
    m_toolbar = new QToolBar("Edit", GetWidget());
    QAction* save = m_toolbar->addAction("Save");
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The keys work wherever the focus is inside the dialog.
    GetWidget()->addAction(save);
    QObject::connect(save, &QAction::triggered, m_editor, [this] {
        if (!m_path.empty() && m_modified && !SaveNote(m_path))
            MessageBox(("The note could not be saved: " + m_path).c_str(), "Procedure Note",
                       MB_OK | MB_ICONEXCLAMATION);
    });
    m_toolbar->addSeparator();
    const auto format = [this](const char* caption, QKeySequence key, auto apply) {
        QAction* a = m_toolbar->addAction(caption);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        GetWidget()->addAction(a);
        QObject::connect(a, &QAction::triggered, m_editor, [this, apply] { apply(m_editor); });
    };
    format("Bold", QKeySequence::Bold, [](QTextEdit* e) {
        e->setFontWeight(e->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
    format("Italic", QKeySequence::Italic, [](QTextEdit* e) { e->setFontItalic(!e->fontItalic()); });
    format("Underline", QKeySequence::Underline,
           [](QTextEdit* e) { e->setFontUnderline(!e->fontUnderline()); });
    // Every change of the text marks the note modified, except loading it.
    QObject::connect(m_editor->document(), &QTextDocument::contentsChanged, m_editor, [this] {
        if (!m_loading)
            m_modified = true;
    });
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
    m_close = new QToolButton(w);
    m_close->setText("x");
    m_close->setToolTip("Close");
    QObject::connect(m_close, &QToolButton::clicked, w, [this] { ShowWindow(SW_HIDE); });
    m_editor->setReadOnly(true);
    // Loading marks nothing; the viewer never writes.
    QObject::connect(m_editor->document(), &QTextDocument::contentsChanged, m_editor, [this] {
        if (!m_loading)
            m_modified = true;
    });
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
    if (!m_toolbar || !m_editor)
        return;
    const int bar = m_toolbar->sizeHint().height();
    m_toolbar->setGeometry(0, 0, cx, bar);
    m_editor->setGeometry(0, bar, cx, cy > bar ? cy - bar : 0);
}

void CTSDetailDlg::OnCancel() {
    // Escape and the close button only hide the editor.
    ShowWindow(SW_HIDE);
}

void CTSDetailDlg::PostNcDestroy() {
    SaveNote(m_path);
    delete this;
}

void CTSDetailDlg::ResetNote() {
    m_loading = true;
    if (m_editor) {
        m_editor->clear();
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
}

bool CTSDetailDlg::SaveNote(const std::string& path) {
    if (!m_editable || path.empty() || !m_modified || !m_editor)
        return false;
    if (!NoteFile::Save(path, m_editor->toHtml().toStdString()))
        return false; // still modified: a later close asks again
    m_modified = false;
    return true;
}

bool CTSDetailDlg::NewNote() {
    if (!GetSafeHwnd())
        return false;
    SaveNote(m_path);
    if (m_modified && m_editable) {
        const int answer = MessageBox("Content changed, Save?", nullptr, MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES && !SaveNote(m_path))
            return false;
    }
    ResetNote();
    m_path.clear();
    return true;
}

bool CTSDetailDlg::OpenNote(const std::string& path, bool force) {
    if (!GetSafeHwnd() || path.empty())
        return false;
    if (path == m_path && !force)
        return true;
    SaveNote(m_path);
    if (m_modified && m_editable && !m_path.empty()) {
        // The open note could not be written: keep it rather than lose it.
        MessageBox(("The note could not be saved: " + m_path).c_str(), "Procedure Note",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ResetNote();
    m_path = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true; // a new note, written on the first save
    std::string html;
    if (!NoteFile::Load(path, html))
        return false; // an empty note bound to the path
    m_loading = true;
    m_editor->setHtml(QString::fromStdString(html));
    m_loading = false;
    m_modified = false;
    m_editor->moveCursor(QTextCursor::Start);
    return true;
}

} // namespace scriptbench
