// The compare window: the rows of the line difference fill both panes, so
// that a row is the same line number on each side and one scroll position
// serves both. The margins number each side's own lines.
#include "notepanel/ConfigCompareWindow.h"

#include "OpenWindows.h"
#include "ReadOnlyEditor.h"
#include "notepanel/ConfigFilePlace.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <filesystem>
#include <map>

namespace notepanel {
namespace {

// Shows two files side by side, marks the rows that differ and steps through the differences. Open
// keeps one window for each pair of paths and loads an open one again instead of making a second.
// Load turns the files into m_rows and m_hunks, fills both editors from the rows and sets
// m_current to -1, before the first difference. NextDifference and PreviousDifference move
// m_current within m_hunks, and ShowDifference brings that hunk into view in both panes.
constexpr int kChanged = 1, kOneSide = 2, kFiller = 3, kCurrent = 4;

using Pair = std::pair<std::string, std::string>;

// A QPointer turns null when its window is destroyed, so an entry may be found and still hold no
// window. Open tests for both.
std::map<Pair, QPointer<ConfigCompareWindow>>& Windows() {
    static std::map<Pair, QPointer<ConfigCompareWindow>> windows;
    return windows;
}

// The order of the pair counts: the same two files with their sides swapped get a window of their
// own. Normalising makes "/d/x/../r.txt" and "/d/r.txt" one key.
Pair Key(const std::string& left, const std::string& right) {
    return {std::filesystem::path(left).lexically_normal().string(),
            std::filesystem::path(right).lexically_normal().string()};
}

// Background markers colour the whole row, while kCurrent is an arrow. As they have separate
// numbers, the arrow can move without touching the colours.
void DefineMarkers(QsciScintilla* editor) {
    editor->markerDefine(QsciScintilla::Background, kChanged);
    editor->setMarkerBackgroundColor(QColor(255, 236, 179), kChanged);
    editor->markerDefine(QsciScintilla::Background, kOneSide);
    editor->setMarkerBackgroundColor(QColor(200, 235, 200), kOneSide);
    editor->markerDefine(QsciScintilla::Background, kFiller);
    editor->setMarkerBackgroundColor(QColor(225, 225, 225), kFiller);
    editor->markerDefine(QsciScintilla::RightArrow, kCurrent);
    // Each side numbers its own lines; filler rows stay unnumbered.
    editor->setMarginType(0, QsciScintilla::TextMargin);
}

} // namespace

ConfigCompareWindow* ConfigCompareWindow::Open(const std::string& left, const std::string& right,
                                               const std::string& leftLabel, const std::string& rightLabel) {
    const Pair key = Key(left, right);
    auto& windows = Windows();
    if (auto it = windows.find(key); it != windows.end() && it->second) {
        ConfigCompareWindow* open = it->second.data();
        // The files may have changed since the window was opened, so they are read again. If one
        // cannot be read, Load returns before it changes anything and the window comes up with its
        // former contents.
        open->Load(leftLabel, rightLabel);
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new ConfigCompareWindow(left, right);
    // A window is registered and shown only after its files were read, so callers get null and no
    // empty window appears.
    if (!window->Load(leftLabel, rightLabel)) {
        delete window;
        return nullptr;
    }
    windows[key] = window;
    window->show();
    return window;
}

std::vector<ConfigCompareWindow*> ConfigCompareWindow::OpenWindows() {
    return Living(Windows());
}

ConfigCompareWindow::ConfigCompareWindow(std::string left, std::string right)
    : QWidget(nullptr, Qt::Window), m_left(std::move(left)), m_right(std::move(right)) {
    // The window has no parent to delete it, so closing it does. Pointers from Open and
    // OpenWindows end with that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Compare Configuration Files"));
    resize(1100, 700);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("Previous Difference"), this);
    auto* next = new QPushButton(QStringLiteral("Next Difference"), this);
    m_summary = new QLabel(this);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(m_summary, 1);
    layout->addLayout(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    // The pairs hold the addresses of the member pointers, so the assignments in the loop set the
    // members themselves. The scroll bars can be connected only after this loop.
    for (auto [editor, label] :
         {std::pair{&m_leftEditor, &m_leftLabel}, std::pair{&m_rightEditor, &m_rightLabel}}) {
        auto* side = new QWidget(splitter);
        auto* sideLayout = new QVBoxLayout(side);
        sideLayout->setContentsMargins(0, 0, 0, 0);
        *label = new QLabel(side);
        *editor = MakeReadOnlyEditor(side);
        DefineMarkers(*editor);
        sideLayout->addWidget(*label);
        sideLayout->addWidget(*editor, 1);
        splitter->addWidget(side);
    }
    layout->addWidget(splitter, 1);

    QObject::connect(next, &QPushButton::clicked, this, [this] { NextDifference(); });
    QObject::connect(previous, &QPushButton::clicked, this, [this] { PreviousDifference(); });
    // The panes scroll together, both ways.
    const auto follow = [this](QsciScintilla* from, QsciScintilla* to, Qt::Orientation orientation) {
        QScrollBar* source =
            orientation == Qt::Vertical ? from->verticalScrollBar() : from->horizontalScrollBar();
        QScrollBar* target =
            orientation == Qt::Vertical ? to->verticalScrollBar() : to->horizontalScrollBar();
        // Setting the target's value fires its own handler, which would set the source in turn. If
        // the left pane goes to 80 and the right one ends at 50, that answer would pull the left
        // back to 50; m_syncing stops it.
        QObject::connect(source, &QScrollBar::valueChanged, this, [this, target](int value) {
            if (m_syncing)
                return;
            m_syncing = true;
            target->setValue(value);
            m_syncing = false;
        });
    };
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        follow(m_leftEditor, m_rightEditor, o);
        follow(m_rightEditor, m_leftEditor, o);
    }
}

ConfigCompareWindow::~ConfigCompareWindow() {
    Forget(Windows(), this);
}

bool ConfigCompareWindow::Load(const std::string& leftLabel, const std::string& rightLabel) {
    std::string leftText, rightText;
    // Both files are read before any member changes, so a failure leaves the previous comparison
    // whole.
    if (!ConfigFilePlace::ReadText(m_left, leftText) || !ConfigFilePlace::ReadText(m_right, rightText))
        return false;
    const std::vector<std::string> left = LineDiff::SplitLines(leftText);
    const std::vector<std::string> right = LineDiff::SplitLines(rightText);
    m_rows = LineDiff::Compare(left, right);
    m_hunks = LineDiff::Hunks(m_rows);
    m_current = -1;

    std::string leftPane, rightPane;
    // Each row adds one line to each pane, an empty one where the index is -1. Row i is therefore
    // line i in both editors, which the margins, markers and hunks below rely on.
    for (const LineDiff::Row& row : m_rows) {
        leftPane += (row.left >= 0 ? left[static_cast<size_t>(row.left)] : std::string()) + "\n";
        rightPane += (row.right >= 0 ? right[static_cast<size_t>(row.right)] : std::string()) + "\n";
    }
    const bool leftBinary = SetEditorText(m_leftEditor, leftPane);
    const bool rightBinary = SetEditorText(m_rightEditor, rightPane);
    // The window may be loaded again, so the marks and numbers of the former rows come off before
    // the new ones go on.
    for (QsciScintilla* editor : {m_leftEditor, m_rightEditor}) {
        editor->markerDeleteAll();
        editor->clearMarginText();
    }
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const LineDiff::Row& row = m_rows[static_cast<size_t>(i)];
        // The indexes count from 0 and the margin from 1: a row with left 11 shows 12. A side
        // without a line gets no number.
        if (row.left >= 0)
            m_leftEditor->setMarginText(i, QString::number(row.left + 1), 0);
        if (row.right >= 0)
            m_rightEditor->setMarginText(i, QString::number(row.right + 1), 0);
        switch (row.kind) {
        case LineDiff::Kind::Same:
            break;
        case LineDiff::Kind::Changed:
            m_leftEditor->markerAdd(i, kChanged);
            m_rightEditor->markerAdd(i, kChanged);
            break;
        case LineDiff::Kind::LeftOnly:
            m_leftEditor->markerAdd(i, kOneSide);
            m_rightEditor->markerAdd(i, kFiller);
            break;
        case LineDiff::Kind::RightOnly:
            m_leftEditor->markerAdd(i, kFiller);
            m_rightEditor->markerAdd(i, kOneSide);
            break;
        }
    }
    // A label given by the caller goes before the one made from the file's place and time.
    const auto label = [](const std::string& given, const std::string& file, bool binary) {
        const std::string text = given.empty() ? ConfigFilePlace::Label(file) : given;
        return QString::fromStdString(binary ? text + "\n" + kNotText : text);
    };
    m_leftLabel->setText(label(leftLabel, m_left, leftBinary));
    m_rightLabel->setText(label(rightLabel, m_right, rightBinary));
    m_leftLabel->setToolTip(QString::fromStdString(m_left));
    m_rightLabel->setToolTip(QString::fromStdString(m_right));
    m_summary->setText(m_hunks.empty() ? QStringLiteral("The files are identical.")
                                       : QStringLiteral("%1 difference(s)").arg(m_hunks.size()));
    return true;
}

