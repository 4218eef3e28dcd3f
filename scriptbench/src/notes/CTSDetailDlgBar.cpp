// The note editor's command bar: the file, clipboard and insert commands on
// its first row; fonts, sizes, bold, italic, underline, the text colour,
// alignment and lists on its second; and how the bar follows the selection
// (the refresh message).
#include "scriptbench/CTSDetailDlg.h"

#include "NoteTextEdit.h"
#include "mfc/CColorDialog.h"
#include "mfc/CFontDialog.h"
#include "scriptbench/FontNameList.h"
#include "scriptbench/ScriptbenchIds.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace scriptbench {

namespace {
// Builds the note editor's two command bars and keeps them in step with the text. A bar control
// carries out no change itself: it sends a WM_COMMAND id to the dialog, whose handler merges a
// small format into the editor's current one. The handlers then send the refresh message, which
// the editor's cursor and format signals also send, and OnRefreshBar reads the state back from the
// editor into the controls. Colours travel as COLORREF with red in the lowest byte and become
// QColor where Qt needs them. BuildBars needs the editor's window and runs before a refresh can do
// its work.
QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Packs red into the lowest byte and blue into the third, the reverse of the usual RRGGBB
// notation. QColor(255, 102, 0) becomes 0x0066FF, which is a palette entry. Alpha is dropped, so
// the round trip through ToQColor gives an opaque colour.
COLORREF ToColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

// Draws the colour button's icon: the letter fills the top 12 of 16 rows and the bar in the given
// colour the last 4. What neither covers stays transparent, so the button's own background shows
// through.
QIcon Swatch(COLORREF colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(QFont("Sans", 9, QFont::Bold));
    painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, "A");
    painter.fillRect(QRect(1, 12, 14, 4), ToQColor(colour));
    return QIcon(pixmap);
}

// The selector's colours, 0x00BBGGRR, eight to a row.
constexpr COLORREF kPalette[] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333, 0x000080, 0x0066FF,
    0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080, 0x0000FF, 0x0099FF, 0x00CC99, 0x669933,
    0xCCCC33, 0xFF6633, 0x800080, 0x999999, 0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00,
    0x663399, 0xC0C0C0, 0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

// Offers the sizes of one face. When the box is still empty after the lookup, the standard sizes
// go in, so the user can pick a size for a face named in a note but not installed here.
void FillSizesOf(QComboBox* box, const QString& face) {
    FontNameList::FillSizes(box, face.toStdString().c_str());
    if (box->count() == 0)
        // A face this desktop does not have is drawn with a scalable substitute.
        for (int size : FontNameList::StandardSizes())
            box->addItem(QString::number(size));
}
} // namespace

// Makes one bar command and files it in m_actions under its id, where OnRefreshBar finds the
// button to tick. The action is returned so that the caller can chain a shortcut onto it.
QAction* CTSDetailDlg::AddCommand(QToolBar* bar, UINT id, const char* caption, const char* icon,
                                  bool checkable) {
    QAction* action = bar->addAction(QIcon::fromTheme(icon), caption);
    action->setToolTip(QString(caption).remove('&'));
    action->setData(id);
    action->setCheckable(checkable);
    // The triggered signal comes from a click or a shortcut but not from setChecked, so ticking
    // buttons during a refresh does not run their commands.
    QObject::connect(action, &QAction::triggered, bar, [this, id] { SendMessage(WM_COMMAND, id, 0); });
    m_actions[id] = action;
    return action;
}

