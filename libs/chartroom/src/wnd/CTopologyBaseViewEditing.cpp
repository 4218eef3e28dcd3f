// In-place editing of a text, a map note or a free label on a map page: an
// edit control over the object, whose text goes back as one undo step when
// the editing ends (Escape cancels).
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"

#include "mfc/AfxCtrls.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// What in-place editing shows of a text, a map note or a label (its lines).
std::string EditedTextOf(const canvas::CCompBase* comp) {
    if (const auto* text = dynamic_cast<const canvas::CCompText*>(comp))
        return text->GetText();
    std::string joined;
    if (const auto* label = dynamic_cast<const canvas::CCompLabel*>(comp))
        for (const std::string& line : label->GetTexts())
            joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

void SetEditedText(canvas::CCompBase* comp, const std::string& now) {
    if (auto* text = dynamic_cast<canvas::CCompText*>(comp)) {
        text->SetText(now);
    } else if (auto* label = dynamic_cast<canvas::CCompLabel*>(comp)) {
        std::vector<std::string> lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = now.find('\n', start);
            lines.push_back(now.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        label->SetTexts(std::move(lines));
    }
}

// A text written over by in-place editing; it marks the map modified both
// ways, like the map's other undo commands.
class CXCmdChangedText : public canvas::CXCommand {
public:
    CXCmdChangedText(canvas::CNetMap* map, canvas::CCompBase* comp, std::string before, std::string after)
        : m_map(map), m_comp(comp), m_before(std::move(before)), m_after(std::move(after)) {}
    void Do() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    void Apply(const std::string& text) {
        SetEditedText(m_comp, text);
        if (m_map)
            m_map->SetModified(true);
    }
    canvas::CNetMap* m_map;
    canvas::CCompBase* m_comp;
    std::string m_before;
    std::string m_after;
};

// The editor over a text being edited in place. It is the editor's own
// event that ends it, so the view finishes the edit once that event is done.
class CInPlaceTextEdit : public CEdit {
public:
    explicit CInPlaceTextEdit(CTopologyBaseView* view) : m_view(view) {}

protected:
    afx_msg void OnKillFocus(CWnd*) { Later(true); }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) {
        if (nChar == VK_ESCAPE)
            Later(false);
    }
    DECLARE_MESSAGE_MAP()

private:
    void Later(bool keep) {
        QWidget* anchor = m_view->GetWidget();
        if (!anchor)
            return;
        CTopologyBaseView* view = m_view;
        canvas::CCompBase* edited = view->GetEditingObject();
        QTimer::singleShot(0, anchor, [view, edited, keep] {
            if (view->GetEditingObject() != edited)
                return; // that edit has ended already
            keep ? view->EndEditing() : view->CancelEditing();
        });
    }
    CTopologyBaseView* m_view;
};

BEGIN_MESSAGE_MAP(CInPlaceTextEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

} // namespace

// ---- in-place text editing ---------------------------------------------------

bool CTopologyBaseView::StartTextEditing(canvas::CCompText* text) {
    if (!text)
        return false;
    const QRect r = text->GetRect();
    const canvas::MapViewport vp = GetViewport();
    const QPoint topLeft = vp.MapToWindow(r.topLeft());
    const int width = std::max(120, static_cast<int>(r.width() * vp.GetZoom()));
    const int height = std::max(28, static_cast<int>(r.height() * vp.GetZoom()));
    return StartInPlaceEditing(text,
                               CRect(topLeft.x(), topLeft.y(), topLeft.x() + width, topLeft.y() + height));
}

bool CTopologyBaseView::StartLabelEditing(canvas::CCompLabel* label) {
    if (!label)
        return false;
    // The label's own size with some room around it, where it is drawn.
    const QRect r = label->GetRect();
    const QPoint topLeft = GetViewport().MapToWindow(r.topLeft());
    return StartInPlaceEditing(label,
                               CRect(topLeft.x(), topLeft.y(), topLeft.x() + std::max(80, r.width() + 20),
                                     topLeft.y() + std::max(24, r.height() + 10)));
}

bool CTopologyBaseView::StartInPlaceEditing(canvas::CCompBase* comp, const CRect& rect) {
    EndEditing();
    if (!comp || !m_pNetMap || !GetPaintWidget() || m_editCtrl.IsReadOnly())
        return false;
    auto edit = std::make_unique<CInPlaceTextEdit>(this);
    if (!edit->Create(WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL, rect, this, kInPlaceEditId))
        return false;
    // Over the page itself, not over the scroll bars' frame.
    QWidget* w = edit->GetWidget();
    w->setParent(GetPaintWidget());
    w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    edit->SetWindowText(EditedTextOf(comp).c_str());
    edit->SetSel(0, -1);
    w->show();
    m_pEditing = comp;
    m_pTextEdit = std::move(edit);
    m_pTextEdit->SetFocus();
    return true;
}

canvas::CCompText* CTopologyBaseView::GetEditingText() const {
    return dynamic_cast<canvas::CCompText*>(m_pEditing);
}

void CTopologyBaseView::EndEditing() {
    FinishTextEditing(true);
}

void CTopologyBaseView::CancelEditing() {
    FinishTextEditing(false);
}

void CTopologyBaseView::FinishTextEditing(bool keep) {
    if (!m_pTextEdit)
        return;
    std::unique_ptr<CEdit> edit = std::move(m_pTextEdit);
    canvas::CCompBase* edited = m_pEditing;
    m_pEditing = nullptr;
    const std::string now = edit->GetWindowText().GetString();
    edit->DestroyWindow();
    if (keep && edited && m_pNetMap && now != EditedTextOf(edited)) {
        auto bundle = std::make_unique<canvas::CXCmdMultiple>();
        auto cmd = std::make_unique<CXCmdChangedText>(m_pNetMap, edited, EditedTextOf(edited), now);
        cmd->Do();
        bundle->AddCommand(std::move(cmd));
        m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
        // The pane took its rows when the object was selected; it shows the
        // typed text only when told, as after a click.
        ShowSelectionProperties(false);
    }
    Invalidate(FALSE);
}
