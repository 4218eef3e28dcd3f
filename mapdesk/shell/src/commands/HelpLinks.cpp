// Link texts from the settings, checked before they reach the desktop.
#include "shell/HelpLinks.h"

#include "corelib/StrFormat.h"

#include <QString>
#include <QUrl>

namespace fs = std::filesystem;

namespace shell {

// Turns link texts from the settings into something the desktop can open. FillFeedbackLink and
// EmailLink build a text from given values, while OpenableLink decides whether a text may be
// opened and returns nothing when it may not. Web and mail links pass by their scheme; a file
// passes only when Inside places it below the system folder.
std::string FillFeedbackLink(const std::string& text, const FeedbackValues& values) {
    std::string link = StlHelper::replaceString(text, "{pd}", values.runModelFull);
    link = StlHelper::replaceString(link, "{ver}", values.version);
    link = StlHelper::replaceString(link, "{pid}", values.productId);
    return StlHelper::replaceString(link, "{lid}", values.loginInfo);
}

std::string EmailLink(const std::string& email, const std::string& productId) {
    // A bare address is a mail address to the desktop.
    const bool bare = email.find('@') != std::string::npos && email.find(':') == std::string::npos;
    return (bare ? "mailto:" : "") + email + " (" + productId + ")";
}

namespace {

// Compares whole path components after links and ".." are resolved, so /app/sys2/a is not inside
// /app/sys, which a plain text prefix test would accept.
bool Inside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec || d.empty())
        return false;
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty())
            continue; // a trailing separator
        if (fi == f.end() || *fi != *di)
            return false;
    }
    // For the folder itself no component is left at this point, so it does not count as inside.
    return fi != f.end();
}

} // namespace

std::optional<std::string> OpenableLink(const std::string& link, const fs::path& systemFolder) {
    const QString text = QString::fromStdString(link).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.isValid() ? url.scheme().toLower() : QString();
    if ((scheme == "http" || scheme == "https") && !url.host().isEmpty())
        return text.toStdString();
    if (scheme == "mailto" && !url.path().isEmpty())
        return text.toStdString();
    fs::path file;
    if (scheme == "file")
        file = url.toLocalFile().toStdString();
    else if (scheme.size() > 1) // another scheme; a one-letter "scheme" is a drive
        return std::nullopt;
    else
        file = text.toStdString();
    if (file.empty())
        return std::nullopt;
    // A relative path counts from the system folder, not from the process's working directory.
    if (file.is_relative())
        file = systemFolder / file;
    std::error_code ec;
    if (!Inside(file, systemFolder) || !fs::is_regular_file(file, ec))
        return std::nullopt;
    // The resolved path goes back, not the text as it was typed.
    return fs::weakly_canonical(file, ec).string();
}

} // namespace shell
