// The map browser's view: the maps and Visio drawings of one folder (or of
// the recent-files list) as large or small thumbnails, a plain list or a
// details table, filtered by kind and by a search of the map index.
// Thumbnails start as placeholders and are replaced one by one by a loader
// thread; image i always belongs to entry i.
#pragma once

#include "mapfiles/mapbrowser/MapFileList.h"
#include "mfc/CView.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <set>
#include <string>
#include <vector>

class CDlgMapTip;
class CCmdUI;
class ThumbnailListWidget;
class ThumbnailLoader;
class PreviewCache;

class CThumbnailVisioMapView : public CView {
    DECLARE_DYNCREATE(CThumbnailVisioMapView)
public:
    CThumbnailVisioMapView();
    ~CThumbnailVisioMapView() override;

    // --- the view: folder, filters, modes, fills, tips, keys ---
    void ShowFolder(const std::string& folder, bool force);
    void SetKindFilter(int kind, bool force);
    // The refill of the current filter (after a search or a deletion).
    void Refill() { SetKindFilter(m_nKindFilter, true); }
    std::string GetDisplayFolder() const;
    const std::string& GetShownFolder() const { return m_shownFolder; }
    static int GetFileKind(const std::string& path);
    bool PassesKindFilter(int kind) const;
    bool PassesSearch(const std::string& fullPath) const;
    int GetKindFilter() const { return m_nKindFilter; }
    const std::vector<MapFileEntry>& GetEntries() const { return m_entries; }
    // Marks the entries of these paths (case ignored) deleted and refills.
    void MarkDeleted(const std::vector<std::string>& paths);
    void HideTip();
    // Process-wide: the mode and thumbnail size a new browser starts with.
    static int GetViewMode();
    static QSize GetThumbnailSize();
    ThumbnailListWidget* GetList() const { return m_pList; }
    CDlgMapTip* GetTip() const { return m_pTip.get(); }
    bool IsShowTip() const { return m_bShowTip; }
    // A placeholder of the thumbnail size: the drawing's for kind 1, the
    // map's for the others.
    QImage MakePlaceholder(int kind) const;
    int GetHoverItem() const { return m_nHoverItem; }

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // --- the loader ---
    void StartThumbnailLoader();
    // False while a stop is already under way (the caller gives up).
    bool StopThumbnailLoader();
    bool IsThumbnailLoaderRunning() const;
    std::shared_ptr<PreviewCache> GetPreviewCache() const { return m_previewCache; }
    // The index's preview image of a map or drawing.
    static bool FindPreviewImage(const std::string& fullPath, int kind, std::string& image);

    // --- search and file commands ---
    // One selected item's path; empty when none or several are selected, the
    // kind is 0, or (with check) the file does not exist.
    std::string GetSelectedPath(bool check) const;
    int GetSelectedPaths(std::vector<std::string>& paths) const;
    void SearchFiles(const std::string& text);
    const std::string& GetSearchText() const { return m_searchText; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

    // --- the view's handlers ---
    void SetViewMode(int mode);
    void FillFileList();
    void FillThumbnailList();
    void SortByColumn(int column);
    void OnListMouseMove(const QPoint& point);
    void SetUpDetailsColumns();
    // Not deleted and passing the kind filter and the search.
    bool IsListed(const MapFileEntry& entry) const;
    void ApplyListMode();
    afx_msg void OnViewLargeIcon();
    afx_msg void OnViewSmallIcon();
    afx_msg void OnViewList();
    afx_msg void OnViewDetails();
    afx_msg void OnUpdateViewMode(CCmdUI* pCmdUI);
    afx_msg void OnThumbnailViews();
    afx_msg void OnShowTip();
    afx_msg void OnUpdateShowTip(CCmdUI* pCmdUI);
    afx_msg void OnFileNew();
    afx_msg void OnDestroy();

    // --- the loader's handlers ---
    // A thumbnail made for entry image of the fill generation.
    void OnThumbnailReady(int image, const QImage& thumbnail, const QImage& tipImage, unsigned generation);

    // --- the commands' handlers ---
    void OnContextMenuAt(const QPoint& point);
    void OnOpenActivated();
    afx_msg void OnOpenByProgram();
    afx_msg void OnOpenByVisio();
    afx_msg void OnOpenByChoose();
    afx_msg void OnLocateOnDisk();
    afx_msg void OnDeleteFromDisk();
    afx_msg void OnCopyFullPath();
    afx_msg void OnUploadToServer();
    afx_msg void OnOpen();
    afx_msg void OnSearchExecute(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSearchEditChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSearchSetFocus(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateSearch(CCmdUI* pCmdUI);

    // --- the view's state ---
    std::vector<MapFileEntry> m_entries;
    std::string m_shownFolder;
    int m_nKindFilter = 0;
    unsigned char m_sortType[32] = {};
    bool m_sortAscending[32] = {};
    ThumbnailListWidget* m_pList = nullptr; // owned by the view's widget
    QImage m_visioPlaceholder;
    QImage m_mapPlaceholder;
    std::unique_ptr<CDlgMapTip> m_pTip;
    int m_nHoverItem = -1;
    bool m_bShowTip = true;

    // --- the loader's state ---
    std::unique_ptr<ThumbnailLoader> m_loader;
    std::shared_ptr<PreviewCache> m_previewCache;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // results check it is still there
    unsigned m_generation = 0;                               // one per thumbnail fill

    // --- the search ---
    std::string m_searchText;
    std::set<std::string> m_searchHits; // lower-cased full paths

    DECLARE_MESSAGE_MAP()
};
