// The script view: the editor over the whole view, the file in and out of
// it, the edit commands, the syntax check on the view's own pool and the
// completion list while the user types.
#include "scriptbench/CDPEView.h"

#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgIntelligence.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/SyntaxAssistant.h"

#include "corelib/CConf.h"
#include "mfc/CFrameWnd.h"
#include "win32/Messages.h"

#include "scriptbench/ScintillaApi.h"

#include <fstream>

namespace scriptbench {

// Hosts a Scintilla editor that fills the view and ties its text to a CDPDoc. LoadFile and
// StoreFile move the text in chunks, and m_loading keeps a load from counting as typing. A syntax
// check saves the document, runs on a one-worker pool and comes back as a posted message, whose
// handler shows the shared report in the studio's pane. Other editor changes go through
// OnEditorModified to Complete, which hands a request to the completion list; the answer and the
// chosen name return as messages too.
IMPLEMENT_DYNCREATE(CDPEView, CView)

namespace {
using Sci = QsciScintillaBase;
constexpr UINT kCmdCheckSyntax = 34514, kCmdFind = 57636, kCmdReplace = 57641, kCmdFindNext = 34517;
constexpr UINT kMsgSyntaxChecked = 1124;
constexpr size_t kChunk = 131072;
} // namespace

// The id in ON_NOTIFY must be the one OnCreate gives the editor, or its change notifications won't
// reach OnEditorModified.
BEGIN_MESSAGE_MAP(CDPEView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(kCmdCheckSyntax, &CDPEView::OnCheckSyntax)
ON_COMMAND(kCmdFind, &CDPEView::OnFind)
ON_COMMAND(kCmdReplace, &CDPEView::OnReplace)
ON_COMMAND(kCmdFindNext, &CDPEView::OnFindNext)
ON_MESSAGE(CFindReplaceDialog::kMessage, &CDPEView::OnFindReplace)
ON_MESSAGE(kMsgSyntaxChecked, &CDPEView::OnSyntaxChecked)
ON_NOTIFY(kScnModified, CDPEView::kEditorId, &CDPEView::OnEditorModified)
ON_MESSAGE(kMsgCompletionChosen, &CDPEView::OnCompletionChosen)
ON_MESSAGE(kMsgCompletionAnswer, &CDPEView::OnCompletionAnswer)
END_MESSAGE_MAP()

void CPoolNotify::OnPoolComplete() {
    // Posting only queues the message, so OnSyntaxChecked runs later from the view's own message
    // loop. The destructor sets m_view to null, after which a finished check is dropped.
    if (m_view)
        m_view->PostMessage(kMsgSyntaxChecked, 0, 0);
}

CDPEView::CDPEView()
    : m_pool(std::make_unique<workpool::Workpool>(1)), m_poolNotify(std::make_unique<CPoolNotify>(this)) {
    m_pool->SetStateNotify(m_poolNotify.get());
}

CDPEView::~CDPEView() {
    m_answerTo = nullptr;
    m_worker.Detach();
    CompletionWorker::ForgetOwner(this);
    // Cut off before the pool is stopped, so a check that ends meanwhile posts nothing to a view
    // being destroyed. If the pool doesn't stop in time, it is released together with the notifier
    // it still points to, and the resets below then act on null.
    m_poolNotify->SetView(nullptr);
    // A check still waiting for the interpreter lock keeps its pool: the
    // report it writes is its own, and nobody reads it any more.
    if (m_pool->IsRunning() && !m_pool->Stop(false, kCheckStopWaitMs)) {
        (void)m_pool.release();
        (void)m_poolNotify.release();
    }
    m_pool.reset();
    m_poolNotify.reset();
    m_completion.Destroy();
}

CDPDoc* CDPEView::GetDocument() const {
    return dynamic_cast<CDPDoc*>(m_pDocument);
}

int CDPEView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    if (!m_editor.CreateEditor(this, kEditorId)) {
        MessageBox("can't create scintilla!", "", MB_OK);
        return -1;
    }
    m_editor.InitBase();
    m_editor.InitMargins();
    m_editor.ApplySettings();
    m_editor.EnableContextMenu(true);
    m_answerTo = GetSafeHwnd();
    return 0;
}

void CDPEView::OnSize(UINT, int cx, int cy) {
    if (m_editor.GetSafeHwnd())
        m_editor.MoveWindow(0, 0, cx, cy);
}

void CDPEView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    if (CRect rc; true) {
        GetClientRect(&rc);
        m_editor.MoveWindow(&rc);
    }
    // The document manager clears this mark after opening a location.
    if (CDPDoc* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
}

bool CDPEView::LoadFile(const std::string& path) {
    // Opened before the editor is touched, so a file that can't be opened leaves the current text
    // in place.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // While this is set, OnEditorModified ignores the changes made below: no modified mark and no
    // completion.
    m_loading = true;
    m_editor.SendEditor(Sci::SCI_CANCEL);
    m_editor.SendEditor(Sci::SCI_SETREADONLY, 0);
    m_editor.SendEditor(Sci::SCI_CLEARALL);
    // Undo recording is off during the load and the old history is emptied after it; otherwise
    // Undo could bring back the previous text.
    m_editor.SendEditor(Sci::SCI_SETUNDOCOLLECTION, 0);
    std::string chunk(kChunk, '\0');
    // The last read usually comes up short and fails, so gcount tells whether it still brought
    // data: 300000 bytes arrive as 131072, 131072 and 37856.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        m_editor.SendEditor(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(in.gcount()),
                            reinterpret_cast<long>(chunk.data()));
    m_editor.SendEditor(Sci::SCI_SETUNDOCOLLECTION, 1);
    SetFocus();
    m_editor.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    m_editor.SendEditor(Sci::SCI_SETSAVEPOINT);
    m_editor.SendEditor(Sci::SCI_GOTOPOS, 0);
    m_loading = false;
    if (CDPDoc* doc = GetDocument())
        doc->SetModifiedFlag(FALSE);
    return true;
}

