// The map note and map data windows of a map page, and the plain rules they
// follow: which text is the page's note, and what the data list holds.
#include "maps/MapNoteWindows.h"

#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace maps {

// Keeps one text component of a page in step with an edit box, and lists the page's real devices
// in a list box. The first live map note in component order counts as the note, and reading and
// writing both go through that same search. Typing writes straight to the page; Reload carries the
// page's text the other way, with m_loading raised so that it is not taken for typing.
canvas::CCompText* FindMapNote(const canvas::CNetMap& map) {
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeMapNote)
            return static_cast<canvas::CCompText*>(c.get());
    return nullptr;
}

std::string MapNoteText(const canvas::CNetMap& map) {
    const canvas::CCompText* note = FindMapNote(map);
    return note ? note->GetText() : std::string();
}

std::vector<std::string> MapDataLines(const canvas::CNetMap& map) {
    std::vector<std::string> lines;
    for (const canvas::CCompDevice* d : map.GetRealDevices())
        lines.push_back(d->GetName());
    return lines;
}

bool SetMapNoteText(canvas::CNetMap& map, const std::string& text) {
    canvas::CCompText* note = FindMapNote(map);
    if (note == nullptr) {
        // Empty text on a page without a note creates nothing, so clearing the box does not add an
        // empty note.
        if (text.empty())
            return false;
        map.AddDefaultMapNote();
        note = FindMapNote(map);
        if (note == nullptr)
            return false;
    }
    // Text the note already holds returns false before the page is marked modified here.
    if (note->GetText() == text)
        return false;
    note->SetText(text);
    map.SetModified(true);
    return true;
}

} // namespace maps

// ---- the note window ----------------------------------------------------------------

BOOL CMapNoteWnd::Create(CWnd* pParent) {
    return CEdit::Create(ES_MULTILINE | WS_VISIBLE, CRect(), pParent, 0);
}

QWidget* CMapNoteWnd::CreateWidget(QWidget* parent, DWORD dwStyle) {
    QWidget* w = CEdit::CreateWidget(parent, dwStyle | ES_MULTILINE);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        edit->setObjectName("MapNoteText");
        // The edit is the context object, so Qt drops the handler together with the widget. m_map
        // is read at each change, so the text goes to the page set at that moment.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
            if (!m_loading && m_map)
                maps::SetMapNoteText(*m_map, edit->toPlainText().toStdString());
        });
    }
    return w;
}

void CMapNoteWnd::Reload() {
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (!edit || !m_map)
        return;
    const QString text = QString::fromStdString(maps::MapNoteText(*m_map));
    // setPlainText would reset the cursor and the edit's own undo history, so equal text is left
    // alone.
    if (edit->toPlainText() == text)
        return;
    // setPlainText emits textChanged before it returns, so the flag has to be up around the call.
    m_loading = true;
    edit->setPlainText(text);
    m_loading = false;
}

// ---- the data window ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMapDataWnd, CListBox)
ON_MESSAGE(CMapDataWnd::kMsgRefresh, &CMapDataWnd::OnRefresh)
END_MESSAGE_MAP()

BOOL CMapDataWnd::Create(CWnd* pParent) {
    if (!CListBox::Create(WS_VISIBLE, CRect(), pParent, 0))
        return FALSE;
    if (QWidget* w = GetWidget())
        w->setObjectName("MapDataList");
    Reload();
    return TRUE;
}

void CMapDataWnd::Reload() {
    // Cleared before the page check, so a window without a page shows an empty list and not the
    // previous page's devices.
    ResetContent();
    if (!m_map)
        return;
    for (const std::string& line : maps::MapDataLines(*m_map))
        AddString(line.c_str());
}

LRESULT CMapDataWnd::OnRefresh(WPARAM, LPARAM) {
    Reload();
    return 0;
}
