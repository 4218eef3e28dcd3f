// The mediator of a map shown without sheet tabs: exactly one page map,
// shown by the document's first view.
#pragma once

#include "chartroom/INetMapMediator.h"

// Answers the mediator calls for one map pointer that SetMap stores and GetActiveNetMap returns,
// while the calls that insert, activate or remove pages do nothing.
class CExTopDoc;

class CExNetMapMediator : public INetMapMediator {
public:
    explicit CExNetMapMediator(CExTopDoc* doc) : m_pDoc(doc) {}

    void SetMap(canvas::CNetMap* map) {
        // Null is ignored, so a stored map can be replaced but not cleared through here.
        if (map)
            m_pMap = map;
    }

    void GetNetMaps(std::vector<canvas::CNetMap*>& maps) override;
    void GetPageWindows(std::vector<CWnd*>& windows) override;
    bool IsModified() override;
    bool NeedSaveDialog() override;
    canvas::CNetMap* GetActiveNetMap() override { return m_pMap; }
    CWnd* GetActivePageWindow() override;
    bool SavePages(bool zip, CProgressInfo* progress) override;
    bool LoadPages(const std::vector<std::string>& pageFiles, CProgressInfo* progress) override;
    void RemovePageViews() override {}
    // Null is the only result, so callers must test it before using the window.
    CWnd* InsertPage(int, const char*, bool) override { return nullptr; }
    void ActivatePage(int) override {}

private:
    canvas::CNetMap* m_pMap = nullptr;
    CExTopDoc* m_pDoc;
};
