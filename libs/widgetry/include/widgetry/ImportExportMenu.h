// The right-click menu of a table list that reads and writes its rows as a
// file: "Import..." (offered only while the rows may be changed) and
// "Export...", shown at a screen point and answered at once.
#pragma once

#include "win32/Win32Types.h"

class CWnd;

namespace widgetry {

inline constexpr UINT kMenuImport = 1;
inline constexpr UINT kMenuExport = 2;

enum class ImportExportChoice { None, Import, Export };

ImportExportChoice ChooseImportExport(CWnd* owner, POINT at, bool canImport = true);

} // namespace widgetry
