// Registry profiles as ini files. QSettings writes through a temporary file
// and a rename, so a crash mid-save leaves the previous file intact.
#include "win32/Registry.h"

#include "win32/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace win32 {

class RegistryProfile::Impl {
public:
    explicit Impl(const QString& path) : settings(path, QSettings::IniFormat) {}
    QSettings settings;
};

namespace {

QString PathFor(const std::string& key) {
    QString rel = QString::fromStdString(key);
    rel.replace('\\', '/');
    QStringList parts;
    for (const QString& p : rel.split('/', Qt::SkipEmptyParts)) {
        if (p == "." || p == "..")
            continue; // a profile name never climbs out of the registry folder
        parts << p;
    }
    if (parts.isEmpty())
        parts << "default";
    return QString::fromStdString(UserFolder()) + "/registry/" + parts.join('/') + ".ini";
}

QString Key(const std::string& section, const std::string& entry) {
    QString s = QString::fromStdString(section);
    s.replace('\\', '/');
    return s + "/" + QString::fromStdString(entry);
}

} // namespace

RegistryProfile::RegistryProfile(std::string profileKey) {
    QString path = PathFor(profileKey);
    QDir().mkpath(QFileInfo(path).absolutePath());
    impl_ = std::make_unique<Impl>(path);
}

RegistryProfile::~RegistryProfile() {
    impl_->settings.sync();
}

std::string RegistryProfile::FilePath() const {
    return impl_->settings.fileName().toStdString();
}

std::string RegistryProfile::GetString(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) const {
    QVariant v = impl_->settings.value(Key(section, entry));
    return v.isValid() ? v.toString().toStdString() : defaultValue;
}

int RegistryProfile::GetInt(const std::string& section, const std::string& entry, int defaultValue) const {
    QVariant v = impl_->settings.value(Key(section, entry));
    bool ok = false;
    int n = v.toInt(&ok);
    return ok ? n : defaultValue;
}

bool RegistryProfile::WriteString(const std::string& section, const std::string& entry,
                                  const std::string& value) {
    impl_->settings.setValue(Key(section, entry), QString::fromStdString(value));
    return Sync();
}

bool RegistryProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
    impl_->settings.setValue(Key(section, entry), value);
    return Sync();
}

bool RegistryProfile::Remove(const std::string& section, const std::string& entry) {
    impl_->settings.remove(Key(section, entry));
    return Sync();
}

bool RegistryProfile::RemoveSection(const std::string& section) {
    QString s = QString::fromStdString(section);
    s.replace('\\', '/');
    impl_->settings.remove(s);
    return Sync();
}

std::vector<std::string> RegistryProfile::Entries(const std::string& section) const {
    QString s = QString::fromStdString(section);
    s.replace('\\', '/');
    impl_->settings.beginGroup(s);
    std::vector<std::string> out;
    for (const QString& k : impl_->settings.childKeys())
        out.push_back(k.toStdString());
    impl_->settings.endGroup();
    return out;
}

bool RegistryProfile::Sync() {
    impl_->settings.sync();
    return impl_->settings.status() == QSettings::NoError;
}

} // namespace win32
