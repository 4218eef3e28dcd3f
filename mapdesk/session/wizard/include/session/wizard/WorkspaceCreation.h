// What the workspace page of the wizard does to the workspaces: the rule for
// a workspace's name, the creation of a new local workspace in place of the
// open one, and the change of the open one's description.
#pragma once

#include <string>

namespace session {

// Letters, digits, blanks, dots, hyphens and underscores; at least one.
bool IsValidWorkspaceName(const std::string& name);

class WorkspaceCreation {
public:
    static constexpr int kMaxName = 64;
    static constexpr int kMaxDescription = 128;

    enum class NameFault { None, Empty, BadCharacter, Exists };
    // Trims the name at both ends, then checks it; an existing workspace of
    // that name only counts for a new workspace.
    static NameFault CheckName(std::string& name, bool newWorkspace);

    enum class Outcome { Created, CloseFailed, BuildFailed };
    // Closes the open workspace and creates the new one, which becomes the
    // open one (and the one the next start opens). The workspace windows
    // hear of both through the workspace events. After CloseFailed the old
    // workspace is still open; after BuildFailed none is.
    static Outcome Create(const std::string& name, const std::string& description);

    // The open workspace's description, replaced when it differs; false when
    // the store refused (or no workspace is open).
    static bool UpdateDescription(const std::string& description);
};

} // namespace session
