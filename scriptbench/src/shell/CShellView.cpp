// The shell view: the console editor, the key filter that keeps the
// transcript as it is, the output that the interpreter posts, the history
// that Up and Down walk, and the interpreter's start, restart and end.
#include "scriptbench/CShellView.h"

#include "scriptbench/CDlgIntelligence.h"
#include "scriptbench/CShellFrame.h"
#include "scriptbench/IDLEAssistant.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/StrFormat.h"
#include "mfc/AfxRes.h"
#include "win32/Messages.h"

#include "scriptbench/ScintillaApi.h"

#include <QGuiApplication>

#include <algorithm>
#include <fstream>

namespace scriptbench {

IMPLEMENT_DYNCREATE(CShellDoc, CDocument)
IMPLEMENT_DYNCREATE(CShellView, CView)

namespace {
using Sci = QsciScintillaBase;
constexpr UINT kCmdFind = 57636, kCmdReplace = 57641, kVkF3 = 0x72;
constexpr UINT kCmdPrintDirect = 0xE108, kCmdPrintPreview = 0xE109;
constexpr const char* kPrompt = ">>> ";
// How long a closing shell waits for its interpreter: first for a statement
// to end by itself, then for one that was interrupted.
constexpr int kStopWaitMs = 3000, kEndWaitMs = 120000;
} // namespace

BEGIN_MESSAGE_MAP(CShellView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(kMsgShellOutput, &CShellView::OnShellOutput)
ON_NOTIFY(kScnModified, CShellView::kEditorId, &CShellView::OnEditorModified)
ON_MESSAGE(kMsgCompletionChosen, &CShellView::OnCompletionChosen)
ON_MESSAGE(kMsgCompletionAnswer, &CShellView::OnCompletionAnswer)
ON_MESSAGE(CFindReplaceDialog::kMessage, &CShellView::OnFindReplace)
ON_COMMAND(kCmdFind, &CShellView::OnFind)
ON_COMMAND(kCmdReplace, &CShellView::OnReplace)
ON_COMMAND(kCmdShellFindNext, &CShellView::OnFindNext)
ON_COMMAND(kCmdShellRestart, &CShellView::OnRestart)
ON_COMMAND(ID_FILE_CLOSE, &CShellView::OnFileClose)
ON_COMMAND(ID_FILE_PRINT, &CShellView::OnFilePrint)
ON_COMMAND(kCmdPrintDirect, &CShellView::OnFilePrint)
ON_COMMAND(kCmdPrintPreview, &CShellView::OnFilePrintPreview)
END_MESSAGE_MAP()

CShellView::CShellView() : m_poolNotify(std::make_unique<CIDLEPoolNotify>()) {
    m_pool = workpool::CreateWorkpool(true, 1);
    m_pool->SetStateNotify(m_poolNotify.get());
}

CShellView::~CShellView() {
    m_answerTo = nullptr;
    m_worker.Detach();
    CompletionWorker::ForgetOwner(this);
    // A pool whose task never ended is left to it: the task only uses the
    // channel, which it shares.
    if (m_channel->TaskEnded() || !m_pool->IsRunning()) {
        workpool::DeleteWorkpool(m_pool);
        m_poolNotify.reset();
    } else {
        (void)m_poolNotify.release();
    }
    m_pool = nullptr;
    m_completion.Destroy();
}

int CShellView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    if (!m_editor.CreateEditor(this, kEditorId)) {
        MessageBox("can't create scintilla!", "", MB_OK);
        return -1;
    }
    m_editor.InitBase();
    m_editor.InitMargins();
    m_editor.ApplySettings();
    m_editor.SendEditor(Sci::SCI_SETWRAPMODE, 1);
    m_channel->SetView(GetSafeHwnd());
    m_answerTo = GetSafeHwnd();
    return 0;
}

void CShellView::OnSize(UINT, int cx, int cy) {
    if (m_editor.GetSafeHwnd())
        m_editor.MoveWindow(0, 0, cx, cy);
}

PESLogger* CShellView::ShellLog() const {
    auto* frame = dynamic_cast<CShellFrame*>(GetParentFrame());
    return frame ? frame->GetShellLog() : nullptr;
}

void CShellView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    CRect rc;
    GetClientRect(&rc);
    m_editor.MoveWindow(&rc);
    StartInterpreter(true);
    m_editor.SetFocus();
}

