// The events the workspace root's owner publishes through the in-process
// dispatcher when a workspace opens or closes; the main frame and the
// workspace windows follow them.
#pragma once

namespace workspace_events {

enum : int {
    kPublisher = 266, // the workspace
    kOpening = 161,
    kClosing = 163,
};

} // namespace workspace_events
