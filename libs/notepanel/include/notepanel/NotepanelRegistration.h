// The program's own configuration windows behind the Notepanel and
// Showcmdpanel centres: the configuration viewer, the compare window, the
// configlet window and the chooser of two data folders. Called once at
// start-up (a static library's own initialisers may be dropped by the linker).
#pragma once

namespace notepanel {

void RegisterCentre();

} // namespace notepanel
