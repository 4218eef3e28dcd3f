// Vendor-and-model icons filed in the workspace folder, and the maps' source
// of device pictures that uses them.
#include "devicedata/VendorModelIcons.h"

#include "benchbase/Baseline.h"
#include "canvas/CSymbolManager.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cctype>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace devicedata::vendormodel {

namespace {

constexpr const char* kIconFolder = "VendorModelIcons";

// A text as one file-name part: letters and digits stay, the rest as %XX.
std::string FilePart(const std::string& text) {
    // Hyphen and underscore stay as well. The percent sign is itself escaped, so two different
    // texts never give the same name. A slash becomes %2F and a dot %2E, so a text cannot add a
    // folder level.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Lower(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        out += static_cast<char>(std::tolower(c));
    return out;
}

// Strips spaces and tabs at both ends; a text made of nothing else gives an empty string.
std::string Trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Empty when no workspace is open. Callers test for that before they build a path on it.
fs::path IconRoot() {
    const fs::path ws = QVFileSystem::GetCurrentBaselineFolder();
    return ws.empty() ? fs::path() : ws / kIconFolder;
}

// What the maps' source found: a device's image file by name, and the images
// scaled to the sizes drawn. GUI thread only.
struct DeviceIconCache {
    fs::path root;
    std::map<std::string, fs::path> fileOf;
    std::map<std::pair<std::string, int>, QImage> scaled;
    // Both maps go together, since a replaced picture keeps its path and the scaled copies under
    // that path would be stale. Images handed out earlier by pointer end here too.
    void Clear() {
        fileOf.clear();
        scaled.clear();
    }
};
DeviceIconCache& Cache() {
    static DeviceIconCache cache;
    return cache;
}

// The source the maps call for each picture: device name to image file to scaled image, with both
// steps cached. A null result means there is no picture of ours. The pointer leads into the cache;
// adding further images does not move it, but it is invalid after Clear.
const QImage* DeviceImageFor(const std::string& deviceName, int pixels) {
    DeviceIconCache& cache = Cache();
    const fs::path root = IconRoot();
    // Another workspace has other devices and pictures, so a change of root empties the cache
    // before anything is looked up.
    if (root != cache.root) {
        cache.Clear();
        cache.root = root;
    }
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec))
        return nullptr;
    auto known = cache.fileOf.find(deviceName);
    if (known == cache.fileOf.end()) {
        fs::path file;
        if (CBaseline* b = CBaseline::Instance(); b && b->GetGNI()) {
            const TopoDevice d = b->GetGNI()->FindDevice(deviceName);
            const std::string key = IconKey(d.vendor, d.model);
            // The vendor and model's own picture, else the type's default
            // picture when the engineer gave it one.
            if (d.isValid() && !key.empty())
                file = FindIconImage(DeviceType::Int2Str(d.subType), key);
            if (d.isValid() && file.empty())
                file = FindIconImage(DeviceType::Int2Str(d.subType), "");
        }
        // An empty path is stored as well. A device without a picture is then not searched for
        // again on each redraw, until the cache is cleared.
        known = cache.fileOf.emplace(deviceName, file).first;
    }
    if (known->second.empty())
        return nullptr;
    // Keyed by file and size instead of device, so devices of the same vendor and model share one
    // scaled image.
    const auto slot = std::make_pair(known->second.string(), pixels);
    auto image = cache.scaled.find(slot);
    if (image == cache.scaled.end()) {
        QImage original(QString::fromStdString(known->second.string()));
        if (original.isNull())
            return nullptr;
        QImage square(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        // The picture keeps its proportions and is centred on a transparent square. At 48 pixels,
        // a 200 by 100 picture becomes 48 by 24 and is drawn at (0, 12).
        const QImage fitted = original.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        {
            // The inner block ends the painter before the square is copied into the cache.
            QPainter paint(&square);
            paint.drawImage((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2, fitted);
        }
        image = cache.scaled.emplace(slot, square).first;
    }
    return &image->second;
}

} // namespace

// Trimming and lower case make different spellings share one picture. Vendor " Acme " with model
// "R 10/2" gives "acme__r%2010%2F2", and an empty vendor with model "X1" gives "__x1". Only when
// both are empty is there no key, which elsewhere stands for the type's default picture.
std::string IconKey(const std::string& vendor, const std::string& model) {
    const std::string v = Lower(Trimmed(vendor));
    const std::string m = Lower(Trimmed(model));
    if (v.empty() && m.empty())
        return {};
    return FilePart(v) + "__" + FilePart(m);
}

