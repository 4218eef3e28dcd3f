// The completion list under the caret: filled from the service's answer,
// placed below (or, near the bottom, above) the caret line, and driven by the
// script view's Enter, Up and Down.
#include "scriptbench/CDlgIntelligence.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <set>
#include <sstream>

namespace scriptbench {

// Offers completion names in a small list placed inside the editor. ShowNames fills it from a
// newline-separated answer, places it by the caret and selects the first name that begins with the
// typed word. SelectUp and SelectDown move that selection, and Choose, also reached by a double
// click, stores the name in m_chosen, hides the list and posts a message to the view. The
// insertion thus happens later, so m_chosen has to keep its value until the view has handled that
// message.
BEGIN_MESSAGE_MAP(CDlgIntelligence, CDialog)
ON_NOTIFY(NM_DBLCLK, CDlgIntelligence::kListId, &CDlgIntelligence::OnListDblClk)
END_MESSAGE_MAP()

namespace {
QTreeWidget* Tree(const CListCtrl& list) {
    return qobject_cast<QTreeWidget*>(list.GetWidget());
}
} // namespace

BOOL CDlgIntelligence::CreateList() {
    if (!Create(kIdd, m_editor))
        return FALSE;
    if (QWidget* w = GetWidget(); w && m_editor && m_editor->GetWidget()) {
        // A child of the editor, so that it moves with it and never takes a
        // window of its own.
        w->setParent(m_editor->GetWidget(), Qt::Widget);
        w->hide();
    }
    return TRUE;
}

void CDlgIntelligence::BuildLayout() {
    SetDialogSize(258, 156);
    // Leaves a margin of one unit on each side: 1 to 257 of 258 across and 1 to 155 of 156 down.
    m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                  RECT{1, 1, 257, 155}, this, kListId);
}

BOOL CDlgIntelligence::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "test", LVCFMT_CENTER, 200);
    if (QTreeWidget* t = Tree(m_list)) {
        t->header()->hide();
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // As the list takes no focus, typing goes on in the editor while the names are shown.
        t->setFocusPolicy(Qt::NoFocus);
        // The selected entry white on blue, the others black on white.
        t->setStyleSheet("QTreeWidget { color: #000000; background: #ffffff; border: 1px solid #4646c8; }"
                         "QTreeWidget::item:selected { color: #ffffff; background: #316ac5; }");
    }
    return TRUE;
}

bool CDlgIntelligence::IsShown() const {
    return GetWidget() && GetWidget()->isVisible();
}

std::vector<std::string> CDlgIntelligence::Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        names.push_back(m_list.GetItemText(i, 0).str());
    return names;
}

int CDlgIntelligence::GetSelected() const {
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CDlgIntelligence::ShowNames(const std::string& answer, const std::string& typedWord, int x, int y) {
    // The same answer as last time skips the rebuild; only place and selection are worked out
    // again.
    if (answer != m_lastAnswer) {
        m_lastAnswer = answer;
        std::set<std::pair<std::string, int>> entries;
        std::istringstream lines(answer);
        for (std::string name; std::getline(lines, name);)
            if (!name.empty())
                entries.insert({name, 0});
        // The list keeps its items in ascending order without regard to case,
        // as a sorted list control does.
        std::vector<std::string> sorted;
        for (const auto& e : entries)
            sorted.push_back(e.first);
        // The set has already dropped duplicates. Names that differ only in case keep its order,
        // so "PATH" stays before "path".
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
        });
        m_list.DeleteAllItems();
        int i = 0;
        for (const std::string& name : sorted)
            m_list.InsertItem(i++, name.c_str());
    }
    QWidget* w = GetWidget();
    QWidget* editor = m_editor ? m_editor->GetWidget() : nullptr;
    if (w && editor) {
        // Below the caret line if the window fits, else above it: with an editor 400 high and a
        // window 156 high, y = 200 gives 225 and y = 300 gives 144.
        const int top = editor->height() < y + w->height() ? y - w->height() : y + 25;
        w->move(std::max(0, x), std::max(0, top));
        w->show();
        w->raise();
    }
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, 0, LVIS_SELECTED);
    const std::vector<std::string> names = Names();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // A fully typed name leaves nothing to complete, so the list hides. The sort puts a name
        // before its longer forms, so "path" is met here before "pathsep" can match as a prefix.
        if (names[static_cast<size_t>(i)] == typedWord) {
            ShowWindow(SW_HIDE);
            return;
        }
        // Unlike the sort, this minds case. An empty typedWord is a prefix of any name, so the
        // first one is selected.
        if (names[static_cast<size_t>(i)].rfind(typedWord, 0) == 0) {
            m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            // Scrolling half a page past the match first and then back to it keeps some of the
            // following names in view.
            m_list.EnsureVisible(std::min(i + CountPerPage() / 2, m_list.GetItemCount() - 1), FALSE);
            m_list.EnsureVisible(i, FALSE);
            return;
        }
    }
}

void CDlgIntelligence::Choose() {
    const int selected = GetSelected();
    m_chosen = selected >= 0 ? m_list.GetItemText(selected, 0).str() : std::string();
    ShowWindow(SW_HIDE);
    if (m_view) {
        m_view->PostMessage(kMsgCompletionChosen, 0, 0);
        m_view->SetFocus();
    }
}

int CDlgIntelligence::TopIndex() const {
    QTreeWidget* t = Tree(m_list);
    QTreeWidgetItem* item = t ? t->itemAt(0, 0) : nullptr;
    return item ? t->indexOfTopLevelItem(item) : 0;
}

int CDlgIntelligence::CountPerPage() const {
    QTreeWidget* t = Tree(m_list);
    if (!t || t->topLevelItemCount() == 0)
        return 0;
    // At least 1, so that the division below can't be by zero.
    const int row = std::max(1, t->sizeHintForRow(0));
    return std::max(1, t->viewport()->height() / row);
}

void CDlgIntelligence::Select(int index) {
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, 0, LVIS_SELECTED);
    m_list.SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    m_list.EnsureVisible(index, FALSE);
}

void CDlgIntelligence::SelectUp() {
    const int last = std::max(0, m_list.GetItemCount() - 1);
    const int selected = GetSelected();
    // With nothing selected, as after a word that fits no name, start half a page below the top
    // row: top row 10 and 8 rows per page give 14. From the first row it goes no further up.
    const int next =
        selected < 0 ? std::min(TopIndex() + CountPerPage() / 2, last) : std::max(0, selected - 1);
    Select(next);
}

void CDlgIntelligence::SelectDown() {
    const int last = std::max(0, m_list.GetItemCount() - 1);
    const int selected = GetSelected();
    const int next = selected < 0 ? TopIndex() + CountPerPage() / 2 : selected + 1;
    // Held at the last row, so Down there changes nothing.
    Select(std::min(next, last));
}

void CDlgIntelligence::OnListDblClk(NMHDR*, LRESULT*) {
    Choose();
}

} // namespace scriptbench
