// The device-data tables' own windows: at start-up each table hands the
// document, frame and view classes of its window, by the table's template
// id, to the code that opens the tables.
#pragma once

#include <functional>

class CRuntimeClass;

namespace devicedata {

using SetTableClasses =
    std::function<void(unsigned templateId, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)>;

// Calls set once for every table whose window is built.
void RegisterTableWindows(const SetTableClasses& set);

} // namespace devicedata
