// What the main frame's source files share among themselves.
#pragma once

#include <log4cpp/Category.hh>

namespace mainframe {

// The shell's log category.
inline log4cpp::Category& GuiLog() {
    return log4cpp::Category::getInstance("gui");
}

} // namespace mainframe
