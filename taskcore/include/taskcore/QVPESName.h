// Validated names of the procedure library: one procedure or catalog layer
// (QVPESName) and a layered catalog name such as "\Routing\OSPF".
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <string>
#include <vector>

class QVPESAnchor;

namespace taskcore {
// Letters, digits and underscore, 1 to 64 characters. On failure the reason is
// set on the last-error object with code -1.
TASKCORE_EXPORT bool CheckPESName(const std::string& name);
// Case-insensitive byte comparison of two names (negative, 0, positive).
TASKCORE_EXPORT int CompareNoCase(const std::string& a, const std::string& b);
} // namespace taskcore

class TASKCORE_EXPORT QVPESName {
public:
    QVPESName() = default;
    explicit QVPESName(const std::string& name) { SetName(name); }

    bool SetName(const std::string& name);
    // Splits at the last '.'; `ext` receives the extension (".py"), the rest is checked.
    bool SetName(const std::string& text, std::string& ext);
    const std::string& GetName() const { return m_name; }

    bool operator==(const QVPESName& other) const;
    bool operator<(const QVPESName& other) const;

private:
    std::string m_name;
};

class TASKCORE_EXPORT QVPESCatalogName {
public:
    QVPESCatalogName();
    explicit QVPESCatalogName(const std::string& text);

    bool SetName(const std::string& text);
    // A text holding a file name after its last backslash (\A\x.py) hands it to `fileName`.
    bool SetName(const std::string& text, std::string& fileName);
    bool SetLastName(const std::string& layer);
    bool AddLayer(const std::string& layer);

    const std::string& GetName() const { return m_text; }
    const std::vector<std::string>& GetLayers() const { return m_layers; }
    bool IsRoot() const { return m_layers.empty(); }
    // The last layer, or "\" for the root.
    std::string GetLastName() const;
    // The text without its leading backslash ("Routing\OSPF").
    std::string GetRemoveHeadName() const;
    // The same with every backslash replaced by `separator` ("Routing.OSPF").
    std::string GetRemoveHeadName(char separator) const;

    // The catalog's folder under `anchor`; empty without an anchor.
    std::string GetFullPath(const QVPESAnchor* anchor, bool trailing) const;
    // The folders from the anchor's procedure folder down to the catalog's folder.
    std::vector<std::string> GetFullPaths(const QVPESAnchor* anchor, bool trailing) const;

    bool operator==(const QVPESCatalogName& other) const;
    bool operator!=(const QVPESCatalogName& other) const { return !(*this == other); }
    bool operator<(const QVPESCatalogName& other) const;

private:
    static bool CheckLayer(const std::string& layer);

    std::string m_text;
    std::vector<std::string> m_layers;
};
