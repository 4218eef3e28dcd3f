// The workspace's saved paths and their file "paths.xml".
#include "benchbase/PathletManager.h"

#include "StoreFile.h"
#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVLastError.h"

namespace {

// Writes nothing for an end with neither address nor mask; GetEnd turns the missing element back
// into an empty end. A mask without an address is still written, so it is not lost on reload.
void PutEnd(CMarkup& x, const char* tag, const PathEndpoint& end) {
    if (!end.IsSet() && end.mask.empty())
        return;
    x.AddChildElem(tag);
    x.SetChildAttrib("address", end.address);
    x.SetChildAttrib("mask", end.mask);
}

PathEndpoint GetEnd(CMarkup& x, const char* tag) {
    // The child search goes forward from the last position. Starting over each time lets the
    // elements stand in any order in the file.
    x.ResetChildPos();
    if (!x.FindChildElem(tag))
        return {};
    return {x.GetChildAttrib("address"), x.GetChildAttrib("mask")};
}

std::string ChildText(CMarkup& x, const char* tag) {
    x.ResetChildPos();
    return x.FindChildElem(tag) ? x.GetChildData() : std::string();
}

} // namespace

void SetPathletEnd(PathletEntity& entity, bool source, const PathEndpoint& end, const PathEndpoint& gateway) {
    if (entity.getType() != PathletEntity::kPointToPoint)
        return;
    if (source) {
        entity.setSource(end);
        entity.setSourceGw(gateway);
    } else {
        entity.setDest(end);
        entity.setDestGw(gateway);
    }
}

PathletManager::PathletManager(std::filesystem::path folder) : m_file(std::move(folder) / kFileName) {
    // FromXml adds paths as it reads, so a text that fails at its third path has already left two
    // in m_paths. They are cleared so that a partly read list is never taken for the whole.
    if (!benchbase_detail::LoadStoreFile(
            m_file, [&](const std::string& text) { return FromXml(text, m_paths, m_loadError); }))
        m_paths.clear();
}

// Tries numbers from 1 until one is unused, so gaps are filled: with "D-route 1" and "D-route 3"
// present, the result is "D-route 2". The comparison is exact, including case.
std::string PathletManager::FreeName() const {
    for (int n = 1;; ++n) {
        const std::string name = "D-route " + std::to_string(n);
        bool taken = false;
        for (const auto& p : m_paths)
            taken = taken || p->GetName() == name;
        if (!taken)
            return name;
    }
}

PathletEntity* PathletManager::createPathlet(int type, const std::string& name) {
    auto entity = std::make_unique<PathletEntity>();
    entity->SetGuid(QVGuid2::GenerateGuid());
    entity->setType(type);
    // The free name is sought before the new object joins m_paths. A name given by the caller is
    // taken as it is, even if another path has it.
    entity->SetName(name.empty() ? FreeName() : name);
    m_paths.push_back(std::move(entity));
    if (!Save()) {
        // The list goes back to what the file still holds, so a path that was not stored is not
        // left in memory.
        m_paths.pop_back();
        return nullptr;
    }
    // The list holds pointers to the objects, so this address stays valid while other paths are
    // added, until this path is deleted.
    return m_paths.back().get();
}

PathletEntity* PathletManager::createFromEnds(const std::string& name, const std::string& source,
                                              const std::string& dest, QVGuid2 mapId,
                                              const std::string& creator) {
    PathletEntity* entity = createPathlet(PathletEntity::kPointToPoint, name);
    if (!entity)
        return nullptr;
    // The ends are filled in on a copy, because Update takes the stored object as the state to
    // return to when the write fails.
    PathletEntity filled = *entity;
    filled.setSource({source, "255.255.255.255"});
    filled.setDest({dest, "255.255.255.255"});
    filled.setMapId(mapId);
    filled.setCreator(creator);
    if (!Update(filled)) {
        // createPathlet has already stored the bare path, so it must be taken out again when its
        // details cannot be saved.
        DeleteImmediately(filled.GetGuid());
        return nullptr;
    }
    return Find(filled.GetGuid());
}

PathletEntity* PathletManager::Find(const QVGuid2& guid) {
    if (!guid.IsValid())
        return nullptr;
    for (const auto& p : m_paths)
        if (p->GetGuid() == guid)
            return p.get();
    return nullptr;
}

// Copies the given values over the stored object, found by guid, so pointers handed out earlier
// stay valid and see the change. Listeners are told only after the file is written, and are given
// the stored object, not the caller's.
bool PathletManager::Update(const PathletEntity& entity) {
    PathletEntity* stored = Find(entity.GetGuid());
    if (!stored)
        return SetQVErrorFalse("The path \"" + entity.GetName() + "\" is not in the workspace.");
    const PathletEntity before = *stored;
    *stored = entity;
    if (!Save()) {
        *stored = before;
        return false;
    }
    EventDispatcher::Instance()->DoAfter(kEventPathChanged, kCodePathChanged, this, stored);
    return true;
}