void CTSDetailDlg::BuildBars() {
    QWidget* w = GetWidget();
    m_toolbar = new QToolBar("Edit", w);
    m_toolbar->setObjectName("NoteEditBar");
    m_toolbar->setIconSize(QSize(16, 16));
    AddCommand(m_toolbar, kCmdNoteNew, "New Note", "document-new");
    AddCommand(m_toolbar, kCmdNoteOpen, "Open Note...", "document-open");
    AddCommand(m_toolbar, kCmdNoteSave, "Save Note", "document-save")->setShortcut(QKeySequence::Save);
    AddCommand(m_toolbar, kCmdNoteSaveAs, "Save Note As...", "document-save-as");
    m_toolbar->addSeparator();
    AddCommand(m_toolbar, kCmdNoteCut, "Cut", "edit-cut");
    AddCommand(m_toolbar, kCmdNoteCopy, "Copy", "edit-copy");
    AddCommand(m_toolbar, kCmdNotePaste, "Paste", "edit-paste");
    AddCommand(m_toolbar, kCmdNoteDelete, "Delete", "edit-delete");
    AddCommand(m_toolbar, kCmdNoteUndo, "Undo", "edit-undo");
    AddCommand(m_toolbar, kCmdNoteRedo, "Redo", "edit-redo");
    AddCommand(m_toolbar, kCmdNoteSelectAll, "Select All", "edit-select-all");
    AddCommand(m_toolbar, kCmdNoteFindReplace, "Find and Replace...", "edit-find-replace");
    m_toolbar->addSeparator();
    AddCommand(m_toolbar, kCmdNoteInsertPicture, "Insert Picture...", "insert-image");
    AddCommand(m_toolbar, kCmdNoteInsertFile, "Insert Text File...", "insert-text");
    AddCommand(m_toolbar, kCmdNoteInsertObject, "Insert Object...", "insert-object");
    AddCommand(m_toolbar, kCmdNoteInsertLink, "Insert Link...", "insert-link");
    AddCommand(m_toolbar, kCmdNoteRemoveLink, "Remove Link", "edit-clear");

    m_formatBar = new QToolBar("Format", w);
    m_formatBar->setObjectName("NoteFormatBar");
    m_formatBar->setIconSize(QSize(16, 16));
    m_fontCombo = new QComboBox(m_formatBar);
    m_fontCombo->setObjectName("NoteFontName");
    m_fontCombo->setEditable(true);
    m_fontCombo->setMinimumWidth(170);
    // Both boxes are editable; NoInsert keeps typed text out of their lists, so the lists hold
    // just what was filled in.
    m_fontCombo->setInsertPolicy(QComboBox::NoInsert);
    FontNameList::FillFamilies(m_fontCombo);
    m_formatBar->addWidget(m_fontCombo);
    m_sizeCombo = new QComboBox(m_formatBar);
    m_sizeCombo->setObjectName("NoteFontSize");
    m_sizeCombo->setEditable(true);
    m_sizeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_sizeCombo->setMinimumWidth(56);
    FillSizesOf(m_sizeCombo, "Arial");
    m_formatBar->addWidget(m_sizeCombo);
    // The activated signal reports a choice by the user, not a change made by code. Refreshing the
    // boxes from the selection therefore does not apply a font to the text.
    QObject::connect(m_fontCombo, &QComboBox::activated, m_fontCombo,
                     [this] { SendMessage(WM_COMMAND, kCmdNoteFontName, 0); });
    QObject::connect(m_sizeCombo, &QComboBox::activated, m_sizeCombo,
                     [this] { SendMessage(WM_COMMAND, kCmdNoteFontSize, 0); });
    AddCommand(m_formatBar, kCmdNoteFontDialog, "Font...", "preferences-desktop-font");
    m_formatBar->addSeparator();
    AddCommand(m_formatBar, kCmdNoteBold, "Bold", "format-text-bold", true)->setShortcut(QKeySequence::Bold);
    AddCommand(m_formatBar, kCmdNoteItalic, "Italic", "format-text-italic", true)
        ->setShortcut(QKeySequence::Italic);
    AddCommand(m_formatBar, kCmdNoteUnderline, "Underline", "format-text-underline", true)
        ->setShortcut(QKeySequence::Underline);
    m_colourButton = new QToolButton(m_formatBar);
    m_colourButton->setObjectName("NoteTextColor");
    m_colourButton->setToolTip("Text Color");
    m_colourButton->setIcon(Swatch(m_textColour));
    // The button has two halves: its face applies the current colour at once, its arrow opens the
    // palette.
    m_colourButton->setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(m_colourButton, &QToolButton::clicked, m_colourButton,
                     [this] { SendMessage(WM_COMMAND, kCmdNoteTextColor, 0); });
    BuildColourPopup(m_colourButton);
    m_formatBar->addWidget(m_colourButton);
    m_formatBar->addSeparator();
    // The ids count left 0, right 1, centre 2, justify 3, while the buttons stand as left, centre,
    // right, justify. The offsets must agree with kAlign in OnAlign and with the numbers worked
    // out in OnRefreshBar.
    AddCommand(m_formatBar, kCmdNoteAlignFirst, "Align Left", "format-justify-left", true);
    AddCommand(m_formatBar, kCmdNoteAlignFirst + 2, "Center", "format-justify-center", true);
    AddCommand(m_formatBar, kCmdNoteAlignFirst + 1, "Align Right", "format-justify-right", true);
    AddCommand(m_formatBar, kCmdNoteAlignFirst + 3, "Justify", "format-justify-fill", true);
    m_formatBar->addSeparator();
    AddCommand(m_formatBar, kCmdNoteToggleBullets, "Bullets", "format-list-unordered", true);
    AddCommand(m_formatBar, kCmdNoteToggleNumbering, "Numbering", "format-list-ordered", true);
    // The numbering styles, and plain bullets, from the list button's menu.
    auto* styles = new QToolButton(m_formatBar);
    styles->setText("List Style");
    styles->setToolTip("List Style");
    styles->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(styles);
    const char* kStyles[] = {"1, 2, 3", "a, b, c", "A, B, C", "I, II, III", "i, ii, iii"};
    // A style's caption is found by its id's offset from the first one. The captions, the id range
    // and kNumbering in OnNumbered must keep the same length and order, or an entry would apply
    // another style or read past an array.
    for (UINT id = kCmdNoteNumberedFirst; id <= kCmdNoteNumberedLast; ++id)
        QObject::connect(menu->addAction(kStyles[id - kCmdNoteNumberedFirst]), &QAction::triggered, menu,
                         [this, id] { SendMessage(WM_COMMAND, id, 0); });
    QObject::connect(menu->addAction("Bullets"), &QAction::triggered, menu,
                     [this] { SendMessage(WM_COMMAND, kCmdNoteBulletList, 0); });
    styles->setMenu(menu);
    m_formatBar->addWidget(styles);
    for (QToolBar* bar : {m_toolbar, m_formatBar})
        for (QAction* action : bar->actions()) {
            // The text has the focus while typing, and it is a sibling of the bars, not their
            // child. Adding the actions to the dialog's own widget makes Ctrl+B and the others
            // work from there, and the context confines them to this dialog and its children.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            w->addAction(action);
        }
}

