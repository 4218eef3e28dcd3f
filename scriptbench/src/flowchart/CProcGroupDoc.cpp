// The group document: opening a group file into the chart, saving the chart
// back through the engine (group file and generated script), the close
// question and the "*" title.
#include "scriptbench/CProcGroupDoc.h"

#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CFlowChartDlg.h"
#include "scriptbench/CFlowChartView.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "activex/FlowChartControl.h"
#include "corelib/Pathname.h"
#include "corelib/QVLastError.h"
#include "mfc/CWinApp.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/TaskcoreEvents.h"
#include "win32/MessageBox.h"

#include <QFileInfo>

namespace scriptbench {

IMPLEMENT_DYNCREATE(CProcGroupDoc, CQVGDocument)

BEGIN_MESSAGE_MAP(CProcGroupDoc, CQVGDocument)
ON_COMMAND(kCmdSaveDocument, &CProcGroupDoc::OnSave)
END_MESSAGE_MAP()

namespace {
constexpr int kGroupEvents[] = {taskcore::kEventSubCatalog, taskcore::kEventProcedureFile,
                                taskcore::kEventProcedureDelete};
}

CProcGroupDoc::CProcGroupDoc() : m_subscriber(new CProcGroupDocEventSubsciber) {
    for (int event : kGroupEvents)
        EventDispatcher::Instance()->Register(event, m_subscriber);
}

CProcGroupDoc::~CProcGroupDoc() {
    for (int event : kGroupEvents)
        EventDispatcher::Instance()->UnRegister(event, m_subscriber);
    delete m_subscriber;
    delete m_procedure;
    m_holder.Release();
}

QVPESComponent* CProcGroupDoc::Group() const {
    return dynamic_cast<QVPESComponent*>(m_procedure);
}

CFlowChartView* CProcGroupDoc::GetChartView() {
    for (CView* v : views_)
        if (auto* view = dynamic_cast<CFlowChartView*>(v))
            return view;
    return nullptr;
}

CView* CProcGroupDoc::GetMainView() {
    return GetChartView();
}

bool CProcGroupDoc::NewForLocation() {
    OnNewDocument();
    return m_holder.CreateNew();
}

BOOL CProcGroupDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // The engine reads the group in OpenLocation; a file that is not there
    // is refused here, before an empty chart would stand for it.
    if (!QFileInfo(QString::fromUtf8(lpszPathName)).isReadable()) {
        CString text;
        text.Format("Failed to open document %s.", lpszPathName);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, 0);
        return FALSE;
    }
    return TRUE;
}

bool CProcGroupDoc::OpenLocation(const QVGuid2&, QVPESLocation* location) {
    m_location = *location;
    delete m_procedure;
    auto* group = new QVPESComponent;
    m_procedure = group;
    // A group file that does not load leaves an empty group and drawing,
    // which is never saved over the file.
    m_loadFailed = !group->Load(m_location);
    if (!m_holder.LoadFromFile(m_location.GetFilePath()) || !m_holder.Chart())
        return false;
    FlowChart* chart = m_holder.Chart();
    chart->drawingData = group->GetFCData();
    if (CFlowChartView* view = GetChartView(); view && view->GetEditor()) {
        if (CFlowChartDlg* editor = view->GetEditor(); editor->Control())
            editor->Control()->LoadText(chart->drawingData);
        view->GetEditor()->group = group;
    }
    chart->group = group;
    chart->lastNodeId = -1;
    for (const QVPESComponentNode& node : group->GetNodes()) {
        chart->RegisterNode(node.GetID());
        chart->SetNodeProcedure(node.GetID(), node.GetLocation());
        chart->lastNodeId = node.GetID();
    }
    return true;
}

BOOL CProcGroupDoc::OnSaveDocument(LPCTSTR) {
    CFlowChartView* view = GetChartView();
    if (view == nullptr)
        return FALSE;
    const std::string text = view->SaveChartText();
    QVPESComponent* group = Group();
    if (group == nullptr)
        return FALSE;
    if (m_loadFailed) {
        ShowMessage(("The procedure group was not saved: its file could not be read when it was opened, "
                     "and saving would empty it: " +
                     m_location.GetFilePath())
                        .c_str());
        return FALSE;
    }
    group->SetFCData(text);
    if (CFlowChartDlg* editor = view->GetEditor())
        editor->CommitToGroup();
    const bool saved = group->Save(m_location);
    if (!saved) {
        ShowMessage(("The procedure group could not be saved: " + m_location.GetFilePath()).c_str());
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    // The group file is written even when its script cannot be generated
    // (a node without a procedure, a chart without a start): say so, since
    // every run generates the script again and leaves the group out until
    // it is mended.
    // A new group has no nodes and nothing to run yet.
    std::string script;
    if (!group->GetNodes().empty() && !group->BuildScriptText(script))
        ShowMessage(("The procedure group was saved, but its script could not be generated: " +
                     QVLastError::Instance()->GetLastErrorText())
                        .c_str());
    return TRUE;
}

BOOL CProcGroupDoc::SaveModified() {
    if (!IsModified())
        return TRUE;
    CWnd* owner = views_.empty() ? nullptr : views_.front();
    const int answer = ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, "Do you save the procedure?",
                                    "Save", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return FALSE;
    if (answer == IDYES)
        return OnSaveDocument(GetPathName());
    return TRUE;
}

// Saving writes the group file once, through OnSaveDocument.
void CProcGroupDoc::OnSave() {
    DoSave(GetPathName(), TRUE);
}

} // namespace scriptbench
