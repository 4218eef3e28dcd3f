// The documents of a map on the program's side: CTopologyDoc for design maps
// in their tabbed page view, CExTopDoc for frames that show a single page
// (previews, hidden frames that render a map).
#pragma once

#include "chartroom/CTopologyBaseDoc.h"

#include <memory>

class CExNetMapMediator;

constexpr const char* kMapNotFoundSuffix = " was not found.";
constexpr const char* kSaveFailed = "The map cannot be saved.";
constexpr const char* kDiscoveringText = "The system is discovering devices, please wait.";

// Whether the workspace a map is operated under can be let go now: its data
// must not be in use and no discovery may be running (which says so).
bool CanReleaseMapWorkspace();

class CTopologyDoc : public CTopologyBaseDoc {
    DECLARE_DYNCREATE(CTopologyDoc)
public:
    CTopologyDoc();
    ~CTopologyDoc() override;

    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    BOOL InitialCreateMapData(canvas::CNetMap* map, LPCTSTR name) override;
    void GetPageMaps(std::vector<canvas::CNetMap*>& maps) override;
    BOOL SaveAction() override;
    virtual bool EnablePanZoomBar() const { return false; }

    // Saves the map under a new package path.
    void SaveAs(LPCTSTR path, BOOL flag);

protected:
    bool OpenMap(LPCTSTR path);
    // The mediator part of the document's first view, when it has one.
    INetMapMediator* FirstViewMediator() const;
};

class CExTopDoc : public CTopologyDoc {
    DECLARE_DYNCREATE(CExTopDoc)
public:
    CExTopDoc();
    ~CExTopDoc() override;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    BOOL CanCloseFrame(CFrameWnd*) override { return TRUE; }
    BOOL InitialCreateMapData(canvas::CNetMap* map, LPCTSTR name) override;
    bool EnablePanZoomBar() const override { return true; }

    bool SetOpenInPlace(bool inPlace) {
        m_bOpenInPlace = inPlace;
        return true;
    }
    void EnableAutoDelete() { m_bAutoDelete = TRUE; }
    // An empty first page in a temporary folder; null when a map is there.
    canvas::CNetMap* CreateFirstPage(LPCTSTR path, int mapType);
    CExNetMapMediator* GetSinglePageMediator() const { return m_ownMediator.get(); }

private:
    void FreeMediator();
    bool m_bOpenInPlace = false;
    std::unique_ptr<CExNetMapMediator> m_ownMediator;
};
