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
    // One modified state for the whole map: any page changed, a page added,
    // deleted or renamed, or a map never saved under a name of its own.
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // Saves the map; a map that has no file of its own yet asks for a name.
    BOOL DoFileSave() override;
    // Asks for a new package path and saves the map there.
    BOOL DoFileSaveAs();

    // A new map of one page, saved to path on the first save.
    virtual BOOL InitialCreateMapData(canvas::CNetMap* map, LPCTSTR name);
    // The kind of the first page a new map gets (design unless a layer-2
    // map is asked for); set before InitialCreateMapData.
    void SetFirstPageType(int mapType) { m_firstPageType = mapType; }
    virtual void GetPageMaps(std::vector<canvas::CNetMap*>& maps);

    canvas::CNetMap* GetNetMap() const { return m_pNetMap; }
    void SetNetMap(canvas::CNetMap* map) { m_pNetMap = map; }
    INetMapMediator* GetNetMapMediator() const { return m_pMediator; }
    void SetNetMapMediator(INetMapMediator* mediator) { m_pMediator = mediator; }
    const chartroom::CMapPath& GetMapPath() const { return m_pages.GetMapPath(); }
    std::filesystem::path GetUnZipPath() const { return m_pages.GetMapPath().GetUnZipPath(); }
    chartroom::MapPages& GetPages() { return m_pages; }
    // The program starts this once the map is open: from then on the map's
    // folder is the document's to follow. Nothing on this platform changes
    // a map's files behind the document's back, so it only notes the start.
    void StartMonitorDir(int) { m_bMonitorDir = true; }
    bool IsMonitoringDir() const { return m_bMonitorDir; }

    // The save steps: asking for the package path (when the map needs one),
    // the page files and the package, and what follows a save.
    virtual BOOL SavePre();
    virtual BOOL SaveAction();
    virtual void SavePost() {}
    // Whether a save must first ask for a package path.
    virtual bool NeedSaveDialog();
    static constexpr const char* kMapFilter = "Map Files (*.map)|*.map||";

protected:
    // Keeps the frames' titles in step with the modified state.
    virtual void OnPagesChanged();

    chartroom::MapPages m_pages;
    int m_firstPageType = 1;
    canvas::CNetMap* m_pNetMap = nullptr;
    INetMapMediator* m_pMediator = nullptr;
    bool m_bMonitorDir = false;
};
