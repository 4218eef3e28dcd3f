// Run-log entries that carry retrieved device data: configuration files,
// show-command results and the five tables. Their bytes are stored once in the
// log's data folder; the entry keeps the file's path relative to the result.
#include "corelib/CMarkup.h"
#include "log/LogText.h"
#include "netprims/DataFolder.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESLogger.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace taskcore::logtext;

namespace {

// Turns a null C string into an empty one, because building a std::string from a null pointer is
// undefined; the Init methods below pass their text arguments through it.
std::string Str(const char* text) {
    return text ? text : "";
}

// Writes `length` bytes at `path` unless a file is there already. False when
// the file is neither there nor could be written.
bool StoreOnce(const std::string& path, const char* content, long length) {
    // Filesystem errors go into ec instead of being thrown, so a failure here shows up only as a
    // false result.
    std::error_code ec;
    if (path.empty())
        return false;
    // An existing file wins and its bytes are not compared with the new ones. Two entries that
    // arrive at the same path therefore share the first one's file.
    if (fs::exists(path, ec))
        return true;
    // The result in ec is not looked at: if the folder could not be made, opening the file on the
    // next line fails and reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // Null content or a length of zero still leaves an empty file behind, and that counts as
    // stored.
    if (content && length > 0)
        out.write(content, length);
    // Closing flushes the buffered bytes, so a write that fails late is already in the stream
    // state tested by the return below.
    out.close();
    return static_cast<bool>(out);
}

std::string FolderOf(IDataFolder* folder) {
    return WithSlash(folder ? folder->GetPath() : std::string());
}

// The place of one retrieved item inside a data folder: <kind>/<one safe name>.
std::string ItemPath(IDataFolder* folder, const std::string& kind, const std::string& name,
                     const std::string& ext) {
    // Only the item name goes through SafeFileName; the kind and the extension are literals in
    // this code and are joined on afterwards.
    return FolderOf(folder) + kind + "/" + SafeFileName(name) + ext;
}

void ReadIf(CMarkup& xml, const char* name, std::string& field) {
    // A missing attribute leaves the field; CMarkup gives no presence test, so an
    // empty value counts as missing.
    std::string value = xml.GetAttrib(name);
    if (!value.empty())
        field = value;
}

// The <data> element of both kinds of retrieved entry: the stored file's path
// as text, where the bytes came from as attributes ("vrf" only when set).
void SaveDataElem(CMarkup& xml, const std::string& dataFile, const std::string& device, int subtype,
                  const std::string& command, const std::string& vrf, const std::string& getTime) {
    // The entry's own element must be the current one here, which is why callers run the base
    // SaveToXml first. <data> becomes its child, and stepping out again at the end lets the next
    // entry be added as a sibling.
    xml.IntoElem();
    xml.AddElem("data", dataFile);
    xml.SetAttrib("device", device);
    xml.SetAttrib("subtype", subtype);
    xml.SetAttrib("command", command);
    if (!vrf.empty())
        xml.SetAttrib("vrf", vrf);
    xml.SetAttrib("gettime", getTime);
    xml.OutOfElem();
}

// Reads back what SaveDataElem wrote; `vrf` is null for entries that keep none.
void LoadDataElem(CMarkup& xml, std::string& dataFile, std::string& device, int& subtype,
                  std::string& command, std::string* vrf, std::string& getTime) {
    // The entry's element must be current. The search starts from its first child, and the step
    // out at the end runs whether or not <data> was found, so the caller's loop over the entries
    // keeps its place.
    xml.IntoElem();
    xml.ResetMainPos();
    if (xml.FindElem("data")) {
        // The path is taken as it stands, even when empty, unlike the attributes below, which
        // leave their field alone when empty.
        dataFile = xml.GetData();
        ReadIf(xml, "device", device);
        // Read as text first so that a missing attribute keeps the present subtype; atoi on an
        // empty string would turn it into 0.
        std::string text = xml.GetAttrib("subtype");
        if (!text.empty())
            subtype = std::atoi(text.c_str());
        ReadIf(xml, "command", command);
        if (vrf)
            ReadIf(xml, "vrf", *vrf);
        ReadIf(xml, "gettime", getTime);
    }
    xml.OutOfElem();
}

// Packs the fields of a retrieved entry into the form handed out by both GetShowCommand methods.
// The retrieval time is parsed from its text, and the kind is the log entry type, which lets a
// receiver tell a configuration from a table.
PESCommandEntity CommandOf(const std::string& device, int subtype, const std::string& command,
                           const std::string& dataFile, const std::string& getTime, int kind) {
    PESCommandEntity entity;
    entity.device = device;
    entity.subtype = subtype;
    entity.command = command;
    entity.dataFile = dataFile;
    entity.time = ParseTime(getTime);
    entity.kind = kind;
    return entity;
}

} // namespace

// --- configuration files and show-command results -----------------------------

