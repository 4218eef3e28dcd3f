// What following a note's hyperlink does, apart from any window: which kind
// of link it is, which parameter it reads, and whether the address or the
// file it names may be opened. Addresses open only as http, https or mailto;
// files and show-command folders only inside the page's own folders, so a
// map file from elsewhere cannot make the desktop run or show anything else.
#pragma once

#include "canvas/CDrawObject.h"
#include "corelib/FrameMessages.h"

#include <filesystem>
#include <string>

namespace maps {

// The link kinds a note carries.
enum HyperlinkKind : int {
    kLinkNone = -1,
    kLinkShowCommand = 0, // the show-command result named by the note's own fields
    kLinkShowResult = 1,  // a stored show-command result in a folder of the map's data
    kLinkAddress = 2,     // a web or mail address
    kLinkAttachment = 4,  // a file attached to the map or the page
    kLinkOneIpTable = 14, // the one-IP table of a subnet
};

// What to do for a link.
struct HyperlinkStep {
    enum Kind { Nothing, ShowCommandResult, OneIpTable, Open, Refuse };
    Kind kind = Nothing;
    // The result's folder, the subnet, the address or the file.
    std::string target;
    // For a show-command result.
    std::string device, command, time;
    // For a refusal: what the engineer is told.
    std::string refusal;
};

// What a drop of a hyperlink note carries: the page file it is meant for,
// the link's kind and text and its parameters.
struct HyperlinkNoteRecord {
    std::string mapFile;
    int kind = kLinkNone;
    std::string text;
    canvas::HyperlinkParams params;
};

// What message 0x4B2 asks the view to follow; lent by the sender around the
// sent message (LentFramePayload), so the view copies what it keeps.
struct HyperlinkRequest {
    canvas::HyperlinkParams params;
    int kind = kLinkNone;
    std::string text;
};
using HyperlinkRequestPayload = ValuePayload<0x484C4E4B, HyperlinkRequest>; // "HLNK"

class HyperlinkAction {
public:
    static constexpr const char* kKeyMapFolder = "MapFolderName";
    static constexpr const char* kKeyDevice = "DeviceName";
    static constexpr const char* kKeyCommand = "Cmd";
    static constexpr const char* kKeyTime = "ExecuteTime";
    static constexpr const char* kKeyAddress = "AdderssUrl";
    static constexpr const char* kKeyMapOrPage = "MapOrPage";
    static constexpr const char* kKeyAttachment = "AttachmentFile";
    static constexpr const char* kKeySubnet = "OneIpTableSubnet";
    // The title of the box that tells why a link did not open.
    static constexpr const char* kBoxTitle = "Ke";
    static constexpr const char* kBadAddress =
        "The address \"%s\" is not opened: a hyperlink opens only http, https and mailto addresses.";
    static constexpr const char* kBadMailField =
        "The address \"%s\" is not opened: a mail link may carry only to, cc, bcc, subject and body.";
    static constexpr const char* kNoAddress = "The hyperlink has no address.";
    static constexpr const char* kOutsideFile =
        "The attached file \"%s\" is not opened: it must be a file inside the map's folder.";
    static constexpr const char* kOutsideFolder =
        "The show-command folder \"%s\" is not opened: it must be a folder inside the map's data folder.";
    static constexpr const char* kFileNotFound = "The system cannot find the file specified.";

    // The value of a key (the pair's second text), def when it is missing.
    static std::string Value(const canvas::HyperlinkParams& params, const std::string& key,
                             const std::string& def = {});
    // A value with an at sign that does not begin with "mailto:" is a mail
    // address and gets the prefix.
    static std::string AddressOf(const std::string& value);
    // True for an http or https address with a host and a mailto address
    // with a recipient; anything else (file:, javascript:, a bare path, a
    // text that begins with "-") is refused.
    static bool IsOpenableAddress(const std::string& address);
    // Whether a mail link asks for a field beyond to, cc, bcc, subject and
    // body (a mail program could attach or fetch something for it).
    static bool HasForeignMailField(const std::string& address);
    // The path relative to folder, when it stays inside it: a relative path
    // without "..", whose resolved form (links followed) lies below the
    // folder's resolved form. False (and out empty) otherwise.
    static bool ResolveInside(const std::filesystem::path& folder, const std::string& relative,
                              std::filesystem::path& out);

    // The step for a kind-0 link of a page (its file pageFile): the note's
    // data folder below the page's map data folder.
    static HyperlinkStep ForShowCommand(const std::filesystem::path& pageFile, const std::string& dataFolder,
                                        const std::string& device, const std::string& command,
                                        const std::string& time);
    // The step for a link of another kind (1, 2, 4, 14; others do nothing).
    // An attachment's folder is created when missing.
    static HyperlinkStep For(const canvas::HyperlinkParams& params, int kind,
                             const std::filesystem::path& pageFile);
};

} // namespace maps
