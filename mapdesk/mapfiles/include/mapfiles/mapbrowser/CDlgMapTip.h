// The map tip: a small window that shows a map's or drawing's preview and
// file details while the mouse rests on it in the map browser.
#pragma once

#include "mfc/CDialog.h"

#include <QSize>

#include <memory>
#include <string>

class PreviewCache;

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

protected:
    std::string m_shownPath;
};
