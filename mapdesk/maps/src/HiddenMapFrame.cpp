// Maps opened in frames that are never shown.
#include "maps/HiddenMapFrame.h"

#include "maps/CTempTopoView.h"
#include "maps/CTopologyDoc.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"

#include "mfc/CFrameWnd.h"

namespace maps {

bool OpenInHiddenFrame(const std::function<bool(CExTopDoc&)>& fill, CFrameWnd*& frame,
                       CTopologyBaseView*& view) {
    view = nullptr;
    // The document deletes itself when its frame closes.
    auto* doc = new CExTopDoc;
    frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTempTopoView);
    context.m_pCurrentDoc = doc;
    if (!frame->Create(nullptr, "", WS_OVERLAPPEDWINDOW & ~WS_VISIBLE, CRect(), nullptr, nullptr, 0,
                       &context)) {
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        else
            delete frame;
        if (doc->Views().empty())
            delete doc;
        frame = nullptr;
        return false;
    }
    view = doc->Views().empty() ? nullptr : dynamic_cast<CTopologyBaseView*>(doc->Views().front());
    const bool opened = view && fill && fill(*doc);
    if (opened && doc->GetNetMap()) {
        frame->InitialUpdateFrame(doc, FALSE);
        view->ReCropMapSize();
        return true;
    }
    // A document with a view goes with the frame; one without is ours.
    const bool docGoesWithFrame = !doc->Views().empty();
    frame->ShowWindow(SW_HIDE);
    frame->DestroyWindow();
    if (!docGoesWithFrame)
        delete doc;
    frame = nullptr;
    view = nullptr;
    return false;
}

bool OpenInHiddenFrame(const std::string& file, bool openInPlace, CFrameWnd*& frame,
                       CTopologyBaseView*& view) {
    return OpenInHiddenFrame(
        [&](CExTopDoc& doc) {
            doc.SetOpenInPlace(openInPlace);
            return doc.OnOpenDocument(file.c_str()) != FALSE;
        },
        frame, view);
}

void CloseHiddenFrame(CFrameWnd* frame) {
    // The frame's document goes with its last view; the frame deletes itself.
    if (frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_CLOSE);
}

bool ComparePageFilesByGuid(const std::string& a, const std::string& b) {
    canvas::CNetMap first, second;
    first.SetFullName(a);
    second.SetFullName(b);
    if (!first.LoadHead() || !second.LoadHead())
        return false;
    return first.GetId() < second.GetId();
}

} // namespace maps
