// The saved paths (D-routes) of a workspace: each a point-to-point path
// object with its two ends, their gateways, the direction, the map it was
// made on and who made it. The manager keeps them in the workspace folder's
// "paths.xml", written whole and atomically after every change.
#pragma once

#include "corelib/QVGuid2.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One end of a path as the engineer set it: an address and its mask, as
// dotted texts; both empty while the end is not set.
struct PathEndpoint {
    std::string address;
    std::string mask;
    bool IsSet() const { return !address.empty(); }
    bool operator==(const PathEndpoint&) const = default;
};

class PathletEntity {
public:
    // Document type of a path object, and the point-to-point kind.
    static constexpr int kDocumentType = 259;
    static constexpr int kPointToPoint = 1;
    // Directions: 1 and 2 one way each, 3 both ways.
    static constexpr int kBothWays = 3;

    const QVGuid2& GetGuid() const { return m_guid; }
    void SetGuid(const QVGuid2& guid) { m_guid = guid; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int getType() const { return m_type; }
    void setType(int type) { m_type = type; }

    const PathEndpoint& getSource() const { return m_source; }
    void setSource(const PathEndpoint& end) { m_source = end; }
    const PathEndpoint& getSourceGw() const { return m_sourceGw; }
    void setSourceGw(const PathEndpoint& end) { m_sourceGw = end; }
    const PathEndpoint& getDest() const { return m_dest; }
    void setDest(const PathEndpoint& end) { m_dest = end; }
    const PathEndpoint& getDestGw() const { return m_destGw; }
    void setDestGw(const PathEndpoint& end) { m_destGw = end; }
    // Both ends set: the path can be calculated.
    bool HasEnds() const { return m_source.IsSet() && m_dest.IsSet(); }

    int getPathDirection() const { return m_direction; }
    void setPathDirection(int direction) { m_direction = direction; }
    const QVGuid2& getMapId() const { return m_mapId; }
    void setMapId(const QVGuid2& id) { m_mapId = id; }
    const std::string& getCreator() const { return m_creator; }
    void setCreator(const std::string& user) { m_creator = user; }
    // The two texts the engineer gave the path's result.
    const std::string& GetFirstText() const { return m_text1; }
    const std::string& GetSecondText() const { return m_text2; }
    void SetTexts(const std::string& first, const std::string& second) {
        m_text1 = first;
        m_text2 = second;
    }

    bool operator==(const PathletEntity&) const = default;

private:
    QVGuid2 m_guid;
    std::string m_name;
    int m_type = kPointToPoint;
    PathEndpoint m_source, m_sourceGw, m_dest, m_destGw;
    int m_direction = kBothWays;
    QVGuid2 m_mapId;
    std::string m_creator;
    std::string m_text1, m_text2;
};

// Makes the end (source or destination) of a point-to-point path the
// address and its gateway; other kinds of path are left as they are.
void SetPathletEnd(PathletEntity& entity, bool source, const PathEndpoint& end, const PathEndpoint& gateway);

// What a deletion of a saved path (event 1284, code 83) carries as its
// second record: the path's workspace id in its fifth and sixth 32-bit words.
struct PathRemovedRecord {
    std::uint32_t head[4] = {};
    std::uint32_t idLow = 0;
    std::uint32_t idHigh = 0;
};

class PathletManager {
public:
    // Document-manager type of the path objects in a workspace.
    static constexpr int kManagerType = 1284;
    // What the manager announces on the event dispatcher: a stored path
    // that changed (259, code 165, the entity as first data) and one that
    // is deleted (1284, code 83, before and after, the 64-bit id as first
    // data and a PathRemovedRecord as second).
    static constexpr int kEventPathChanged = 259;
    static constexpr int kCodePathChanged = 165;
    static constexpr int kEventPathDeleted = 1284;
    static constexpr int kCodePathDeleted = 83;
    static constexpr const char* kFileName = "paths.xml";

    // The manager of the workspace in folder: what "paths.xml" there holds
    // (nothing when there is no such file; an unreadable file is kept aside
    // untouched and reported by LoadError).
    explicit PathletManager(std::filesystem::path folder);
    const std::string& LoadError() const { return m_loadError; }

    // A new path object of the kind, named "D-route N" (the first free N)
    // when the name is empty; stored at once. Null when it cannot be stored.
    PathletEntity* createPathlet(int type, const std::string& name);
    // The path object of the id, or null.
    PathletEntity* Find(const QVGuid2& guid);
    const std::vector<std::unique_ptr<PathletEntity>>& GetAll() const { return m_paths; }
    // Writes the changed object back and announces it; false (and the
    // reason in the last error) when the file cannot be written.
    bool Update(const PathletEntity& entity);
    // A saved path made from a drawn one: named (a free "D-route N" when
    // empty), both ends host addresses, on the map, by the user; stored.
    PathletEntity* createFromEnds(const std::string& name, const std::string& source, const std::string& dest,
                                  QVGuid2 mapId, const std::string& creator);
    // Removes it from the workspace, announced before and after; false when
    // there is none of that id or the file cannot be written.
    bool DeleteImmediately(const QVGuid2& guid);

    // The file's text for these objects, and the objects of a file's text
    // (false with error set on a malformed text).
    static std::string ToXml(const std::vector<std::unique_ptr<PathletEntity>>& paths);
    static bool FromXml(const std::string& text, std::vector<std::unique_ptr<PathletEntity>>& paths,
                        std::string& error);

private:
    bool Save();
    std::string FreeName() const;
    std::filesystem::path m_file;
    std::vector<std::unique_ptr<PathletEntity>> m_paths;
    std::string m_loadError;
};
