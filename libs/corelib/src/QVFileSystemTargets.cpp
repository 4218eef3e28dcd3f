// Which addresses and files a document may hand to the desktop opener.
#include "corelib/QVFileSystem.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace fs = std::filesystem;

// Decides whether an address may be opened and whether a file lies inside a folder.
// IsOpenableWebAddress accepts http and https with a host, and mailto with a recipient, for which
// it asks HasForeignMailField to find query fields outside a short list. ResolvedInside compares
// the paths after symbolic links are resolved and sets its output only on success.
bool QVFileSystem::HasForeignMailField(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    if (url.scheme().toLower() != "mailto")
        return false;
    for (const auto& [key, value] : QUrlQuery(url).queryItems()) {
        const QString field = key.toLower();
        if (field != "subject" && field != "body" && field != "cc" && field != "bcc" && field != "to")
            return true;
    }
    return false;
}

bool QVFileSystem::IsOpenableWebAddress(const std::string& address) {
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7F)
            return false;
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https")
        return !url.host().isEmpty();
    if (scheme == "mailto")
        return !url.path().isEmpty() && !url.path().startsWith('-') && !HasForeignMailField(address);
    return false;
}

bool QVFileSystem::ResolvedInside(const fs::path& folder, const fs::path& file, fs::path& out) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec || base.empty())
        return false;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    // With the base /a/b, the file /a/b/c gives c and passes. /a/x gives ../x and the folder
    // itself gives a dot, so both are refused.
    const fs::path inside = resolved.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..")
        return false;
    out = resolved;
    return true;
}
