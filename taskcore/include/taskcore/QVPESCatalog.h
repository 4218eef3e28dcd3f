// One catalog of the procedure library: the union of the folders of the same
// name under every anchor, with the folder operations on its sub-catalogs.
#pragma once

#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESName.h"
#include "taskcore/TaskcoreExport.h"

#include <set>
#include <string>
#include <vector>

class TASKCORE_EXPORT QVPESCatalog {
public:
    QVPESCatalog() = default;
    explicit QVPESCatalog(const QVPESCatalogName& name) : m_name(name) {}

    void SetName(const QVPESCatalogName& name) { m_name = name; }
    const QVPESCatalogName& GetName() const { return m_name; }

    // Renames the last layer under every editable anchor (event 283/167).
    bool Rename(const std::string& newLastLayer);
    // Creates the sub-catalog's folders and "__init__.py" files (event 1303/80).
    bool CreateSub(const std::string& layer);
    // Deletes the sub-catalog under every anchor; refused when it exists under the
    // built-in anchor (event 1303/83).
    bool DeleteSub(const std::string& layer);
    // This name plus `layer`; the root catalog when the layer is not a valid name.
    QVPESCatalogName GetSub(const std::string& layer) const;
    std::set<QVPESCatalogName> GetSubCatalogs() const;
    std::vector<QVPESLocation> GetPESLocations() const;
    bool IsInBuiltIn() const;

private:
    QVPESCatalogName m_name;
};