// Looks for the exact key only and returns an empty path when the file is missing. Falling back to
// the default picture is left to the callers, who ask again with an empty key. The key must
// already have the form IconKey gives it, as it is not escaped here.
fs::path FindIconImage(const std::string& typeName, const std::string& key) {
    const fs::path root = IconRoot();
    if (root.empty())
        return {};
    const fs::path file = root / FilePart(typeName) / ((key.empty() ? kDefaultIconKey : key) + ".png");
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

// Follows the same order as PreviewImage but returns a name: the key if its picture exists, then
// the default key, then the name of the type's symbol. The result is empty when the type has no
// register or its symbol is not found.
std::string IconName(int deviceType, const std::string& key) {
    const std::string typeName = DeviceType::Int2Str(deviceType);
    if (!FindIconImage(typeName, key).empty())
        return key.empty() ? kDefaultIconKey : key;
    if (!key.empty() && !FindIconImage(typeName, "").empty())
        return kDefaultIconKey;
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(deviceType);
    if (!reg)
        return {};
    const canvas::CSymbol* symbol = canvas::CSymbolManager::Instance().FindASymbol(reg->GetSymbolID());
    return symbol ? symbol->GetName() : std::string();
}

QImage PreviewImage(int deviceType, const std::string& key) {
    // What the map draws: the definition's own picture, else its type's
    // default picture, else the type's symbol.
    const std::string typeName = DeviceType::Int2Str(deviceType);
    fs::path file = FindIconImage(typeName, key);
    if (file.empty() && !key.empty())
        file = FindIconImage(typeName, "");
    // Once a file is found its image is final: if it cannot be decoded, the result is a null image
    // and not the type's symbol.
    if (!file.empty())
        return QImage(QString::fromStdString(file.string()));
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(deviceType);
    if (!reg)
        return {};
    const canvas::CSymbol* symbol = canvas::CSymbolManager::Instance().FindASymbol(reg->GetSymbolID());
    return symbol ? symbol->Picture(48) : QImage();
}

// Files a copy of the chosen image for a type and key; an empty key replaces the type's default
// picture. On false, error holds a text for the user and the open maps are not refreshed.
bool ChangeIconImage(const std::string& typeName, const std::string& key, const std::string& imageFile,
                     std::string& error) {
    const fs::path root = IconRoot();
    if (root.empty()) {
        error = "No workspace is open.";
        return false;
    }
    QImageReader reader(QString::fromStdString(imageFile));
    // The image is decoded and written again as PNG instead of being copied, so the stored file
    // fits its ".png" name whatever the source format was.
    QImage image = reader.read();
    if (image.isNull()) {
        error = "\"" + imageFile + "\" is not an image this program can read.";
        return false;
    }
    const fs::path folder = root / FilePart(typeName);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = folder / ((key.empty() ? kDefaultIconKey : key) + ".png");
    // If the folder could not be made, the save is not tried. A folder that exists already is no
    // error.
    if (ec || !image.save(QString::fromStdString(target.string()), "PNG")) {
        error = "The icon could not be written to \"" + target.string() + "\".";
        return false;
    }
    // The cache has to be emptied before the maps redraw, or they would draw the old scaled
    // picture again.
    ForgetDeviceIcons();
    ChartroomCenter::Instance()->RefreshOpenMaps();
    return true;
}

void ShowInLabel(QLabel* label, QImage image) {
    if (!label)
        return;
    if (image.isNull()) {
        label->clear();
        return;
    }
    const QSize box = label->size();
    // Large pictures are only ever shrunk, never enlarged: 300 by 100 in a label of 100 by 100
    // becomes 100 by 33, while a small icon keeps its size.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(QPixmap::fromImage(image));
}

// Registers a plain function that keeps its state in the static cache, so no object has to outlive
// the symbol manager.
void InstallDeviceIcons() {
    canvas::CSymbolManager::Instance().SetDeviceImageSource(&DeviceImageFor);
}

// Call this after a change that can alter a device's picture; the next draw looks up the files
// again. Like the cache itself, it belongs to the GUI thread.
void ForgetDeviceIcons() {
    Cache().Clear();
}

} // namespace devicedata::vendormodel
