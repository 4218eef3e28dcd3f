// Dialogs over QDialog: DoModal's nested loop, the modal hook's view of a
// dialog, and dialog data exchange.
#include "mfc/CDialog.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CWinApp.h"
#include "win32/ModalHook.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// Runs dialogs on a QDialog whose own closing is replaced by commands. DoModal and Create both
// pass through CreateDialogWindow, which attaches the widget, builds the controls and sends
// WM_INITDIALOG. Enter, Escape, the close button and the modal hook's presses reach OnOK or
// OnCancel, and these finish in EndDialog, which stores the result in ended_ and m_nModalResult
// and stops a running loop. UpdateData makes one pass over DoDataExchange with a CDataExchange
// that carries the direction, the last control and the failure flag between the DDX and DDV calls.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// Escape, Enter and the title bar's close button become IDCANCEL and IDOK
// commands, so the dialog's own OnOK/OnCancel decide.
class DialogWidget : public QDialog {
public:
    DialogWidget(CDialog* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}
    // QDialog's own accept and reject are not called, as they would hide the dialog before OnOK
    // had validated its fields.
    void accept() override { Command(IDOK); }
    void reject() override { Command(IDCANCEL); }

protected:
    // A dialog made a child of another window (a page) leaves Enter and
    // Escape to the window it sits in, whose buttons drive it.
    void keyPressEvent(QKeyEvent* e) override {
        if (!isWindow()) {
            // An ignored key event goes on to the parent widget.
            e->ignore();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void Command(int id) {
        // The widget can exist without a window handle, before it is attached or once it is
        // destroyed; a command then is dropped.
        if (owner_->m_hWnd != nullptr)
            owner_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    }
    CDialog* owner_;
};

std::vector<CWnd*> ControlsOf(const CWnd* dlg) {
    std::vector<CWnd*> out;
    if (dlg->GetWidget() == nullptr)
        return out;
    for (QWidget* child : dlg->GetWidget()->findChildren<QWidget*>()) {
        CWnd* c = CWnd::FromWidget(child);
        // findChildren goes down through all levels, so it also meets the inner widgets of
        // compound controls. Comparing with the control's main widget lists such a control once.
        if (c != nullptr && c != dlg && c->GetWidget() == child)
            out.push_back(c);
    }
    return out;
}

} // namespace

// What the modal hook sees of a dialog.
class DialogModalContext : public win32::ModalContext {
public:
    // The dialog is borrowed and must outlive this object.
    explicit DialogModalContext(CDialog* dlg) : dlg_(dlg) {}
    win32::ModalKind Kind() const override { return win32::ModalKind::Dialog; }
    std::string ClassName() const override { return dlg_->GetDialogClassName().str(); }
    std::string Caption() const override { return dlg_->GetWindowText().str(); }
    std::string Text() const override {
        std::string text;
        for (CWnd* c : ControlsOf(dlg_)) {
            if (dynamic_cast<CStatic*>(c) == nullptr)
                continue;
            if (!text.empty())
                text += "\n";
            text += c->GetWindowText().str();
        }
        return text;
    }
    std::vector<int> ControlIds() const override {
        std::vector<int> ids;
        // 0xffff is -1 in sixteen bits, the id static labels share, so neither it nor 0 can pick
        // out one control.
        for (CWnd* c : ControlsOf(dlg_))
            if (c->GetDlgCtrlID() != 0 && c->GetDlgCtrlID() != 0xffff)
                ids.push_back(c->GetDlgCtrlID());
        return ids;
    }
    std::string ItemText(int id) const override {
        CWnd* c = dlg_->GetDlgItem(id);
        return c ? c->GetWindowText().str() : std::string();
    }
    bool SetItemText(int id, const std::string& text) override {
        CWnd* c = dlg_->GetDlgItem(id);
        if (c == nullptr)
            return false;
        c->SetWindowText(text.c_str());
        return true;
    }
    int Check(int id) const override { return static_cast<int>(dlg_->IsDlgButtonChecked(id)); }
    bool SetCheck(int id, int state) override {
        CWnd* c = dlg_->GetDlgItem(id);
        if (c == nullptr || qobject_cast<QAbstractButton*>(c->GetWidget()) == nullptr)
            return false;
        dlg_->CheckDlgButton(id, static_cast<UINT>(state));
        return true;
    }
    // A click takes the same path as a user's. When no control has the id, IDOK and IDCANCEL are
    // still sent as commands, so a dialog without those buttons can be closed; a disabled OK
    // button is refused and does not fall through to that.
    bool Press(int id) override {
        if (CWnd* c = dlg_->GetDlgItem(id)) {
            auto* b = qobject_cast<QAbstractButton*>(c->GetWidget());
            if (b == nullptr || !b->isEnabled())
                return false; // a user could not press it either
            b->click();
            return true;
        }
        if (id == IDOK || id == IDCANCEL) {
            dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
            return true;
        }
        return false;
    }
    // Ends the dialog directly, without OnOK and so without validation.
    void End(int result) override { dlg_->EndDialog(result); }
    bool Ended() const override { return dlg_->ended_; }
    int Result() const override { return dlg_->m_nModalResult; }
    void* Object() const override { return dlg_; }

private:
    CDialog* dlg_;
};

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}
// By now the derived part is gone, so virtual calls made while the window is destroyed do not
// reach overrides in derived classes.
CDialog::~CDialog() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CString CDialog::GetDialogClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc and belongs to the caller, so it is copied into
    // full and then freed. On failure it is null, the mangled name is used, and free accepts the
    // null.
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full(status == 0 && name ? name : mangled);
    std::free(name);
    // The framework's class names carry no namespace.
    auto colon = full.rfind("::");
    // A class app::CFindDlg is reported as CFindDlg.
    return CString(colon == std::string::npos ? full : full.substr(colon + 2));
}

