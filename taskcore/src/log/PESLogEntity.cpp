// The run-log entries that store no retrieved data (text, image, hyperlink,
// device note, device link), the shared base, the kind tables and the
// factory prototypes of all twelve kinds.
#include "taskcore/PESLogEntity.h"

#include "corelib/CMarkup.h"
#include "log/LogText.h"
#include "taskcore/PESLogger.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace taskcore::logtext;

// Turns log entries into XML elements, back again, and into HTML for the result pages. Init fills
// an entry, OnAddToLogger stamps its time and does what the kind needs at that moment, and
// SaveToXml writes a LogEntity element with the shared attributes and the kind's own data inside.
// LoadFromXml reads the same shape and expects the markup to stand on that LogEntity. The name
// tables link type numbers to the saved names, and the prototypes are put into one shared factory
// during static initialisation.
template class DynCreateClassFactory<PESLogEntity>;

// The keys are the numeric values of enumQVPESLogEntity, as the lookup by name casts them back.
// The names are written to the XML, so renaming one breaks the link to logs already saved.
const std::map<int, std::string> PESLogEntity::m_mapEntityToName = {
    {1, "text"},         {2, "html"},        {3, "image"},       {4, "hyperlink"}, {5, "config"},
    {6, "rt"},           {7, "arp"},         {8, "mac"},         {9, "cdp"},       {10, "stp"},
    {11, "showcommand"}, {12, "devicenote"}, {13, "devicelink"},
};

// Built from the table above, which must stay defined first: statics of one file are initialised
// in the order they stand.
const std::map<std::string, int> PESLogEntity::m_mapNameToEntityType = [] {
    std::map<std::string, int> reverse;
    for (const auto& [id, name] : PESLogEntity::m_mapEntityToName)
        reverse[name] = id;
    return reverse;
}();

