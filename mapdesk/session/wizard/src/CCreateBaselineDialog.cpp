// The workspace wizard's buttons, steps and pages.
#include "session/wizard/CCreateBaselineDialog.h"

#include "session/wizard/CCreateWorkspaceDlg.h"
#include "session/wizard/WizardPages.h"

#include "outside/help/HelpViewer.h"
#include "outside/slapanel/SlapanelCenter.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace session {

namespace {
// Drives the workspace wizard by keeping one page at a time in the page area and swapping it as
// buttons are pressed. OnNext and OnBack go through ShowStep, which drops the old page, makes the
// new one, records the step and has UpdateButtons fit the buttons and help topic to it. OnNext
// moves on only if the workspace page's Apply or the credentials prompt agrees, while Back and
// Finish refuse during a running discovery. g_openWizard holds the registered wizard; OnInitDialog
// sets it, and a closing wizard clears it only if it is still the registered one.
CCreateBaselineDialog* g_openWizard = nullptr;

// A page made a plain child of the page area: no frame of its own.
void MakeChild(CWnd& page, QWidget* area) {
    // The popup, caption and frame styles have to go before the page can sit inside the wizard as
    // a child.
    page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    if (QWidget* w = page.GetWidget()) {
        w->setParent(area, Qt::Widget);
        area->layout()->addWidget(w);
        // Qt hides a widget when its parent changes, so without this call the page would stay
        // invisible.
        w->show();
        w->setFocus();
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CCreateBaselineDialog, CDialog)
ON_BN_CLICKED(IDC_NEXT, &CCreateBaselineDialog::OnNext)
ON_BN_CLICKED(IDC_BACK, &CCreateBaselineDialog::OnBack)
ON_BN_CLICKED(IDC_FINISH, &CCreateBaselineDialog::OnFinish)
ON_BN_CLICKED(IDC_HELP, &CCreateBaselineDialog::OnHelp)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCreateBaselineDialog::CCreateBaselineDialog(CWnd* pParent, int newWorkspace)
    : CDialog(IDD, pParent), m_new(newWorkspace) {}

CCreateBaselineDialog::~CCreateBaselineDialog() {
    if (GetSafeHwnd())
        DestroyWindow();
    // Does nothing if OnDestroy has already dropped the page; it matters when there was no window
    // left to destroy.
    DropPage();
    if (g_openWizard == this)
        g_openWizard = nullptr;
}

CCreateBaselineDialog* CCreateBaselineDialog::OpenWizard() {
    return g_openWizard;
}

void CCreateBaselineDialog::BuildLayout() {
    SetWindowText(kCaption);
    // The rectangles stay empty because the Qt layouts at the end of this method place the
    // controls.
    const RECT none{0, 0, 0, 0};
    m_title.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_TITLE);
    m_pageFrame.Create("", WS_CHILD, none, this, IDC_PAGE_AREA);
    m_btnHelp.Create("&Help", WS_CHILD | WS_VISIBLE, none, this, IDC_HELP);
    m_btnCreateMap.Create("Create Map", WS_CHILD, none, this, IDC_CREATE_MAP);
    m_btnBack.Create("&Back <", WS_CHILD | WS_VISIBLE, none, this, IDC_BACK);
    m_btnCancel.Create("&Cancel", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    m_btnNext.Create("&Next >", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDC_NEXT);
    m_btnFinish.Create("&Finish", WS_CHILD | WS_VISIBLE, none, this, IDC_FINISH);

    // The step title: bold blue Arial, 14 pixels high, where the hidden title
    // label sits.
    if (auto* title = qobject_cast<QLabel*>(m_title.GetWidget())) {
        QFont font("Arial");
        font.setPixelSize(14);
        font.setWeight(QFont::Bold);
        title->setFont(font);
        title->setStyleSheet("color: rgb(0, 0, 255); background: transparent;");
        title->setWordWrap(true);
    }
    m_pageArea = new QWidget(GetWidget());
    // MakeChild adds each page through this layout, so it must exist before the first ShowStep.
    auto* areaLayout = new QVBoxLayout(m_pageArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_pageArea->setMinimumSize(780, 360);

    auto* rule = new QFrame(GetWidget());
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // Back and Cancel share one place; at most one of them shows.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnHelp.GetWidget());
    buttons->addWidget(m_btnCreateMap.GetWidget());
    buttons->addStretch(1);
    buttons->addWidget(m_btnBack.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    buttons->addWidget(m_btnNext.GetWidget());
    buttons->addWidget(m_btnFinish.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_title.GetWidget());
    outer->addWidget(m_pageArea, 1);
    outer->addWidget(rule);
    outer->addLayout(buttons);
    m_btnCreateMap.ShowWindow(SW_HIDE);
    m_pageFrame.ShowWindow(SW_HIDE);
    SetDefID(IDC_NEXT);
}

BOOL CCreateBaselineDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A second wizard cancels the first and takes over the registration. When the first is
    // destroyed later, its check against this leaves the new entry alone.
    if (g_openWizard && g_openWizard != this)
        g_openWizard->EndDialog(IDCANCEL);
    g_openWizard = this;
    // No close box: the wizard is left through its buttons.
    if (QWidget* w = GetWidget())
        w->setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (m_new) {
        // The flag is 1 only during this first ShowStep, where MakePage hands it to the workspace
        // page as its mode. Coming back later with Back passes 0, so the page then edits the
        // workspace just created instead of creating another.
        m_firstPage = 1;
        ShowStep(kWorkspace);
        m_firstPage = 0;
    } else {
        ShowStep(kCredentials);
    }
    // FALSE tells MFC that the focus is already set; MakeChild gave it to the page.
    return FALSE;
}

void CCreateBaselineDialog::DropPage() {
    // Only pages the wizard owns are destroyed here. A page from SlapanelCenter is never put in
    // m_ownedPage, so just the pointer to it is cleared.
    if (m_ownedPage) {
        m_ownedPage->DestroyWindow();
        m_ownedPage.reset();
    }
    m_page = nullptr;
}

std::unique_ptr<CDialog> CCreateBaselineDialog::MakePage(int step) {
    switch (step) {
    case kWorkspace: {
        auto page = std::make_unique<CCreateWorkspaceDlg>(this, m_firstPage);
        page->Create(CCreateWorkspaceDlg::IDD, this);
        return page;
    }
    case kCredentials:
        return WizardPages::MakeCredentialsPage(this);
    default:
        return nullptr;
    }
}

// Accepts the Step values 0 to 2, which also index kTitles, or a negative number to drop the page
// and stop there. In the negative case m_step and the buttons keep their last state.
void CCreateBaselineDialog::ShowStep(int step) {
    DropPage();
    if (step < 0)
        return;
    if (step == kDiscovery) {
        // Discovery's page belongs to its module; without one the wizard
        // shows why.
        m_page = SlapanelCenter::Instance()->CreateDiscoveryPage(this, 1);
        // The note page is owned by the wizard, unlike a real discovery page, so DropPage destroys
        // it on the way out.
        if (!m_page) {
            m_ownedPage = WizardPages::MakeNotePage(this, SlapanelCenter::kDiscoveryMissing);
            m_page = m_ownedPage.get();
        }
    } else {
        m_ownedPage = MakePage(step);
        m_page = m_ownedPage.get();
    }
    if (m_page && m_pageArea)
        MakeChild(*m_page, m_pageArea);
    m_step = step;
    m_title.SetWindowText(kTitles[step]);
    m_title.ShowWindow(step == kWorkspace ? SW_HIDE : SW_SHOW);
    Invalidate();
    UpdateButtons();
}

void CCreateBaselineDialog::UpdateButtons() {
    switch (m_step) {
    case kWorkspace:
        m_btnBack.ShowWindow(SW_HIDE);
        m_btnNext.ShowWindow(SW_SHOW);
        m_btnCancel.ShowWindow(m_firstPage ? SW_SHOW : SW_HIDE);
        break;
    case kCredentials:
        // Back leads to the workspace page, which only a wizard started for a new workspace has
        // shown.
        m_btnBack.ShowWindow(m_new ? SW_SHOW : SW_HIDE);
        m_btnNext.ShowWindow(SW_SHOW);
        m_btnCancel.ShowWindow(SW_HIDE);
        m_btnFinish.EnableWindow(FALSE);
        break;
    case kDiscovery:
        m_btnBack.ShowWindow(SW_SHOW);
        m_btnNext.ShowWindow(SW_HIDE);
        m_btnCancel.ShowWindow(SW_HIDE);
        m_btnFinish.EnableWindow(TRUE);
        break;
    default:
        return;
    }
    m_btnCreateMap.ShowWindow(SW_HIDE);
    // The default case has returned by now, so m_step is a valid index; the credentials step, 1,
    // gives 30735.
    m_helpId = kHelpIds[m_step];
    if (auto* page = dynamic_cast<CDialog*>(m_page))
        page->m_nIDHelp = m_helpId;
    SetDefID(m_step == kDiscovery ? IDC_FINISH : IDC_NEXT);
}

bool CCreateBaselineDialog::DiscoveryRunning() const {
    return m_page && SlapanelCenter::Instance()->IsDiscoveryRunning(m_page, 1);
}

bool CCreateBaselineDialog::CredentialsComplete() {
    // On the credentials step m_ownedPage is the same page as m_page. A missing page, or one of
    // another type, counts as incomplete and keeps the wizard where it is.
    return WizardPages::PromptForMissingCredentials(m_ownedPage.get());
}

void CCreateBaselineDialog::OnNext() {
    switch (m_step) {
    case kWorkspace:
        // Apply creates the workspace or saves its description, so this is done before the access
        // settings of the open workspace are shown. If it returns false, the page stays with its
        // input intact.
        if (auto* page = dynamic_cast<CCreateWorkspaceDlg*>(m_page); page && page->Apply())
            ShowStep(kCredentials);
        break;
    case kCredentials:
        if (CredentialsComplete())
            ShowStep(kDiscovery);
        break;
    default:
        break;
    }
    UpdateButtons();
}

void CCreateBaselineDialog::OnOK() {
    // On the discovery step OnNext matches no case, so this neither changes the page nor closes
    // the wizard.
    OnNext();
}

void CCreateBaselineDialog::OnBack() {
    if (m_step == kCredentials) {
        ShowStep(kWorkspace);
    } else if (m_step == kDiscovery) {
        // ShowStep would drop the page discovery is working in, so a running discovery only gets
        // the message.
        if (DiscoveryRunning())
            MessageBox(kDiscovering, kCaption, MB_OK | MB_ICONINFORMATION);
        else
            ShowStep(kCredentials);
    }
    UpdateButtons();
}

void CCreateBaselineDialog::OnFinish() {
    switch (m_step) {
    case kWorkspace:
        // Finishing from the first page still has to create or save the workspace; the dialog
        // closes only after Apply succeeds.
        if (auto* page = dynamic_cast<CCreateWorkspaceDlg*>(m_page); page && page->Apply())
            EndDialog(IDOK);
        break;
    case kCredentials:
        EndDialog(IDOK);
        break;
    case kDiscovery:
        if (DiscoveryRunning())
            MessageBox(kDiscovering, kCaption, MB_OK | MB_ICONINFORMATION);
        else
            EndDialog(IDOK);
        break;
    default:
        break;
    }
}

bool CCreateBaselineDialog::IsVisible(CButton& button) const {
    // isHidden reflects only an explicit hide. isVisible would also be false while the wizard
    // itself is not on screen.
    return button.GetWidget() && !button.GetWidget()->isHidden();
}

// In MFC Escape arrives here as well, so hiding the button alone would not stop a cancel; its
// visibility decides for both.
void CCreateBaselineDialog::OnCancel() {
    // Once the new workspace exists the wizard can no longer be cancelled.
    if (IsVisible(m_btnCancel))
        EndDialog(IDCANCEL);
}

void CCreateBaselineDialog::OnHelp() {
    HelpViewer::ShowTopic(m_helpId);
}

void CCreateBaselineDialog::OnDestroy() {
    // The negative step drops the page while the wizard's window is still being torn down, without
    // building another.
    ShowStep(-1);
    if (g_openWizard == this)
        g_openWizard = nullptr;
}

} // namespace session