QWidget* CDialog::CreateWidget(QWidget* parent, DWORD) {
    return new DialogWidget(this, parent);
}

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd) {
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    QWidget* w = CreateWidget(parent, WS_POPUP);
    // Reset before any message is sent, because OnInitDialog may already call EndDialog and its
    // result must survive.
    ended_ = false;
    m_nModalResult = -1;
    if (!AttachWidget(w, nullptr, m_nIDHelp, WS_POPUP | WS_CAPTION, nullptr, nullptr))
        return FALSE;
    // The controls must exist before WM_INITDIALOG, whose default handler fills them from the
    // members.
    BuildLayout();
    SendMessage(WM_INITDIALOG);
    return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
    // Set before creation, so that an EndDialog during OnInitDialog is not treated as closing a
    // modeless dialog.
    modal_ = true;
    if (!CreateDialogWindow(m_pParentWnd)) {
        modal_ = false;
        return -1;
    }
    // A dialog ended during initialisation is not shown; its result is returned straight away.
    if (!ended_ && widget_) {
        widget_->setWindowModality(Qt::ApplicationModal);
        widget_->show();
        QEventLoop loop;
        // EndDialog reaches the loop through this pointer, which is cleared before the local loop
        // goes out of scope.
        loop_ = &loop;
        // The hook runs inside the loop, after what OnInitDialog posted.
        QTimer::singleShot(0, &loop, [this] {
            DialogModalContext modal(this);
            win32::ModalHook::Offer(modal);
        });
        // Showing the dialog can run handlers that end it. exit() has no effect on a loop that has
        // not started, so exec() would then wait with nothing left to stop it.
        if (!ended_)
            loop.exec();
        loop_ = nullptr;
    }
    // Stays -1, the same value as for failed creation, if the loop stops without EndDialog.
    int result = m_nModalResult;
    DestroyWindow();
    modal_ = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    modal_ = false;
    return CreateDialogWindow(pParentWnd);
}

// The result is stored first, then one of three things follows: a running loop is told to exit, a
// modeless dialog is hidden but not destroyed, and a modal one still being created is left for
// DoModal to notice.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    ended_ = true;
    if (loop_ != nullptr)
        loop_->exit(nResult);
    else if (!modal_ && widget_)
        widget_->hide();
}

void CDialog::SetDialogSize(int cx, int cy) {
    if (widget_)
        widget_->resize(cx, cy);
}

void CDialog::SetDefID(UINT nID) {
    if (CWnd* c = GetDlgItem(static_cast<int>(nID)))
        if (auto* b = qobject_cast<QPushButton*>(c->GetWidget()))
            b->setDefault(true);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl)
        pWndCtrl->SetFocus();
}

void CDialog::NextDlgCtrl() const {
    if (widget_ && widget_->focusWidget())
        widget_->focusWidget()->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

// An override that leaves out this call shows the controls without the members' values.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return; // the dialog stays open on the control that failed
    EndDialog(IDOK);
}