namespace {

// One prototype of every kind, added when the library loads.
struct RegisterPrototypes {
    // Runs as the constructor of a global object, before anybody asks the factory for a kind by
    // way of this library. A new kind needs its own line here.
    RegisterPrototypes() {
        auto* f = DynCreateClassFactory<PESLogEntity>::Instance();
        f->Add(new PESLogEntityText);
        f->Add(new PESLogEntityImage);
        f->Add(new PESLogEntityHyperlink);
        f->Add(new PESLogEntityConfig);
        f->Add(new PESLogEntityTableRT);
        f->Add(new PESLogEntityTableArp);
        f->Add(new PESLogEntityTableMac);
        f->Add(new PESLogEntityTableCdp);
        f->Add(new PESLogEntityTableStp);
        f->Add(new PESLogEntityShowCommand);
        f->Add(new PESLogEntityDeviceNote);
        f->Add(new PESLogEntityDeviceLink);
    }
} g_registerPrototypes;

// Building a std::string from a null pointer is undefined, so null becomes an empty text here for
// the Init methods.
std::string Str(const char* text) {
    return text ? text : "";
}

// Text that is no number or is out of range makes stoi throw and gives the fallback. Digits
// followed by other characters still count: "12px" gives 12.
int ToInt(const std::string& text, int fallback) {
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

} // namespace

// Orders by device, then subtype, command and kind; a later field decides only when the earlier
// ones are equal. Two commands equal in all four count as the same key in a sorted container. Text
// is compared with case, so "R1" and "r1" differ.
bool PESCommandEntity::operator<(const PESCommandEntity& o) const {
    if (int c = device.compare(o.device))
        return c < 0;
    if (subtype != o.subtype)
        return subtype < o.subtype;
    if (int c = command.compare(o.command))
        return c < 0;
    return kind < o.kind;
}

// --- base --------------------------------------------------------------------

const char* PESLogEntity::GetTypeName() {
    auto it = m_mapEntityToName.find(GetType());
    // The pointer stays valid because the table is constant and static. A type without a name
    // gives an empty text.
    return it == m_mapEntityToName.end() ? "" : it->second.c_str();
}

// Copies the shared members only; data of a particular kind is not touched here.
bool PESLogEntity::CopyTo(PESLogEntity* other) {
    if (!other)
        return false;
    other->m_logType = m_logType;
    other->m_time = m_time;
    other->m_needBR = m_needBR;
    return true;
}

bool PESLogEntity::SaveToXml(CMarkup& xml) {
    // The markup stays on the new element, which lets a derived SaveToXml step into it and add its
    // own data.
    if (!xml.AddElem("LogEntity"))
        return false;
    xml.SetAttrib("name", GetTypeName());
    xml.SetAttrib("type", GetLogTypeName(m_logType));
    // The stored time keeps the time of day: readers take it as a floating-point day count.
    char buf[40];
    // Six decimals of a day are steps of about 0.09 seconds.
    std::snprintf(buf, sizeof buf, "%.6f", m_time);
    xml.SetAttrib("time", buf);
    xml.SetAttrib("br", m_needBR ? 1 : 0);
    return true;
}

// A missing or unknown attribute leaves the member as it was, so the values set before loading act
// as defaults. The result is true in any case.
bool PESLogEntity::LoadFromXml(CMarkup& xml) {
    const std::string type = xml.GetAttrib("type");
    if (type == "sys")
        m_logType = enumQVPESLogSys;
    else if (type == "sum")
        m_logType = enumQVPESLogSum;
    const std::string time = xml.GetAttrib("time");
    if (!time.empty()) {
        try {
            m_time = std::stod(time);
        } catch (...) {
        }
    }
    const std::string br = xml.GetAttrib("br");
    if (!br.empty())
        m_needBR = (br == "1" || br == "true");
    return true;
}

// The time is that of adding to the log, not of creating the entry. An override has to set it
// itself or call this one.
bool PESLogEntity::OnAddToLogger(PESLogger*) {
    m_time = NowOleDate();
    return true;
}

std::string PESLogEntity::GetHtmlString(bool) const {
    return "";
}

bool PESLogEntity::GetShowCommand(PESCommandEntity&) const {
    return false;
}

// Returns a reference, so the texts are static and outlive the call. Other types give an empty
// text.
const std::string& PESLogEntity::GetLogTypeName(enumQVPESLog type) {
    static const std::string sys = "sys", sum = "sum", none;
    return type == enumQVPESLogSys ? sys : type == enumQVPESLogSum ? sum : none;
}

// Whatever is not "sys" becomes the summary log, unlike LoadFromXml, which keeps the current type
// for an unknown name.
enumQVPESLog PESLogEntity::GetLogTypeByStr(const std::string& name) {
    return name == "sys" ? enumQVPESLogSys : enumQVPESLogSum;
}

enumQVPESLogEntity PESLogEntity::GetLogEntitiTypeByStr(const std::string& name) {
    auto it = m_mapNameToEntityType.find(name);
    return it == m_mapNameToEntityType.end() ? enumQVPESLogEntityNone
                                             : static_cast<enumQVPESLogEntity>(it->second);
}

double PESLogEntity::NowAsOleDate() {
    return NowOleDate();
}

// SaveToXml is not const, hence the cast. Quotes are escaped as well because the result is placed
// inside a quoted HTML attribute.
std::string PESLogEntity::OwnXmlEscaped() const {
    CMarkup doc;
    const_cast<PESLogEntity*>(this)->SaveToXml(doc);
    return Escape(doc.GetDoc(), true);
}

// --- text --------------------------------------------------------------------

void PESLogEntityText::Init(const char* text, enumQVPESLogLevel level, bool needBR) {
    m_text = Str(text);
    m_level = level;
    m_needBR = needBR;
}

bool PESLogEntityText::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    // The text goes inside the LogEntity. Stepping out again afterwards matters: otherwise the
    // next entry would be added inside this one.
    xml.IntoElem();
    xml.AddElem("text", m_text);
    xml.SetAttrib("level", static_cast<int>(m_level));
    xml.OutOfElem();
    return true;
}

bool PESLogEntityText::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    xml.IntoElem();
    // Starts the search at the first child, wherever the position stood before.
    xml.ResetMainPos();
    if (xml.FindElem("text")) {
        m_text = xml.GetData();
        // A missing or unreadable level keeps the present one.
        m_level = static_cast<enumQVPESLogLevel>(ToInt(xml.GetAttrib("level"), m_level));
    }
    xml.OutOfElem();
    return true;
}

bool PESLogEntityText::OnAddToLogger(PESLogger* logger) {
    m_time = NowOleDate();
    // A message written in pieces counts once, at the piece that ends its line.
    if (m_needBR && logger) {
        // A warning written in three pieces, with the break on the last, adds one. Other levels
        // are not counted.
        if (m_level == enumQVPESLogLevelError)
            logger->AddErrorCount(1);
        else if (m_level == enumQVPESLogLevelWarning)
            logger->AddWarningCount(1);
    }
    return true;
}

