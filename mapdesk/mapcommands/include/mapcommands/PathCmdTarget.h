// The path commands of a map view (slot 4).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

// The path commands of the map: calculating a path between two selected
// devices (or two addresses the engineer names), and deleting a drawn path.
class CPathCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    void OnCalculatePath();
    void OnPathBetweenSelected();
    void OnUpdateWorkspaceRule(CCmdUI* pCmdUI);
    void OnDeletePath();
    void OnUpdateDeletePath(CCmdUI* pCmdUI);
    // The workspace names of exactly two selected devices.
    bool SelectedDevicePair(std::string& first, std::string& second) const;
    // The selected branch or path object, if that is what is selected, and
    // the branch it stands for (a path object's primary branch).
    canvas::CCompBase* SelectedPathPart() const;
    const canvas::CPathLinkBezier* SelectedBranch() const;
    void OnViewSiteModePath();
    void OnViewL2Path();
    void OnRunProcedureOnPath();
    bool SaveMapBeforeRun();
    // Define Path (33572, 33502): the define-path draw tool becomes the
    // view's tool; the map view hands it the mouse while it is.
    void OnDefinePath();
    void OnUpdateDefinePath(CCmdUI* pCmdUI);
    CDefPathDrawTool* ActiveDefinePathTool();

    // Saved paths (D-routes): a new one at the add point, the selected one
    // activated, opened on the map, run as a task or deleted, and the
    // selected device made the active path's source or destination.
    bool ShowPathletOnMap(QVGuid2 entity, int symbol, const QRect& rect);
    int DropPathletItem(QVGuid2 entity, int kind, const std::string& marker, int x, int y);
    void OnNewPathlet();
    // Where the map's context menu was opened (map units), so that a new
    // path object goes where the engineer asked for it; used once.
    void SetMenuPoint(QPoint mapPoint) { m_menuPoint = mapPoint; }
    void OnActivatePathlet();
    void OnSetPathEnd(UINT id);
    void OnOpenPathlet(UINT id);
    void OnRunPathTask();
    void OnUpdateBaselineRule(CCmdUI* pCmdUI);
    // The selected path object that names a saved path, and that path.
    canvas::CCompPathlet* SelectedPathlet() const;
    PathletEntity* SelectedPathletEntity() const;
    // Drawn paths: saved as a D-route, their texts, a fresh calculation,
    // the hop-by-hop log.
    void OnSaveAsDRoute();
    void OnEditPathTexts();
    void OnChangePath();
    void OnTogglePathLog();
    void OnConsumed() {}
    void StartBezierTracer();
    // Route propagations (an outside module).
    void OnPropagation(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool DeleteSelectedPathlet(canvas::CCompPathlet& path);
    CDefPathDrawTool m_defPathTool;
    bool m_defPathHintShown = false;
    std::shared_ptr<CPathLogWnd> m_pathLog; // made on first use
    std::optional<QPoint> m_menuPoint;
};

} // namespace mapcommands
