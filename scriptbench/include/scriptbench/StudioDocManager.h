// The studio's documents and its two top-level windows (the studio frame and
// the Python shell frame). Procedure documents join as the editor arrives;
// for now the manager owns the frame's life and its close question.
#pragma once

class CWnd;

namespace scriptbench {

class CDPEditMainFrame;

class StudioDocManager {
public:
    static StudioDocManager* Instance();
    // Creates and shows the studio frame when there is none; null when it
    // cannot be created.
    CDPEditMainFrame* ShowMainFrame();
    CDPEditMainFrame* GetMainFrame() const { return m_frame; }
    // The member that refers to the frame (its first back-pointer target).
    CDPEditMainFrame** FrameMember() { return &m_frame; }
    void ForgetMainFrame(CDPEditMainFrame* frame);
    // Asks every editable document to save; false when one refuses.
    bool QueryCloseAll() { return true; }
    CWnd* ShowPythonShell() { return nullptr; }
    // Closes the frame at process end.
    void Shutdown();

private:
    StudioDocManager() = default;
    CDPEditMainFrame* m_frame = nullptr;
};

} // namespace scriptbench