std::string PESLogEntityText::GetHtmlString(bool) const {
    std::string html;
    switch (m_level) {
    case enumQVPESLogLevelError:
        html = "<span class=\"errtext\">";
        break;
    case enumQVPESLogLevelWarning:
        html = "<span class=\"wartext\">";
        break;
    default:
        html = "<span class=\"nortext\">";
        break;
    }
    // Carriage returns go first, so that "\r\n" makes one line break, not a break and a stray
    // character.
    std::string text;
    for (char c : m_text)
        if (c != '\r')
            text += c;
    size_t start = 0;
    // Each line is escaped by itself and followed by a break, so the breaks stay markup: "a\nb"
    // gives "a<br/>b<br/>". Even an empty text passes once and gets one break.
    for (;;) {
        size_t lf = text.find('\n', start);
        html += Escape(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        html += "<br/>";
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    // Takes off the last "<br/>", five characters long, which the loop is sure to have added.
    // Breaks between lines stay: "a\nb" ends as "a<br/>b".
    if (!m_needBR)
        html.erase(html.size() - 5);
    html += "</span>";
    return html;
}

// --- image -------------------------------------------------------------------

void PESLogEntityImage::Init(const char* source, const char* alias, int width, int height, bool needBR) {
    m_source = Str(source);
    m_alias = Str(alias);
    m_width = width;
    m_height = height;
    m_needBR = needBR;
}

bool PESLogEntityImage::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    xml.IntoElem();
    xml.AddElem("image", m_source);
    xml.SetAttrib("alias", m_alias);
    xml.SetAttrib("width", m_width);
    xml.SetAttrib("height", m_height);
    xml.OutOfElem();
    return true;
}

bool PESLogEntityImage::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    xml.IntoElem();
    xml.ResetMainPos();
    // Without the image element the members keep their values, and a bad width or height falls
    // back to the present number.
    if (xml.FindElem("image")) {
        m_source = xml.GetData();
        m_alias = xml.GetAttrib("alias");
        m_width = ToInt(xml.GetAttrib("width"), m_width);
        m_height = ToInt(xml.GetAttrib("height"), m_height);
    }
    xml.OutOfElem();
    return true;
}

std::string PESLogEntityImage::GetHtmlString(bool) const {
    std::string html = "<img src=\"" + Escape(m_source, true) + "\"";
    if (!m_alias.empty())
        html += " alt=\"" + Escape(m_alias, true) + "\"";
    // Zero stands for a size not given; leaving the attribute out lets the browser use the
    // picture's own size.
    if (m_width != 0)
        html += " width=\"" + std::to_string(m_width) + "\"";
    if (m_height != 0)
        html += " height=\"" + std::to_string(m_height) + "\"";
    html += "/>";
    if (m_needBR)
        html += "<br/>";
    return html;
}

// --- hyperlink ---------------------------------------------------------------

void PESLogEntityHyperlink::Init(const char* text, const char* link, bool needBR) {
    m_text = Str(text);
    m_link = Str(link);
    m_needBR = needBR;
}

bool PESLogEntityHyperlink::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    xml.IntoElem();
    xml.AddElem("hyperlink", m_text);
    xml.SetAttrib("link", m_link);
    xml.OutOfElem();
    return true;
}

bool PESLogEntityHyperlink::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    xml.IntoElem();
    xml.ResetMainPos();
    if (xml.FindElem("hyperlink")) {
        m_text = xml.GetData();
        m_link = xml.GetAttrib("link");
    }
    xml.OutOfElem();
    return true;
}

std::string PESLogEntityHyperlink::GetHtmlString(bool) const {
    // The link stands inside a quoted attribute and needs its quotes escaped; the visible text
    // stands between tags and does not.
    std::string html =
        "<a href=\"" + Escape(m_link, true) + "\" target=\"_blank\">" + Escape(m_text) + "</a>";
    if (m_needBR)
        html += "<br/>";
    return html;
}

// --- device note -------------------------------------------------------------

void PESLogEntityDeviceNote::Init(const char* device, int subtype, const char* note, bool needBR) {
    m_device = Str(device);
    m_subtype = subtype;
    setNote(note);
    m_needBR = needBR;
}

bool PESLogEntityDeviceNote::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    xml.IntoElem();
    // Only the name of the note file is saved, not the note. OnAddToLogger sets that name, so it
    // has to run before saving.
    xml.AddElem("data", m_noteFile);
    xml.SetAttrib("device", m_device);
    xml.SetAttrib("subtype", m_subtype);
    xml.OutOfElem();
    return true;
}

bool PESLogEntityDeviceNote::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    xml.IntoElem();
    xml.ResetMainPos();
    if (xml.FindElem("data")) {
        // Loading brings back the file name only; the note itself is not read from the file here.
        m_noteFile = xml.GetData();
        m_device = xml.GetAttrib("device");
        m_subtype = ToInt(xml.GetAttrib("subtype"), m_subtype);
    }
    xml.OutOfElem();
    return true;
}

