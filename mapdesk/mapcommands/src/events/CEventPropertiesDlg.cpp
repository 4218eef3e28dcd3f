// An event's property sheet and its two pages.
#include "mapcommands/events/CEventPropertiesDlg.h"

#include "mapcommands/events/EventReport.h"

#include "corelib/CGlobalSet.h"
#include "mfc/CWinApp.h"

#include <QColor>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <ctime>

namespace mapcommands::events {

namespace {
// Shows one event item in a sheet with two tab pages: a grid of its properties and a journal of
// notes. BuildLayout creates both pages as children of the sheet and hands their widgets to the
// tab control; each page then fills itself from the item it was given. Add and Delete on the
// journal page change the item at once through EventJournalList, and Cancel does not undo them. OK
// adds a typed note before it closes the sheet.
constexpr int kSheetWidth = 480, kSheetHeight = 470;
constexpr int kPageWidth = 456, kPageHeight = 380;
constexpr DWORD kPageStyle = WS_CHILD | WS_VISIBLE;
} // namespace

// --- the information page ---

BOOL CEventInformationDlg::CreatePage(CWnd* sheet, const RECT& rect) {
    if (!CWnd::Create(nullptr, nullptr, kPageStyle, rect, sheet, IDD))
        return FALSE;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{4, 4, width - 4, height - 4},
                       this, IDC_EVENT_GRID)) {
        // A failed grid still counts as a created page: the tab appears without rows after the
        // message.
        AfxMessageBox(kGridFailedText, MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    m_grid.InsertColumn(0, "Property", LVCFMT_LEFT, 120);
    m_grid.InsertColumn(1, "Value", LVCFMT_LEFT, 330);
    int row = 0;
    // The rows keep the order in which EventInformation lists them, and the counter ties each
    // value to the row just inserted.
    for (const auto& [name, value] : EventInformation(m_item)) {
        m_grid.InsertItem(row, name.c_str());
        m_grid.SetItemText(row, 1, value.c_str());
        ++row;
    }
    // The names take what they need, the values the rest of the width.
    if (auto* grid = qobject_cast<QTreeWidget*>(m_grid.GetWidget())) {
        grid->setSortingEnabled(false);
        grid->header()->setSectionsMovable(false);
        grid->resizeColumnToContents(0);
        // The width left depends on the first column, so that one is fitted first: a viewport of
        // 440 with names 110 wide leaves 330. A name column wider than the viewport leaves the
        // value column as it was created.
        const int rest = grid->viewport()->width() - grid->columnWidth(0);
        if (rest > 0)
            grid->setColumnWidth(1, rest);
    }
    return TRUE;
}

// --- the journal page ---

BEGIN_MESSAGE_MAP(CEventJournalDlg, CWnd)
ON_BN_CLICKED(CEventJournalDlg::IDC_JOURNAL_ADD, &CEventJournalDlg::OnAdd)
ON_BN_CLICKED(CEventJournalDlg::IDC_JOURNAL_DELETE, &CEventJournalDlg::OnDelete)
END_MESSAGE_MAP()

BOOL CEventJournalDlg::CreatePage(CWnd* sheet, const RECT& rect) {
    if (!CWnd::Create(nullptr, nullptr, kPageStyle, rect, sheet, IDD))
        return FALSE;
    const int width = rect.right - rect.left;
    m_journal.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{4, 4, width - 4, 290}, this,
                     IDC_JOURNAL_LIST);
    m_note.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                  RECT{4, 298, width - 4, 322}, this, IDC_JOURNAL_EDIT);
    m_add.Create("Add", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{width - 164, 330, width - 88, 354}, this,
                 IDC_JOURNAL_ADD);
    m_delete.Create("Delete", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{width - 80, 330, width - 4, 354}, this,
                    IDC_JOURNAL_DELETE);
    // The edit stops at the same length at which EventJournalList::Add cuts a note, so typed text
    // is not shortened silently.
    m_note.SetLimitText(EventJournalList::kMaxNote);
    // Filling comes last because it uses both the list and the Delete button.
    FillJournal();
    return TRUE;
}