bool CDPEView::StoreFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const long length = m_editor.SendEditor(Sci::SCI_GETLENGTH);
    std::string chunk;
    for (long start = 0; start < length; start += static_cast<long>(kChunk)) {
        const long end = std::min(length, start + static_cast<long>(kChunk));
        // One byte more than the range, for the terminating null that SCI_GETTEXTRANGE adds; the
        // write below leaves it out.
        chunk.assign(static_cast<size_t>(end - start) + 1, '\0');
        m_editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, chunk.data());
        out.write(chunk.data(), end - start);
    }
    out.flush();
    m_editor.SendEditor(Sci::SCI_SETSAVEPOINT);
    if (CDPDoc* doc = GetDocument())
        doc->SetModifiedFlag(FALSE);
    return static_cast<bool>(out);
}

BOOL CDPEView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The edit commands (undo, redo, cut, copy, paste, select all) are the
    // editor's own.
    if (m_editor.GetSafeHwnd() && m_editor.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDPEView::OnFind() {
    m_search.OpenFind(this);
}

void CDPEView::OnReplace() {
    m_search.OpenReplace(this);
}

LRESULT CDPEView::OnFindReplace(WPARAM, LPARAM lParam) {
    m_search.OnFindReplace(lParam);
    return 0;
}

void CDPEView::OnFindNext() {
    m_search.FindNext();
}

void CDPEView::OnCheckSyntax() {
    CDPDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // The check compiles what is on disk: save first (a failed save does not
    // stop it).
    doc->OnSaveDocument(doc->GetPathName());
    // With a check still running no second one is queued, though the save above has been done. Its
    // report must not be replaced either, as m_checkReport is where its result will be looked for.
    if (m_pool->IsRunning())
        return;
    std::string path = doc->m_location.GetFilePath();
    if (path.empty())
        path = doc->GetPathName().str();
    // A new report for each check, shared with the job, so the job can still write to it after the
    // view is gone.
    m_checkReport = std::make_shared<SyntaxReport>();
    m_pool->Queue(new SyntaxAssistant(path, m_checkReport));
    m_pool->Start(1);
}

LRESULT CDPEView::OnSyntaxChecked(WPARAM, LPARAM) {
    // Climbs from the view's frame to the studio frame. Unless these are an MDI child and a
    // CDPEditMainFrame, there is no pane to fill and the report isn't taken.
    CFrameWnd* child = GetParentFrame();
    auto* studio = child ? dynamic_cast<CDPEditMainFrame*>(child->GetParentFrame()) : nullptr;
    if (!dynamic_cast<CMDIChildWnd*>(child) || studio == nullptr)
        return 1;
    // A check that could not have the interpreter in time says nothing.
    const std::optional<std::string> report = m_checkReport ? m_checkReport->Take() : std::nullopt;
    if (!report)
        return 1;
    if (auto* results = dynamic_cast<CDlgSyntaxCheck*>(studio->GetSyntaxResults()))
        results->SetResultText(*report);
    studio->SendMessage(kMsgStudioPane, kPaneSyntax, 1);
    return 1;
}

// Splits the text after the last dot or opening parenthesis of its last word. In "x = os.pa" the
// word starts at 4 and its dot is at 2, so expression gets the first 7 characters, "x = os.", and
// typedWord gets "pa". If the word has no such separator, or the last one is its first character,
// expression is the whole text and typedWord is empty.
void CDPEView::SplitCompletionContext(const std::string& text, std::string& expression,
                                      std::string& typedWord) {
    expression = text;
    typedWord.clear();
    if (text.empty())
        return;
    const char last = text.back();
    if (last == ' ' || last == '.' || last == '(' || last == ')')
        return;
    const size_t wordStart = text.find_last_of(' ') == std::string::npos ? 0 : text.find_last_of(' ') + 1;
    const std::string word = text.substr(wordStart);
    const size_t dot = word.find_last_of('.');
    const size_t paren = word.find_last_of('(');
    size_t k = 0;
    if (dot != std::string::npos)
        k = dot;
    if (paren != std::string::npos && paren > k)
        k = paren;
    if (k == 0)
        return;
    expression = text.substr(0, wordStart + k + 1);
    typedWord = text.substr(wordStart + k + 1);
    // A closing parenthesis in the remainder, as in "f(a)b", means the split fell inside a
    // finished call, so it is undone.
    if (typedWord.find(')') != std::string::npos) {
        expression = text;
        typedWord.clear();
    }
}

namespace {
std::string LineToCaret(const CScintillaWnd& editor, long caret) {
    const long line = editor.SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long start = editor.SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    std::string text(static_cast<size_t>(caret - start) + 1, '\0');
    if (caret > start)
        editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, caret, text.data());
    text.resize(static_cast<size_t>(caret - start));
    return text;
}
} // namespace

