// The studio's own documents and its two top-level windows (the studio frame
// and the Python shell frame). It keeps a template list of its own, apart from
// the program's: script procedures open as script documents in the studio
// frame, procedure groups as flow charts; a location that is open already is
// activated, not read again.
#pragma once

#include "mfc/CDocTemplate.h"

#include "corelib/EventDispatcher.h"
#include "corelib/QVGuid2.h"

class CView;
class CWnd;
class QVPESCatalogName;
class QVPESLocation;

namespace scriptbench {

class CDPEditMainFrame;
class CQVGDocument;
class CShellFrame;
class CQVGMultiDocTemplate;
class StudioDocManager;

// Workspace nodes going away (event 1301) close the documents opened under
// their id.
class CEditEventSubscriber : public EventSubscriber {
public:
    explicit CEditEventSubscriber(StudioDocManager* manager) : m_manager(manager) {}
    int IsDoable(PublishData) override { return 1; }
    int OnPublishBefore(PublishData data) override;
    void OnPublishAfter(PublishData data) override;

private:
    StudioDocManager* m_manager;
};

class StudioDocManager : public CDocManager {
public:
    static constexpr int kEventWorkspaceNode = 1301;
    static StudioDocManager* Instance();
    ~StudioDocManager() override;

    // Creates the studio frame when missing, then shows, raises and updates
    // it; null when it cannot be created.
    CDPEditMainFrame* ShowMainFrame();
    // The studio frame, made and shown first when missing.
    CDPEditMainFrame* GetMainFrame();
    // The frame if there is one (never creates it).
    CDPEditMainFrame* FrameIfAny() const { return m_frame; }
    CDPEditMainFrame** FrameMember() { return &m_frame; }
    void ForgetMainFrame(CDPEditMainFrame* frame);

    CQVGDocument* OpenOrActivate(const QVGuid2& id, QVPESLocation* location, int kind, bool frameRequired);
    CView* FindViewByLocation(QVPESLocation* location);
    bool CloseByLocation(QVPESLocation* location);
    // The documents open on a renamed procedure follow it: their edits stay,
    // their title and path name the new files and a save writes there.
    void MoveLocation(const QVPESLocation& from, const QVPESLocation& to);
    // The same for every document open in a renamed catalog or below it.
    void MoveCatalog(const QVPESCatalogName& from, const QVPESCatalogName& to);
    bool CloseById(const QVGuid2& id);
    // Each modified editable document asks whether to save; false when one
    // was cancelled or not saved. With `dropDeclined` the documents answered
    // No lose their modified mark, so that the close that follows does not
    // ask them again.
    bool QueryCloseAll(bool dropDeclined = false);
    // Activates the Python shell frame, or creates and shows it; null when
    // it cannot be created.
    CWnd* ShowPythonShell();
    CShellFrame* ShellFrameIfAny() const { return m_shellFrame; }
    // The template of a location's type (null for a type without one).
    CQVGMultiDocTemplate* TemplateFor(const QVPESLocation& location) const;
    CQVGMultiDocTemplate* ScriptTemplate() const { return m_scriptTemplate; }
    CQVGMultiDocTemplate* GroupTemplate() const { return m_groupTemplate; }
    // Closes the studio and shell frames at process end.
    void Shutdown();

private:
    StudioDocManager();
    CQVGMultiDocTemplate* m_scriptTemplate = nullptr;
    CQVGMultiDocTemplate* m_groupTemplate = nullptr;
    CDPEditMainFrame* m_frame = nullptr;
    CShellFrame* m_shellFrame = nullptr;
    CEditEventSubscriber* m_subscriber = nullptr;
};

} // namespace scriptbench
