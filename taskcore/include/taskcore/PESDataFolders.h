// Where a run finds retrieved device data: a first data folder and, when
// used, a second one, each read live or from files, and how long live data
// may be reused. A run task hands the same choice on to its task result.
#pragma once

#include <string>

class PESDataFolders {
public:
    void SetFirstDataFolder(const std::string& folder, bool live) {
        m_firstDataFolder = folder;
        m_firstLive = live;
    }
    std::string GetFirstDataFolder(bool& live) const {
        live = m_firstLive;
        return m_firstDataFolder;
    }
    void SetSecondDataFolder(bool use, const std::string& folder, bool live) {
        m_useSecond = use;
        m_secondDataFolder = folder;
        m_secondLive = live;
    }
    bool GetSecondDataFolder(std::string& folder, bool& live) const {
        folder = m_secondDataFolder;
        live = m_secondLive;
        return m_useSecond;
    }
    void SetLiveCacheSeconds(int seconds) { m_liveCacheSeconds = seconds; }
    int GetLiveCacheSeconds() const { return m_liveCacheSeconds; }
    // Takes over every setting of another.
    void SetDataFolders(const PESDataFolders& other) { *this = other; }

protected:
    std::string m_firstDataFolder;
    bool m_firstLive = true;
    bool m_useSecond = true;
    std::string m_secondDataFolder;
    bool m_secondLive = false;
    int m_liveCacheSeconds = 300;
};
