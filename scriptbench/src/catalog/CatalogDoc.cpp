// The catalog document: the tree is read from the catalog folders of every
// anchor (a name held by several anchors is one node); adding, removing and
// renaming keep the tree in step with what the pane did to the folders.
#include "scriptbench/CatalogDoc.h"

#include "corelib/EventDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CWinApp.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace scriptbench {

namespace {
// Catalogs nest no deeper than this (a guard against folder loops).
constexpr int kMaxDepth = 16;

// The local calendar day as text; its ten characters and the terminator fit in the 16 bytes.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
} // namespace

// Sets the parent link but does not enter the node in parent's children; the caller does that, as
// AddSubCatalogs shows.
CatalogNode::CatalogNode(std::string name_, CatalogNode* parent_, const QVGuid2& id_, QVPESCatalog catalog_)
    : id(id_), name(std::move(name_)), created(Today()), parent(parent_), catalog(std::move(catalog_)) {}

// A node owns its children, so deleting one frees the whole branch. Take a node out of its
// parent's list before deleting it, or the parent deletes it again.
CatalogNode::~CatalogNode() {
    for (CatalogNode* child : children)
        delete child;
}

// A missing anchor manager counts as success and leaves the document without a root, so users of
// the root must expect null.
bool CatalogDocSerializeFile::Read() {
    // Without the engine's anchors there is no library to show.
    if (!QVPyPGlobalSet::Instance()->GetQVPESAnchorManager())
        return true;
    auto root = std::make_unique<CatalogNode>("Catalog", nullptr, QVGuid2(), QVPESCatalog());
    AddSubCatalogs(root.get(), 0);
    m_doc->SetRoot(std::move(root));
    return true;
}

// Fills node recursively from its catalog's sub-catalogs. The root is read at depth 0 and the call
// at depth 15 still adds children, so 16 levels can exist below the root; the call at depth 16
// returns at once.
void CatalogDocSerializeFile::AddSubCatalogs(CatalogNode* node, int depth) {
    if (depth >= kMaxDepth)
        return;
    for (const QVPESCatalogName& sub : node->catalog.GetSubCatalogs()) {
        auto* child = new CatalogNode(sub.GetLastName(), node, QVGuid2(), QVPESCatalog(sub));
        node->children.push_back(child);
        AddSubCatalogs(child, depth + 1);
    }
}

CatalogDoc::CatalogDoc(const QVGuid2& id) : m_id(id) {
    m_fullName = QVFileSystem::GetSystemResourceFolder().string() + ".clg";
    Load();
}

CatalogDoc::~CatalogDoc() = default;

CatalogDoc* CatalogDoc::GetShared() {
    // Built on the first call, and the constructor already loads the tree; a caller that needs the
    // present state calls Load again.
    static CatalogDoc shared{QVGuid2(-1)};
    return &shared;
}

// Replaces the whole tree. CatalogNode pointers taken before this call are dead afterwards and
// must be fetched again.
bool CatalogDoc::Load() {
    Clear();
    CatalogDocSerializeFile reader(this);
    const bool ok = reader.Read();
    m_modified = false;
    return ok;
}

bool CatalogDoc::Save() {
    CatalogDocSerializeFile writer(this);
    // A failed write leaves m_modified as it was, so the change still counts as unsaved.
    if (!writer.Write())
        return false;
    m_modified = false;
    return true;
}

void CatalogDoc::Clear() {
    m_root.reset();
    m_name.clear();
}

// Depth-first search, parents before children; null when no node has the id.
CatalogNode* CatalogDoc::FindNode(const QVGuid2& id) const {
    if (!m_root)
        return nullptr;
    if (m_root->id == id)
        return m_root.get();
    // Children go on the stack in reverse so the first is popped first: for a root with A (holding
    // A1) and B, the order is A, A1, B.
    std::vector<CatalogNode*> stack(m_root->children.rbegin(), m_root->children.rend());
    while (!stack.empty()) {
        CatalogNode* node = stack.back();
        stack.pop_back();
        if (node->id == id)
            return node;
        stack.insert(stack.end(), node->children.rbegin(), node->children.rend());
    }
    return nullptr;
}

// The tree takes ownership of node. With a parent it joins that parent's children; without one it
// becomes the root and the former root is freed with its branch.
void CatalogDoc::AddCatalog(CatalogNode* node, CatalogNode* parent) {
    if (!node)
        return;
    m_modified = true;
    if (parent) {
        node->parent = parent;
        // A node already listed is not added twice, since the parent's destructor would then
        // delete it twice.
        if (std::find(parent->children.begin(), parent->children.end(), node) == parent->children.end())
            parent->children.push_back(node);
    } else if (node != m_root.get()) {
        node->parent = nullptr;
        m_root.reset(node);
    }
    Save();
}

// Unlinks the node, saves, publishes the removal, then frees the node with its whole branch.
// Subscribers get a record with the id and name, not the node, which is gone once this returns.
void CatalogDoc::RemoveCatalog(CatalogNode* node) {
    if (!node)
        return;
    m_modified = true;
    if (CatalogNode* parent = node->parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    }
    Save();
    CatalogRemovedRecord record;
    record.nodeId = node->id;
    std::strncpy(record.name, node->name.c_str(), sizeof record.name - 1);
    EventPublisher(this).DoAfter(kEventId, kCodeRemoved, &record);
    // The root is held by m_root and must be released through it; other nodes were unlinked above
    // and are deleted directly.
    if (node == m_root.get())
        m_root.reset();
    else
        delete node;
}

// The catalog itself is renamed first; if that fails, the tree, the modified flag and subscribers
// are left untouched.
bool CatalogDoc::RenameCatalog(CatalogNode* node, const std::string& name) {
    if (!node)
        return false;
    CWaitCursor wait;
    if (!node->catalog.Rename(name))
        return false;
    node->name = name;
    // The catalogs below now live under the new name too.
    std::vector<CatalogNode*> stack{node};
    while (!stack.empty()) {
        CatalogNode* at = stack.back();
        stack.pop_back();
        // Each child's catalog is derived from its parent's, so parents must be done first: with
        // A/B/C and A renamed to X, B is rebuilt from X, then C from the new B.
        for (CatalogNode* child : at->children) {
            child->catalog = QVPESCatalog(at->catalog.GetSub(child->name));
            stack.push_back(child);
        }
    }
    m_modified = true;
    Save();
    EventPublisher(this).DoAfter(kEventId, kCodeRenamed, node);
    return true;
}

} // namespace scriptbench
