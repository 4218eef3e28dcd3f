// The owner of every mini-map: at most 50 counted windows, cascaded over the
// screen, one preview window besides them, all closed when the workspace
// closes (event 266, code 163).
#pragma once

#include "corelib/EventDispatcher.h"
#include "mfc/CWnd.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <set>
#include <string>

class CMinMapWnd;
namespace canvas {
class CNetMap;
}

class CMinMapWndManager {
public:
    static constexpr size_t kLimit = 50;
    static constexpr const char* kTooMany =
        "The amount of mini-maps exceeds 50, Please close some mini-maps.";
    static constexpr int kWidth = 300, kHeight = 400;
    static inline const QRect kChildRect{QPoint(0, 0), QPoint(795, 465)};
    static inline const QRect kPreviewRect{QPoint(60, 50), QPoint(795, 465)};
    // The events the manager follows, and the one that closes every mini-map.
    static constexpr int kEvents[] = {1281, 266, 267};
    static constexpr int kWorkspaceEvent = 266, kWorkspaceClosing = 163;

    static CMinMapWndManager* Instance();

    // A new floating mini-map with an empty map, not yet shown; null and the
    // refusal in message at the limit or when it could not be made.
    CMinMapWnd* CreateMiniMapWnd(std::string& message);
    // A mini-map showing the map file inside parent; null (and the refusal
    // at the limit) when it could not be made.
    CMinMapWnd* OpenMapInChild(const std::string& path, std::string& message, canvas::CNetMap*& map,
                               CWnd* parent);
    // The preview window shows the map file, in the place of the one before.
    // False when nothing is shown.
    bool ShowPreviewMap(const std::string& path);
    void CloseAll();

    size_t GetCount() const { return m_windows.size(); }
    const std::set<CMinMapWnd*>& GetWindows() const { return m_windows; }
    CMinMapWnd* GetPreview() const { return m_preview; }
    // A window object that goes leaves the manager.
    void Forget(CMinMapWnd* wnd);

    // The next cascade position after pos on a screen of that size.
    static QPoint NextCascade(QPoint pos, QSize screen);

private:
    CMinMapWndManager();

    class Subscriber : public EventSubscriber {
    public:
        explicit Subscriber(CMinMapWndManager& owner) : m_owner(owner) {}
        int IsDoable(PublishData) override { return 1; }
        void OnPublishAfter(PublishData data) override;

    private:
        CMinMapWndManager& m_owner;
    };

    Subscriber m_subscriber;
    std::set<CMinMapWnd*> m_windows;
    CMinMapWnd* m_preview = nullptr;
    QPoint m_cascade{0, 0};
};
