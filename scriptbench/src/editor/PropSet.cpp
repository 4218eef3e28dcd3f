// "PropSet.xml": the editor's keyword texts and styles, with the defaults the
// studio falls back to (and writes) when the file is missing or unreadable.
#include "scriptbench/PropSet.h"

#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"

#include <array>
#include <filesystem>

namespace scriptbench {

namespace {

// Keeps the editor's keyword texts, element styles and global styles in three lists and moves them
// between memory and an XML file. Load fills the lists from the file, or from the built-in
// defaults, which it then writes out through Save. Reading and writing must agree on the element
// names and on the nesting of Root, PropSet and the entries. The style number indexes both this
// name table and the default colours, so their order must match.
constexpr std::array<const char*, 16> kPythonStyleWords{
    "Default",      "Commentline",  "Number",    "String",   "Character", "Keyword",
    "Triple",       "Tripledouble", "Classname", "Defname",  "Operator",  "Identifier",
    "Commentblock", "StringEOL",    "Keyword2",  "Decorator"};

// Goes back to the first child before it searches, so the children may stand in any order. A
// missing element gives the fallback, but text that is no number gives 0: with fallback 9, an
// absent element reads 9 and "abc" reads 0.
int ReadInt(CMarkup& xml, const char* name, int fallback, bool* found = nullptr) {
    xml.ResetMainPos();
    if (!xml.FindElem(name)) {
        if (found)
            *found = false;
        return fallback;
    }
    if (found)
        *found = true;
    try {
        return std::stoi(xml.GetData());
    } catch (...) {
        return 0;
    }
}

// Reads every element of that name below the main position; an absent "Fore"
// or "Back" keeps the colour of the entry read before it.
std::vector<PropSet::Style> ReadStyles(CMarkup& xml, const char* element) {
    std::vector<PropSet::Style> styles;
    xml.ResetMainPos();
    while (xml.FindElem(element)) {
        // Only the colours carry over: Style and Size fall to 0 and Face to empty when absent.
        // After an entry with Fore 255, one without Fore reads 255 too.
        PropSet::Style s = styles.empty() ? PropSet::Style{} : styles.back();
        xml.IntoElem();
        s.style = ReadInt(xml, "Style", 0);
        s.fore = static_cast<unsigned>(ReadInt(xml, "Fore", static_cast<int>(s.fore)));
        s.back = static_cast<unsigned>(ReadInt(xml, "Back", static_cast<int>(s.back)));
        s.size = ReadInt(xml, "Size", 0);
        xml.ResetMainPos();
        s.face = xml.FindElem("Face") ? xml.GetData() : std::string();
        // Back on the entry itself, so the next search goes on with its following sibling.
        xml.OutOfElem();
        styles.push_back(s);
    }
    return styles;
}

void WriteStyles(CMarkup& xml, const char* element, const std::vector<PropSet::Style>& styles) {
    for (const PropSet::Style& s : styles) {
        xml.AddElem(element);
        xml.IntoElem();
        xml.AddElem("Style", s.style);
        xml.AddElem("Fore", static_cast<int>(s.fore));
        xml.AddElem("Back", static_cast<int>(s.back));
        xml.AddElem("Size", s.size);
        xml.AddElem("Face", s.face);
        xml.OutOfElem();
    }
}

} // namespace

PropSet::PropSet(std::string path) : m_path(path.empty() ? DefaultPath() : std::move(path)) {}

std::string PropSet::DefaultPath() {
    return (QVFileSystem::GetCurrentUserFolder() / "PropSet.xml").string();
}

const std::vector<std::string>& PropSet::DefaultKeywords() {
    // The first pieces join into one entry, hence the blank before each break; ">>> " is a second
    // entry.
    static const std::vector<std::string> keywords{
        "and as assert break class continue def del elif else except exec finally for from global if import "
        "in "
        "is lambda None not or pass print raise return try while with yield",
        ">>> "};
    return keywords;
}

const std::vector<PropSet::Style>& PropSet::DefaultElementStyles() {
    static const std::vector<Style> styles = [] {
        constexpr std::array<unsigned, 16> fore{0x808080, 0x0000FF, 0x007F7F, 0x00C000, 0x00C000, 0x407FFF,
                                                0x7F0000, 0x7F0000, 0xFF0000, 0xFF0000, 0x000000, 0x000000,
                                                0x000000, 0x000000, 0x40407F, 0x805000};
        std::vector<Style> list;
        // The loop index is the style number: 5, "Keyword" in the name table, gets 0x407FFF.
        for (int i = 0; i < 16; ++i)
            list.push_back({i, fore[static_cast<size_t>(i)], 0xFFFFFF, 9, ""});
        return list;
    }();
    return styles;
}

const std::vector<PropSet::Style>& PropSet::DefaultGlobalStyles() {
    static const std::vector<Style> styles{{32, 0x808080, 0xFFFFFF, 9, "Tahoma"},
                                           {33, 0x4D4D4D, 0xCECECE, 9, "Tahoma"}};
    return styles;
}

std::string PropSet::StyleName(int style) {
    if (style >= 0 && style < 16)
        return std::string("Python ") + kPythonStyleWords[static_cast<size_t>(style)];
    if (style == 32)
        return "Default";
    if (style == 33)
        return "LineNumber";
    return {};
}

// A file that does not load gives the defaults and still returns true, even if writing them fails.
// One that loads but lacks Root or PropSet returns false and leaves the lists as they were.
bool PropSet::Load() {
    CMarkup xml;
    if (!xml.Load(m_path)) {
        m_keywords = DefaultKeywords();
        m_elementStyles = DefaultElementStyles();
        m_globalStyles = DefaultGlobalStyles();
        Save();
        return true;
    }
    if (!xml.FindElem("Root") || !xml.IntoElem() || !xml.FindElem("PropSet") || !xml.IntoElem())
        return false;
    m_elementStyles = ReadStyles(xml, "ElementStyle");
    m_globalStyles = ReadStyles(xml, "GlobalStyle");
    m_keywords.clear();
    xml.ResetMainPos();
    while (xml.FindElem("ElementKeyword")) {
        xml.IntoElem();
        // An entry without a Keyword child adds nothing, so the texts after it move up one index.
        if (xml.FindElem("Keyword"))
            m_keywords.push_back(xml.GetData());
        xml.OutOfElem();
    }
    return true;
}

bool PropSet::Save() const {
    if (m_path.empty())
        return false;
    CMarkup xml;
    xml.AddElem("Root");
    xml.IntoElem();
    xml.AddElem("PropSet");
    xml.IntoElem();
    WriteStyles(xml, "ElementStyle", m_elementStyles);
    WriteStyles(xml, "GlobalStyle", m_globalStyles);
    for (const std::string& words : m_keywords) {
        xml.AddElem("ElementKeyword");
        xml.IntoElem();
        xml.AddElem("Keyword", words);
        xml.OutOfElem();
    }
    // The error code keeps a failed folder creation from throwing; the result of the save then
    // tells the caller.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    return xml.Save(m_path);
}

} // namespace scriptbench