// Splits the caret's line afresh when a name is chosen, so the result fits the text as it is now.
// Scintilla positions count bytes, as typed.size() does.
long CDPEView::TypedWordStart() const {
    std::string expression, typed;
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    SplitCompletionContext(LineToCaret(m_editor, caret), expression, typed);
    return caret - static_cast<long>(typed.size());
}

void CDPEView::OnEditorModified(NMHDR* pNMHDR, LRESULT*) {
    const auto* notify = reinterpret_cast<const SCModifiedNotify*>(pNMHDR);
    if (m_loading)
        return;
    // Notifications without text, such as style changes, don't mark the document as modified.
    if (notify->text != nullptr)
        if (CDPDoc* doc = GetDocument())
            doc->SetModifiedFlag(TRUE);
    Complete(*notify);
}

void CDPEView::Complete(const SCModifiedNotify& notify) {
    CConf settings("canvas.ini");
    if (!settings.GetBoolValue("Python_Editor", "Intelligence", false))
        return;
    // The editor reports a change before it moves the caret: a typed text
    // leaves the caret at its end, a deletion at its start.
    const bool inserted = (notify.modificationType & Sci::SC_MOD_INSERTTEXT) != 0;
    // One byte typed at 10 gives 11; a deletion at 10 gives 10. The editor's own caret position
    // would still be the old one here.
    const long caret = inserted ? notify.position + notify.length : notify.position;
    CompletionRequest request;
    request.owner = this;
    // The parser learns the text when lines come or go, and whenever another
    // editor's text is what it holds.
    if (notify.linesAdded != 0 || !CompletionWorker::ParserHolds(this)) {
        // The source runs from the start of the text to the caret; what follows the caret is left
        // out.
        std::string source(static_cast<size_t>(caret) + 1, '\0');
        if (caret > 0)
            m_editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, 0L, caret, source.data());
        source.resize(static_cast<size_t>(caret));
        request.source = std::move(source);
    }
    std::string typed;
    SplitCompletionContext(LineToCaret(m_editor, caret), request.expression, typed);
    request.line =
        static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
    m_completion.Request(std::move(request), typed, caret);
}

LRESULT CDPEView::OnCompletionAnswer(WPARAM ticket, LPARAM) {
    m_completion.Answer(static_cast<unsigned>(ticket));
    return 0;
}

LRESULT CDPEView::OnCompletionChosen(WPARAM, LPARAM) {
    m_completion.InsertChosen(TypedWordStart());
    return 1;
}

BOOL CDPEView::PreTranslateMessage(MSG* pMsg) {
    // The completion list gets a key press first; one it doesn't take goes on to the editor as
    // usual.
    if (pMsg->message == WM_KEYDOWN && m_completion.HandleKey(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return CView::PreTranslateMessage(pMsg);
}

} // namespace scriptbench
