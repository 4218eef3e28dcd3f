/*
 * Lists the installed fonts and their point sizes, and fills combo boxes with them. Qt's font
 * database is the source: each family yields one entry per script it supports, with the foundry
 * tag removed from its name. Sizes come from a fixed list for scalable fonts and from the database
 * for the others. The static fill functions work on a temporary list of their own, while a list
 * that is kept holds its entries and sizes until the next load replaces them.
 */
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

// The font database tags a family that several foundries supply, as in
// "C059 [UKWN]"; the face name is the family alone, which is also what a
// font asked for by name resolves.
QString FaceOf(const QString& family) {
    // In "C059 [UKWN]" the bracket part starts at 4, so the first four characters remain. A name
    // that begins with the bracket part is kept whole, so the face never becomes empty that way.
    const qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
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
        // A family without any listed script still gets one entry, with an empty script name and
        // character set 1.
        if (systems.isEmpty())
            systems.push_back(QFontDatabase::Any);
        for (QFontDatabase::WritingSystem system : systems) {
            FontEntry entry;
            entry.faceName = FaceOf(family).toStdString();
            entry.scriptName = system == QFontDatabase::Any
                                   ? std::string()
                                   : QFontDatabase::writingSystemName(system).toStdString();
            entry.charSet = CharSetOf(system);
            entries_.push_back(std::move(entry));
        }
    }
    return *this;
}

// The reference returned is to the member list, which the next call overwrites. A null or unknown
// face gives an empty list.
const std::vector<int>& FontNameList::LoadSizes(const char* faceName) {
    sizes_.clear();
    if (!faceName)
        return sizes_;
    const QString face = QString::fromUtf8(faceName);
    bool known = false;
    for (const QString& family : QFontDatabase::families()) {
        // Accepts the tagged name as well as the bare face, so several families can match one
        // face.
        if (family != face && FaceOf(family) != face)
            continue;
        known = true;
        // One scalable match settles it: the standard sizes replace whatever earlier matches had
        // added.
        if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isScalable(family)) {
            sizes_ = StandardSizes();
            return sizes_;
        }
        for (const QString& style : QFontDatabase::styles(family))
            for (int points : QFontDatabase::pointSizes(family, style))
                sizes_.push_back(points);
    }
    if (!known)
        return sizes_;
    std::sort(sizes_.begin(), sizes_.end());
    return sizes_;
}

void FontNameList::FillFamilies(QComboBox* box) {
    if (!box)
        return;
    FontNameList list;
    for (const FontEntry& entry : list.LoadFamilies().Entries()) {
        const QString name = QString::fromStdString(entry.faceName);
        // A face comes once per script and foundry, so it is added only if the box does not have
        // it yet. Items already in the box stay.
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