// No data exchange takes place, so edits since the last UpdateData do not reach the members.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes straight to the virtual method, ahead of the message map, so a map entry for this
    // message is not consulted.
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    // Closing becomes a cancel command, which lets an overridden OnCancel keep the dialog open.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED), 0);
        return 0;
    }
    return DefWindowProc(message, wParam, lParam);
}

// Fields are saved one by one: if the third fails, the first two members already hold their new
// values although the result is FALSE.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

// Focus goes to the control prepared last, so a DDV call has to follow directly after the DDX call
// for the same control.
void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl))
        c->SetFocus();
}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
    m_idLastControl = nIDC;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

namespace {

// After the first failure the remaining exchanges do nothing, so the user gets one message and
// later members keep their values.
bool Skip(CDataExchange* pDX) {
    return pDX == nullptr || pDX->m_bFailed;
}

template <class T>
void NumberExchange(CDataExchange* pDX, int nIDC, T& value, const char* fmt, const char* prompt) {
    if (Skip(pDX))
        return;
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (c == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        CString text = c->GetWindowText();
        text.Trim();
        bool ok = false;
        QString q = text.ToQString();
        // Parsed apart from value, so bad input leaves the member alone. For an int " 42 " gives
        // 42, while empty text, "4.5" and "3000000000" fail; for a UINT "-1" fails too.
        T parsed{};
        if constexpr (std::is_same_v<T, double>)
            parsed = q.toDouble(&ok);
        else if constexpr (std::is_same_v<T, UINT>)
            parsed = q.toUInt(&ok);
        else if constexpr (std::is_same_v<T, long>)
            parsed = q.toLong(&ok);
        else
            parsed = q.toInt(&ok);
        if (!ok) {
            AfxMessageBox(prompt, MB_ICONEXCLAMATION);
            pDX->Fail();
            return;
        }
        value = parsed;
    } else {
        CString text;
        text.Format(fmt, value);
        c->SetWindowText(text);
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX))
        return;
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (c == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = c->GetWindowText();
    else
        c->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    NumberExchange(pDX, nIDC, value, "%d", "Please enter an integer.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    NumberExchange(pDX, nIDC, value, "%u", "Please enter a positive integer.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    NumberExchange(pDX, nIDC, value, "%ld", "Please enter an integer.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    // %g shows six significant digits: 0.12345678 appears as 0.123457, and that text is what a
    // later save reads.
    NumberExchange(pDX, nIDC, value, "%g", "Please enter a number.");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX) || pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
    else
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, static_cast<UINT>(value));
}

// With radio buttons 1001 to 1003 and 1002 checked, value becomes 1; with none checked it is -1.
// nIDC must be the first button of the group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX) || pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    // The group runs from nIDC over consecutive ids of radio buttons; a check
    // box after them is a control of its own.
    std::vector<int> group;
    // The group ends at the first id that is missing or not a radio button, so a gap cuts it short
    // and a second group must not follow on without one.
    for (int id = nIDC;; ++id) {
        CWnd* c = pDX->m_pDlgWnd->GetDlgItem(id);
        if (c == nullptr || qobject_cast<QRadioButton*>(c->GetWidget()) == nullptr)
            break;
        group.push_back(id);
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(group[i]))
                value = static_cast<int>(i);
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            pDX->m_pDlgWnd->CheckDlgButton(group[i], static_cast<int>(i) == value ? 1 : 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (Skip(pDX))
        return;
    // A missing control and one of another type both give null here, and index is left unchanged.
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (combo == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX))
        return;
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (combo == nullptr)
        return;
    // Saving takes the window text, so an entry typed by hand counts too. Loading tries to select
    // a matching item and falls back to setting the text.
    if (pDX->m_bSaveAndValidate) {
        value = combo->GetWindowText();
    } else if (combo->SelectString(-1, value) == CB_ERR) {
        combo->SetWindowText(value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (Skip(pDX))
        return;
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (list == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (Skip(pDX))
        return;
    pDX->PrepareCtrl(nIDC);
}

// Both limits are allowed values. The check runs on saving, after DDX_Text has stored the number,
// so it stops the dialog from closing but does not undo the assignment.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (Skip(pDX) || !pDX->m_bSaveAndValidate)
        return;
    if (value < minVal || value > maxVal) {
        CString prompt;
        prompt.Format("Please enter an integer between %d and %d.", minVal, maxVal);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (Skip(pDX) || !pDX->m_bSaveAndValidate)
        return;
    // With a limit of 10, a length of 10 passes and 11 fails.
    if (value.GetLength() > nChars) {
        CString prompt;
        prompt.Format("Enter no more than %d characters.", nChars);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