void CShellView::StartInterpreter(bool banner) {
    m_channel->ResetEvents();
    m_pool->Queue(new IDLEAssistant(m_channel, ShellLog(), banner));
    m_pool->Start(1);
}

void CShellView::StopInterpreter() {
    m_channel->SetClosing(true);
    m_channel->SignalInput();
    // A statement still running is interrupted when it does not end soon.
    if (!m_channel->WaitForTaskEnded(kStopWaitMs)) {
        m_channel->RequestInterrupt();
        // The interruption takes the interpreter lock: on the errand thread,
        // while this one waits only for the task's end.
        m_errands.Post([channel = m_channel] { InterruptShellStatement(*channel); });
        m_channel->SignalInput();
        m_channel->WaitForTaskEnded(kEndWaitMs);
    }
    m_pool->Stop(false, kStopWaitMs);
}

void CShellView::PostNcDestroy() {
    StopInterpreter();
    m_channel->SetView(nullptr);
    CView::PostNcDestroy();
}

void CShellView::Restart() {
    StopInterpreter();
    m_active = false;
    m_editor.SendEditor(Sci::SCI_DOCUMENTEND);
    m_editor.SendEditor(Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(kRestartLine));
    m_editor.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    const int line = static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, caret));
    if (line >= 2)
        m_outputLines.insert(line - 1);
    m_inputStart = caret;
    m_channel->TakeOutput(); // what the old interpreter left unshown
    m_channel->SetClosing(false);
    StartInterpreter(false);
}

void CShellView::OnRestart() {
    Restart();
}

void CShellView::OnFileClose() {
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

bool CShellView::EndsWithPrompt(const std::string& text) {
    const std::string prompt = kPrompt;
    return text.size() >= prompt.size() &&
           text.compare(text.size() - prompt.size(), prompt.size(), prompt) == 0;
}

std::string CShellView::WithoutPrompt(std::string text) {
    if (text.rfind(kPrompt, 0) == 0)
        text.erase(0, 4);
    return text;
}

bool CShellView::CaretInInput() const {
    return m_editor.SendEditor(Sci::SCI_GETCURRENTPOS) >= m_inputStart;
}

std::string CShellView::LineText(int line) const {
    const long start = m_editor.SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    long end = m_editor.SendEditor(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (end - start > static_cast<long>(kMaxLine))
        end = start + static_cast<long>(kMaxLine);
    std::string text(static_cast<size_t>(end - start) + 1, '\0');
    if (end > start)
        m_editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    text.resize(static_cast<size_t>(end - start));
    return text;
}

BOOL CShellView::PreTranslateMessage(MSG* pMsg) {
    m_active = true;
    if (pMsg->message != WM_KEYDOWN || (pMsg->hwnd != m_editor.GetSafeHwnd() && pMsg->hwnd != GetSafeHwnd()))
        return CView::PreTranslateMessage(pMsg);
    const UINT key = static_cast<UINT>(pMsg->wParam);
    if (m_completion.HandleKey(key))
        return TRUE;
    if (key == VK_UP || key == VK_DOWN) {
        RecallHistory(key == VK_UP);
        return TRUE;
    }
    if (key == VK_RETURN) {
        OnEnter();
        return TRUE;
    }
    m_enterCount = 0;
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    if (key == VK_BACK)
        return caret <= m_inputStart;
    const bool ctrl = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
    if (key == VK_LEFT || key == VK_RIGHT || key == kVkF3 || (ctrl && key == 'C'))
        return FALSE;
    return caret < m_inputStart;
}

void CShellView::RecallHistory(bool older) {
    const std::string entry = older ? m_history.Older() : m_history.Newer();
    if (entry.empty())
        return;
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    const long line = m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart = m_editor.SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // Just after the prompt, never before the input start.
    const long from = std::min(caret, std::max(lineStart + 4, m_inputStart));
    m_editor.SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(from), caret);
    m_editor.SendEditor(Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(entry.c_str()));
}

void CShellView::OnEnter() {
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    const int line = static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, caret));
    const std::string text = LineText(line);
    m_editor.SendEditor(Sci::SCI_DOCUMENTEND);
    m_editor.SendEditor(Sci::SCI_ADDTEXT, 1, reinterpret_cast<long>("\n"));
    // What follows is the next input, typed ahead while this line runs.
    m_inputStart = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    // The second of two Enters in a row ends a block: no indentation then.
    if (++m_enterCount >= 2)
        m_enterCount = 0;
    else
        m_editor.AutoIndent('\n');
    m_channel->SubmitInput(text);
}

