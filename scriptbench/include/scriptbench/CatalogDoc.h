// The catalog document: the tree of the procedure library's catalogs that
// every catalog view shows. It holds no content of its own: each load
// rebuilds the tree from the catalog folders of all anchors; procedures are
// not read here (the views load them per catalog when it opens).
#pragma once

#include "corelib/QVGuid2.h"
#include "taskcore/QVPESCatalog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scriptbench {

// One catalog of the tree.
struct CatalogNode {
    // The node's children are released with it.
    CatalogNode(std::string name, CatalogNode* parent, const QVGuid2& id, QVPESCatalog catalog = {});
    ~CatalogNode();
    CatalogNode(const CatalogNode&) = delete;
    CatalogNode& operator=(const CatalogNode&) = delete;

    QVGuid2 id;          // 0 for catalogs read from disk, a new id for those made in the pane
    std::string name;    // the catalog's last layer ("Catalog" for the root)
    std::string created; // the local date the record was made, "%Y-%m-%d"
    CatalogNode* parent = nullptr;
    std::vector<CatalogNode*> children; // owned, in the order added
    QVPESCatalog catalog;               // named with the full layered name
};

// What the document publishes when a catalog is removed (code 83).
struct CatalogRemovedRecord {
    QVGuid2 first;
    QVGuid2 second;
    QVGuid2 nodeId;
    std::int32_t unused = 0;
    char name[256] = {};
};

class CatalogDoc;

// Reads the tree from the library and writes nothing.
class CatalogDocSerializeFile {
public:
    explicit CatalogDocSerializeFile(CatalogDoc* doc) : m_doc(doc) {}
    bool Read();
    bool Write() { return true; }

private:
    void AddSubCatalogs(CatalogNode* node, int depth);
    CatalogDoc* m_doc;
};

class CatalogDoc {
public:
    // The event id the document publishes on, its sender the document.
    static constexpr int kEventId = 1303;
    static constexpr int kCodeRemoved = 83;
    static constexpr int kCodeRenamed = 167;

    // Builds the document and loads it (reads the library).
    explicit CatalogDoc(const QVGuid2& id);
    ~CatalogDoc();
    CatalogDoc(const CatalogDoc&) = delete;
    CatalogDoc& operator=(const CatalogDoc&) = delete;

    // The process-wide document, made on first use.
    static CatalogDoc* GetShared();

    // Drops the tree and reads it again from the library.
    bool Load();
    // Nothing is written; the modified flag is cleared.
    bool Save();
    void Clear();

    CatalogNode* GetRoot() const { return m_root.get(); }
    // Depth first from the root; nodes read from disk carry 0, so 0 finds the root.
    CatalogNode* FindNode(const QVGuid2& id) const;
    // Links a node whose folder the caller has made under the parent (the
    // root when there is no parent); the document takes it.
    void AddCatalog(CatalogNode* node, CatalogNode* parent);
    // Unlinks and releases a node whose folder the caller has deleted;
    // publishes code 83 with its id and name.
    void RemoveCatalog(CatalogNode* node);
    // Renames the catalog's folders through the engine; on success the node
    // takes the name and code 167 is published. False on any refusal (the
    // engine keeps its reason as the last error).
    bool RenameCatalog(CatalogNode* node, const std::string& name);

    const QVGuid2& GetId() const { return m_id; }
    const std::string& GetFullName() const { return m_fullName; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    bool IsModified() const { return m_modified; }

private:
    friend class CatalogDocSerializeFile;
    void SetRoot(std::unique_ptr<CatalogNode> root) { m_root = std::move(root); }

    QVGuid2 m_id;
    std::string m_name;
    std::string m_fullName;
    int m_status = 0;
    bool m_modified = false;
    std::unique_ptr<CatalogNode> m_root;
};

} // namespace scriptbench
