// The pages the wizard borrows: the access settings and the note page.
#include "session/wizard/WizardPages.h"

#include "discovery/CLiveSettingDlg.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace session {

namespace {
// Builds the wizard pages that are not the workspace page: a plain note, and the access settings
// borrowed from the discovery module. Both factories create the page's window on the wizard before
// handing over ownership, so the caller can place the widget in its page area at once.
class CNotePage : public CDialog {
public:
    enum { IDD = 1506 };
    CNotePage(CWnd* parent, const char* text) : CDialog(IDD, parent), m_textValue(text) {}
    // The base class would end the dialog on Enter or Escape; the page must stay until the wizard
    // drops it.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void BuildLayout() override {
        const RECT none{0, 0, 0, 0};
        m_text.Create(m_textValue, WS_CHILD | WS_VISIBLE, none, this);
        if (auto* label = qobject_cast<QLabel*>(m_text.GetWidget()))
            label->setWordWrap(true);
        auto* outer = new QVBoxLayout(GetWidget());
        outer->addWidget(m_text.GetWidget());
        outer->addStretch(1);
    }

private:
    // Only the pointer is kept, so the text must live at least until BuildLayout has read it.
    const char* m_textValue;
    CStatic m_text;
};
} // namespace

std::unique_ptr<CDialog> WizardPages::MakeNotePage(CWnd* wizard, const char* text) {
    auto page = std::make_unique<CNotePage>(wizard, text);
    page->Create(CNotePage::IDD, wizard);
    return page;
}

std::unique_ptr<CDialog> WizardPages::MakeCredentialsPage(CWnd* wizard) {
    auto page = std::make_unique<discovery::CLiveSettingDlg>(0, nullptr, 0);
    page->Create(discovery::CLiveSettingDlg::IDD, wizard);
    return page;
}

bool WizardPages::PromptForMissingCredentials(CDialog* credentialsPage) {
    // A null page or one of another type gives null here, and the false result keeps the wizard
    // from going on to discovery.
    auto* page = dynamic_cast<discovery::CLiveSettingDlg*>(credentialsPage);
    return page && page->PromptForMissingCredentials();
}

} // namespace session
