// The configuration viewer window.
#include "notepanel/ConfigViewerWindow.h"

#include "OpenWindows.h"
#include "ReadOnlyEditor.h"
#include "notepanel/ConfigFilePlace.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <map>

namespace notepanel {
namespace {

// Shows configuration files in top-level windows, keeping at most one registered window per
// normalised path. Open looks the path up through Find, then either reloads and raises the window
// it finds or builds, loads and registers a new one. The map holds QPointer values, which turn
// null when their window is destroyed, and the destructor passes the same map to Forget. Load
// fills the editor and the status note; the buttons, the Return key and the shortcuts end in
// Search, which starts from the editor's selection or cursor.
std::map<std::string, QPointer<ConfigViewerWindow>>& Windows() {
    static std::map<std::string, QPointer<ConfigViewerWindow>> windows;
    return windows;
}

// Normalising is purely lexical, so "a/./b" and "a/x/../b" both become "a/b" without touching the
// disk. Two names joined by a symbolic link keep separate keys.
std::string Key(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

} // namespace

ConfigViewerWindow* ConfigViewerWindow::Open(const std::string& host, const std::string& path, bool live,
                                             int) {
    // The lookup goes by path alone, so for a window already open the host and live arguments of
    // this call have no effect. A failed reload is not reported here: Load returns before changing
    // anything and the earlier text stays.
    if (ConfigViewerWindow* open = Find(path)) {
        open->Load();
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new ConfigViewerWindow(host, path, live);
    // Loading comes before registering and showing, so an unreadable file gives null and leaves no
    // map entry or empty window behind.
    if (!window->Load()) {
        delete window;
        return nullptr;
    }
    Windows()[Key(path)] = window;
    window->show();
    return window;
}

ConfigViewerWindow* ConfigViewerWindow::Find(const std::string& path) {
    const auto it = Windows().find(Key(path));
    // Null covers both a path with no entry and an entry whose window has been destroyed.
    return it == Windows().end() ? nullptr : it->second.data();
}

std::vector<ConfigViewerWindow*> ConfigViewerWindow::OpenWindows() {
    return Living(Windows());
}

ConfigViewerWindow::ConfigViewerWindow(const std::string& host, const std::string& path, bool live)
    : QWidget(nullptr, Qt::Window), m_host(host), m_path(path), m_live(live) {
    // Closing the window deletes it, so a pointer from Open, Find or OpenWindows must not be kept
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 620);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Find"));
    auto* next = new QPushButton(QStringLiteral("Find Next"), this);
    auto* previous = new QPushButton(QStringLiteral("Find Previous"), this);
    auto* compare = new QPushButton(QStringLiteral("Compare with..."), this);
    m_status = new QLabel(this);
    bar->addWidget(m_search, 1);
    bar->addWidget(next);
    bar->addWidget(previous);
    bar->addWidget(m_status);
    bar->addStretch();
    bar->addWidget(compare);
    layout->addLayout(bar);
    m_editor = MakeReadOnlyEditor(this);
    layout->addWidget(m_editor, 1);

    QObject::connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
    QObject::connect(previous, &QPushButton::clicked, this, [this] { FindPrevious(); });
    QObject::connect(m_search, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    QObject::connect(compare, &QPushButton::clicked, this, [this] { CompareWith(); });
    auto* focus = new QShortcut(QKeySequence::Find, this);
    QObject::connect(focus, &QShortcut::activated, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    QObject::connect(f3, &QShortcut::activated, this, [this] { FindNext(); });
    auto* shiftF3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    QObject::connect(shiftF3, &QShortcut::activated, this, [this] { FindPrevious(); });
}

ConfigViewerWindow::~ConfigViewerWindow() {
    Forget(Windows(), this);
}

bool ConfigViewerWindow::Load() {
    std::string text;
    if (!ConfigFilePlace::ReadText(m_path, text))
        return false;
    // The note is kept in a member as well as in the label, because Search overwrites the label
    // with its not-found message and later has to put the note back.
    m_note = SetEditorText(m_editor, text) ? QString::fromUtf8(kNotText) : QString();
    m_status->setText(m_note);
    setWindowTitle(QString::fromStdString(m_host + " - " + ConfigFilePlace::Describe(m_path)));
    return true;
}

std::string ConfigViewerWindow::Text() const {
    return m_editor->text().toStdString();
}

std::string ConfigViewerWindow::Status() const {
    return m_status->text().toStdString();
}

void ConfigViewerWindow::SetSearchText(const std::string& text) {
    m_search->setText(QString::fromStdString(text));
}

bool ConfigViewerWindow::FindNext() {
    return Search(true);
}

bool ConfigViewerWindow::FindPrevious() {
    return Search(false);
}

bool ConfigViewerWindow::Search(bool forward) {
    const QString what = m_search->text();
    if (what.isEmpty()) {
        m_status->setText(m_note);
        return false;
    }
    int line = 0, index = 0;
    // After a hit the match is selected. With a selection from column 4 to 8, a forward search
    // starts at 8, as starting at 4 would find the same match again, while a backward search
    // starts at 4.
    if (m_editor->hasSelectedText()) {
        int lineTo = 0, indexTo = 0;
        m_editor->getSelection(&line, &index, &lineTo, &indexTo);
        if (forward) {
            line = lineTo;
            index = indexTo;
        }
    } else {
        m_editor->getCursorPosition(&line, &index);
    }
    // A backward search starts before the selection it found last.
    const bool found = m_editor->findFirst(what, false, false, false, true, forward, line, index, true);
    if (!found) {
        std::string note = kNotFound;
        // This relies on kNotFound containing "%s": without it, find gives npos and replace
        // throws. The search text is inserted as it is, so a percent sign in it has no special
        // meaning.
        note.replace(note.find("%s"), 2, what.toStdString());
        m_status->setText(QString::fromStdString(note));
        return false;
    }
    m_status->setText(m_note);
    return true;
}

int ConfigViewerWindow::CurrentLine() const {
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    return line;
}

void ConfigViewerWindow::CompareWith() {
    RequestCompare(m_path);
}

} // namespace notepanel
