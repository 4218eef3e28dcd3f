// Renaming a device the engineer drew on the page, in place: an edit field
// under the symbol (a double-click on the device, or F2), whose name goes to
// the device, its links' ends and its labels as one undo step.
#include "maps/CTopologyView.h"
#include "maps/DeviceRename.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"

#include "mfc/AfxCtrls.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace maps {

// The link ends and labels to change are picked here, while the device still has its old name, and
// kept as pointers. Apply can then write any name to exactly this set without searching again,
// which matters because after a rename the old name would no longer find them.
CXCmdRenameDevice::CXCmdRenameDevice(canvas::CNetMap& map, canvas::CCompDevice& device, std::string name)
    : m_map(map), m_device(device), m_before(device.GetName()), m_after(std::move(name)) {
    for (const auto& c : map.GetComponentList()) {
        // An object deleted at this moment does not join the set, so this command leaves its name
        // alone.
        if (c->IsDeleted())
            continue;
        if (auto* link = dynamic_cast<canvas::CCompLink*>(c.get())) {
            // The two ends are tested separately: a link from the device to itself gives two
            // entries, one for each end. Case is ignored, so an end written "r1" still follows a
            // device named "R1".
            for (int end = 0; end < 2; ++end)
                if (StlHelper::iequals(link->GetDevName(end), m_before))
                    m_linkEnds.emplace_back(link, end);
        } else if (auto* label = dynamic_cast<canvas::CCompLabel*>(c.get())) {
            if (StlHelper::iequals(label->GetOwnerName(), m_before))
                m_labels.push_back(label);
        }
    }
}

// An empty or unchanged name is refused, so no undo step arises that changes nothing. A lookup
// that finds the device itself is no clash; only another device holding the name blocks it.
bool CXCmdRenameDevice::IsFreeName(const canvas::CNetMap& map, const canvas::CCompDevice& device,
                                   const std::string& name) {
    if (name.empty() || name == device.GetName())
        return false;
    const canvas::CCompDevice* other = map.GetMapCompFinder().FindDevice(name);
    return !other || other == &device;
}

void CXCmdRenameDevice::Apply(const std::string& name) {
    m_device.SetName(name);
    // SetEnd takes the device and port names together, so the end's present port is passed back in
    // to keep it.
    for (auto& [link, end] : m_linkEnds)
        link->SetEnd(end, name, link->GetPortName(end));
    for (canvas::CCompLabel* label : m_labels)
        label->SetOwnerName(name);
    m_map.SetModified(true);
}

} // namespace maps

namespace {

// The name field over a device. Enter or leaving the field keeps the name,
// Escape gives it up; the view ends the renaming once the field's own event
// is done.
class CDeviceNameEdit : public CEdit {
public:
    explicit CDeviceNameEdit(CTopologyView* view) : m_view(view) {}

protected:
    afx_msg void OnKillFocus(CWnd*) { Later(true); }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) {
        if (nChar == VK_ESCAPE)
            Later(false);
        else if (nChar == VK_RETURN)
            Later(true);
    }
    DECLARE_MESSAGE_MAP()

private:
    // Ending the renaming destroys this field, which must not happen inside the field's own event
    // handler. The zero timer puts it off until control is back in the event loop, and with the
    // view's widget as context the call is dropped if that widget goes first.
    void Later(bool keep) {
        QWidget* anchor = m_view->GetWidget();
        if (!anchor)
            return;
        CTopologyView* view = m_view;
        CEdit* edit = this;
        QTimer::singleShot(0, anchor, [view, edit, keep] {
            // Enter and the loss of focus can both queue a call for one field. The first call
            // clears the view's pointer, so the second no longer matches and does nothing.
            if (view->GetRenameEdit() == edit)
                view->EndDeviceRenaming(keep);
        });
    }
    CTopologyView* m_view;
};

BEGIN_MESSAGE_MAP(CDeviceNameEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

} // namespace

