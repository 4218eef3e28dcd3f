// The studio's document manager: its templates, the rule by which a location
// is opened or activated, the close of a location's documents and the studio
// frame's creation.
#include "scriptbench/StudioDocManager.h"

#include "scriptbench/CChildFrame.h"
#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CFlowChartView.h"
#include "scriptbench/CProcGroupDoc.h"
#include "scriptbench/CQVGDocument.h"
#include "scriptbench/CShellFrame.h"
#include "scriptbench/CShellView.h"
#include "scriptbench/ScriptbenchIds.h"

#include "mfc/CFrameWnd.h"

#include "taskcore/QVPESName.h"

namespace scriptbench {

namespace {
// The template id the node-removal close looks for; the studio's templates
// carry another, so that close finds none.
constexpr UINT kNodeTemplateId = 282;

// The cast is unchecked: whoever publishes this event must point pData at a QVGuid2. A null pData
// yields QVGuid2(-1).
QVGuid2 NodeId(const PublishData& data) {
    const auto* id = static_cast<const QVGuid2*>(data.pData);
    return id ? *id : QVGuid2(-1);
}

// Shows a frame (restored when minimised) in front, with its contents drawn.
void ShowInFront(CWnd& frame) {
    frame.ShowWindow(frame.IsIconic() ? SW_RESTORE : SW_SHOW);
    frame.BringWindowToTop();
    frame.UpdateWindow();
}
} // namespace

int CEditEventSubscriber::OnPublishBefore(PublishData data) {
    if (data.nPublisherID == StudioDocManager::kEventWorkspaceNode && data.nCode == 83)
        m_manager->CloseById(NodeId(data));
    return 1;
}

void CEditEventSubscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID == StudioDocManager::kEventWorkspaceNode && data.nCode == 81)
        m_manager->CloseById(NodeId(data));
}

StudioDocManager* StudioDocManager::Instance() {
    static StudioDocManager manager;
    return &manager;
}

// Both templates share the child frame class and resource id and differ in document and view
// class; TemplateFor later picks between them.
StudioDocManager::StudioDocManager() {
    m_scriptTemplate = new CQVGMultiDocTemplate(kIdrStudioFrame, RUNTIME_CLASS(CDPDoc),
                                                RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CDPEView));
    // The fields are split at newlines and known by their position, so an empty one, such as the
    // first, still needs its newline.
    m_scriptTemplate->SetDocStrings("\nProcedure\nProcedure\nProcedure Files (*.py)\n.py\n\n");
    AddDocTemplate(m_scriptTemplate);
    m_groupTemplate = new CQVGMultiDocTemplate(kIdrStudioFrame, RUNTIME_CLASS(CProcGroupDoc),
                                               RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CFlowChartView));
    m_groupTemplate->SetDocStrings("\nProcedure\nProcedure\nProcedure Group Files (*.qvpc)\n.qvpc\n\n");
    AddDocTemplate(m_groupTemplate);
    m_subscriber = new CEditEventSubscriber(this);
    EventDispatcher::Instance()->Register(kEventWorkspaceNode, m_subscriber);
}

StudioDocManager::~StudioDocManager() {
    // Unregister before the delete, or the dispatcher would be left holding a pointer to a freed
    // subscriber.
    EventDispatcher::Instance()->UnRegister(m_subscriber);
    delete m_subscriber;
}

CDPEditMainFrame* StudioDocManager::ShowMainFrame() {
    if (!m_frame) {
        auto* frame = new CDPEditMainFrame;
        frame->SetBackPointer(&m_frame);
        // Stored before LoadFrame, so a GetMainFrame call made during creation gets this frame
        // instead of starting a second one.
        m_frame = frame;
        if (!frame->LoadFrame(kIdrStudioFrame, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            // The window layer cleans up a frame whose creation failed.
            m_frame = nullptr;
            return nullptr;
        }
    }
    CDPEditMainFrame* frame = m_frame;
    ShowInFront(*frame);
    return frame;
}

// Keeps one shell: while its frame exists, further calls just bring it to the front. m_shellFrame
// is set here only after creation has succeeded, so a failed attempt returns null and the next
// call starts again.
CWnd* StudioDocManager::ShowPythonShell() {
    if (!m_shellFrame) {
        auto* frame = new CShellFrame;
        frame->SetBackPointer(&m_shellFrame);
        auto* doc = new CShellDoc;
        doc->OnNewDocument();
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CShellView);
        context.m_pCurrentDoc = doc;
        const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        // A frame without an active view counts as a failure too. The document is deleted here
        // only if no view is attached to it.
        if (!frame->Create(nullptr, "", style, CRect(100, 100, 800, 800), nullptr, nullptr, 0, &context) ||
            frame->GetActiveView() == nullptr) {
            // The window layer cleans up a frame whose creation failed.
            if (doc->Views().empty())
                delete doc;
            if (frame->GetSafeHwnd())
                frame->DestroyWindow();
            return nullptr;
        }
        m_shellFrame = frame;
        frame->InitialUpdateFrame(doc, TRUE);
        frame->SetWindowText(CShellFrame::kTitle);
    }
    ShowInFront(*m_shellFrame);
    return m_shellFrame;
}

