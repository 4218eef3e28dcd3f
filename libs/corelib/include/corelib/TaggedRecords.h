// The records that numbered messages carry by pointer, shared by the program
// and the modules it loads. Each begins with a tag naming its kind, which
// notes the record as live with the window layer for as long as it lives, so
// the receiver looks a message's value up before it touches anything: a plain
// number, a record gone or one of another kind is dropped. Such messages come
// only from inside the process; the sender owns the record and the receiver
// neither keeps nor frees it. The program's own records are in
// centres/MessageRecords.h; every kind is numbered here, once.
#pragma once

#include "win32/PayloadRegistry.h"

#include <cstdint>

class PESLogEntity;

namespace records {

enum class RecordKind : std::uint32_t {
    DatasetRequest = 1,
    DeviceFileRequest,
    DeviceMenuRequest,
    PropertyPaneRequest,
    NoteRequest,
    RunLogEntity,
    MonitorId,
    DeviceList,
    DeviceRect,
    PathViewQuery, // unused: 0x425 carries registered records (propertypane::MapViewRequest)
    PathToShow,
};

// Every record's first member.
struct RecordTag {
    static constexpr std::uint32_t kMagic = 0x4D445243; // "MDRC"
    // The kind as the window layer's registry knows it: "MD" and the number.
    static constexpr std::uint32_t LiveKind(RecordKind k) {
        return 0x4D440000u | static_cast<std::uint32_t>(k);
    }
    explicit RecordTag(RecordKind k) : magic(kMagic), kind(k) { win32::NoteLiveRecord(this, LiveKind(k)); }
    RecordTag(const RecordTag& other) : magic(other.magic), kind(other.kind) {
        win32::NoteLiveRecord(this, LiveKind(kind));
    }
    RecordTag& operator=(const RecordTag&) = default; // same kind, same address
    ~RecordTag() { win32::ForgetLiveRecord(this); }
    std::uint32_t magic;
    RecordKind kind;
};

// The record of the given kind behind a message word, or null when the word
// is null, no live record, or one of another kind.
template <class T> T* RecordFrom(std::intptr_t word) {
    if (!win32::IsLiveRecord(static_cast<uintptr_t>(word), RecordTag::LiveKind(T::kKind)))
        return nullptr;
    auto* record = reinterpret_cast<T*>(word);
    // The tag noted its own address: it must be the record's.
    if (static_cast<const void*>(&record->tag) != static_cast<const void*>(record))
        return nullptr;
    return record;
}

// Message 1196: one entry of a finished run's log, sent by the studio's
// output view to the map.
struct RunLogEntityMessage {
    static constexpr RecordKind kKind = RecordKind::RunLogEntity;
    RecordTag tag{kKind};
    PESLogEntity* entity = nullptr;
};

} // namespace records