// Writes the note to a file of its own and remembers its name. Without a logger or a note folder,
// or when writing fails, it returns false and m_noteFile stays as it was.
bool PESLogEntityDeviceNote::OnAddToLogger(PESLogger* logger) {
    m_time = NowOleDate();
    if (!logger)
        return false;
    const std::string folder = logger->GetDeviceNoteFolder();
    if (folder.empty())
        return false;
    // No separator is added, so the folder has to end with one. The device name is cleaned because
    // it may hold characters such as '/'.
    const std::string stem = folder + SafeFileName(m_device);
    std::string candidate;
    // Takes the first free number: notes of "R1" become R10.txt, then R11.txt. Device "R11" starts
    // at R110.txt, which the eleventh note of "R1" would also want; the check then moves on to the
    // next number.
    for (int n = 0;; ++n) {
        candidate = stem + std::to_string(n) + ".txt";
        std::error_code ec;
        // This overload does not throw. On an error it answers false, the loop ends, and opening
        // the file shows the failure.
        if (!fs::exists(candidate, ec))
            break;
    }
    std::ofstream out(candidate, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << m_note;
    // Closing writes out what is still buffered, so the check after it also catches a disk that
    // filled up at the end.
    out.close();
    if (!out)
        return false;
    // With the result folder "/res", "/res/notes/R10.txt" is kept as "notes/R10.txt", so the log
    // still fits when the whole folder is moved.
    m_noteFile = RelativeInside(candidate, logger->GetResultFolder());
    return true;
}

std::string PESLogEntityDeviceNote::GetHtmlString(bool) const {
    // The link leads nowhere by itself; its id carries the entry's own XML, with device, subtype
    // and note file.
    std::string html = "<span class=\"maptext\">There is a note of the device " + Escape(m_device) +
                       " <a href=\"javascript:void(0);\" class=\"device_note\" id=\"" + OwnXmlEscaped() +
                       "\">Device Note</a></span>";
    return html + BreakIfNeeded();
}

// --- device link -------------------------------------------------------------

void PESLogEntityDeviceLink::Init(const char* leftDevice, int leftSubtype, const char* leftIntf,
                                  const char* rightDevice, int rightSubtype, const char* rightIntf,
                                  bool needBR) {
    m_leftDevice = Str(leftDevice);
    m_leftSubtype = leftSubtype;
    m_leftIntf = Str(leftIntf);
    m_rightDevice = Str(rightDevice);
    m_rightSubtype = rightSubtype;
    m_rightIntf = Str(rightIntf);
    m_needBR = needBR;
}

bool PESLogEntityDeviceLink::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    xml.IntoElem();
    // SetAttrib works on the element added last, so the attributes of the left side must be set
    // before the right element is added.
    xml.AddElem("left");
    xml.SetAttrib("device", m_leftDevice);
    xml.SetAttrib("subtype", m_leftSubtype);
    xml.SetAttrib("interface", m_leftIntf);
    xml.AddElem("right");
    xml.SetAttrib("device", m_rightDevice);
    xml.SetAttrib("subtype", m_rightSubtype);
    xml.SetAttrib("interface", m_rightIntf);
    xml.OutOfElem();
    return true;
}

bool PESLogEntityDeviceLink::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    xml.IntoElem();
    xml.ResetMainPos();
    if (xml.FindElem("left")) {
        m_leftDevice = xml.GetAttrib("device");
        m_leftSubtype = ToInt(xml.GetAttrib("subtype"), m_leftSubtype);
        m_leftIntf = xml.GetAttrib("interface");
    }
    // Back to the start, so that the right side is found whichever of the two elements comes
    // first. A side that is missing keeps its values.
    xml.ResetMainPos();
    if (xml.FindElem("right")) {
        m_rightDevice = xml.GetAttrib("device");
        m_rightSubtype = ToInt(xml.GetAttrib("subtype"), m_rightSubtype);
        m_rightIntf = xml.GetAttrib("interface");
    }
    xml.OutOfElem();
    return true;
}

std::string PESLogEntityDeviceLink::GetHtmlString(bool) const {
    // The sentence shows only the two devices; subtypes and interfaces travel in the XML held by
    // the id.
    std::string html = "<span class=\"maptext\">There is a link from the device " + Escape(m_leftDevice) +
                       " to " + Escape(m_rightDevice) +
                       " <a href=\"javascript:void(0);\" class=\"device_link\" id=\"" + OwnXmlEscaped() +
                       "\">Device Link</a></span>";
    return html + BreakIfNeeded();
}