// Unlike ShowMainFrame, this does not bring an existing frame to the front. Null if the frame
// can't be created.
CDPEditMainFrame* StudioDocManager::GetMainFrame() {
    return m_frame ? m_frame : ShowMainFrame();
}

void StudioDocManager::ForgetMainFrame(CDPEditMainFrame* frame) {
    // A late call for an old frame must not clear the pointer to a newer one.
    if (m_frame == frame)
        m_frame = nullptr;
}

CQVGMultiDocTemplate* StudioDocManager::TemplateFor(const QVPESLocation& location) const {
    // Type 1 goes to the group template, any other type to the script template. Opening, finding
    // and closing a location all use this choice, so they search the same document list.
    return location.GetType() == 1 ? m_groupTemplate : m_scriptTemplate;
}

CQVGDocument* StudioDocManager::OpenOrActivate(const QVGuid2& id, QVPESLocation* location, int kind,
                                               bool frameRequired) {
    if (location == nullptr)
        return nullptr;
    CFrameWnd* parent = nullptr;
    if (frameRequired) {
        parent = GetMainFrame();
        if (parent == nullptr)
            return nullptr;
    }
    CQVGMultiDocTemplate* tmpl = TemplateFor(*location);
    if (tmpl == nullptr)
        return nullptr;
    // One document per location: if it is already open its frame is activated, and id and kind are
    // ignored.
    for (CDocument* d : tmpl->Documents()) {
        auto* doc = dynamic_cast<CQVGDocument*>(d);
        if (doc && doc->m_location == *location) {
            ActivateDocumentFrame(doc);
            return doc;
        }
    }
    CQVGDocument* doc = tmpl->OpenOrCreate(id, location, kind, parent);
    // CDPEView::OnInitialUpdate marks a fresh document as modified; the mark is cleared here so
    // that opening alone doesn't count as an edit. An already open document, returned above, keeps
    // its mark.
    if (doc)
        doc->SetModifiedFlag(FALSE);
    return doc;
}

CView* StudioDocManager::FindViewByLocation(QVPESLocation* location) {
    // The studio frame is created if needed, even for a null location, but no document is opened:
    // a location that isn't open gives null.
    if (!m_frame)
        ShowMainFrame();
    CQVGMultiDocTemplate* tmpl = location ? TemplateFor(*location) : nullptr;
    if (tmpl == nullptr)
        return nullptr;
    for (CDocument* d : tmpl->Documents())
        if (auto* doc = dynamic_cast<CQVGDocument*>(d); doc && doc->m_location == *location)
            return doc->GetMainView();
    return nullptr;
}

// Discards unsaved edits, as the modified mark is cleared before the close. True means that a
// template was searched, not that a document was closed.
bool StudioDocManager::CloseByLocation(QVPESLocation* location) {
    CQVGMultiDocTemplate* tmpl = location ? TemplateFor(*location) : nullptr;
    if (tmpl == nullptr)
        return false;
    // Iterates over a copy, since closing a document takes it out of the template's own list.
    for (CDocument* d : std::vector<CDocument*>(tmpl->Documents())) {
        auto* doc = dynamic_cast<CQVGDocument*>(d);
        if (doc && doc->m_location == *location) {
            doc->SetModifiedFlag(FALSE);
            doc->OnCloseDocument();
        }
    }
    return true;
}

