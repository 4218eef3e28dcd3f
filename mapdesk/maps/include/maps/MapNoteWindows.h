// The two windows of a map page that its frame's panes show: the page's map
// note as editable text ("Map Note"), and the list of the page's devices
// ("Map Data"), which message 1127 brings up to date.
#pragma once

#include "mfc/AfxCtrls.h"

#include <string>
#include <vector>

namespace canvas {
class CNetMap;
class CCompText;
} // namespace canvas

namespace maps {

// The page's map note, or null when it has none.
canvas::CCompText* FindMapNote(const canvas::CNetMap& map);
// The text the note window shows, and the lines of the data window: the
// live devices by name, in map order.
std::string MapNoteText(const canvas::CNetMap& map);
std::vector<std::string> MapDataLines(const canvas::CNetMap& map);
// Writes the note text: into the page's note (made when the page has none
// and the text is not empty); a changed text marks the page modified.
// False when nothing changed.
bool SetMapNoteText(canvas::CNetMap& map, const std::string& text);

} // namespace maps

class CMapNoteWnd : public CEdit {
public:
    explicit CMapNoteWnd(canvas::CNetMap* map) : m_map(map) {}
    BOOL Create(CWnd* pParent);
    // Shows the page's note again (the user's edits are written as typed).
    void Reload();

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    canvas::CNetMap* m_map;
    bool m_loading = false;
};

class CMapDataWnd : public CListBox {
public:
    static constexpr UINT kMsgRefresh = 1127;
    explicit CMapDataWnd(canvas::CNetMap* map) : m_map(map) {}
    BOOL Create(CWnd* pParent);
    void Reload();
    afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    canvas::CNetMap* m_map;
};