bool PathletManager::DeleteImmediately(const QVGuid2& guid) {
    for (auto it = m_paths.begin(); it != m_paths.end(); ++it)
        if ((*it)->GetGuid() == guid) {
            // The id and the record are locals passed by address, so listeners must copy what they
            // want to keep.
            std::uint64_t id = guid.GetValue();
            PathRemovedRecord record;
            // The id is split into its lower and upper 32 bits: 0x0000000500000007 gives idLow 7
            // and idHigh 5.
            record.idLow = static_cast<std::uint32_t>(id);
            record.idHigh = static_cast<std::uint32_t>(id >> 32);
            EventDispatcher& events = *EventDispatcher::Instance();
            // The path is still in the list at this point, so a listener can look it up with Find.
            // The iterator is in use across the call, so listeners must not add or remove paths
            // here.
            events.DoBefore(kEventPathDeleted, kCodePathDeleted, this, &id, &record);
            std::unique_ptr<PathletEntity> gone = std::move(*it);
            m_paths.erase(it);
            if (!Save()) {
                m_paths.insert(m_paths.begin(), std::move(gone));
                return false;
            }
            events.DoAfter(kEventPathDeleted, kCodePathDeleted, this, &id, &record);
            return true;
        }
    return false;
}

bool PathletManager::Save() {
    if (!WriteFileAtomic(m_file, ToXml(m_paths)))
        return SetQVErrorFalse("Cannot write the workspace's paths to \"" + m_file.string() + "\".");
    return true;
}

std::string PathletManager::ToXml(const std::vector<std::unique_ptr<PathletEntity>>& paths) {
    CMarkup x;
    x.AddElem("Paths");
    x.SetAttrib("version", 1);
    x.IntoElem();
    // The elements follow the order of the list, so the paths come back from the file in the same
    // order.
    for (const auto& p : paths) {
        x.AddElem("Path");
        x.SetAttrib("id", p->GetGuid().ToString());
        x.SetAttrib("name", p->GetName());
        x.SetAttrib("type", p->getType());
        x.SetAttrib("direction", p->getPathDirection());
        x.SetAttrib("map", p->getMapId().ToString());
        x.SetAttrib("creator", p->getCreator());
        PutEnd(x, "Source", p->getSource());
        PutEnd(x, "SourceGateway", p->getSourceGw());
        PutEnd(x, "Destination", p->getDest());
        PutEnd(x, "DestinationGateway", p->getDestGw());
        if (!p->GetFirstText().empty())
            x.AddChildElem("FirstText", p->GetFirstText());
        if (!p->GetSecondText().empty())
            x.AddChildElem("SecondText", p->GetSecondText());
    }
    x.OutOfElem();
    return x.GetDoc();
}

// Appends to paths and stops at the first bad entry with error set; entries read before it stay in
// the list, and the caller has to discard them.
bool PathletManager::FromXml(const std::string& text, std::vector<std::unique_ptr<PathletEntity>>& paths,
                             std::string& error) {
    CMarkup x;
    if (!x.SetDoc(text) || !x.FindElem("Paths")) {
        error = "The workspace's path file is not a path list.";
        return false;
    }
    x.IntoElem();
    while (x.FindElem("Path")) {
        auto p = std::make_unique<PathletEntity>();
        QVGuid2 id, map;
        // An id is required because Find and Update know a path by nothing else.
        if (!id.FromString(x.GetAttrib("id")) || !id.IsValid()) {
            error = "A path of the workspace's path file has no valid id.";
            return false;
        }
        p->SetGuid(id);
        p->SetName(x.GetAttrib("name"));
        // std::stoi throws on an empty, non-numeric or too large text, so a missing attribute ends
        // here as well.
        try {
            p->setType(std::stoi(x.GetAttrib("type")));
            p->setPathDirection(std::stoi(x.GetAttrib("direction")));
        } catch (const std::exception&) {
            error = "The path \"" + p->GetName() + "\" has no valid type or direction.";
            return false;
        }
        // Unlike the id, the map is optional: when its text cannot be read the path keeps a
        // default map id.
        if (map.FromString(x.GetAttrib("map")))
            p->setMapId(map);
        p->setCreator(x.GetAttrib("creator"));
        p->setSource(GetEnd(x, "Source"));
        p->setSourceGw(GetEnd(x, "SourceGateway"));
        p->setDest(GetEnd(x, "Destination"));
        p->setDestGw(GetEnd(x, "DestinationGateway"));
        const std::string first = ChildText(x, "FirstText");
        p->SetTexts(first, ChildText(x, "SecondText"));
        paths.push_back(std::move(p));
    }
    return true;
}
