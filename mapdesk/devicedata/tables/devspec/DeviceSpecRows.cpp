/*
 * Turns device specifications into list texts and CSV cells, reads them back from CSV text and
 * writes them to the store. An import runs ReadCsvSpecs first; CommandChanges then compares the
 * result with the stored specifications, and CommandQuestion words the differences as a question.
 * StoreCsvSpecs does the writing and leaves asking the question to its caller. Vendor and model
 * together identify a specification throughout, and the line number kept with a CSV record lets a
 * failed import point back into the file.
 */
#include "devicedata/DeviceSpecRows.h"

#include "corelib/CsvRecords.h"
#include "dataport/DeviceDataCsv.h"
#include "devicedata/DevSpecIds.h"

#include "corelib/QVDeviceFactory.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace devicedata::devspec {

namespace {

// The CLI commands of a record with their column titles.
std::vector<std::pair<const char*, const std::string*>> Commands(const SDeviceSpec& s) {
    // The order is fixed because CommandChanges pairs two of these lists by index. The pointers
    // lead into s, so the list must not outlive it.
    return {
        {"Retrieve configuration", &s.configCommand},   {"Retrieve route table", &s.routeTableCommand},
        {"Retrieve route count", &s.routeCountCommand}, {"Retrieve ARP table", &s.arpTableCommand},
        {"Retrieve MAC table", &s.macTableCommand},     {"Retrieve CDP table", &s.cdpTableCommand},
        {"Retrieve STP table", &s.stpTableCommand},     {"Stop paging", &s.stopPagingCommand},
        {"The command to exit", &s.exitCommand},        {"Enter the privilege mode", &s.privilegeCommand}};
}

// Vendor and model must both match exactly, case included. The result points into specs, so it no
// longer holds once that vector grows.
const SDeviceSpec* FindModel(const std::vector<SDeviceSpec>& specs, const SDeviceSpec& spec) {
    auto it = std::find_if(specs.begin(), specs.end(), [&](const SDeviceSpec& s) {
        return s.vendor == spec.vendor && s.model == spec.model;
    });
    return it == specs.end() ? nullptr : &*it;
}

} // namespace

std::string CutToCapacity(const std::string& text, size_t capacity) {
    return dataport::csvrecords::CutToCapacity(text, capacity);
}

std::string DeviceTypeName(int type) {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    return reg ? reg->GetDisplayName() : std::string();
}

// The reverse of DeviceTypeName, by a search through the registered types. The first type with
// that display name wins, and 0 stands for no match.
int DeviceTypeOfName(const std::string& name) {
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    for (int type : factory->GetSubTypes(-1, true)) {
        const QVDeviceTypeRegister* reg = factory->GetRegister(type);
        if (reg && reg->GetDisplayName() == name)
            return type;
    }
    return 0;
}

std::vector<std::string> ListTexts(const SDeviceSpec& s) {
    return {s.vendor,
            s.model,
            DeviceTypeName(s.deviceType),
            s.cpuOid,
            s.memoryOid,
            s.configCommand,
            s.routeTableCommand,
            s.routeCountCommand,
            s.arpTableCommand,
            s.macTableCommand,
            s.cdpTableCommand,
            s.stpTableCommand,
            s.stopPagingCommand,
            s.exitCommand,
            s.privilegeCommand,
            s.invalidCommandOutput,
            std::to_string(s.passwordInterval)};
}

std::vector<std::string> CsvCells(const SDeviceSpec& s) {
    std::vector<std::string> cells = ListTexts(s);
    // Cell 2 is the device type in the order of ListTexts. The list shows its display name, but
    // the CSV carries the number, so adding a text before it there means changing this index too.
    cells[2] = std::to_string(s.deviceType);
    return cells;
}

bool SpecFromCsvCells(const std::vector<std::string>& f, SDeviceSpec& s) {
    return dataport::csvrecords::SpecFromCsvCells(f, s);
}

std::vector<CsvSpec> ReadCsvSpecs(std::istream& in) {
    std::vector<CsvSpec> out;
    std::string text;
    int line = 0;
    int start = 1;
    while (csv::ReadCsvRecordText(in, text, &line)) {
        CsvSpec rec;
        rec.line = start;
        start = line + 1;
        // A record that does not convert is left out without an error. Its lines have been counted
        // by then, so the numbers of later records still fit the file.
        if (SpecFromCsvCells(csv::SplitCsvRecord(csv::TrimCsvRecordText(text)), rec.spec))
            out.push_back(std::move(rec));
    }
    return out;
}

std::vector<CommandChange> CommandChanges(const std::vector<CsvSpec>& incoming,
                                          const std::vector<SDeviceSpec>& stored) {
    std::vector<CommandChange> out;
    for (const CsvSpec& rec : incoming) {
        const SDeviceSpec* known = FindModel(stored, rec.spec);
        const auto now = Commands(rec.spec);
        for (size_t i = 0; i < now.size(); ++i) {
            const std::string& value = *now[i].second;
            // An empty command is not reported, even where it would replace a stored one. For a
            // model not yet stored, each command that is not empty counts as a change.
            if (value.empty() || (known && *Commands(*known)[i].second == value))
                continue;
            out.push_back({rec.spec.vendor, rec.spec.model, now[i].first, value});
        }
    }
    return out;
}

std::string CommandQuestion(const std::vector<CommandChange>& changes, size_t maxLines) {
    std::string list;
    for (size_t i = 0; i < changes.size() && i < maxLines; ++i) {
        const CommandChange& c = changes[i];
        list += c.vendor + " " + c.model + ", " + c.command + ": " + c.value + "\n";
    }
    // With 12 changes and maxLines 10, ten lines are listed and the closing line is given the
    // number 2.
    if (changes.size() > maxLines) {
        char more[64];
        std::snprintf(more, sizeof more, kMoreCommands, static_cast<int>(changes.size() - maxLines));
        list += more;
    }
    // The format's length plus the list's plus one for the terminator is enough room, as the list
    // takes the place of its placeholder. The resize then drops the unused zeros at the end.
    std::string text(std::string(kAskCommands).size() + list.size() + 1, '\0');
    std::snprintf(text.data(), text.size(), kAskCommands, list.c_str());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// Works on its own copy of the stored specifications and keeps it up to date, so a second record
// of the same vendor and model in one file becomes an update instead of another add.
ImportResult StoreCsvSpecs(KOMPlus& store, const std::vector<CsvSpec>& incoming,
                           std::vector<SDeviceSpec> stored) {
    ImportResult result;
    result.total = static_cast<int>(incoming.size());
    for (const CsvSpec& rec : incoming) {
        SDeviceSpec spec = rec.spec;
        bool ok = false;
        if (const SDeviceSpec* known = FindModel(stored, spec)) {
            // The file carries no id, so the stored one is taken over to make the update hit the
            // existing entry.
            spec.id = known->id;
            ok = store.UpdateDeviceSpec(spec);
            if (ok)
                stored[static_cast<size_t>(known - stored.data())] = spec;
        } else {
            ok = store.AddDeviceSpec(spec);
            if (ok)
                stored.push_back(spec);
        }
        // The first failure ends the import. Nothing is rolled back here: result.stored tells how
        // many records went in before it, and failedLine where to look in the file.
        if (!ok) {
            result.failedLine = rec.line;
            result.error = QVLastError::Instance()->GetLastErrorText();
            return result;
        }
        ++result.stored;
    }
    return result;
}

} // namespace devicedata::devspec
