// The receiver's work on the open map: notes put at a device (also from a
// finished run's log), a run's device link drawn as a route illustration and
// the screen rectangle of a device.
#include "centres/CMessageReceiverImpl.h"

#include "centres/MessageRecords.h"

#include "canvas/CNetMap.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWnd.h"
#include "taskcore/PESLogEntity.h"
#include "topostore/Topostore.h"

using namespace centres;

// Puts a finished run's results and single notes on the open map, and reports where a device is
// drawn on the screen. The host supplies the frame, the active view and that view's map, and does
// the drawing; the code here resolves names to map components and works out positions. A logged
// device note is turned into a request and takes the same path as a direct one, with both
// preparing a map and dropping a missing device allowed. A logged device link goes to the host as
// a route illustration instead. The rectangle query changes nothing on the map and answers through
// its request record.
bool CMessageReceiverImpl::AddNoteToMap(const NoteRequest* request, bool prepare, bool drop) {
    if (request == nullptr || request->noteText.empty() || m_host->GetFrame() == nullptr ||
        request->deviceName.empty()) {
        return false;
    }
    CView* view = m_host->GetActiveMapView();
    if (view == nullptr && prepare) {
        view = m_host->PrepareWorkingMap();
    }
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    if (map == nullptr) {
        return false;
    }
    std::string device = request->deviceName;
    canvas::CCompBase* comp = nullptr;
    // A non-zero object id takes precedence over the name. If the id finds nothing, the name still
    // gets its chance in the steps below.
    if (request->mapObjectId != 0) {
        comp = map->GetMapCompFinder().FindById(request->mapObjectId);
    } else {
        comp = map->GetMapCompFinder().FindDevice(device, false);
    }
    // On an L2 map the name may be that of a port space: a switch name, the host's mark and a
    // rest. Cutting at the last mark gives the switch, so with "#" as the mark "sw1#a" is looked
    // up as "sw1". An empty mark is ruled out first, because rfind of an empty string would match
    // at the end.
    if (comp == nullptr && map->GetNetMapType() == canvas::kMapL2) {
        const std::string mark = m_host->GetPortSpaceMark();
        const size_t cut = mark.empty() ? std::string::npos : device.rfind(mark);
        if (cut != std::string::npos) {
            if (canvas::CCompDevice* sw = map->GetMapCompFinder().FindDevice(device.substr(0, cut), false)) {
                comp = sw;
                // The note is counted and stored under the switch's own name from here on, not
                // under the longer name of the request.
                device = sw->GetName();
            }
        }
    }
    if (comp == nullptr) {
        if (!drop || !m_host->DropDevice(view, device, 200, 250)) {
            return false;
        }
        // The drop reports only success, so the new component has to be looked up by name before
        // its rectangle can be used.
        comp = map->GetMapCompFinder().FindDevice(device, false);
        if (comp == nullptr) {
            return false;
        }
    }
    // Count before adding: the number of notes already there sets the offset of the new one.
    const int existing = m_host->CountDeviceNotes(view, device);
    if (auto* port = dynamic_cast<canvas::CCompSwitchPort*>(comp)) {
        // A port's note belongs at its switch.
        if (canvas::CCompDevice* sw = map->GetMapCompFinder().FindDevice(port->GetSwitchName(), false)) {
            comp = sw;
        }
    }
    // The note is anchored at the lower right corner of the shifted rectangle, and each existing
    // note moves it 8 further right and down. A device at 100,100 sized 40 by 30 has right() 139
    // and bottom() 129; shifted that is 177 and 91, and with two notes present the new one goes to
    // 193,107.
    const QRect rect = comp->GetRect().translated(38, -38);
    m_host->AddDeviceNote(view, device, request->caption, request->noteText, rect.right() + 8 * existing,
                          rect.bottom() + 8 * existing, request->mapObjectId);
    return true;
}

bool CMessageReceiverImpl::PutRunLogEntityOnMap(LPARAM lParam) {
    // Only a tagged record is read: a bare pointer of another kind must never
    // reach the casts below.
    const auto* message = RecordFrom<RunLogEntityMessage>(lParam);
    PESLogEntity* entity = message != nullptr ? message->entity : nullptr;
    if (entity == nullptr) {
        return false;
    }
    if (auto* note = dynamic_cast<PESLogEntityDeviceNote*>(entity)) {
        NoteRequest request;
        // A null note becomes an empty text, which AddNoteToMap then refuses; building a
        // std::string from a null pointer would be undefined.
        request.noteText = note->getNote() != nullptr ? note->getNote() : "";
        request.deviceName = note->getDevice();
        return AddNoteToMap(&request, true, true);
    }
    if (auto* link = dynamic_cast<PESLogEntityDeviceLink*>(entity)) {
        GlobalDevstock* topo = GetCurrentGlobalDevstock();
        if (m_host->GetFrame() == nullptr || topo == nullptr) {
            return false;
        }
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr) {
            view = m_host->PrepareWorkingMap();
        }
        // The right end must be a known interface in the devstock, since its address is handed to
        // the drawing. The left device needs access settings at the host, or no illustration is
        // drawn.
        const auto right = topo->FindInterface(link->GetRightDevice(), link->GetRightIntf());
        if (view == nullptr || !right || !m_host->HasAccessSettings(link->GetLeftDevice())) {
            return false;
        }
        // An interface without an address still gets its route drawn, with an empty address text.
        const std::string address =
            right->ip.isNull() ? std::string() : right->ip.unmaskedAddress().textForm();
        return m_host->DrawRouteIllustration(view, link->GetLeftDevice(), link->GetRightDevice(),
                                             link->GetLeftIntf(), address);
    }
    return false;
}

bool CMessageReceiverImpl::OnDeviceRect(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* request = RecordFrom<DeviceRectRequest>(static_cast<std::intptr_t>(wParam));
    // The result is 0 until a rectangle has been written. The method returns true on every path,
    // so the caller has to read the result or the record's found flag to learn whether the device
    // was located.
    if (pResult != nullptr) {
        *pResult = 0;
    }
    auto* view = reinterpret_cast<CView*>(lParam);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    if (request == nullptr || map == nullptr || request->deviceName.empty()) {
        return true;
    }
    const std::string& name = request->deviceName;
    canvas::CCompDevice* device = map->GetMapCompFinder().FindDevice(name, false);
    if (device == nullptr) {
        return true;
    }
    const double zoom = map->GetActiveZoom();
    const QRect r = device->GetRect();
    int left = static_cast<int>(r.left() * zoom), top = static_cast<int>(r.top() * zoom);
    // QRect::right() is left plus width minus 1, so 1 is added before scaling to get the outer
    // edge. With left 10, width 20 and zoom 1.5 the edges are 15 and 45; without the 1 the right
    // edge would be 43.
    int right = static_cast<int>((r.right() + 1) * zoom), bottom = static_cast<int>((r.bottom() + 1) * zoom);
    // MapToScreen works on the four local values, and the record is filled only after it succeeds,
    // so a failed conversion leaves the request's fields as they were.
    if (m_host->MapToScreen(view, left, top, right, bottom)) {
        request->left = left;
        request->top = top;
        request->right = right;
        request->bottom = bottom;
        request->found = true;
        if (pResult != nullptr) {
            *pResult = 1;
        }
    }
    return true;
}