// Builds the palette as a grid inside a menu. Each cell keeps its COLORREF in the "colour"
// property, by which OnRefreshBar later finds the cell to tick.
void CTSDetailDlg::BuildColourPopup(QToolButton* button) {
    auto* popup = new QMenu(button);
    popup->setTitle("Text Color");
    popup->setTearOffEnabled(true);
    auto* grid = new QWidget(popup);
    grid->setObjectName("NoteColorSelector");
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    for (size_t i = 0; i < std::size(kPalette); ++i) {
        auto* cell = new QToolButton(grid);
        cell->setCheckable(true);
        cell->setFixedSize(18, 18);
        cell->setProperty("colour", static_cast<uint>(kPalette[i]));
        cell->setStyleSheet(QString("QToolButton { background: %1; border: 1px solid gray; }"
                                    "QToolButton:checked { border: 2px solid black; }")
                                .arg(ToQColor(kPalette[i]).name()));
        // WM_COMMAND carries just the command id, so the chosen colour is left in m_pickedColour
        // first, where OnColourSelector fetches it. Sending before storing would apply the
        // previous pick.
        QObject::connect(cell, &QToolButton::clicked, popup, [this, popup, colour = kPalette[i]] {
            popup->close();
            m_pickedColour = colour;
            SendMessage(WM_COMMAND, kCmdNoteColorSelector, 0);
        });
        // Eight cells to a row: index 10 lands in row 1, column 2, and the 40 colours fill five
        // rows.
        layout->addWidget(cell, static_cast<int>(i / 8), static_cast<int>(i % 8));
    }
    // A menu holds actions, not widgets; the widget action wraps the grid and takes ownership of
    // it.
    auto* cells = new QWidgetAction(popup);
    cells->setDefaultWidget(grid);
    popup->addAction(cells);
    QObject::connect(popup->addAction("More Colors..."), &QAction::triggered, popup,
                     [this] { SendMessage(WM_COMMAND, kCmdNoteMoreColors, 0); });
    button->setMenu(popup);
}