LRESULT CShellView::OnShellOutput(WPARAM wParam, LPARAM) {
    if (wParam == 1)
        m_active = false;
    const std::string text = m_channel->TakeOutput();
    if (text.empty())
        return 0;
    // What the engineer typed while the statement ran (from the input start
    // to the end) stays theirs: the output goes before it, and it follows the
    // new prompt. A new statement keeps no indentation the running line gave.
    const long end = m_editor.SendEditor(Sci::SCI_GETLENGTH);
    const long at = std::clamp(m_inputStart, 0L, end);
    const long typedCaret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS) - at;
    std::string pending(static_cast<size_t>(end - at) + 1, '\0');
    if (end > at)
        m_editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, at, end, pending.data());
    pending.resize(static_cast<size_t>(end - at));
    long dropped = 0;
    if (wParam == 1 && EndsWithPrompt(text)) {
        dropped = static_cast<long>(pending.find_first_not_of(" \t"));
        if (dropped < 0)
            dropped = static_cast<long>(pending.size());
        pending.erase(0, static_cast<size_t>(dropped));
    }
    m_editor.SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(at), end);
    const int first = static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, at));
    m_editor.SendEditor(Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(text.c_str()));
    const long inputStart = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    const int last = static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, inputStart));
    if (!pending.empty())
        m_editor.SendEditor(Sci::SCI_ADDTEXT, static_cast<unsigned long>(pending.size()),
                            reinterpret_cast<long>(pending.data()));
    const long caret = inputStart + std::clamp(typedCaret - dropped, 0L, static_cast<long>(pending.size()));
    m_editor.SendEditor(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    m_editor.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    // The lines the text completed are output; the new prompt's line, where
    // the next statement is typed, is not.
    if (wParam == 1)
        for (int l = first; l < last; ++l)
            m_outputLines.insert(l);
    m_inputStart = inputStart;
    m_editor.SendEditor(Sci::SCI_SCROLLCARET);
    return 0;
}

bool CShellView::SaveInput(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const int lines = static_cast<int>(m_editor.SendEditor(Sci::SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        if (m_outputLines.count(line))
            continue;
        const long start = m_editor.SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = line + 1 < lines ? m_editor.SendEditor(Sci::SCI_POSITIONFROMLINE,
                                                                static_cast<unsigned long>(line + 1))
                                          : m_editor.SendEditor(Sci::SCI_GETLENGTH);
        // A line longer than the shell takes (line end included) is left out.
        if (end - start > static_cast<long>(kMaxLine) + 1)
            continue;
        std::string text(static_cast<size_t>(end - start) + 1, '\0');
        if (end > start)
            m_editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
        text.resize(static_cast<size_t>(end - start));
        out << WithoutPrompt(text);
    }
    out.flush();
    return static_cast<bool>(out);
}

void CShellView::OnEditorModified(NMHDR* pNMHDR, LRESULT*) {
    const auto* notify = reinterpret_cast<const SCModifiedNotify*>(pNMHDR);
    if (notify->linesAdded > 0 && m_active) {
        const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
        const int line = static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, caret));
        const std::string text = WithoutPrompt(StlHelper::trim(LineText(line), "\r\n"));
        // A line of blanks (the end of a block) is no statement to recall.
        if (text.find_first_not_of(" \t") != std::string::npos)
            m_history.Record(text);
    }
    Complete(*notify);
}

BOOL CShellView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Cut, paste and replace change nothing in the transcript.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr &&
        (nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE || nID == kCmdReplace) && m_editor.GetSafeHwnd() &&
        !CaretInInput())
        return TRUE;
    if (m_editor.GetSafeHwnd() && m_editor.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CShellView::OnFind() {
    m_search.OpenFind(this);
}

void CShellView::OnReplace() {
    m_search.OpenReplace(this);
}

void CShellView::OnFindNext() {
    m_search.FindNext();
}

LRESULT CShellView::OnFindReplace(WPARAM, LPARAM lParam) {
    m_search.OnFindReplace(lParam);
    return 0;
}

} // namespace scriptbench