void PESLogEntityRetrieved::Init(const char* device, int subtype, const char* content, long length,
                                 const char* command, const char* getTime) {
    // The text arguments are copied, but the content is held only as pointer and length. The
    // caller's buffer must stay alive until OnAddToLogger has written it to the data folder.
    m_device = Str(device);
    m_subtype = subtype;
    m_content = content;
    m_contentLength = length;
    m_command = Str(command);
    m_getTime = Str(getTime);
}

bool PESLogEntityRetrieved::StoreContent(const std::string& path) const {
    return StoreOnce(path, m_content, m_contentLength);
}

// The base class writes the entry's element and its common attributes; if that fails there is no
// element to hang <data> on, so nothing more is written.
bool PESLogEntityRetrieved::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    // These entries keep no vrf, and the empty string makes SaveDataElem leave the attribute out.
    SaveDataElem(xml, m_dataFile, m_device, m_subtype, m_command, "", m_getTime);
    return true;
}

bool PESLogEntityRetrieved::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    LoadDataElem(xml, m_dataFile, m_device, m_subtype, m_command, nullptr, m_getTime);
    // A loaded entry has no bytes in memory, only the path in m_dataFile, so the content pointer
    // and length are cleared together.
    m_content = nullptr;
    m_contentLength = 0;
    return true;
}

bool PESLogEntityRetrieved::GetShowCommand(PESCommandEntity& command) const {
    command = CommandOf(m_device, m_subtype, m_command, m_dataFile, m_getTime, GetType());
    return true;
}

// Runs once, when the logger takes the entry in: stamps the time, writes the bytes and remembers
// where they went. Returning true keeps the entry in the log even when nothing was stored.
bool PESLogEntityConfig::OnAddToLogger(PESLogger* logger) {
    m_time = NowOleDate();
    IDataFolder* folder = logger ? logger->GetDataFolder() : nullptr;
    if (!folder)
        return true; // kept, without a stored file
    // Device and retrieval time make the name: device "R1" with time text "T" gives "R1%%T" before
    // SafeFileName, under config/. The same device and time text lead to the same file, which
    // StoreOnce writes only once.
    const std::string path = ItemPath(folder, "config", m_device + "%%" + m_getTime, ".config");
    // A file that could not be written is not linked from the page.
    if (StoreContent(path))
        m_dataFile = RelativeInside(path, logger->GetResultFolder());
    // The borrowed pointer is dropped here, since the caller may free its buffer after the write
    // call returns.
    m_content = nullptr;
    return true;
}

// The href does nothing by itself; the class tells what kind of link it is and the id carries the
// stored file's relative path. The line start flag is not used by this kind of entry.
std::string PESLogEntityConfig::GetHtmlString(bool) const {
    return "<span class=\"cmdtext\">Retrieve config file of the device " + Escape(m_device) + " at " +
           Escape(m_getTime) + " <a href=\"javascript:void(0);\" class=\"config_file\" id=\"" +
           Escape(m_dataFile, true) + "\">Config File</a></span>" + BreakIfNeeded();
}

bool PESLogEntityShowCommand::OnAddToLogger(PESLogger* logger) {
    m_time = NowOleDate();
    IDataFolder* folder = logger ? logger->GetDataFolder() : nullptr;
    if (!folder)
        return true;
    // The time must be filled in before the path is built, because the file name, the saved
    // attribute and the page text all use this same value.
    if (m_getTime.empty())
        m_getTime = NowText();
    // Device "R1", command "show version" and time "T" give "R1_show version_T" before
    // SafeFileName, so different commands on one device get names of their own.
    const std::string path =
        ItemPath(folder, "showcommand", m_device + "_" + m_command + "_" + m_getTime, ".txt");
    if (StoreContent(path))
        m_dataFile = RelativeInside(path, logger->GetResultFolder());
    m_content = nullptr;
    return true;
}

std::string PESLogEntityShowCommand::GetHtmlString(bool) const {
    return "<span class=\"cmdtext\">Execute command \"" + Escape(m_command) + "\" of the device " +
           Escape(m_device) + " at " + Escape(m_getTime) +
           " <a href=\"javascript:void(0);\" class=\"show_command\" id=\"" + Escape(m_dataFile, true) +
           "\">Show Command</a></span>" + BreakIfNeeded();
}

// --- tables ------------------------------------------------------------------

void PESLogEntityTable::Init(const char* device, int subtype, const char* content1, long length1,
                             const char* content2, long length2, const char* command, const char* vrf,
                             const char* getTime) {
    // As with the other retrieved entries, both contents are borrowed pointers that must outlive
    // the call to OnAddToLogger, while the texts are copied.
    m_device = Str(device);
    m_subtype = subtype;
    m_content1 = content1;
    m_length1 = length1;
    m_content2 = content2;
    m_length2 = length2;
    m_command = Str(command);
    m_vrf = Str(vrf);
    m_getTime = Str(getTime);
}

bool PESLogEntityTable::SaveToXml(CMarkup& xml) {
    if (!PESLogEntity::SaveToXml(xml))
        return false;
    SaveDataElem(xml, m_dataFile, m_device, m_subtype, m_command, m_vrf, m_getTime);
    return true;
}

