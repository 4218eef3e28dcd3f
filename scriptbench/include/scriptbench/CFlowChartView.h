// The view of a procedure group: hosts the flow-chart editor over its whole
// client area and reloads it whenever the document updates its views.
#pragma once

#include "mfc/CView.h"

namespace scriptbench {

class CFlowChartDlg;
class CProcGroupDoc;

class CFlowChartView : public CView {
    DECLARE_DYNCREATE(CFlowChartView)
public:
    CFlowChartView() = default;
    ~CFlowChartView() override;

    CFlowChartDlg* GetEditor() const { return m_editor; }
    CProcGroupDoc* GetDocument() const;
    std::string SaveChartText();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    CFlowChartDlg* m_editor = nullptr;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
