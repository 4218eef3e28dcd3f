// Anchors of the procedure library: the root folders under which catalogs and
// procedures live. The anchor manager is the table of all of them; the
// built-in anchor holds the shipped procedures, which may not be changed.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <map>
#include <string>
#include <vector>

class TASKCORE_EXPORT QVPESAnchor {
public:
    QVPESAnchor() = default;
    QVPESAnchor(int id, const std::string& rootFolder, const std::string& name,
                const std::string& displayName, bool builtIn);

    // Stores the root folder without one trailing separator; refuses an empty path.
    bool SetPath(const std::string& rootFolder);
    void SetId(int id) { m_id = id; }
    void SetName(const std::string& name) { m_name = name; }
    void SetDisplayName(const std::string& name) { m_displayName = name; }
    void SetBuiltIn(bool builtIn) { m_builtIn = builtIn; }

    int GetId() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetDisplayName() const { return m_displayName; }
    bool IsBuiltIn() const { return m_builtIn; }

    // The root folder, with one "/" appended when `trailing` is set.
    std::string GetFullPath(bool trailing) const;
    // "quorvane<sep>KEY<sep>procedure" (or "lib"), optionally framed by separators.
    std::string GetProcedureInnerPath(char separator, bool leading, bool trailing) const;
    std::string GetLibInnerPath(char separator, bool leading, bool trailing) const;
    // Absolute procedure and library folders of this anchor.
    std::string GetProcedureFullPath(bool trailing) const;
    std::string GetLibFullPath(bool trailing) const;

    // Anchors are the same when their root folders are, ignoring case.
    bool operator==(const QVPESAnchor& other) const;

private:
    std::string GetTypeInnerPath(const char* folderWord, char separator, bool leading, bool trailing) const;
    std::string GetTypeFullPath(const char* folderWord, bool trailing) const;

    int m_id = 0;
    std::string m_rootFolder;
    bool m_builtIn = false;
    std::string m_name;
    std::string m_displayName;
};

class TASKCORE_EXPORT QVPESAnchorManager {
public:
    QVPESAnchorManager() = default;

    // Registers a copy of `anchor` or updates the stored anchor of its id; returns
    // the stored anchor (or the one already on that root folder), null when refused.
    QVPESAnchor* SetAnchor(const QVPESAnchor& anchor);
    QVPESAnchor* GetAnchorById(int id);
    const QVPESAnchor* GetAnchorById(int id) const;
    // The anchor whose root folder contains `path`; `rest` gets the part behind it.
    const QVPESAnchor* GetAnchorFromPath(const std::string& path) const;
    const QVPESAnchor* GetAnchorFromPath(const std::string& path, std::string& rest) const;
    std::vector<const QVPESAnchor*> GetAllAnchors() const;

    // When not 0 the library is restricted to that one anchor, which is then editable.
    void SetOnlyAnchorId(int id) { m_onlyAnchorId = id; }
    int GetOnlyAnchorId() const { return m_onlyAnchorId; }

private:
    std::map<int, QVPESAnchor> m_anchors;
    int m_nextAutoId = 100;
    int m_onlyAnchorId = 0;
};