// Copies the format at the cursor into the bar's controls. It changes no text, and the viewer,
// which has no bars, leaves at once.
LRESULT CTSDetailDlg::OnRefreshBar(WPARAM, LPARAM) {
    if (m_viewer || !m_formatBar || m_refreshing)
        return 0;
    // The flag turns away a refresh that arrives while this one is still setting controls. Each
    // later path must reach the line that clears it, so do not add an early return between the
    // two.
    m_refreshing = true;
    const QTextCharFormat format = m_editor->currentCharFormat();
    const QFont font = m_editor->currentFont();
    // Text without a colour of its own has no foreground property; what the user sees then is the
    // palette's text colour, so that one is compared.
    const COLORREF colour =
        ToColorRef(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                    : m_editor->palette().text().color());
    // The property test passes over tool buttons in the popup that are not palette cells. A colour
    // outside the palette leaves all cells unticked.
    if (QMenu* popup = m_colourButton->menu())
        for (QToolButton* cell : popup->findChildren<QToolButton*>())
            if (cell->property("colour").isValid())
                cell->setChecked(cell->property("colour").toUInt() == colour);
    // A box that has the focus may hold a half-typed name, which a refresh must not overwrite.
    if (!m_fontCombo->hasFocus()) {
        // A family missing from the list is still shown, as edit text.
        const int at = m_fontCombo->findText(font.family(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0)
            m_fontCombo->setCurrentIndex(at);
        else
            m_fontCombo->setEditText(font.family());
    }
    if (!m_sizeCombo->hasFocus()) {
        // The list holds whole sizes, so the size is rounded for display: 10.5 points shows as 11.
        // The text keeps its real size.
        const QString size = QString::number(qRound(font.pointSizeF()));
        const int at = m_sizeCombo->findText(size);
        if (at >= 0)
            m_sizeCombo->setCurrentIndex(at);
        else
            m_sizeCombo->setEditText(size);
    }
    m_actions[kCmdNoteBold]->setChecked(font.bold());
    m_actions[kCmdNoteItalic]->setChecked(font.italic());
    m_actions[kCmdNoteUnderline]->setChecked(font.underline());
    // The mask removes the vertical flags. The result is the offset from kCmdNoteAlignFirst:
    // centred text gives 2, and anything that is not justified, centred or right counts as left,
    // 0.
    const Qt::Alignment align = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    const int alignment = align & Qt::AlignJustify   ? 3
                          : align & Qt::AlignHCenter ? 2
                          : align & Qt::AlignRight   ? 1
                                                     : 0;
    // The four buttons are not an exclusive group; this loop is what unticks the others after a
    // click.
    for (UINT id = kCmdNoteAlignFirst; id <= kCmdNoteAlignLast; ++id)
        m_actions[id]->setChecked(static_cast<int>(id - kCmdNoteAlignFirst) == alignment);
    const int list = ListStyle();
    m_actions[kCmdNoteToggleNumbering]->setChecked(list == 4);
    m_actions[kCmdNoteToggleBullets]->setChecked(list == 2);
    m_refreshing = false;
    return 0;
}

// Toggles by the weight at the cursor, so a selection of mixed weight becomes uniform. The format
// holds the weight alone, and merging it leaves face, size and colour as they were.
void CTSDetailDlg::OnBold() {
    if (m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    format.setFontWeight(m_editor->currentFont().bold() ? QFont::Normal : QFont::Bold);
    m_editor->mergeCurrentCharFormat(format);
    // The click has already flipped the button's tick by itself; the refresh sets it to what the
    // text now has.
    SendMessage(kMsgNoteRefresh, 0, 0);
}

void CTSDetailDlg::OnItalic() {
    if (m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    format.setFontItalic(!m_editor->currentFont().italic());
    m_editor->mergeCurrentCharFormat(format);
    SendMessage(kMsgNoteRefresh, 0, 0);
}

void CTSDetailDlg::OnUnderline() {
    if (m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    format.setFontUnderline(!m_editor->currentFont().underline());
    m_editor->mergeCurrentCharFormat(format);
    SendMessage(kMsgNoteRefresh, 0, 0);
}

// Applies the face typed or chosen in the box, then refills the size box for that face. A blank
// name is ignored.
void CTSDetailDlg::OnFontName() {
    if (m_editor->isReadOnly() || !m_fontCombo)
        return;
    const QString face = m_fontCombo->currentText().trimmed();
    if (face.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{face});
    m_editor->mergeCurrentCharFormat(format);
    // The size shown stays when the new face offers it.
    const QString size = m_sizeCombo->currentText();
    FillSizesOf(m_sizeCombo, face);
    const int at = m_sizeCombo->findText(size);
    if (at >= 0) {
        m_sizeCombo->setCurrentIndex(at);
        // Setting the index by code sends no command, so the size is applied by hand. This gives
        // the whole selection the one size shown.
        OnFontSize();
    }
    SendMessage(kMsgNoteRefresh, 0, 0);
}

// Takes whole sizes from 1 to 1638; "12" is applied, while "10.5", "0" or letters are ignored
// without a message.
void CTSDetailDlg::OnFontSize() {
    if (m_editor->isReadOnly() || !m_sizeCombo)
        return;
    bool ok = false;
    const int points = m_sizeCombo->currentText().trimmed().toInt(&ok);
    if (!ok || points < 1 || points > 1638)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    m_editor->mergeCurrentCharFormat(format);
    SendMessage(kMsgNoteRefresh, 0, 0);
}

void CTSDetailDlg::OnFontDialog() {
    if (m_editor->isReadOnly())
        return;
    CFontDialog dlg(m_editor->currentFont(), this);
    if (dlg.DoModal() != IDOK)
        return;
    QTextCharFormat format;
    // Just the properties set explicitly in the chosen font are carried over; the others keep the
    // text's own values.
    format.setFont(dlg.GetFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    m_editor->mergeCurrentCharFormat(format);
    SendMessage(kMsgNoteRefresh, 0, 0);
}

// The shared last step of the three colour commands. It reads m_textColour, so callers set that
// first; the icon then shows the colour that the button's face will apply next time.
void CTSDetailDlg::ApplyTextColour() {
    if (m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    format.setForeground(ToQColor(m_textColour));
    m_editor->mergeCurrentCharFormat(format);
    if (m_colourButton)
        m_colourButton->setIcon(Swatch(m_textColour));
    SendMessage(kMsgNoteRefresh, 0, 0);
}

void CTSDetailDlg::OnTextColour() {
    ApplyTextColour();
}

// Relies on the palette cell having stored m_pickedColour just before sending this command.
void CTSDetailDlg::OnColourSelector() {
    m_textColour = m_pickedColour;
    ApplyTextColour();
}

// The dialog starts from the current colour, and cancelling it leaves both that colour and the
// text alone.
void CTSDetailDlg::OnMoreColours() {
    CColorDialog dlg(ToQColor(m_textColour), this);
    if (dlg.DoModal() != IDOK)
        return;
    m_textColour = ToColorRef(dlg.GetColor());
    ApplyTextColour();
}

} // namespace scriptbench