// Returns false, with nothing changed, without a map, on a read-only page or when IsFreeName
// refuses. The rename is carried out by Do; the bundle around it is the form in which the undo
// list takes a step.
bool CTopologyView::RenameDevice(canvas::CCompDevice& device, const std::string& name) {
    if (!m_pNetMap || m_editCtrl.IsReadOnly() ||
        !maps::CXCmdRenameDevice::IsFreeName(*m_pNetMap, device, name))
        return false;
    auto cmd = std::make_unique<maps::CXCmdRenameDevice>(*m_pNetMap, device, name);
    cmd->Do();
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    bundle->AddCommand(std::move(cmd));
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    Invalidate(FALSE);
    ShowSelectionProperties(false);
    return true;
}

bool CTopologyView::StartDeviceRenaming(canvas::CCompDevice* device) {
    // A renaming still open is ended first and its name kept, even when the new one is refused
    // below.
    EndDeviceRenaming(true);
    if (!device || device->IsDeleted() || !m_pNetMap || m_editCtrl.IsReadOnly() || !GetPaintWidget() ||
        device->GetType() == canvas::kTypeSwitchPort)
        return false;
    // A workspace device is named by the workspace.
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock();
        topo && topo->FindDevice(device->GetDevNmgrID()).isValid())
        return false;
    EndEditing();
    const QRect symbol = device->GetRect();
    const canvas::MapViewport vp = GetViewport();
    const QPoint bottomLeft = vp.MapToWindow(symbol.bottomLeft());
    // The field is 40 pixels wider than the drawn symbol but at least 120: a width of 60 at zoom
    // 1.5 gives 130, a width of 50 at zoom 1 gives 120. It is centred under the symbol, 2 pixels
    // below it and 24 high.
    const int width = std::max(120, static_cast<int>(symbol.width() * vp.GetZoom()) + 40);
    const int centre = vp.MapToWindow(symbol.center()).x();
    const CRect rect(centre - width / 2, bottomLeft.y() + 2, centre + width / 2, bottomLeft.y() + 26);
    auto edit = std::make_shared<CDeviceNameEdit>(this);
    if (!edit->Create(WS_CHILD | ES_AUTOHSCROLL, rect, this, kInPlaceEditId + 1))
        return false;
    QWidget* w = edit->GetWidget();
    // The rectangle is in the paint widget's coordinates, so the parent is set before the
    // geometry. Qt hides a widget when its parent changes, hence the show() further down.
    w->setParent(GetPaintWidget());
    w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    edit->SetWindowText(device->GetName().c_str());
    edit->SetSel(0, -1);
    w->show();
    // Both members are set before the focus moves, so that an event of the field already finds it
    // registered. The shared pointer keeps the field alive after this method returns.
    m_pRenaming = device;
    m_pRenameEdit = edit;
    edit->SetFocus();
    return true;
}

void CTopologyView::EndDeviceRenaming(bool keep) {
    if (!m_pRenameEdit)
        return;
    // The members are emptied before the window is destroyed, so a nested call returns at once;
    // the local pointer holds the field until the end.
    std::shared_ptr<CEdit> edit = std::move(m_pRenameEdit);
    canvas::CCompDevice* device = m_pRenaming;
    m_pRenaming = nullptr;
    std::string name = edit->GetWindowText().GetString();
    // Blanks at both ends go: "  R1 " becomes "R1". Text of blanks only becomes empty, which
    // RenameDevice refuses, so the device keeps its name.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    edit->DestroyWindow();
    if (keep && device)
        RenameDevice(*device, name);
    Invalidate(FALSE);
}

void CTopologyView::OnRenameDevice() {
    // With no device selected the cast gives null, and the call then merely ends a renaming that
    // is open.
    StartDeviceRenaming(dynamic_cast<canvas::CCompDevice*>(m_editCtrl.GetCurrentSelect()));
}

void CTopologyView::OnUpdateRenameDevice(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(m_pNetMap && !m_editCtrl.IsReadOnly() && m_editCtrl.GetSelectCount() == 1 &&
                       dynamic_cast<const canvas::CCompDevice*>(m_editCtrl.GetCurrentSelect()));
}
