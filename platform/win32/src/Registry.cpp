// Registry profiles as ini files. QSettings writes through a temporary file
// and a rename, so a crash mid-save leaves the previous file intact. The
// profiles hold texts and numbers only: a value that QSettings would decode
// from a binary stream is taken as the text it is, since its stream could ask
// for any amount of memory.
#include "win32/Registry.h"

#include "win32/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

// The value forms QSettings reads through QDataStream. Written as "@@…",
// QSettings reads them back as the text "@…".
bool IsStreamedValue(const QByteArray& value) {
    return value.startsWith("@Variant(") || value.startsWith("@DateTime(");
}

// Makes each streamed value of the ini file at `path` a plain text, in place.
// Our own writes never make one: a string starting with "@" is written "@@".
void QuoteStreamedValues(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    bool changed = false;
    for (QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.startsWith(';') || line.startsWith('['))
            continue;
        qsizetype start = equals + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        if (start < line.size() && line[start] == '"')
            ++start; // a quoted text is decoded the same way
        if (IsStreamedValue(line.mid(start))) {
            line.insert(start, '@');
            changed = true;
        }
    }
    if (!changed)
        return;
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(lines.join('\n')) >= 0)
        out.commit();
}

} // namespace

RegistryProfile::RegistryProfile(std::string profileKey) {
    QString path = PathFor(profileKey);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QuoteStreamedValues(path);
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