// Same path as for the other retrieved entries, except that the vrf is read back too.
bool PESLogEntityTable::LoadFromXml(CMarkup& xml) {
    PESLogEntity::LoadFromXml(xml);
    LoadDataElem(xml, m_dataFile, m_device, m_subtype, m_command, &m_vrf, m_getTime);
    m_content1 = m_content2 = nullptr;
    m_length1 = m_length2 = 0;
    return true;
}

// Unlike configurations and show commands, a table is refused when there is no data folder; the
// false result makes AddLogEntity delete it.
bool PESLogEntityTable::OnAddToLogger(PESLogger* logger) {
    m_time = NowOleDate();
    IDataFolder* folder = logger ? logger->GetDataFolder() : nullptr;
    if (!folder)
        return false; // a table without a data folder is not logged
    if (m_getTime.empty())
        m_getTime = NowText();
    // GetFilePath comes from the concrete table class. The two paths differ only in their ending,
    // "_1" and "_2", and the entry's link refers to the second file.
    const std::string first = GetFilePath(folder, m_getTime, true);
    const std::string second = GetFilePath(folder, m_getTime, false);
    StoreOnce(first, m_content1, m_length1);
    if (StoreOnce(second, m_content2, m_length2))
        m_dataFile = RelativeInside(second, logger->GetResultFolder());
    m_content1 = m_content2 = nullptr;
    return true;
}

std::string PESLogEntityTable::GetHtmlString(bool) const {
    std::string what = TableTitle();
    // Only the route table names its vrf in the text. The vrf is escaped because it comes from the
    // caller, while the titles are literals.
    if (GetType() == enumQVPESLogEntityTableRT && !m_vrf.empty())
        what += " with vrf " + Escape(m_vrf);
    const char* title = "";
    // The link text is chosen by entry type, apart from the sentence text in TableTitle. A new
    // table type needs a case of its own here, or it is shown as an STP table.
    switch (GetType()) {
    case enumQVPESLogEntityTableRT:
        title = "Route Table";
        break;
    case enumQVPESLogEntityTableArp:
        title = "ARP Table";
        break;
    case enumQVPESLogEntityTableMac:
        title = "MAC Table";
        break;
    case enumQVPESLogEntityTableCdp:
        title = "CDP Table";
        break;
    default:
        title = "STP Table";
        break;
    }
    return "<span class=\"cmdtext\">Retrieve " + what + " of the device " + Escape(m_device) + " at " +
           Escape(m_getTime) + " <a href=\"javascript:void(0);\" class=\"" + AnchorClass() + "\" id=\"" +
           Escape(m_dataFile, true) + "\">" + title + "</a></span>" + BreakIfNeeded();
}

bool PESLogEntityTable::GetShowCommand(PESCommandEntity& command) const {
    command = CommandOf(m_device, m_subtype, m_command, m_dataFile, m_getTime, GetType());
    return true;
}

namespace {
// Builds the name as device, vrf if any, time and part number. Device "R1", vrf "red", time "T"
// and the first part give "R1_red_T_1"; without a vrf it is "R1_T_1".
std::string TablePath(IDataFolder* folder, const char* kind, const std::string& device,
                      const std::string& vrf, const std::string& getTime, bool first) {
    std::string name = device;
    if (!vrf.empty())
        name += "_" + vrf;
    name += "_" + getTime + (first ? "_1" : "_2");
    return ItemPath(folder, kind, name, ".txt");
}
} // namespace

// Generates the three methods in which the table classes differ. With useVrf false the vrf stays
// out of the file name, though SaveToXml still writes m_vrf when it is set.
#define PES_DEFINE_TABLE(Class, kind, title, anchor, useVrf)                                                 \
    std::string Class::GetFilePath(IDataFolder* folder, const std::string& getTime, bool first) {            \
        return TablePath(folder, kind, m_device, useVrf ? m_vrf : std::string(), getTime, first);            \
    }                                                                                                        \
    const char* Class::TableTitle() const {                                                                  \
        return title;                                                                                        \
    }                                                                                                        \
    const char* Class::AnchorClass() const {                                                                 \
        return anchor;                                                                                       \
    }

// The second argument is the subfolder in the data folder and the fourth is the link's class in
// the page. Entries already saved keep their full relative path, so a changed subfolder affects
// only new ones.
PES_DEFINE_TABLE(PESLogEntityTableRT, "rt", "route table", "route_table", true)
PES_DEFINE_TABLE(PESLogEntityTableArp, "arp", "ARP table", "arp_table", true)
PES_DEFINE_TABLE(PESLogEntityTableMac, "mac", "MAC table", "mac_table", false)
PES_DEFINE_TABLE(PESLogEntityTableCdp, "cdp", "CDP table", "cdp_table", false)
PES_DEFINE_TABLE(PESLogEntityTableStp, "stp", "STP table", "stp_table", false)
#undef PES_DEFINE_TABLE