namespace {
// The catalog name `name` takes when the catalog `from` is renamed to `to`;
// false when `name` lies outside `from`.
bool MovedCatalogName(const QVPESCatalogName& name, const QVPESCatalogName& from, const QVPESCatalogName& to,
                      QVPESCatalogName& moved) {
    const std::vector<std::string>& layers = name.GetLayers();
    const std::vector<std::string>& head = from.GetLayers();
    // An empty `from` would otherwise match any name. A name shorter than `from` can't lie inside
    // it, and the check also keeps layers[i] below within range.
    if (head.empty() || layers.size() < head.size())
        return false;
    // Whole layers are compared, without regard to case, so "ab" isn't taken for part of "a". With
    // `from` a, b and `to` x, the name A, B, c becomes x, c.
    for (size_t i = 0; i < head.size(); ++i)
        if (taskcore::CompareNoCase(layers[i], head[i]) != 0)
            return false;
    moved = to;
    for (size_t i = head.size(); i < layers.size(); ++i)
        moved.AddLayer(layers[i]);
    return true;
}

// Location and path name must change together: lookups go by m_location, while
// CDPEView::OnCheckSyntax saves under the path name and checks the location's file.
void FollowLocation(CQVGDocument& doc, const QVPESLocation& to) {
    doc.m_location = to;
    // The path name carries the title; the modified mark stays.
    doc.SetPathName(to.GetFilePath().c_str(), FALSE);
}
} // namespace

// The document stays in the template chosen for `from`, so a later lookup by `to` finds it only if
// both locations lead to the same template.
void StudioDocManager::MoveLocation(const QVPESLocation& from, const QVPESLocation& to) {
    CQVGMultiDocTemplate* tmpl = TemplateFor(from);
    if (tmpl == nullptr)
        return;
    for (CDocument* d : std::vector<CDocument*>(tmpl->Documents()))
        if (auto* doc = dynamic_cast<CQVGDocument*>(d); doc && doc->m_location == from)
            FollowLocation(*doc, to);
}

void StudioDocManager::MoveCatalog(const QVPESCatalogName& from, const QVPESCatalogName& to) {
    for (CQVGMultiDocTemplate* tmpl : {m_scriptTemplate, m_groupTemplate})
        for (CDocument* d : std::vector<CDocument*>(tmpl->Documents())) {
            auto* doc = dynamic_cast<CQVGDocument*>(d);
            QVPESCatalogName moved;
            if (!doc || !MovedCatalogName(doc->m_location.GetCatalogName(), from, to, moved))
                continue;
            // Changes the catalog on a copy of the location, so the other parts, such as the file
            // name, carry over.
            QVPESLocation location = doc->m_location;
            location.SetCatalogName(moved);
            FollowLocation(*doc, location);
        }
}

bool StudioDocManager::CloseById(const QVGuid2& id) {
    for (CDocTemplate* t : Templates()) {
        if (t->m_nIDResource != kNodeTemplateId)
            continue;
        auto* tmpl = dynamic_cast<CQVGMultiDocTemplate*>(t);
        if (tmpl == nullptr)
            return false;
        for (CDocument* d : std::vector<CDocument*>(tmpl->Documents())) {
            auto* doc = dynamic_cast<CQVGDocument*>(d);
            if (doc && doc->m_objectId == id) {
                doc->SetModifiedFlag(FALSE);
                doc->OnCloseDocument();
            }
        }
        return true;
    }
    return false;
}

// Asks about modified documents of kind 1. False means that SaveModified refused for one of them,
// and those after it aren't asked.
bool StudioDocManager::QueryCloseAll(bool dropDeclined) {
    std::vector<CQVGDocument*> declined;
    for (CDocTemplate* t : Templates())
        for (CDocument* d : std::vector<CDocument*>(t->Documents())) {
            auto* doc = dynamic_cast<CQVGDocument*>(d);
            if (!doc || doc->m_kind != 1)
                continue;
            if (!doc->SaveModified())
                return false;
            // Still modified after SaveModified agreed means the user answered No; a saved
            // document has lost its mark.
            if (doc->IsModified())
                declined.push_back(doc);
        }
    // Only once every document has answered: a Cancel further on keeps the
    // edits of those answered No as they were.
    if (dropDeclined)
        for (CQVGDocument* doc : declined)
            doc->SetModifiedFlag(FALSE);
    return true;
}

void StudioDocManager::Shutdown() {
    // The shell first: its interpreter ends before anything it uses goes.
    if (m_shellFrame && m_shellFrame->GetSafeHwnd())
        m_shellFrame->DestroyWindow();
    m_shellFrame = nullptr;
    // SendMessage returns only after the frame has handled WM_CLOSE, so the pointer isn't cleared
    // below until then.
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SendMessage(WM_CLOSE);
    m_frame = nullptr;
}

} // namespace scriptbench
