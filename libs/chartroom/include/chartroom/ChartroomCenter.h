// The map centre: the open map views, the current map document, and opening
// and creating maps for the modules that ask for them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CTopologyBaseView;
class CTopologyBaseDoc;
class CBaseProperty;
namespace canvas {
class CNetMap;
class CDrawObject;
} // namespace canvas

class CWnd;

// How modules open a map file in a mini-map window of their own: the GUI
// hands one over while the main frame is created and deletes it at exit.
class MiniMapMediator {
public:
    virtual ~MiniMapMediator() = default;
    // A mini-map inside parent showing the map file, its map in map; null
    // (and the refusal in message at the limit) when it could not be made.
    virtual CWnd* OpenMapFile(const std::string& path, std::string& message, canvas::CNetMap*& map,
                              CWnd* parent) = 0;
};

class ChartroomCenter {
public:
    static ChartroomCenter* Instance();
    static void Destroy();

    void GetMapViews(std::vector<CTopologyBaseView*>& views) const { views = m_views; }
    void AddMapView(CTopologyBaseView* view);
    void RemoveMapView(CTopologyBaseView* view);
    // Called by a view when it becomes active or loses activation.
    void OnViewActivated(CTopologyBaseView* view) { m_activeView = view; }
    void OnViewDeactivated(CTopologyBaseView* view);
    CTopologyBaseView* GetActiveView() const { return m_activeView; }
    // Repaints every open map view (after the device symbols changed).
    void RefreshOpenMaps();

    CTopologyBaseDoc* GetCurrentMapDocument() const { return m_currentDoc; }
    void SetCurrentMapDocument(CTopologyBaseDoc* doc) { m_currentDoc = doc; }
    void NotifyMapClosing() {}
    // Text for the map centre that another module or process sent to the
    // main window (messages 0x4AD and WM_COPYDATA); the last one is kept.
    void ReceiveText(std::string text) { m_receivedText = std::move(text); }
    const std::string& GetReceivedText() const { return m_receivedText; }
    void OnMonitoringChanged() {}

    // Opening and creating maps goes through the program's document
    // template; the program installs these when it registers its templates.
    using OpenMapFn = std::function<CTopologyBaseView*(const std::filesystem::path&)>;
    using NewMapFn = std::function<CTopologyBaseView*(int, int, int)>;
    void SetMapOpeners(OpenMapFn open, NewMapFn create);
    CTopologyBaseView* OpenMap(const std::filesystem::path& file);
    // Asked before the program opens a map file: whether a map may open now,
    // and the preparation for it. This platform sets no limit on open maps.
    bool IsMapOpenAllowed() const { return true; }
    void PrepareMapOpen(int) {}
    CTopologyBaseView* NewMap(int kind, int a, int b);

    // Where long map work (saving a package) shows its progress: done -1
    // begins, done == total ends. The program points it at its status bar.
    using ProgressReporter = std::function<void(int done, int total)>;
    void SetProgressReporter(ProgressReporter reporter) { m_progress = std::move(reporter); }
    void ReportProgress(int done, int total) const {
        if (m_progress)
            m_progress(done, total);
    }

    // The port highlight of a map view: flag 0 takes it off, 1 keeps the one
    // shown; HighlightPort shows the named port of a device or switch.
    void SetPortHighlight(CTopologyBaseView* view, int flag);
    void HighlightPort(CTopologyBaseView* view, const std::string& device, const std::string& port);

    // Whether a workspace is open and active, for the base view's update
    // rules; both ask the workspace root, so they never lag behind it.
    bool IsWorkspaceOpen() const;
    bool IsWorkspaceActive() const { return IsWorkspaceOpen(); }

    // The property sources of a map page and of one object on it, for the
    // property pane, which owns what it gets; null without a map or object.
    CBaseProperty* CreateMapProperty(canvas::CNetMap* map, CTopologyBaseView* view);
    CBaseProperty* CreateDrawObjectProperty(canvas::CDrawObject* object, CTopologyBaseView* view);

    // The GUI's mini-map mediator (not owned).
    void SetMiniMapMediator(MiniMapMediator* mediator) { m_miniMapMediator = mediator; }
    MiniMapMediator* GetMiniMapMediator() const { return m_miniMapMediator; }

    // --- map browser: the window ---
    // How the shell shows the map browser at a folder (installed with the
    // main frame).
    using MapBrowserOpener = std::function<void(const std::string& folder)>;
    void SetMapBrowserOpener(MapBrowserOpener opener) { m_browserOpener = std::move(opener); }
    // The map item of the shortcut bar and the ribbon's "Map Browser": the
    // browser at the folder it last told, else the workspace's maps folder,
    // else the recent maps.
    void ShowMapBrowserItem();
    // The folder the map browser shows (refreshed: just listed again).
    void NotifyBrowserFolder(const std::string& folder, bool refreshed);
    const std::string& GetBrowserFolder() const { return m_browserFolder; }

    // --- map browser: file commands ---
    // Asks (Yes/No) and deletes the listed files that are regular files
    // (never a link, folder or other kind); true when at least one went.
    bool DeleteMapFiles(const std::vector<std::string>& paths);
    static constexpr const char* kDeleteMapFilesQuestion = "Delete the %d selected map file(s) from disk?";
    // The map browser's previous/next switches: the browser window that is
    // open registers how its selection moves (an empty mover: none open).
    void SetPreviewMapMover(std::function<void(bool next)> mover) { m_previewMover = std::move(mover); }
    void MovePreviewMap(bool next) {
        if (m_previewMover)
            m_previewMover(next);
    }

private:
    MapBrowserOpener m_browserOpener;
    std::string m_browserFolder;
    std::function<void(bool)> m_previewMover;
    MiniMapMediator* m_miniMapMediator = nullptr;
    std::vector<CTopologyBaseView*> m_views;
    CTopologyBaseView* m_activeView = nullptr;
    CTopologyBaseDoc* m_currentDoc = nullptr;
    OpenMapFn m_open;
    ProgressReporter m_progress;
    NewMapFn m_new;
    std::string m_receivedText;
};