// The notes alternate their background, so that each one stands apart.
void CEventJournalDlg::FillJournal() {
    m_journal.ResetContent();
    auto* list = qobject_cast<QListWidget*>(m_journal.GetWidget());
    int position = 0;
    for (const std::string& line : EventJournalList::Lines(m_item)) {
        m_journal.AddString(line.c_str());
        const COLORREF colour = EventJournalList::LineColour(position);
        // The colour goes to the widget's own item, which exists only after AddString has put the
        // line in.
        if (list && list->item(position))
            list->item(position)->setBackground(
                QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        ++position;
    }
    // With no notes left there is nothing to delete, so the button is greyed until one is added.
    m_delete.EnableWindow(!m_item.GetJournal().empty());
}

// A note of blanks only counts as not typed; these are the same four characters that Add trims
// away.
bool CEventJournalDlg::HasTypedNote() const {
    CString text;
    m_note.GetWindowText(text);
    return text.str().find_first_not_of(" \t\r\n") != std::string::npos;
}

// The box is emptied before the note is checked, so a blank note is gone as well when the message
// appears. OnOK relies on the emptied box.
void CEventJournalDlg::OnAdd() {
    CString text;
    m_note.GetWindowText(text);
    m_note.SetWindowText("");
    if (!EventJournalList::Add(m_item, text.str(), CGlobalSet::GetCurUser(), std::time(nullptr))) {
        AfxMessageBox(EventJournalList::kEmptyNoteText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    FillJournal();
}

// The selected position counts from the top of the list, which starts with the journal's last
// note; RemoveAt turns it into a journal index.
void CEventJournalDlg::OnDelete() {
    const int position = m_journal.GetCurSel();
    if (position < 0) {
        AfxMessageBox(EventJournalList::kNoSelectionText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (AfxMessageBox(EventJournalList::kDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EventJournalList::RemoveAt(m_item, position);
    FillJournal();
}

// --- the sheet ---

IMPLEMENT_DYNAMIC(CEventPropertiesDlg, CDialog)

CEventPropertiesDlg::CEventPropertiesDlg(QV_Event::EventItem& item, CWnd* pParent)
    : CDialog(CEventInformationDlg::IDD, pParent), m_information(item), m_journalPage(item) {}

// No Apply and no Help: OK and Cancel below the pages.
void CEventPropertiesDlg::BuildLayout() {
    SetWindowText(kEventSheetTitle);
    SetDialogSize(kSheetWidth, kSheetHeight);
    m_pages = new QTabWidget(GetClientWidget());
    m_pages->setObjectName("EventPages");
    // The tabs end at 8 + 418 = 426 and the buttons start at 470 - 36 = 434, which leaves a gap of
    // 8.
    m_pages->setGeometry(8, 8, kSheetWidth - 16, kSheetHeight - 52);
    const RECT page{0, 0, kPageWidth, kPageHeight};
    // A page whose window could not be created gets no tab, and the sheet opens with the other
    // one.
    if (m_information.CreatePage(this, page))
        m_pages->addTab(m_information.GetWidget(), kInformationPageText);
    if (m_journalPage.CreatePage(this, page))
        m_pages->addTab(m_journalPage.GetWidget(), kJournalPageText);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                RECT{kSheetWidth - 164, kSheetHeight - 36, kSheetWidth - 88, kSheetHeight - 12}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    RECT{kSheetWidth - 80, kSheetHeight - 36, kSheetWidth - 4, kSheetHeight - 12}, this,
                    IDCANCEL);
    SetDefID(IDOK);
}

// With a note still in the box, OK stores it and leaves the sheet open with the note in the list.
// The box is empty after that, so a second OK closes the sheet.
void CEventPropertiesDlg::OnOK() {
    if (m_journalPage.HasTypedNote()) {
        m_journalPage.OnAdd();
        return;
    }
    CDialog::OnOK();
}

} // namespace mapcommands::events
