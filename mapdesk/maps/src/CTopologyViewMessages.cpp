// The page's private messages from the windows around it (an object to
// blink, a note or text to edit in place) and the page's objects kept in
// step with what is renamed or deleted elsewhere: saved paths of the
// workspace. Every message carries a lent payload, looked up before anything
// is read; objects are named by their object id and found again on the page.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"

#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/MapOpContext.h"

#include <QRect>

namespace {

// A live object of the page by name: a device first (as the workspace names
// it), else any other object of that name.
canvas::CCompBase* FindNamedObject(const canvas::CNetMap& map, const std::string& name) {
    if (name.empty())
        return nullptr;
    if (canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(name))
        return device;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetName() == name)
            return c.get();
    return nullptr;
}

// The page's live text of that id and type (a text or a map note), or null.
canvas::CCompText* LiveTextOf(const canvas::CNetMap* map, std::uint64_t id, std::uint16_t type) {
    if (!map || id == 0)
        return nullptr;
    auto* text = dynamic_cast<canvas::CCompText*>(map->GetMapCompFinder().FindById(id));
    return text && !text->IsDeleted() && text->GetType() == type ? text : nullptr;
}

} // namespace

LRESULT CTopologyView::OnBlinkObjectRequest(WPARAM wParam, LPARAM) {
    auto* request = PeekFramePayload<BlinkObjectRequest>(static_cast<uintptr_t>(wParam), kMsgBlinkObject);
    if (!request)
        return 0;
    // A name the page does not show blinks nothing.
    if (m_pNetMap)
        if (canvas::CCompBase* object = FindNamedObject(*m_pNetMap, request->value))
            maps::CDropAssistant(*this).BlinkObject(object);
    return 1;
}

LRESULT CTopologyView::OnEditMapNoteRequest(WPARAM wParam, LPARAM) {
    auto* request = PeekFramePayload<EditMapNoteRequest>(static_cast<uintptr_t>(wParam), kMsgEditMapNote);
    canvas::CCompText* note = request ? LiveTextOf(m_pNetMap, request->value, canvas::kTypeMapNote) : nullptr;
    // The editor lies over the note where the page shows it now.
    return note && StartTextEditing(note) ? 1 : 0;
}

LRESULT CTopologyView::OnEditTextRequest(WPARAM wParam, LPARAM) {
    auto* request = PeekFramePayload<EditTextRequest>(static_cast<uintptr_t>(wParam), kMsgEditText);
    canvas::CCompText* text = request ? LiveTextOf(m_pNetMap, request->value, canvas::kTypeText) : nullptr;
    return text && StartTextEditing(text) ? 1 : 0;
}

void CTopologyView::UpdateLabelValue(canvas::CCompBase* shown, const std::string& text) {
    if (!shown || !m_pNetMap)
        return;
    // Where the object is drawn, with room for what is written beside it.
    const canvas::MapViewport viewport = GetViewport();
    const auto drawnAt = [&viewport](const QRect& r) {
        return QRect(viewport.MapToWindow(r.topLeft()), viewport.MapToWindow(r.bottomRight()))
            .adjusted(-20, -20, 20, 20);
    };
    const QRect before = drawnAt(shown->GetRect());
    if (auto* label = dynamic_cast<canvas::CCompLabel*>(shown)) {
        label->SetTexts({text});
        label->SetAlias(text);
    } else {
        shown->SetName(text);
    }
    m_pNetMap->InvalidateFinder();
    m_pNetMap->SetModified(true);
    const QRect both = before.united(drawnAt(shown->GetRect()));
    const CRect rect(both.left(), both.top(), both.right() + 1, both.bottom() + 1);
    InvalidateRect(&rect, FALSE);
}

void CTopologyView::RefreshPathComponentName(std::uint64_t pathId) {
    MapOpContext context{};
    if (!m_pNetMap || !GetMapOpContext(&context) || !context.pDocument)
        return;
    CBaseline* workspace = CBaseline::Instance();
    PathletManager* paths = workspace ? workspace->GetPathletManager() : nullptr;
    const PathletEntity* entity = paths ? paths->Find(QVGuid2(pathId)) : nullptr;
    if (!entity)
        return;
    const std::string& name = entity->GetName();
    for (canvas::CCompPathlet* path : m_pNetMap->GetPathlets()) {
        if (path->GetObjectGuid() != pathId)
            continue;
        if (path->GetObjectName() != name) {
            path->SetObjectName(name);
            m_pNetMap->SetModified(true);
        }
        // The path object's title is the name the page shows.
        if (path->GetName() != name)
            UpdateLabelValue(path, name);
    }
}

int CTopologyView::RemovePathComponents(std::uint64_t pathId) {
    MapOpContext context{};
    if (!m_pNetMap || !GetMapOpContext(&context))
        return 0;
    bool removed = false;
    const auto take = [this, &removed](canvas::CCompBase* object) {
        m_editCtrl.SetObjectSelect(object, false);
        object->SetDeleted(true);
        removed = true;
    };
    // A saved path is on the page as its path object (which carries the
    // workspace's id) and the branches drawn for it.
    for (canvas::CCompPathlet* path : m_pNetMap->GetPathlets()) {
        if (path->GetObjectGuid() != pathId)
            continue;
        for (canvas::CPathLinkBezier* branch : m_pNetMap->GetPathLinks(path->GetId()))
            take(branch);
        take(path);
    }
    if (removed) {
        // The path commands no longer work on a path that has gone.
        if (GetActivePathletID().GetValue() == pathId) {
            SetActivePathletID(QVGuid2());
            CalcCompState();
        }
        m_pNetMap->InvalidateFinder();
        m_pNetMap->SetModified(true);
        Invalidate(FALSE);
    }
    return 1;
}
