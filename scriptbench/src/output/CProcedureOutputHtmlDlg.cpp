// Result-page clicks. Element ids come from pages that may have been imported
// from an archive, so a file id is only followed inside the result's folder.
#include "scriptbench/CProcedureOutputHtmlDlg.h"

#include "scriptbench/OutputTexts.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/TaggedRecords.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESTaskResult.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <log4cpp/Category.hh>

namespace scriptbench {

// Shows a result's HTML pages and turns clicks on their elements into actions. SetResult names the
// result whose folder the clicks refer to and the lock under which pages are read; Navigate and
// Refresh load a page and look after the scroll position. OnElementClick picks the action by the
// element's class: file classes go to the handlers in Actions, while device notes and links are
// sent out through the MessageDispatcher. PreTranslateMessage filters keys and mouse buttons
// before the view gets them.
BEGIN_MESSAGE_MAP(CProcedureOutputHtmlDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
void NotAvailable(const std::string& what, const std::string& path) {
    log4cpp::Category::getInstance("gui").info("%s viewer asked for %s; not available on this platform",
                                               what.c_str(), path.c_str());
}

// Fails unless the text parses and has a LogEntity element; the entity is left untouched in those
// cases.
template <class Entity> bool LoadEntity(const std::string& xmlText, Entity& entity) {
    CMarkup xml;
    if (!xml.SetDoc(xmlText) || !xml.FindElem("LogEntity"))
        return false;
    return entity.LoadFromXml(xml);
}
} // namespace

// One set of handlers is shared by all windows of this class and lives as long as the program. It
// is returned by reference so that callers can put their own in place of these defaults, which
// only log the request.
HtmlLinkActions& CProcedureOutputHtmlDlg::Actions() {
    static HtmlLinkActions actions{
        [](const std::string& name, const std::string& path) { NotAvailable("configuration " + name, path); },
        [](const std::string& cls, const std::string& path) { NotAvailable(cls, path); }};
    return actions;
}

CProcedureOutputHtmlDlg::CProcedureOutputHtmlDlg(CWnd* parent) : CDialog(kIddOutputHtml, parent) {}

void CProcedureOutputHtmlDlg::BuildLayout() {
    SetDialogSize(500, 300);
    m_view.Create(RECT{0, 0, 500, 300}, this, IDC_VIEW);
    // A run's page of thousands of items is read a share at a time, the
    // pane asking for the next share (see IsBehind).
    m_view.SetShareSize(48 * 1024);
    m_view.SetClickHandler(
        [this](const std::string& cls, const std::string& id) { OnElementClick(cls, id); });
}

BOOL CProcedureOutputHtmlDlg::OnInitDialog() {
    return CDialog::OnInitDialog();
}

void CProcedureOutputHtmlDlg::OnSize(UINT, int cx, int cy) {
    // A size message may arrive before the view has been created.
    if (m_view.GetSafeHwnd())
        m_view.MoveWindow(0, 0, cx, cy);
}

void CProcedureOutputHtmlDlg::SetResult(PESTaskResult* result) {
    m_result = result;
    // The guard holds its own shared pointer, so the mutex outlives the result if need be. The
    // view gets the lock already taken and keeps pages from being read while another holder has
    // the mutex.
    if (std::shared_ptr<std::mutex> pages = result ? result->GetHtmlReadMutex() : nullptr)
        m_view.SetReadGuard([pages] { return std::unique_lock(*pages); });
    else
        m_view.SetReadGuard(nullptr);
}

bool CProcedureOutputHtmlDlg::Navigate(const std::string& url) {
    const bool ok = m_view.Navigate(url);
    // Remembers where the page came to rest after loading. Refresh compares against this to tell
    // whether the reader has scrolled since.
    m_placed = ScrollPosition();
    if (ok && m_followTitle)
        SetWindowText(m_view.GetDocumentTitle().c_str());
    return ok;
}

// Loads the page again and returns to the reader's position, but only if it is the same file and
// the view was moved. Otherwise the position that Navigate reached stands.
bool CProcedureOutputHtmlDlg::Refresh(const std::string& url) {
    // The part after '#' is ignored, so "a.html#3" and "a.html#7" are the same file; without '#'
    // the whole address is compared.
    const auto file = [](const std::string& u) { return u.substr(0, u.find('#')); };
    const QPoint at = ScrollPosition();
    const bool kept = file(url) == file(GetLocationURL()) && at != m_placed;
    const QPoint placed = m_placed;
    const bool ok = Navigate(url);
    if (ok && kept) {
        ScrollTo(at);
        // Navigate has just overwritten m_placed. With the old value back, the next Refresh still
        // sees the view as moved and keeps the position again.
        m_placed = placed; // the engineer's position stays theirs
    }
    return ok;
}

QPoint CProcedureOutputHtmlDlg::ScrollPosition() const {
    QTextBrowser* b = m_view.Browser();
    return b ? QPoint(b->horizontalScrollBar()->value(), b->verticalScrollBar()->value()) : QPoint();
}

void CProcedureOutputHtmlDlg::ScrollTo(const QPoint& at) {
    if (QTextBrowser* b = m_view.Browser()) {
        b->horizontalScrollBar()->setValue(at.x());
        b->verticalScrollBar()->setValue(at.y());
    }
}

// Depending on the class, id is either a file name or the XML of a log entity. Clicks with an
// empty id or without a result do nothing.
void CProcedureOutputHtmlDlg::OnElementClick(const std::string& cls, const std::string& id) {
    if (id.empty() || !m_result)
        return;
    const std::string folder = m_result->GetResultPath();
    if (cls == "config_file" || cls == "show_command" || cls == "route_table" || cls == "arp_table" ||
        cls == "mac_table" || cls == "cdp_table" || cls == "stp_table") {
        // An empty path means the name was not accepted, and the click is dropped.
        const std::filesystem::path file = ResolveResultFile(folder, id);
        if (file.empty())
            return;
        if (cls == "config_file")
            Actions().openConfig(ConfigDisplayName(file.string()), file.string());
        else
            Actions().openTable(cls, file.string());
        return;
    }
    if (cls == "device_note") {
        PESLogEntityDeviceNote note;
        if (!LoadEntity(id, note))
            return;
        // The entity only names the file with the note's text, so the text is read and set before
        // the note is sent. If it cannot be read, nothing is sent.
        const std::filesystem::path file = ResolveResultFile(folder, note.getNoteFile());
        std::string text;
        if (file.empty() || !ReadWholeFile(file, text))
            return;
        note.setNote(text.c_str());
        // The record points to a local entity, so receivers may use it only until the dispatch
        // returns.
        records::RunLogEntityMessage record;
        record.entity = &note;
        MessageDispatcher::Instance()->DispatchMessage(kMsgLogEntityToMap, 0,
                                                       reinterpret_cast<LPARAM>(&record), nullptr);
        return;
    }
    if (cls == "device_link") {
        // A link is complete in its XML and needs no file.
        PESLogEntityDeviceLink link;
        if (LoadEntity(id, link)) {
            records::RunLogEntityMessage record;
            record.entity = &link;
            MessageDispatcher::Instance()->DispatchMessage(kMsgLogEntityToMap, 0,
                                                           reinterpret_cast<LPARAM>(&record), nullptr);
        }
    }
}

// Decides from its arguments alone which input the view must not see. Key releases are treated
// like presses, so a blocked key does not arrive by half.
bool CProcedureOutputHtmlDlg::IsSwallowed(UINT message, WPARAM key, bool ctrl, bool alt) {
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK)
        return true;
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return false;
    if (key == VK_ESCAPE || key == 47 || (key >= VK_F1 && key <= VK_F1 + 11))
        return true;
    // Letter keys have their capital's character code as key code, whether or not Shift is held.
    if (ctrl && (key == 'N' || key == 'P' || key == 'D'))
        return true;
    if (alt && (key == 0x25 || key == 0x27)) // left, right
        return true;
    return false;
}

BOOL CProcedureOutputHtmlDlg::PreTranslateMessage(MSG* pMsg) {
    // The message carries only the key itself, so the modifiers are asked for separately.
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    // TRUE reports the message as handled, and it goes no further.
    if (IsSwallowed(pMsg->message, pMsg->wParam, mods & Qt::ControlModifier, mods & Qt::AltModifier))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

} // namespace scriptbench
