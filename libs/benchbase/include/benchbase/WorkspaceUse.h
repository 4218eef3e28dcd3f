// Long work that holds the open workspace's data (an import reading files on
// its worker) says so here for as long as it runs, so that the root can answer
// truly whether the data may be released: a close waits for the work instead
// of tearing the workspace down under it.
#pragma once

#include <string>

class WorkspaceUse {
public:
    // `what` names the work for the log and for the word the engineer is given.
    explicit WorkspaceUse(std::string what);
    ~WorkspaceUse();
    WorkspaceUse(const WorkspaceUse&) = delete;
    WorkspaceUse& operator=(const WorkspaceUse&) = delete;

    // Whether any long work holds the workspace data now (from any thread).
    static bool InUse();
    // What the oldest holder is doing; empty when nothing holds the data.
    static std::string What();

private:
    std::string m_what;
};
