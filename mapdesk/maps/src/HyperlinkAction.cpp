// The decisions behind following a note's hyperlink; the map view carries
// them out (CTopologyViewHyperlinks.cpp).
#include "maps/HyperlinkAction.h"

#include "canvas/CDGraphFileSystem.h"
#include "corelib/Pathname.h"
#include "corelib/QVFileSystem.h"

#include <QString>

#include <cstdio>
#include <system_error>

namespace maps {

namespace fs = std::filesystem;

namespace {

// Runs snprintf twice, first to measure and then to fill. The pattern may use one string argument
// at most; if measuring fails, the result is an empty text.
std::string Format(const char* pattern, const std::string& value) {
    const int size = std::snprintf(nullptr, 0, pattern, value.c_str());
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    // The extra byte is for the terminating null, which lands on the string's own terminator.
    std::snprintf(out.data(), out.size() + 1, pattern, value.c_str());
    return out;
}

HyperlinkStep Refusal(const char* pattern, const std::string& value) {
    HyperlinkStep step;
    step.kind = HyperlinkStep::Refuse;
    step.refusal = Format(pattern, value);
    return step;
}

// The error_code form does not throw for a path that cannot be examined; such a path counts as
// absent.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

} // namespace

// def stands in only for a missing key; a key stored with an empty value gives the empty text.
std::string HyperlinkAction::Value(const canvas::HyperlinkParams& params, const std::string& key,
                                   const std::string& def) {
    const auto it = params.find(key);
    return it == params.end() ? def : it->second.second;
}

// "name@host" becomes "mailto:name@host". A value without an @, or one that already starts with
// the prefix in lower case, comes back unchanged.
std::string HyperlinkAction::AddressOf(const std::string& value) {
    if (value.find('@') != std::string::npos && value.rfind("mailto:", 0) != 0)
        return "mailto:" + value;
    return value;
}

bool HyperlinkAction::IsOpenableAddress(const std::string& address) {
    return QVFileSystem::IsOpenableWebAddress(address);
}

bool HyperlinkAction::HasForeignMailField(const std::string& address) {
    return QVFileSystem::HasForeignMailField(address);
}

// Works in two stages: the text of the relative path is checked first, then the joined path is
// resolved on disk. out is emptied at the start, so a refusal by the text checks leaves no old
// path in it.
bool HyperlinkAction::ResolveInside(const fs::path& folder, const std::string& relative, fs::path& out) {
    out.clear();
    const fs::path rel(relative);
    // Joining such a path with / could replace part or all of folder. On Windows "C:x" is not
    // absolute but has a root name, which is why the three tests stand side by side.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return false;
    // Refused wherever it stands, so "a/../b" fails even though it would end up inside the folder.
    for (const fs::path& part : rel)
        if (part == "..")
            return false;
    // Links on the way are followed, so a link that points out of the
    // folder does not count as inside it.
    return QVFileSystem::ResolvedInside(folder, folder / rel, out);
}

HyperlinkStep HyperlinkAction::ForShowCommand(const fs::path& pageFile, const std::string& dataFolder,
                                              const std::string& device, const std::string& command,
                                              const std::string& time) {
    const fs::path base = canvas::CDGraphFileSystem(pageFile).GetMapDataFolder(false);
    fs::path folder = base;
    // An empty dataFolder means the map's data folder itself. Unlike the show-result case in For,
    // this does not test whether the folder exists.
    if (!dataFolder.empty() && !ResolveInside(base, dataFolder, folder))
        return Refusal(kOutsideFolder, dataFolder);
    HyperlinkStep step;
    step.kind = HyperlinkStep::ShowCommandResult;
    step.target = folder.string();
    step.device = device;
    step.command = command;
    step.time = time;
    return step;
}

// Only decides: the returned step carries either what to do or the refusal text. A kind that is
// not handled, or a result folder that is absent, returns the step as it was constructed.
HyperlinkStep HyperlinkAction::For(const canvas::HyperlinkParams& params, int kind,
                                   const fs::path& pageFile) {
    HyperlinkStep step;
    switch (kind) {
    case kLinkShowResult: {
        const fs::path base = canvas::CDGraphFileSystem(pageFile).GetMapDataFolder(false);
        const std::string name = Value(params, kKeyMapFolder);
        bool refused = false;
        // The folder may have been stored under its name or its file-name form.
        for (const std::string& candidate :
             {name, Pathname::transToFileName(name), Pathname::transFromFileName(name)}) {
            fs::path folder;
            if (!ResolveInside(base, candidate, folder)) {
                // A refused form does not end the search, since a later form may still resolve to
                // an existing folder. An empty candidate is no attempt to lead outside and is not
                // counted.
                refused = refused || !candidate.empty();
                continue;
            }
            if (!Exists(folder))
                continue;
            step.kind = HyperlinkStep::ShowCommandResult;
            step.target = folder.string();
            step.device = Value(params, kKeyDevice);
            step.command = Value(params, kKeyCommand);
            step.time = Value(params, kKeyTime);
            return step;
        }
        // A folder that is not there is no fault; one that leads out is.
        return refused ? Refusal(kOutsideFolder, name) : step;
    }
    case kLinkOneIpTable:
        step.kind = HyperlinkStep::OneIpTable;
        step.target = params.empty() ? std::string() : Value(params, kKeySubnet);
        return step;
    case kLinkAddress: {
        const std::string address = params.empty() ? std::string() : AddressOf(Value(params, kKeyAddress));
        // Tested before the openable check so that a link with nothing stored gets its own
        // message.
        if (address.empty())
            return Refusal(kNoAddress, address);
        if (!IsOpenableAddress(address))
            return Refusal(HasForeignMailField(address) ? kBadMailField : kBadAddress, address);
        step.kind = HyperlinkStep::Open;
        step.target = address;
        return step;
    }
    case kLinkAttachment: {
        // A link without this key counts as "1". Only "0" selects the first folder below; any
        // other value selects the second.
        const std::string mapOrPage = params.empty() ? "1" : Value(params, kKeyMapOrPage, "1");
        const std::string file = params.empty() ? std::string() : Value(params, kKeyAttachment);
        const canvas::CDGraphFileSystem files(pageFile);
        const fs::path folder =
            mapOrPage == "0" ? files.GetExtDocFolder(true) : files.GetSub_ExtDocFolder(true);
        if (!Exists(folder))
            Pathname::mkdirHier(folder.string());
        fs::path path;
        // The containment test comes before the existence test, so nothing outside the folder is
        // looked up. An empty file name is refused here too, because ResolveInside rejects empty
        // text.
        if (!ResolveInside(folder, file, path))
            return Refusal(kOutsideFile, file);
        if (!Exists(path))
            return Refusal(kFileNotFound, file);
        // Every kind of file, ".net" and the map files included, goes to the
        // desktop's opener by its path; none is handed to a program by name.
        step.kind = HyperlinkStep::Open;
        step.target = path.string();
        return step;
    }
    default:
        return step;
    }
}

} // namespace maps
