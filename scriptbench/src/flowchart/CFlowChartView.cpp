// The group view: makes the editor on its first initial update, sizes it with
// the view and passes the editor's commands on to it.
#include "scriptbench/CFlowChartView.h"

#include "scriptbench/CFlowChartDlg.h"
#include "scriptbench/CProcGroupDoc.h"

namespace scriptbench {

IMPLEMENT_DYNCREATE(CFlowChartView, CView)

BEGIN_MESSAGE_MAP(CFlowChartView, CView)
ON_WM_SIZE()
END_MESSAGE_MAP()

CFlowChartView::~CFlowChartView() {
    // The view owns the editor; the pointer is null when none was ever created, and deleting null
    // does nothing.
    delete m_editor;
}

CProcGroupDoc* CFlowChartView::GetDocument() const {
    return dynamic_cast<CProcGroupDoc*>(m_pDocument);
}

void CFlowChartView::OnInitialUpdate() {
    // The editor is made once. A failed Create leaves m_editor null, so a later initial update
    // tries again.
    if (!m_editor) {
        CProcGroupDoc* doc = GetDocument();
        auto* editor = new CFlowChartDlg(this, doc ? doc->Holder().IsEditable() : true);
        if (doc)
            editor->SetHolder(&doc->Holder(), doc);
        // The holder is handed over before the window is created, and LoadChart runs once the
        // window exists.
        if (editor->Create(this)) {
            m_editor = editor;
            m_editor->LoadChart();
        } else {
            delete editor;
        }
    }
    CView::OnInitialUpdate();
}

void CFlowChartView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    CView::OnUpdate(pSender, lHint, pHint);
    if (m_editor)
        m_editor->LoadChart();
}

void CFlowChartView::OnSize(UINT, int cx, int cy) {
    // A size message can arrive before the editor or its window exists; it is then ignored.
    if (m_editor && m_editor->GetSafeHwnd())
        m_editor->MoveWindow(0, 0, cx, cy);
}

std::string CFlowChartView::SaveChartText() {
    return m_editor ? m_editor->SaveChartText() : std::string();
}

BOOL CFlowChartView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The editor is asked first; the view's own routing runs when the editor is absent or declines
    // the command.
    if (m_editor && m_editor->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

} // namespace scriptbench
