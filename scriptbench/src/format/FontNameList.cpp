#include "scriptbench/FontNameList.h"

#include <QComboBox>
#include <QFontDatabase>

#include <algorithm>

namespace {

// The Windows character-set byte that a script corresponds to; DEFAULT_CHARSET
// (1) where there is none.
uint8_t CharSetOf(QFontDatabase::WritingSystem system) {
    switch (system) {
    case QFontDatabase::Latin:
        return 0;
    case QFontDatabase::Symbol:
        return 2;
    case QFontDatabase::Japanese:
        return 128;
    case QFontDatabase::Korean:
        return 129;
    case QFontDatabase::SimplifiedChinese:
        return 134;
    case QFontDatabase::TraditionalChinese:
        return 136;
    case QFontDatabase::Greek:
        return 161;
    case QFontDatabase::Vietnamese:
        return 163;
    case QFontDatabase::Hebrew:
        return 177;
    case QFontDatabase::Arabic:
        return 178;
    case QFontDatabase::Cyrillic:
        return 204;
    case QFontDatabase::Thai:
        return 222;
    default:
        return 1;
    }
}

} // namespace

const std::vector<int>& FontNameList::StandardSizes() {
    static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

FontNameList& FontNameList::LoadFamilies() {
    Clear();
    for (const QString& family : QFontDatabase::families()) {
        QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        if (systems.isEmpty())
            systems.push_back(QFontDatabase::Any);
        for (QFontDatabase::WritingSystem system : systems) {
            FontEntry entry;
            entry.faceName = family.toStdString();
            entry.scriptName = system == QFontDatabase::Any
                                   ? std::string()
                                   : QFontDatabase::writingSystemName(system).toStdString();
            entry.charSet = CharSetOf(system);
            entries_.push_back(std::move(entry));
        }
    }
    return *this;
}

const std::vector<int>& FontNameList::LoadSizes(const char* faceName) {
    sizes_.clear();
    if (!faceName)
        return sizes_;
    const QString face = QString::fromUtf8(faceName);
    if (!QFontDatabase::families().contains(face))
        return sizes_;
    if (QFontDatabase::isSmoothlyScalable(face) || QFontDatabase::isScalable(face)) {
        sizes_ = StandardSizes();
        return sizes_;
    }
    for (const QString& style : QFontDatabase::styles(face))
        for (int points : QFontDatabase::pointSizes(face, style))
            sizes_.push_back(points);
    std::sort(sizes_.begin(), sizes_.end());
    return sizes_;
}

void FontNameList::FillFamilies(QComboBox* box) {
    if (!box)
        return;
    FontNameList list;
    for (const FontEntry& entry : list.LoadFamilies().Entries()) {
        const QString name = QString::fromStdString(entry.faceName);
        if (box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            box->addItem(name);
    }
}

void FontNameList::FillSizes(QComboBox* box, const char* faceName) {
    if (!box)
        return;
    box->clear();
    FontNameList list;
    for (int size : list.LoadSizes(faceName))
        box->addItem(QString::number(size));
}
