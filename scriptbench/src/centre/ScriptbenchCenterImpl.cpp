// The studio centre and the module's entry: loading the library registers the
// centre's factory with Modhub and nothing else; the centre and its windows
// appear on first request.
#include "scriptbench/ScriptbenchCenterImpl.h"

#include "scriptbench/CCatalogDlg.h"
#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgDefineProcedure.h"
#include "scriptbench/CDlgResultManager.h"
#include "scriptbench/CDlgRunProcedure.h"
#include "scriptbench/CFlowChartDlg.h"
#include "scriptbench/CFlowChartView.h"
#include "scriptbench/CProcGroupDoc.h"
#include "scriptbench/CProcedureOutputPaneDlg.h"
#include "scriptbench/CTSDetailDlg.h"
#include "scriptbench/NoteLinks.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/QVLastError.h"
#include "mfc/CWinApp.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPESSingle.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"
#include "win32/MessageBox.h"

#include <QApplication>
#include <dlfcn.h>
#include <log4cpp/Category.hh>
#include <memory>

namespace scriptbench {

namespace {

// Holds the one studio centre and makes its windows on first request, keeping each in a member for
// later calls; when creation fails the member stays null and the next call tries again. Loading
// the library just pins it and registers a factory, which calls GetInstance when a centre is
// wanted. A subscriber turns run events into the running flag and workspace events into loading or
// closing of results. New procedures go from the define dialog into a document, are saved, and are
// then located in the catalog pane.
ScriptbenchCenterImpl*& TheCentre() {
    static ScriptbenchCenterImpl* centre = nullptr;
    return centre;
}

// Studio windows outlive the centre (their owners close them later), and their
// code lives in this library: keep it mapped when Modhub lets the module go.
void PinLibrary() {
    Dl_info info;
    // RTLD_NOLOAD reopens the library already in memory without loading anything, and
    // RTLD_NODELETE then keeps it mapped. The handle is deliberately not kept, as nothing closes
    // it.
    if (dladdr(reinterpret_cast<void*>(&PinLibrary), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

CWnd* MainWnd() {
    return AfxGetMainWnd();
}

} // namespace

// Runs after an event was published. Codes 160 and 161 load the task result and 163 closes it; run
// begin and run end switch the flag that IsRunning reads. Other events and codes are ignored.
void ScriptbenchSubscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID == ScriptbenchCenterImpl::kEventWorkspace) {
        if (data.nCode == 160 || data.nCode == 161)
            PESResultManager::Instance()->LoadTaskResult();
        else if (data.nCode == 163)
            PESResultManager::Instance()->CloseTaskResult();
    } else if (data.nPublisherID == taskcore::kEventRunTask) {
        if (data.nCode == taskcore::kCodeRunBegin)
            m_centre->SetRunning(true);
        else if (data.nCode == taskcore::kCodeRunEnd)
            m_centre->SetRunning(false);
    }
}

// Creates the centre on the first call, and again after OnDestroy, because the destructor resets
// the shared pointer.
ScriptbenchCenterImpl* ScriptbenchCenterImpl::GetInstance() {
    ScriptbenchCenterImpl*& centre = TheCentre();
    if (!centre)
        centre = new ScriptbenchCenterImpl;
    return centre;
}

// One subscriber serves both event ids; it keeps a pointer to this centre.
ScriptbenchCenterImpl::ScriptbenchCenterImpl() : m_subscriber(new ScriptbenchSubscriber(this)) {
    EventDispatcher::Instance()->Register(kEventWorkspace, m_subscriber);
    EventDispatcher::Instance()->Register(taskcore::kEventRunTask, m_subscriber);
}

ScriptbenchCenterImpl::~ScriptbenchCenterImpl() {
    // Unregistered before it is deleted, so the dispatcher cannot call a freed subscriber.
    EventDispatcher::Instance()->UnRegister(m_subscriber);
    delete m_subscriber;
    // The frame may live on after the centre and holds the address of m_studioFrame. Clearing it
    // stops the frame writing into freed memory; a back pointer that leads elsewhere is left
    // alone.
    if (m_studioFrame && m_studioFrame->GetBackPointer() == &m_studioFrame)
        m_studioFrame->SetBackPointer(nullptr);
    if (m_noteDialog)
        m_noteDialog->SetBackPointer(nullptr);
    if (m_noteViewer)
        m_noteViewer->SetBackPointer(nullptr);
    // Lets the next GetInstance build a new centre instead of returning this one.
    if (TheCentre() == this)
        TheCentre() = nullptr;
}

void ScriptbenchCenterImpl::OnDestroy() {
    // The program lets the studio go while its windows can still ask: an
    // open studio frame is closed now (its documents asked to save), not at
    // process exit when no question can be shown any more.
    StudioDocManager::Instance()->Shutdown();
    // The copies of attached files opened from notes go with the studio.
    NoteAttachmentCopies::RemoveAll();
    // Must stay the last statement: no member may be touched after it.
    delete this;
}

bool ScriptbenchCenterImpl::QueryCloseDocuments() {
    return StudioDocManager::Instance()->QueryCloseAll(true);
}

// Succeeds with or without a pane. The pointer is cleared so that GetOutputPane builds a new one
// on the next request.
bool ScriptbenchCenterImpl::DestroyOutputPane() {
    delete m_outputPane;
    m_outputPane = nullptr;
    return true;
}

// An open pane does the reset and its answer is returned. Without one, the result manager is
// destroyed instead, to be rebuilt by GetResultManager, and the answer is false.
bool ScriptbenchCenterImpl::ResetOutputPane() {
    if (m_outputPane)
        return m_outputPane->ResetContents();
    delete m_resultManager;
    m_resultManager = nullptr;
    return false;
}

// Asks for the definition, opens a document at the chosen location, generates the script and saves
// it. Returns true once the file is written; a cancelled dialog returns false with no message.
bool ScriptbenchCenterImpl::NewProcedure(const QVGuid2&) {
    CDlgDefineProcedure dlg(0, GetStudioFrame(MainWnd()));
    if (dlg.DoModal() != IDOK)
        return false;
    // Owns the dialog's result until the document takes it, so each early return before that frees
    // it. The pointer from the cast below is borrowed.
    std::unique_ptr<QVPESBase> procedure(dlg.TakeResult());
    auto* single = dynamic_cast<QVPESSingle*>(procedure.get());
    if (!single)
        return false;
    QVPESLocation location = dlg.GetLocation();
    // Id 0 is the value for which CQVGMultiDocTemplate::OpenOrCreate makes a new document instead
    // of reading a file.
    auto* doc =
        dynamic_cast<CDPDoc*>(StudioDocManager::Instance()->OpenOrActivate(QVGuid2(0), &location, 1, true));
    if (!doc || !doc->GetScriptView())
        return false;
    std::string script;
    if (!single->ScriptFromProperty(script, std::string())) {
        // The inputs cannot be written as Python: nothing is made.
        const std::string reason = QVLastError::Instance()->GetLastErrorText();
        // The reason was copied beforehand, so errors set while closing cannot replace it. The
        // document was opened for this procedure alone and is closed again.
        StudioDocManager::Instance()->CloseByLocation(&location);
        MessageBox(nullptr, ("The procedure could not be written: " + reason).c_str(), "Procedure Studio",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The document deletes m_procedure in its destructor, so the old one is freed here and
    // release() passes the new one over with a single owner.
    delete doc->m_procedure;
    doc->m_procedure = procedure.release();
    doc->m_location = location;
    doc->m_catalog = dlg.GetCatalog();
    doc->GetScriptView()->GetEditor().SetText(script);
    // CDPDoc ignores the path it is given and writes the editor's text to m_location, so both had
    // to be set above. If saving fails, the document stays open with its script.
    if (!doc->OnSaveDocument(doc->GetPathName())) {
        MessageBox(nullptr, ("The procedure could not be saved: " + location.GetFilePath()).c_str(),
                   "Procedure Studio", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (auto* studio = dynamic_cast<CDPEditMainFrame*>(GetStudioFrame(MainWnd())))
        studio->GetCatalogPane()->LocateProcedure(location);
    return true;
}

// The counterpart of NewProcedure for groups: the dialog is opened with 1 instead of 0, and no
// script is generated.
bool ScriptbenchCenterImpl::NewProcedureGroup(const QVGuid2&) {
    CDlgDefineProcedure dlg(1, GetStudioFrame(MainWnd()));
    if (dlg.DoModal() != IDOK)
        return false;
    std::unique_ptr<QVPESBase> procedure(dlg.TakeResult());
    auto* group = dynamic_cast<QVPESComponent*>(procedure.get());
    if (!group)
        return false;
    QVPESLocation location = dlg.GetLocation();
    auto* doc = dynamic_cast<CProcGroupDoc*>(
        StudioDocManager::Instance()->OpenOrActivate(QVGuid2(0), &location, 1, true));
    if (!doc)
        return false;
    delete doc->m_procedure;
    // After release() the borrowed group pointer stays valid, because the document now owns the
    // same object.
    doc->m_procedure = procedure.release();
    doc->m_location = location;
    doc->m_catalog = dlg.GetCatalog();
    // The editor and the chart keep their own group pointers. Both are set to the new group, since
    // the document's former procedure was deleted above, and this happens before saving.
    if (CFlowChartView* view = doc->GetChartView(); view && view->GetEditor()) {
        view->GetEditor()->group = group;
        if (FlowChart* chart = doc->Holder().Chart())
            chart->group = group;
    }
    if (!doc->OnSaveDocument(doc->GetPathName())) {
        MessageBox(nullptr, ("The procedure group could not be saved: " + location.GetFilePath()).c_str(),
                   "Procedure Studio", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (auto* studio = dynamic_cast<CDPEditMainFrame*>(GetStudioFrame(MainWnd())))
        studio->GetCatalogPane()->LocateProcedure(location);
    return true;
}

void ScriptbenchCenterImpl::OpenProcedureGroup(const QVGuid2& id, QVPESLocation* location) {
    StudioDocManager::Instance()->OpenOrActivate(id, location, 2, false);
}

void ScriptbenchCenterImpl::OpenProcedure(const QVGuid2& id, QVPESLocation* location) {
    StudioDocManager::Instance()->OpenOrActivate(id, location, 1, true);
}

// Returns the remembered frame, else one that the document manager already has, else a newly shown
// one. The argument is not used, and the result can be null.
CWnd* ScriptbenchCenterImpl::GetStudioFrame(CWnd*) {
    if (m_studioFrame)
        return m_studioFrame;
    StudioDocManager* docs = StudioDocManager::Instance();
    CDPEditMainFrame* frame = docs->FrameIfAny();
    if (!frame)
        frame = docs->ShowMainFrame();
    if (!frame)
        return nullptr;
    m_studioFrame = frame;
    // Gives the frame the address of this member, so that it can clear it when it goes; the
    // destructor undoes the link.
    frame->SetBackPointer(&m_studioFrame);
    return frame;
}

// Null unless the studio frame is the active window. It does not create a frame, so it can be
// asked at any time without opening the studio.
CWnd* ScriptbenchCenterImpl::GetActiveStudioFrame() {
    if (m_studioFrame && m_studioFrame->GetWidget() && m_studioFrame->GetWidget()->isActiveWindow())
        return m_studioFrame;
    return nullptr;
}

CWnd* ScriptbenchCenterImpl::GetNoteDialog(CWnd*) {
    // The note editor lives inside the studio: none while the centre holds no studio frame.
    if (!m_noteDialog && m_studioFrame) {
        auto* dlg = new CTSDetailDlg(m_studioFrame);
        // The member is set after Create succeeds, so a half-made dialog is not handed out later.
        if (!dlg->Create(CTSDetailDlg::kIdd, m_studioFrame)) {
            delete dlg;
            return nullptr;
        }
        m_noteDialog = dlg;
        dlg->SetBackPointer(&m_noteDialog);
    }
    return m_noteDialog;
}

// Unlike GetNoteDialog, this opens the studio frame if there is none. The parent counts only on
// the call that creates the viewer; later calls return the same window.
CWnd* ScriptbenchCenterImpl::GetNoteDialogEx(CWnd* parent) {
    if (!m_noteViewer) {
        auto* dlg = new CTSDetailDlgEx(GetStudioFrame(MainWnd()));
        // The GetStudioFrame call above may have just filled m_studioFrame, which serves here as
        // the fallback parent, so the two steps cannot be swapped.
        if (!dlg->Create(CTSDetailDlg::kIddViewer, parent ? parent : m_studioFrame)) {
            delete dlg;
            return nullptr;
        }
        m_noteViewer = dlg;
        dlg->SetBackPointer(&m_noteViewer);
    }
    return m_noteViewer;
}

// A dialog without a window, a hidden one and an inactive one all give false, and none is created
// for the question.
bool ScriptbenchCenterImpl::IsNoteDialogActive() {
    QWidget* w = m_noteDialog && m_noteDialog->GetSafeHwnd() ? m_noteDialog->GetWidget() : nullptr;
    return w && w->isVisible() && w->isActiveWindow();
}

CWnd* ScriptbenchCenterImpl::ShowPythonShell() {
    return StudioDocManager::Instance()->ShowPythonShell();
}

// Shows the dialog when it creates it; an existing one is returned as it is, possibly hidden.
CWnd* ScriptbenchCenterImpl::GetRunDialog() {
    if (!m_runDialog) {
        auto* dlg = new CDlgRunProcedure(MainWnd());
        if (!dlg->Create(kIddRunProcedure, MainWnd())) {
            delete dlg;
            return nullptr;
        }
        m_runDialog = dlg;
        m_runDialog->ShowWindow(SW_SHOW);
    }
    return m_runDialog;
}

// Hands the targets to the run dialog and returns 0 without waiting for a run. If the dialog
// cannot be made, the base class handles the values and its result is returned.
int ScriptbenchCenterImpl::RunProcedures(std::vector<QVPESRunParamTypeDataBase*>& values) {
    if (!GetRunDialog())
        return ScriptbenchCenter::RunProcedures(values);
    // Needed for a dialog that was made earlier and hidden since, because GetRunDialog shows just
    // a new one.
    m_runDialog->ShowWindow(SW_SHOW);
    m_runDialog->SetTargetList(values);
    return 0;
}

// Same path as RunProcedures, for a single target.
int ScriptbenchCenterImpl::RunOnTarget(QVPESRunParamTypeDataBase* value) {
    if (!GetRunDialog())
        return ScriptbenchCenter::RunOnTarget(value);
    m_runDialog->ShowWindow(SW_SHOW);
    m_runDialog->SetTarget(value);
    return 0;
}

// The pane is kept after the first call, so a parent passed later has no effect.
CWnd* ScriptbenchCenterImpl::GetOutputPane(CWnd* parent) {
    if (!m_outputPane) {
        auto* pane = new CProcedureOutputPaneDlg(parent ? parent : MainWnd());
        if (!pane->Create(kIddOutputPane, nullptr)) {
            delete pane;
            return nullptr;
        }
        m_outputPane = pane;
    }
    return m_outputPane;
}

bool ScriptbenchCenterImpl::IsRunning() {
    // After a Stop that left scripts running, the studio's own flag is off
    // while they still write into the result.
    QVPyPGlobalSet* engine = QVPyPGlobalSet::Existing();
    // Either the engine or its run manager may be absent; then the studio's own flag decides
    // alone.
    QVPESRunManager* manager = engine ? engine->GetQVPESRunManager() : nullptr;
    return m_running.load() || (manager && manager->IsRunning());
}

// Creates the pane if needed; false means there is no pane or the pane did not show the result.
bool ScriptbenchCenterImpl::ShowTaskResult(PESTaskResult* result) {
    if (!GetOutputPane(nullptr))
        return false;
    return m_outputPane->ShowResult(result);
}

bool ScriptbenchCenterImpl::ShowResultManager(CWnd* parent) {
    if (!GetResultManager(parent))
        return false;
    m_resultManager->ShowWindow(SW_SHOW);
    if (QWidget* w = m_resultManager->GetWidget()) {
        // An existing window may be visible but behind others, so showing it alone would not bring
        // it forward.
        w->raise();
        w->activateWindow();
    }
    return true;
}

// Returns the one result manager, creating it on first use. The parent matters just for that first
// creation, with the main window as fallback; a failure is reported to the user and gives null.
CWnd* ScriptbenchCenterImpl::GetResultManager(CWnd* parent) {
    if (!m_resultManager) {
        CWnd* owner = parent ? parent : MainWnd();
        auto* dlg = new CDlgResultManager(owner);
        if (!dlg->Create(kIddResultManager, owner)) {
            delete dlg;
            MessageBox(nullptr, "The Procedure Result Manager could not be opened.", "Procedure Studio",
                       MB_OK | MB_ICONWARNING);
            return nullptr;
        }
        // Made hidden: only ShowResultManager puts it on the screen.
        m_resultManager = dlg;
    }
    return m_resultManager;
}

} // namespace scriptbench

// Module entry: the factory goes to Modhub; no centre and no window yet. The
// library pins itself, so after a Destroy its initialisers do not run again
// and the registry calls the entry instead.
extern "C" __attribute__((visibility("default"))) void ModhubRegisterModule() {
    // The lambda runs when Modhub asks for the centre, so registering creates nothing.
    CModhubBase::SetFactoryFor(ScriptbenchCenter::kModhubKey, ModhubFactory([]() -> CModhubBase* {
                                   return scriptbench::ScriptbenchCenterImpl::GetInstance();
                               }));
}

namespace {
// The value is unused; initialising it runs the lambda while the library loads. The library is
// pinned first, because the registered factory points into its code.
const bool scriptbenchEntry = [] {
    scriptbench::PinLibrary();
    ModhubRegisterModule();
    return true;
}();
} // namespace
