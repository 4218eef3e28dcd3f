// The naming rule of procedures and catalog layers, and layered catalog names.
#include "taskcore/QVPESName.h"

#include "taskcore/QVPESAnchor.h"

#include "corelib/QVLastError.h"

#include <strings.h>

namespace taskcore {

// Checks procedure names and catalog layer names against one rule, and holds a catalog name in two
// forms: the list of layers and the text joined with backslashes. The setters run the check first
// and change the members only when it passes, so a refused name leaves the object as it was.
// Comparisons and the names without their head use the joined text, while folder paths are built
// from the layer list below the anchor's folder. An edit of a catalog name therefore has to change
// both forms together.
bool CheckPESName(const std::string& name) {
    if (name.empty()) {
        QVLastError::Instance()->SetQVError("The name cannot empty", -1);
        return false;
    }
    if (name.size() > 64) {
        QVLastError::Instance()->SetQVError("The name can not be longer than 64.", -1);
        return false;
    }
    for (char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            QVLastError::Instance()->SetQVError("The name can only contain letter, digital or underscore.",
                                                -1);
            return false;
        }
    }
    return true;
}

// The sign gives the order after folding case, so "Ab" and "aB" give 0. Both strings are read up
// to the first zero byte, which a checked name cannot contain.
int CompareNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str());
}

} // namespace taskcore

bool QVPESName::SetName(const std::string& name) {
    std::string ext;
    return SetName(name, ext);
}

// Splits at the last dot: "Scan.txt" gives the name "Scan" and the extension ".txt", dot included.
// Without a dot `ext` keeps what the caller put in it. "a.b.txt" is refused, because the remaining
// "a.b" still holds a dot.
bool QVPESName::SetName(const std::string& text, std::string& ext) {
    std::string base = text;
    const auto dot = text.rfind('.');
    if (dot != std::string::npos) {
        ext = text.substr(dot);
        base = text.substr(0, dot);
    }
    if (!taskcore::CheckPESName(base)) {
        return false;
    }
    m_name = base;
    return true;
}

bool QVPESName::operator==(const QVPESName& other) const {
    return taskcore::CompareNoCase(m_name, other.m_name) == 0;
}

bool QVPESName::operator<(const QVPESName& other) const {
    return taskcore::CompareNoCase(m_name, other.m_name) < 0;
}

QVPESCatalogName::QVPESCatalogName() : m_text("\\") {}

// The text starts as the root, so a refused name leaves a valid root catalog; the result of
// SetName is not passed on.
QVPESCatalogName::QVPESCatalogName(const std::string& text) : m_text("\\") {
    SetName(text);
}

bool QVPESCatalogName::CheckLayer(const std::string& layer) {
    return taskcore::CheckPESName(layer);
}

bool QVPESCatalogName::SetName(const std::string& text) {
    std::string fileName;
    return SetName(text, fileName);
}

bool QVPESCatalogName::SetName(const std::string& text, std::string& fileName) {
    std::string catalogText = text;
    const auto slash = text.rfind('\\');
    // The last piece counts as a file name only when there is both a dot and a backslash:
    // "\A\B\c.txt" gives the file "c.txt" and the catalog "\A\B".
    if (text.find('.') != std::string::npos && slash != std::string::npos) {
        fileName = text.substr(slash + 1);
        catalogText = text.substr(0, slash);
    }
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : catalogText) {
        if (c == '\\') {
            // Empty pieces are dropped, so leading, trailing and doubled backslashes do not
            // matter: "\A\\B\" gives the layers A and B.
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    for (const auto& layer : pieces) {
        if (!CheckLayer(layer)) {
            return false;
        }
    }
    // The text always starts with one backslash; with no layers it is just that, the root.
    std::string joined(1, '\\');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            joined.push_back('\\');
        }
        joined.append(pieces[i]);
    }
    m_layers = std::move(pieces);
    m_text = std::move(joined);
    return true;
}

bool QVPESCatalogName::SetLastName(const std::string& layer) {
    if (!CheckLayer(layer)) {
        return false;
    }
    // The root has no last layer to rename, and going on would add to the text without a layer
    // behind it.
    if (m_layers.empty()) {
        return false;
    }
    m_layers.back() = layer;
    // Keeps the text up to and including the last backslash: "\A\B" becomes "\A\", and the new
    // layer follows.
    m_text.erase(m_text.rfind('\\') + 1);
    m_text += layer;
    return true;
}

bool QVPESCatalogName::AddLayer(const std::string& layer) {
    if (!CheckLayer(layer)) {
        return false;
    }
    m_layers.push_back(layer);
    // The root text already ends with the separator; another one would give "\\A" instead of "\A".
    if (m_text != "\\") {
        m_text += "\\";
    }
    m_text += layer;
    return true;
}

std::string QVPESCatalogName::GetLastName() const {
    return m_layers.empty() ? std::string("\\") : m_layers.back();
}

std::string QVPESCatalogName::GetRemoveHeadName() const {
    return m_text.empty() ? std::string() : m_text.substr(1);
}

std::string QVPESCatalogName::GetRemoveHeadName(char separator) const {
    std::string name = GetRemoveHeadName();
    for (char& c : name) {
        if (c == '\\') {
            c = separator;
        }
    }
    return name;
}

std::string QVPESCatalogName::GetFullPath(const QVPESAnchor* anchor, bool trailing) const {
    if (anchor == nullptr) {
        return {};
    }
    std::string path = anchor->GetProcedureFullPath(false);
    if (path.empty()) {
        return {};
    }
    for (const auto& layer : m_layers) {
        path += '/';
        path += layer;
    }
    // The anchor's own folder, with no layers, gets the slash even when `trailing` is false.
    if (trailing || m_layers.empty()) {
        path += "/";
    }
    return path;
}

std::vector<std::string> QVPESCatalogName::GetFullPaths(const QVPESAnchor* anchor, bool trailing) const {
    std::vector<std::string> paths;
    if (anchor == nullptr) {
        return paths;
    }
    std::string path = anchor->GetProcedureFullPath(false);
    if (path.empty()) {
        return paths;
    }
    // The list runs from the anchor's folder down to the deepest layer, parents before children:
    // layers A and B give three paths.
    paths.push_back(trailing ? path + "/" : path);
    for (const auto& layer : m_layers) {
        path += '/';
        path += layer;
        paths.push_back(trailing ? path + "/" : path);
    }
    return paths;
}

bool QVPESCatalogName::operator==(const QVPESCatalogName& other) const {
    return taskcore::CompareNoCase(m_text, other.m_text) == 0;
}

bool QVPESCatalogName::operator<(const QVPESCatalogName& other) const {
    return taskcore::CompareNoCase(m_text, other.m_text) < 0;
}
