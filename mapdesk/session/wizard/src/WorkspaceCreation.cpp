// Creating a local workspace in place of the open one.
#include "session/wizard/WorkspaceCreation.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceEvents.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVGuid2.h"

#include <regex>

namespace session {

// Checks a workspace's name, replaces the open workspace with a new one and changes the open one's
// description. Create does not test the name it gets, so CheckName has to run first. Create and
// UpdateDescription both work on the current baseline of the shared QVRootImpl and report failure
// through their return value.
bool IsValidWorkspaceName(const std::string& name) {
    static const std::regex rule(R"(^[0-9a-zA-Z \.\-_]+$)");
    return std::regex_match(name, rule);
}

namespace {
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // For "  Lab 1 " first is 2 and the last non-blank sits at 6, so 6 - 2 + 1 = 5 characters
    // remain.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

WorkspaceCreation::NameFault WorkspaceCreation::CheckName(std::string& name, bool newWorkspace) {
    name = Trimmed(name);
    if (name.empty())
        return NameFault::Empty;
    if (!IsValidWorkspaceName(name))
        return NameFault::BadCharacter;
    // Only a new workspace is looked up, so an existing one can keep its own name.
    if (newWorkspace && QVRootImpl::Instance()->IsExistBaseline(name))
        return NameFault::Exists;
    return NameFault::None;
}

WorkspaceCreation::Outcome WorkspaceCreation::Create(const std::string& name,
                                                     const std::string& description) {
    QVRootImpl* root = QVRootImpl::Instance();
    const QVGuid2 id = QVGuid2::GenerateGuid();
    EventPublisher events(root);
    if (root->GetCurrentBaseline()) {
        events.DoBefore(workspace_events::kPublisher, workspace_events::kClosing);
        // A refused close returns before anything is created or the stored id changes.
        if (!root->CloseCurrentBaseline(false, true, nullptr))
            return Outcome::CloseFailed;
        events.DoAfter(workspace_events::kPublisher, workspace_events::kClosing);
    }
    events.DoBefore(workspace_events::kPublisher, workspace_events::kOpening);
    if (!root->CreateBaseline(id, name, description, nullptr, nullptr, nullptr, 0))
        return Outcome::BuildFailed;
    // Written only after creation succeeded, so a failed build leaves the previous id in place.
    CGlobalSet::GetConf().SetValue("global", "LastBaselineID", id.ToString());
    events.DoAfter(workspace_events::kPublisher, workspace_events::kOpening);
    return Outcome::Created;
}

bool WorkspaceCreation::UpdateDescription(const std::string& description) {
    CBaseline* ws = QVRootImpl::Instance()->GetCurrentBaseline();
    if (!ws)
        return false;
    // An unchanged text counts as success without calling SetDescription.
    return ws->GetDescription() == description || ws->SetDescription(description);
}

} // namespace session
