// The map tip: a small window that shows a map's or drawing's preview and
// file details while the mouse rests on it in the map browser. Hovering
// loads nothing on the GUI thread: the preview comes from the browser's
// preview cache, else from the tip's own worker thread.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "widgetry/BandDrag.h"

#include "mapfiles/mapbrowser/TipPreviewWorker.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>
#include <string>

class PreviewCache;
class QEvent;
class QObject;

class CDlgMapTip : public CDialog {
    DECLARE_DYNAMIC(CDlgMapTip)
public:
    explicit CDlgMapTip(CWnd* pParent = nullptr);
    ~CDlgMapTip() override;
    BOOL Create(CWnd* pParent);
    // Shows the tip for the path after the show delay.
    void ShowTip(const std::string& path);
    void CancelPendingShow();
    void ShowAt(CPoint point);
    void SetPreviewCache(std::shared_ptr<PreviewCache> cache);
    // The preview's size in the tip (the loader makes the cache's images at it).
    static QSize GetPreviewSize();
    const std::string& GetShownPath() const { return m_shownPath; }
    // Where the worker gets a preview that the cache does not hold (the
    // browser's preview source unless a test gives another).
    void SetPreviewSource(TipPreviewWorker::Source source);
    bool IsShowPending() const { return m_nShowTimer != 0; }
    bool IsHidePending() const { return m_nHideTimer != 0; }

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CDlgMapTip"; }

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    // The cache's preview, else a request to the worker.
    void LoadPreview();
    void ShowPreview(const QImage& image);
    void OnPreviewMade(const std::string& path, const TipPreview& preview);
    void ShowFileTexts();
    void KillTimers();
    // A click on the picture: the file opens (a drawing as the engineer
    // chooses).
    void OpenShownFile();
    bool FilterEvent(QObject* watched, QEvent* event);
    bool OnTipMouse(QEvent* event);

    std::string m_shownPath;
    CStatic m_picture;
    CStatic m_bandLine;
    CEdit m_details;
    CStatic m_modified;
    CStatic m_size;
    CStatic m_folder;
    CStatic m_created;
    UINT_PTR m_nHideTimer = 0;
    UINT_PTR m_nShowTimer = 0;
    QImage m_preview; // the picture's preview, released before the next one
    std::shared_ptr<PreviewCache> m_cache;
    TipPreviewWorker::Source m_source;
    std::unique_ptr<TipPreviewWorker> m_worker;
    std::unique_ptr<QObject> m_filter;
    widgetry::BandDrag m_drag;
    QPoint m_shownAtCursor; // a move that stays here is not the mouse moving onto the tip

    DECLARE_MESSAGE_MAP()
};
