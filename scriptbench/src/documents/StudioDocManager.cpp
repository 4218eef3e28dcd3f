// The studio frame's creation and close.
#include "scriptbench/StudioDocManager.h"

#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/ScriptbenchIds.h"

namespace scriptbench {

StudioDocManager* StudioDocManager::Instance() {
    static StudioDocManager manager;
    return &manager;
}

CDPEditMainFrame* StudioDocManager::ShowMainFrame() {
    if (m_frame)
        return m_frame;
    auto* frame = new CDPEditMainFrame;
    frame->SetBackPointer(&m_frame);
    m_frame = frame;
    if (!frame->LoadFrame(kIdrStudioFrame)) {
        // The window layer cleans up a frame whose creation failed.
        m_frame = nullptr;
        return nullptr;
    }
    frame->ShowWindow(SW_SHOW);
    return m_frame;
}

void StudioDocManager::ForgetMainFrame(CDPEditMainFrame* frame) {
    if (m_frame == frame)
        m_frame = nullptr;
}

void StudioDocManager::Shutdown() {
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SendMessage(WM_CLOSE);
    m_frame = nullptr;
}

} // namespace scriptbench
