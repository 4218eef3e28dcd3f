// The wizard's pages that come from elsewhere: the access-settings page of
// the open workspace, and a page that only tells why a step has nothing to
// show here.
#pragma once

#include <memory>

class CDialog;
class CWnd;

namespace session {

struct WizardPages {
    // The access-settings page, created on the wizard as a page.
    static std::unique_ptr<CDialog> MakeCredentialsPage(CWnd* wizard);
    // True when the wizard may go on to discovery; false after the page sent
    // the engineer to add a missing credential.
    static bool PromptForMissingCredentials(CDialog* credentialsPage);
    static std::unique_ptr<CDialog> MakeNotePage(CWnd* wizard, const char* text);
};

} // namespace session
