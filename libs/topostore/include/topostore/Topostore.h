// The topology of the open workspace, reachable from anywhere in the program.
// The workspace layer installs it on open and removes it on close.
#pragma once

#include <memory>

class GlobalDevstock;

// The open workspace's topology; null while none is open. The flag asks for a
// fresh load in the original system; here the topology is always current.
GlobalDevstock* GetCurrentGlobalDevstock(bool reload = false);
void SetCurrentGlobalDevstock(std::shared_ptr<GlobalDevstock> topo);
std::shared_ptr<GlobalDevstock> GetCurrentGlobalDevstockShared();
