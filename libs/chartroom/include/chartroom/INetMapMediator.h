// How the map document and the rest of the program reach the pages of an
// open map: list them, activate one, add one, load and save them. The page
// container of a design map implements it, and so does the single-page
// mediator of frames without sheet tabs.
#pragma once

#include <string>
#include <vector>

class CWnd;
class CProgressInfo;
namespace canvas {
class CNetMap;
}

class INetMapMediator {
public:
    virtual ~INetMapMediator() = default;
    virtual void GetNetMaps(std::vector<canvas::CNetMap*>& maps) = 0;
    virtual void GetPageWindows(std::vector<CWnd*>& windows) = 0;
    virtual bool IsModified() = 0;
    virtual bool NeedSaveDialog() = 0;
    virtual canvas::CNetMap* GetActiveNetMap() = 0;
    virtual CWnd* GetActivePageWindow() = 0;
    virtual bool SavePages(bool zip, CProgressInfo* progress) = 0;
    virtual bool LoadPages(const std::vector<std::string>& pageFiles, CProgressInfo* progress) = 0;
    virtual void RemovePageViews() = 0;
    virtual CWnd* InsertPage(int mapType, const char* name, bool keepStatus) = 0;
    virtual void ActivatePageByName(const std::string& name) {}
    virtual void ActivatePageWindow(CWnd* page) {}
    virtual void ActivatePage(int index) = 0;
    virtual int SaveMapAs(const std::string& newName, const std::string& packagePath) { return 0; }
    virtual CWnd* GetCurrentMapNote() { return nullptr; }
    virtual void SetPageStateByMap(canvas::CNetMap* map, CProgressInfo* progress, bool showProgress) {}
    virtual void SetMasterPage(int index, CProgressInfo* progress, bool showProgress) {}
    virtual int ActivateFirstMasterPage() { return 0; }
    virtual bool IsMasterMap(canvas::CNetMap* map) { return false; }
    virtual bool IsMasterPage(int index) { return false; }
};
