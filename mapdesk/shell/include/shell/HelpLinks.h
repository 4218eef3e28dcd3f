// The help and web links of the main frame: the feedback link's placeholders,
// the e-mail link, and which link texts from the settings may be handed to
// the desktop at all. A link from the settings is data, never a command
// line: only web and mail addresses and files of the installation open.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

struct FeedbackValues {
    std::string runModelFull; // {pd}
    std::string version;      // {ver}: major "." minor
    std::string productId;    // {pid}
    std::string loginInfo;    // {lid}; empty without a session
};

// Replaces "{pd}", "{ver}", "{pid}" and "{lid}", in that order, wherever
// each occurs.
std::string FillFeedbackLink(const std::string& text, const FeedbackValues& values);

// The e-mail text followed by " (", the product id and ")"; a bare address
// becomes a mailto: address.
std::string EmailLink(const std::string& email, const std::string& productId);

// What may be opened for a link text: an http, https or mailto address as it
// is, or a file (a plain path or a file: address; relative paths are taken
// in the system folder) that exists inside the system folder. Nothing for an
// empty text or anything else.
std::optional<std::string> OpenableLink(const std::string& link, const std::filesystem::path& systemFolder);

} // namespace shell
