// The relevant-maps finder: a column of thumbnails of the maps and drawings
// found for a set of devices, a large preview of the chosen one with its
// file details, and the count of what was found. A double click opens the
// hit at the page that matched. The map view keeps one modeless finder; the
// context helper runs one modally.
#pragma once

#include "mapcommands/finder/MapSearchHit.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "widgetry/BandDrag.h"

#include <QPoint>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

class QEvent;
class QImage;
class QObject;
class QListWidget;

class CDlgSimilarVisios : public CDialog {
    DECLARE_DYNAMIC(CDlgSimilarVisios)
public:
    enum { IDD = 4277 };
    static constexpr UINT kCountText = 372;
    static constexpr UINT kFolderLink = 373;
    static constexpr UINT kVisioCheck = 6939;
    static constexpr UINT kDgraphCheck = 269;
    static constexpr UINT kCloseButton = 6937;
    static constexpr UINT kPreview = 543;
    static constexpr UINT kPrevious = 6934;
    static constexpr UINT kList = 6917;
    static constexpr UINT kNext = 6936;
    static constexpr UINT kDetails = 6801;
    static constexpr UINT kModified = 413;
    static constexpr UINT kSize = 417;
    // The lower edge of the top drag band and the upper edge of the bottom one.
    static constexpr UINT kTopBandLine = 1005;
    static constexpr UINT kBottomBandLine = 6935;
    static constexpr int kCellCx = 80;
    static constexpr int kCellCy = 78;

    // The list of thumbnails: an icon view placed by the finder, never
    // scrolled by bars.
    class CSelListCtrl : public CWnd {
    public:
        BOOL Create(const RECT& rect, CWnd* parent, UINT id);
        QListWidget* List() const;

    protected:
        QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    };

    explicit CDlgSimilarVisios(CWnd* pParent = nullptr);
    ~CDlgSimilarVisios() override;

    void SetModal(bool modal) { m_bModal = modal; }
    BOOL Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }
    // Takes the hits (best first) and, with the window up, rebuilds the list.
    void SearchRelevantMaps(const std::vector<MapSearchHit>& hits);
    // Moves the modeless finder's top-left corner to the screen point (kept
    // on the screen) and shows it.
    void ShowAt(CPoint point);

    // What the window shows, for its callers and tests.
    int GetCurrentIndex() const { return m_nCurrent; }
    int GetListedCount() const;
    // The hit of list item n; null past the end.
    const MapSearchHit* GetListedHit(int item) const;
    bool IsDgraphChecked() const { return m_nDgraph != 0; }

    void SelectNextHit();
    void SelectPreviousHit();
    // Opens the hit of the selected item: a map at its page, a drawing as the
    // open-drawing choice says; then closes or hides the finder.
    void OpenHit();
    void CloseFinder();
    // Stops the thumbnail loader; false while a stop is already under way.
    bool StopThumbnailLoader();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    CString GetDialogClassName() const override { return "CDlgSimilarVisios"; }

protected:
    void BuildLayout() override;
    afx_msg void OnVisioCheck();
    afx_msg void OnDgraphCheck();
    afx_msg void OnSpecifyFolders();
    afx_msg void OnNextButton();
    afx_msg void OnPreviousButton();
    afx_msg void OnCloseButton() { CloseFinder(); }
    afx_msg void OnDestroy();

private:
    void RunSearchStep();
    void FillThumbnailList();
    void ShowFoundCount();
    void ShowHitDetails(const MapSearchHit& hit);
    void ClearPreview();
    void SelectItem(int item);
    void OnListSelectionChanged();
    void OnCheckClicked(bool visio);
    void ReadSettings();
    bool PassesFilters(const MapSearchHit& hit) const;
    void LoadThumbnails(std::vector<std::pair<int, MapSearchHit>> work, unsigned generation);
    void SetThumbnail(int item, const QImage& image, unsigned generation);
    bool FilterEvent(QObject* watched, QEvent* event);
    // The finder has no caption: the band above the preview (but the folder
    // link) and the band under the lower line (but the details line) move it.
    bool InDragBand(QPoint client) const;
    bool OnFinderMouse(QEvent* event);

    std::vector<MapSearchHit> m_hits;
    std::vector<int> m_itemHits; // list item -> hit index
    std::set<std::string> m_folders;
    int m_nCurrent = -1;
    int m_nVisio = 1;
    int m_nDgraph = 0;
    bool m_bModal = false;
    bool m_bFolderDlgOpen = false;
    widgetry::BandDrag m_drag;

    std::thread m_loader;
    std::atomic<bool> m_bStopLoader{false};
    bool m_bStopping = false;
    unsigned m_generation = 0;
    // Thumbnails that arrive after the finder is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    CStatic m_count;
    CButton m_link;
    CButton m_visio;
    CButton m_dgraph;
    CButton m_close;
    CStatic m_preview;
    CButton m_previous;
    CSelListCtrl m_list;
    CButton m_next;
    CEdit m_details;
    CStatic m_modified;
    CStatic m_size;
    CStatic m_topLine;
    CStatic m_bottomLine;
    std::unique_ptr<QObject> m_filter;

    DECLARE_MESSAGE_MAP()
};