std::string ConfigCompareWindow::Summary() const {
    return m_summary->text().toStdString();
}

std::string ConfigCompareWindow::LeftLabel() const {
    return m_leftLabel->text().toStdString();
}

std::string ConfigCompareWindow::RightLabel() const {
    return m_rightLabel->text().toStdString();
}

// This is the pane's text, with an empty line for each filler row, and not the file's own text.
std::string ConfigCompareWindow::LeftText() const {
    return m_leftEditor->text().toStdString();
}

std::string ConfigCompareWindow::RightText() const {
    return m_rightEditor->text().toStdString();
}

bool ConfigCompareWindow::NextDifference() {
    // From -1 the first call shows hunk 0. With three hunks, the fourth call returns false and the
    // view stays, as the steps do not go round.
    if (m_current + 1 >= static_cast<int>(m_hunks.size()))
        return false;
    ++m_current;
    ShowDifference();
    return true;
}

bool ConfigCompareWindow::PreviousDifference() {
    // Both -1, where no difference has been shown yet, and 0, the first one, have nothing before
    // them.
    if (m_current <= 0)
        return false;
    --m_current;
    ShowDifference();
    return true;
}

// Needs m_current to be a valid index of m_hunks, which both callers check before they move it.
void ConfigCompareWindow::ShowDifference() {
    const LineDiff::Hunk& hunk = m_hunks[static_cast<size_t>(m_current)];
    for (QsciScintilla* editor : {m_leftEditor, m_rightEditor}) {
        editor->markerDeleteAll(kCurrent);
        editor->markerAdd(hunk.first, kCurrent);
    }
    // A few rows of context above the difference.
    const int top = std::max(0, hunk.first - 3);
    // A difference at row 10 puts row 7 at the top, and one at row 2 starts at row 0.
    m_leftEditor->setFirstVisibleLine(top);
    m_rightEditor->setFirstVisibleLine(top);
    m_leftEditor->setCursorPosition(hunk.first, 0);
    m_rightEditor->setCursorPosition(hunk.first, 0);
    m_summary->setText(QStringLiteral("Difference %1 of %2").arg(m_current + 1).arg(m_hunks.size()));
}

int ConfigCompareWindow::LeftFirstVisibleLine() const {
    return m_leftEditor->firstVisibleLine();
}

int ConfigCompareWindow::RightFirstVisibleLine() const {
    return m_rightEditor->firstVisibleLine();
}

} // namespace notepanel
