// The main frame as the message receiver's host: the receiver reaches the
// frame's status line and docking panes through it. It holds the frame by its
// handle, so a message that arrives while the frame goes finds nothing.
#pragma once

#include "centres/ReceiverHost.h"

#include "win32/Win32Types.h"

class CMainFrame;

class FrameReceiverHost : public centres::ReceiverHost {
public:
    explicit FrameReceiverHost(HWND frame) : m_frame(frame) {}

    CWnd* GetFrame() override;
    void SetStatusText(const std::string& text) override;
    bool ShowPane(int paneId) override;
    bool ClosePane(int paneId) override;
    bool SelectPane(int paneId) override;
    bool IsPaneOpen(int paneId) override;
    void SetPaneTitle(int paneId, const std::string& title) override;
    // The page view of the active design map, and the notes put on it.
    CView* GetActiveMapView() override;
    // The map centre's working map, made ready by the main frame.
    CView* PrepareWorkingMap() override;
    canvas::CNetMap* GetMapOfView(CView* view) override;
    int CountDeviceNotes(CView* view, const std::string& device) override;
    void AddDeviceNote(CView* view, const std::string& device, const std::string& caption,
                       const std::string& text, int x, int y, std::uint64_t objectId) override;

private:
    CMainFrame* Frame() const;
    HWND m_frame;
};
