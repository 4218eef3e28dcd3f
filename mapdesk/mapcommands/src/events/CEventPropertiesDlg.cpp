// An event's properties and journal.
#include "mapcommands/events/CEventPropertiesDlg.h"

#include "mapcommands/events/EventReport.h"

#include "corelib/CGlobalSet.h"
#include "mfc/CWinApp.h"

#include <QColor>
#include <QListWidget>

#include <ctime>

namespace mapcommands::events {

IMPLEMENT_DYNAMIC(CEventPropertiesDlg, CDialog)

BEGIN_MESSAGE_MAP(CEventPropertiesDlg, CDialog)
ON_BN_CLICKED(CEventPropertiesDlg::IDC_JOURNAL_ADD, &CEventPropertiesDlg::OnAdd)
ON_BN_CLICKED(CEventPropertiesDlg::IDC_JOURNAL_DELETE, &CEventPropertiesDlg::OnDelete)
END_MESSAGE_MAP()

CEventPropertiesDlg::CEventPropertiesDlg(QV_Event::EventItem& item, CWnd* pParent)
    : CDialog(IDD_EVENT_PROPERTIES, pParent), m_item(item) {}

void CEventPropertiesDlg::BuildLayout() {
    SetWindowText("Event");
    SetDialogSize(480, 470);
    m_infoLabel.Create("Information", WS_CHILD | WS_VISIBLE, RECT{8, 8, 300, 24}, this,
                       IDC_INFORMATION_LABEL);
    m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{8, 26, 472, 196}, this,
                  IDC_EVENT_GRID);
    m_journalLabel.Create("Journal", WS_CHILD | WS_VISIBLE, RECT{8, 204, 300, 220}, this, IDC_JOURNAL_LABEL);
    m_journal.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{8, 222, 472, 350}, this,
                     IDC_JOURNAL_LIST);
    m_note.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{8, 358, 472, 382},
                  this, IDC_JOURNAL_EDIT);
    m_add.Create("Add", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{316, 390, 392, 414}, this, IDC_JOURNAL_ADD);
    m_delete.Create("Delete", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{396, 390, 472, 414}, this,
                    IDC_JOURNAL_DELETE);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{316, 434, 392, 458}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{396, 434, 472, 458}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CEventPropertiesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_grid.InsertColumn(0, "Property", LVCFMT_LEFT, 120);
    m_grid.InsertColumn(1, "Value", LVCFMT_LEFT, 330);
    int row = 0;
    for (const auto& [name, value] : EventInformation(m_item)) {
        m_grid.InsertItem(row, name.c_str());
        m_grid.SetItemText(row, 1, value.c_str());
        ++row;
    }
    m_note.SetLimitText(EventJournalList::kMaxNote);
    FillJournal();
    return TRUE;
}

// The notes alternate their background, so that each one stands apart.
void CEventPropertiesDlg::FillJournal() {
    m_journal.ResetContent();
    auto* list = qobject_cast<QListWidget*>(m_journal.GetWidget());
    int position = 0;
    for (const std::string& line : EventJournalList::Lines(m_item)) {
        m_journal.AddString(line.c_str());
        const COLORREF colour = EventJournalList::LineColour(position);
        if (list && list->item(position))
            list->item(position)->setBackground(
                QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        ++position;
    }
    m_delete.EnableWindow(!m_item.GetJournal().empty());
}

bool CEventPropertiesDlg::HasTypedNote() const {
    CString text;
    m_note.GetWindowText(text);
    return text.str().find_first_not_of(" \t\r\n") != std::string::npos;
}

void CEventPropertiesDlg::OnAdd() {
    CString text;
    m_note.GetWindowText(text);
    m_note.SetWindowText("");
    if (!EventJournalList::Add(m_item, text.str(), CGlobalSet::GetCurUser(), std::time(nullptr))) {
        AfxMessageBox(EventJournalList::kEmptyNoteText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    FillJournal();
}

void CEventPropertiesDlg::OnDelete() {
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

void CEventPropertiesDlg::OnOK() {
    if (HasTypedNote()) {
        OnAdd();
        return;
    }
    CDialog::OnOK();
}

} // namespace mapcommands::events
