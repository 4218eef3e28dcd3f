// The base document of a map: the open package with its pages, the current
// page map and the mediator through which the map's windows show the pages.
#pragma once

#include "chartroom/CMapPath.h"
#include "chartroom/MapPages.h"

#include "mfc/CDocument.h"

class INetMapMediator;

class CTopologyBaseDoc : public CDocument {
    DECLARE_DYNCREATE(CTopologyBaseDoc)
public:
    CTopologyBaseDoc();
    ~CTopologyBaseDoc() override;

    BOOL OnNewDocument() override;
    // Opens the package (or a single page file) at the path; a file that
    // cannot be read is refused and the document stays empty.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;

    // A new map of one page, saved to path on the first save.
    virtual BOOL InitialCreateMapData(canvas::CNetMap* map, LPCTSTR name);
    virtual void GetPageMaps(std::vector<canvas::CNetMap*>& maps);

    canvas::CNetMap* GetNetMap() const { return m_pNetMap; }
    void SetNetMap(canvas::CNetMap* map) { m_pNetMap = map; }
    INetMapMediator* GetNetMapMediator() const { return m_pMediator; }
    void SetNetMapMediator(INetMapMediator* mediator) { m_pMediator = mediator; }
    const chartroom::CMapPath& GetMapPath() const { return m_pages.GetMapPath(); }
    std::filesystem::path GetUnZipPath() const { return m_pages.GetMapPath().GetUnZipPath(); }
    chartroom::MapPages& GetPages() { return m_pages; }

    // The save steps: the page files and the package.
    virtual BOOL SavePre() { return TRUE; }
    virtual BOOL SaveAction();
    virtual void SavePost() {}

protected:
    chartroom::MapPages m_pages;
    canvas::CNetMap* m_pNetMap = nullptr;
    INetMapMediator* m_pMediator = nullptr;
};
