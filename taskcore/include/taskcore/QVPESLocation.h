// Where a procedure lives (anchor, catalog, name, type) and the file-level
// operations on it: save, save as, rename and remove, each announced on the
// event dispatcher before (subscribers may refuse) and after the change.
#pragma once

#include "taskcore/QVPESName.h"
#include "taskcore/TaskcoreExport.h"

#include <cstddef>
#include <string>
#include <vector>

class CMarkup;
class QVPESAnchor;

enum enumQVPESType : int {
    enumQVPESTypeProcedure = 0,
    enumQVPESTypeComponent = 1,
};

class TASKCORE_EXPORT QVPESLocation {
public:
    QVPESLocation() = default;
    QVPESLocation(const QVPESLocation&) = default;
    QVPESLocation& operator=(const QVPESLocation&) = default;
    ~QVPESLocation() = default;

    // Looks the id up in the global set's anchor manager; unknown ids store null.
    void SetAnchorId(int id);
    void SetAnchor(const QVPESAnchor* anchor) { m_anchor = anchor; }
    const QVPESAnchor* GetAnchor() const { return m_anchor; }
    void SetCatalogName(const QVPESCatalogName& name) { m_catalog = name; }
    const QVPESCatalogName& GetCatalogName() const { return m_catalog; }
    void SetName(const QVPESName& name) { m_name = name; }
    const QVPESName& GetName() const { return m_name; }
    void SetType(enumQVPESType type) { m_type = type; }
    enumQVPESType GetType() const { return m_type; }

    // "NAME.py" sets type 0, "NAME.qvpc" type 1; anything else is refused.
    bool SetFileName(const std::string& fileName);
    std::string GetFileName() const;
    // The catalog folder under the anchor, with a trailing "/"; empty without anchor.
    std::string GetFolderPath() const;
    std::string GetFilePath() const;
    std::string GetDocFilePath() const;

    bool IsValid() const;
    bool FileIsValid() const;
    bool IsInBuiltIn() const;

    // "\Routing\OSPF\Check": the display form.
    std::string GetFullNameFromCatalog() const;
    // The path from the anchor root with `separator` between the parts; with '.'
    // the module name (quorvane.local.procedure.Routing.OSPF.Check).
    std::string GetFullNameFromAnchor(char separator) const;

    // The four elements "AnchorId", "catalog_name", "pes_name", "pes_type" at the
    // current level of `xml`.
    bool LoadFromXml(CMarkup& xml);
    bool SaveToXml(CMarkup& xml) const;

    bool SaveFile(const char* data, std::size_t length);
    bool SaveDocFile(const char* data, std::size_t length);
    // Copies every existing file of this procedure to `target`; never overwrites
    // an existing target file.
    bool SaveAs(const QVPESLocation& target);
    // Renames all files; refuses when a file of the new name exists.
    bool RenameFile(const QVPESName& newName);
    bool RemoveFile();

    // Same anchor, catalog and name (both ignoring case); the type is not compared.
    bool operator==(const QVPESLocation& other) const;
    bool operator!=(const QVPESLocation& other) const { return !(*this == other); }
    bool operator<(const QVPESLocation& other) const;

    // The extensions of the type (".py", ".doc"[, ".qvpc"]) and the full paths of
    // the procedure's files in that order.
    std::vector<std::string> GetAllFileExts() const;
    std::vector<std::string> GetAllFiles() const;

private:
    const QVPESAnchor* m_anchor = nullptr;
    QVPESCatalogName m_catalog;
    QVPESName m_name;
    enumQVPESType m_type = enumQVPESTypeProcedure;
};
