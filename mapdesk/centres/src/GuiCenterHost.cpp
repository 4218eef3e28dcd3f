/*
 * Gives the host class its default destructor, defined out of line.
 */
#include "centres/GuiCenterHost.h"

namespace centres {

GuiCenterHost::~GuiCenterHost() = default;

} // namespace centres
