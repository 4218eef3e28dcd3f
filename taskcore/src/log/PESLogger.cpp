// The run log: turns each write of a procedure into an entry, counts errors
// and warnings, tells the callback, and saves, reads and renders itself.
#include "taskcore/PESLogger.h"

#include "corelib/CMarkup.h"
#include "corelib/Pathname.h"
#include "log/LogText.h"
#include "netprims/DataFolder.h"
#include "taskcore/PESTaskResult.h"

#if __has_include("corelib/QVDeviceFactory.h")
#include "corelib/QVDeviceFactory.h"
// Set only when the factory header can be found, so the code also builds without it;
// DeviceTypeName then falls back to numbered names.
#define TASKCORE_HAVE_DEVICE_FACTORY 1
#endif

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace taskcore::logtext;

namespace {
// Gives a name that is never empty, since it also becomes the icon's file name. Without a factory
// name, type 7 becomes "device7".
std::string DeviceTypeName(int deviceType) {
#ifdef TASKCORE_HAVE_DEVICE_FACTORY
    std::string name = QVDeviceFactory::Instance()->GetSubTypeName(deviceType);
    if (!name.empty())
        return name;
#endif
    return "device" + std::to_string(deviceType);
}
} // namespace

// --- node marks --------------------------------------------------------------

bool PESLogNode::SaveToXml(CMarkup& xml) {
    // LoadBodyInfo recognises node marks by this tag, so the two must stay the same.
    if (!xml.AddElem("LogNode"))
        return false;
    xml.SetAttrib("node", m_node);
    xml.SetAttrib("type", m_type);
    xml.SetAttrib("status", m_status);
    // The time is a day count, so the sixth decimal stands for about 0.09 seconds. Printing it
    // explicitly keeps that precision in the file.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", m_time);
    xml.SetAttrib("time", buf);
    return true;
}

// Missing numeric attributes read as 0, because atoi and atof give 0 for an empty string.
bool PESLogNode::LoadFromXml(CMarkup& xml) {
    m_node = xml.GetAttrib("node");
    m_type = std::atoi(xml.GetAttrib("type").c_str());
    m_status = std::atoi(xml.GetAttrib("status").c_str());
    m_time = std::atof(xml.GetAttrib("time").c_str());
    return true;
}

// The time is set when the mark is added. Marks read from a file do not pass through here and so
// keep their saved time.
bool PESLogNode::OnAddToLogger(PESLogger*) {
    m_time = NowOleDate();
    return true;
}

// --- the log -----------------------------------------------------------------

PESLogger::PESLogger(int id, PESTaskResult* owner) : m_id(id), m_owner(owner) {}

PESLogger::~PESLogger() {
    Clear();
}

bool PESLogger::Init(const QVPESLocation& location, const std::vector<QVPESRunParamData>& params,
                     const std::string& dataFolderName) {
    m_location = location;
    m_params = params;
    m_dataFolderName = dataFolderName;
    // The state tells how much of the log is in memory: 1 is set up only, 2 has the header read
    // from file, 3 has the entries too or has just been saved.
    m_state = 1;
    return true;
}

// The reference points into m_params or at a static empty value, so it is valid even when no
// target exists. A pointer into m_params lasts only until Init or LoadHeaderInfo changes the list.
const QVPESRunParamData& PESLogger::GetFirstParam() const {
    static const QVPESRunParamData empty;
    for (const auto& p : m_params)
        if (p.IsTarget())
            return p;
    return empty;
}

std::string PESLogger::GetResultFolder() const {
    return m_owner ? m_owner->GetResultPath() : std::string();
}

// The data folder is fetched from the callback on first need and then kept; Clear deletes it. The
// result is null until the result folder exists and a callback is set, so callers must test it.
IDataFolder* PESLogger::GetDataFolder() {
    if (!m_owner)
        return m_dataFolder;
    const std::string result = m_owner->GetResultPath();
    if (Pathname::isDir(result) && !m_dataFolder && m_callback)
        m_dataFolder = m_callback->GetDataFolder((WithSlash(result) + m_dataFolderName).c_str());
    return m_dataFolder;
}

std::string PESLogger::GetDeviceNoteFolder() const {
    const std::string result = GetResultFolder();
    if (result.empty())
        return "";
    const std::string folder = WithSlash(result) + "DeviceNote/";
    std::error_code ec;
    // Creation errors are swallowed: the path is returned even if the folder could not be made.
    // Only a missing result path gives an empty string.
    fs::create_directories(folder, ec);
    return folder;
}

void PESLogger::AddErrorCount(int) {
    ++m_errorCount;
}
void PESLogger::AddWarningCount(int) {
    ++m_warningCount;
}

// The factory may have no class for the type, so callers check for null before using the entry.
PESLogEntity* PESLogger::CreateLogEntityByType(enumQVPESLogEntity type) {
    return DynCreateClassFactory<PESLogEntity>::Instance()->CreateClass(type);
}

bool PESLogger::Add(PESLogEntity* entity, enumQVPESLog channel, bool needBR) {
    if (!entity)
        return false;
    // Break flag and channel are set before the entry is added, because both OnAddToLogger and the
    // callback may look at them.
    entity->SetNeedBR(needBR);
    entity->SetLogType(channel);
    return AddLogEntity(entity);
}

// Takes ownership in either case: an accepted entry belongs to the log until Clear, a refused one
// is deleted here. Callers must not touch the pointer after a false result.
bool PESLogger::AddLogEntity(PESLogEntity* entity) {
    if (!entity)
        return false;
    if (!entity->OnAddToLogger(this)) {
        delete entity;
        return false;
    }
    // The entry is in the list before the callback hears of it, so a callback that renders the log
    // already sees it.
    m_entities.push_back(entity);
    if (m_callback)
        m_callback->OnWriteLog(this, entity);
    return true;
}

void PESLogger::AddNode(PESLogNode* node) {
    node->OnAddToLogger(this);
    m_nodes.push_back(node);
}

// A mark of type 0 means entering a node and always has status 0; LeavePGNode writes type 1 with
// the real status.
void PESLogger::EnterPGNode(const std::string& node) {
    AddNode(new PESLogNode(node, 0, 0));
}
void PESLogger::LeavePGNode(const std::string& node, int status) {
    AddNode(new PESLogNode(node, 1, status));
}

void PESLogger::WriteTextLog(enumQVPESLog channel, const char* text, enumQVPESLogLevel level, bool needBR) {
    auto* e = new PESLogEntityText;
    e->Init(text, level, needBR);
    Add(e, channel, needBR);
}

void PESLogger::WriteHyperlinkLog(enumQVPESLog channel, const char* text, const char* link, bool needBR) {
    auto* e = new PESLogEntityHyperlink;
    e->Init(text, link, needBR);
    Add(e, channel, needBR);
}

// Writes two entries, an image and the device name. The picture is stored once per device type in
// the result's images folder, and its link is relative to a page one folder below the result.
void PESLogger::WriteDeviceWithIcon(enumQVPESLog channel, const char* device, int deviceType, bool needBR) {
    const std::string typeName = DeviceTypeName(deviceType);
    std::string icon;
    if (m_owner && m_callback) {
        const std::string images = WithSlash(GetResultFolder()) + "images";
        std::error_code ec;
        fs::create_directories(images, ec);
        if (Pathname::isDir(images)) {
            const std::string file = images + "/" + SafeFileName(typeName) + ".png";
            // An icon already on disk is reused, and only otherwise is the callback asked to save
            // one. If that fails too, the link stays empty but the image entry is still written
            // with the type name.
            if (fs::exists(file, ec) || m_callback->SaveDeviceIcon(file.c_str(), deviceType))
                icon = "../images/" + fs::path(file).filename().string();
        }
    }
    auto* image = new PESLogEntityImage;
    // The image asks for no line break, so the device name follows on the same line; the caller's
    // break flag goes to the text entry.
    image->Init(icon.c_str(), typeName.c_str(), 0, 0, false);
    Add(image, channel, false);
    WriteTextLog(channel, device, enumQVPESLogLevelNormal, needBR);
}

void PESLogger::WriteTable(enumQVPESLogEntity kind, const char* device, int subtype, const char* content1,
                           long length1, const char* content2, long length2, const char* command,
                           const char* vrf, const char* getTime, bool needBR) {
    // The cast is unchecked, so kind must be one of the five table types. The type also decides
    // the subfolder and titles through the class that the factory creates.
    auto* e = static_cast<PESLogEntityTable*>(CreateLogEntityByType(kind));
    if (!e)
        return;
    e->Init(device, subtype, content1, length1, content2, length2, command, vrf, getTime);
    Add(e, enumQVPESLogSys, needBR);
}

void PESLogger::WriteSysTextLog(const char* text, enumQVPESLogLevel level, bool needBR) {
    WriteTextLog(enumQVPESLogSys, text, level, needBR);
}
void PESLogger::WriteSysDeviceWithIcon(const char* device, int deviceType, bool needBR) {
    WriteDeviceWithIcon(enumQVPESLogSys, device, deviceType, needBR);
}
void PESLogger::WriteSysHyperlinkLog(const char* text, const char* link, bool needBR) {
    WriteHyperlinkLog(enumQVPESLogSys, text, link, needBR);
}
void PESLogger::WriteSysConfigFileLog(const char* device, int subtype, const char* content, long length,
                                      const char* command, const char* getTime, bool needBR) {
    auto* e = new PESLogEntityConfig;
    e->Init(device, subtype, content, length, command, getTime);
    Add(e, enumQVPESLogSys, needBR);
}
void PESLogger::WriteSysShowCommandLog(const char* device, int subtype, const char* content, long length,
                                       const char* command, const char* getTime, bool needBR) {
    auto* e = new PESLogEntityShowCommand;
    e->Init(device, subtype, content, length, command, getTime);
    Add(e, enumQVPESLogSys, needBR);
}
void PESLogger::WriteSysRouteTableLog(const char* device, int subtype, const char* c1, long l1,
                                      const char* c2, long l2, const char* command, const char* vrf,
                                      const char* getTime, bool needBR) {
    // The route table is the only one whose write call takes a vrf; the other four pass an empty
    // string, so their file names hold just device, time and part number.
    WriteTable(enumQVPESLogEntityTableRT, device, subtype, c1, l1, c2, l2, command, vrf, getTime, needBR);
}
void PESLogger::WriteSysArpTableLog(const char* device, int subtype, const char* c1, long l1, const char* c2,
                                    long l2, const char* command, const char* getTime, bool needBR) {
    WriteTable(enumQVPESLogEntityTableArp, device, subtype, c1, l1, c2, l2, command, "", getTime, needBR);
}
void PESLogger::WriteSysMacTableLog(const char* device, int subtype, const char* c1, long l1, const char* c2,
                                    long l2, const char* command, const char* getTime, bool needBR) {
    WriteTable(enumQVPESLogEntityTableMac, device, subtype, c1, l1, c2, l2, command, "", getTime, needBR);
}
void PESLogger::WriteSysCdpTableLog(const char* device, int subtype, const char* c1, long l1, const char* c2,
                                    long l2, const char* command, const char* getTime, bool needBR) {
    WriteTable(enumQVPESLogEntityTableCdp, device, subtype, c1, l1, c2, l2, command, "", getTime, needBR);
}
void PESLogger::WriteSysStpTableLog(const char* device, int subtype, const char* c1, long l1, const char* c2,
                                    long l2, const char* command, const char* getTime, bool needBR) {
    WriteTable(enumQVPESLogEntityTableStp, device, subtype, c1, l1, c2, l2, command, "", getTime, needBR);
}
void PESLogger::WriteSumTextLog(const char* text, enumQVPESLogLevel level, bool needBR) {
    WriteTextLog(enumQVPESLogSum, text, level, needBR);
}
void PESLogger::WriteSumDeviceWithIcon(const char* device, int deviceType, bool needBR) {
    WriteDeviceWithIcon(enumQVPESLogSum, device, deviceType, needBR);
}
void PESLogger::WriteSumHyperlinkLog(const char* text, const char* link, bool needBR) {
    WriteHyperlinkLog(enumQVPESLogSum, text, link, needBR);
}
void PESLogger::WriteSumDeviceNote(const char* device, int subtype, const char* note, bool needBR) {
    auto* e = new PESLogEntityDeviceNote;
    e->Init(device, subtype, note, needBR);
    Add(e, enumQVPESLogSum, needBR);
}
void PESLogger::WriteSumDeviceLink(const char* leftDevice, int leftSubtype, const char* leftIntf,
                                   const char* rightDevice, int rightSubtype, const char* rightIntf,
                                   bool needBR) {
    auto* e = new PESLogEntityDeviceLink;
    e->Init(leftDevice, leftSubtype, leftIntf, rightDevice, rightSubtype, rightIntf, needBR);
    Add(e, enumQVPESLogSum, needBR);
}

// Hands the finished log to its owner, which decides what happens next; without an owner nothing
// is done.
void PESLogger::OnEndProcedure() {
    if (m_owner)
        m_owner->OnLoggerEnd(this);
}

// Frees the entries, the node marks and the data folder, but keeps the counts, location and
// parameters.
void PESLogger::Clear() {
    for (auto* e : m_entities)
        delete e;
    m_entities.clear();
    for (auto* n : m_nodes)
        delete n;
    m_nodes.clear();
    // With the pointer reset to null, the next GetDataFolder asks the callback for a new folder
    // instead of using a deleted one.
    delete m_dataFolder;
    m_dataFolder = nullptr;
    // The header is still valid but the body is gone, so falling back to 2 lets LoadFromFile read
    // the body again without rereading the header.
    if (m_state == 3)
        m_state = 2;
}

// --- XML ---------------------------------------------------------------------

void PESLogger::SaveHeaderInfo(CMarkup& xml) const {
    // Every IntoElem here needs its OutOfElem, or the following elements end up nested inside the
    // wrong parent.
    xml.AddElem("head");
    xml.IntoElem();
    xml.AddElem("error", m_errorCount);
    // LoadHeaderInfo looks for this exact spelling, and saved logs contain it, so a changed tag
    // would lose the warning count on loading.
    xml.AddElem("woring", m_warningCount);
    xml.AddElem("location");
    xml.IntoElem();
    m_location.SaveToXml(xml);
    xml.OutOfElem();
    xml.AddElem("params");
    xml.IntoElem();
    for (const auto& p : m_params) {
        xml.AddElem("param");
        xml.IntoElem();
        p.SaveToXml(xml);
        xml.OutOfElem();
    }
    xml.OutOfElem();
    xml.AddElem("folder", m_dataFolderName);
    xml.OutOfElem();
}

// Entries come first, then node marks. Each list keeps its own order, but how the two were
// interleaved can be told only from their times.
void PESLogger::SaveBodyInfo(CMarkup& xml) const {
    xml.AddElem("body");
    xml.IntoElem();
    for (auto* e : m_entities)
        e->SaveToXml(xml);
    for (auto* n : m_nodes)
        n->SaveToXml(xml);
    xml.OutOfElem();
}

bool PESLogger::SaveToFile(const std::string& folder) {
    // A log already in the folder stays as it is. No look at the folder
    // beforehand: writing into a missing one fails just the same.
    if (folder.empty())
        return false;
    const std::string file = WithSlash(folder) + FileNameOf(m_id);
    CMarkup xml;
    xml.AddElem("logger");
    xml.SetAttrib("version", "1.0");
    xml.IntoElem();
    SaveHeaderInfo(xml);
    SaveBodyInfo(xml);
    xml.OutOfElem();
    std::string text = xml.GetDoc();
    // rfind with position 0 tests only the start of the text, so the declaration is added when the
    // document does not begin with one and is never doubled.
    if (text.rfind("<?xml", 0) != 0)
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
    // WriteOnce sets this when a file was already there. That still counts as success, but the
    // state is left alone because the file may hold something other than this log's memory.
    bool kept = false;
    if (!taskcore::logtext::WriteOnce(file, text, kept))
        return false;
    if (!kept)
        m_state = 3;
    return true;
}

// The position is reset before each search, so the header's elements may come in any order and a
// missing one leaves its field as it was.
void PESLogger::LoadHeaderInfo(CMarkup& xml) {
    xml.ResetMainPos();
    if (!xml.FindElem("head"))
        return;
    xml.IntoElem();
    xml.ResetMainPos();
    if (xml.FindElem("error"))
        m_errorCount = std::atoi(xml.GetData().c_str());
    xml.ResetMainPos();
    if (xml.FindElem("woring"))
        m_warningCount = std::atoi(xml.GetData().c_str());
    xml.ResetMainPos();
    if (xml.FindElem("location")) {
        xml.IntoElem();
        m_location.LoadFromXml(xml);
        xml.OutOfElem();
    }
    xml.ResetMainPos();
    if (xml.FindElem("params")) {
        // The old list is dropped only when the file has a params element. Each parameter is then
        // created in place and removed again if it cannot be read.
        m_params.clear();
        xml.IntoElem();
        while (xml.FindElem("param")) {
            m_params.emplace_back();
            xml.IntoElem();
            if (!m_params.back().LoadFromXml(xml))
                m_params.pop_back();
            xml.OutOfElem();
        }
        xml.OutOfElem();
    }
    xml.ResetMainPos();
    if (xml.FindElem("folder"))
        m_dataFolderName = xml.GetData();
    xml.OutOfElem();
}

// The saved type name picks the class, and the entry then reads its own fields. A missing name or
// a type without a class gives null, and the caller skips that element.
PESLogEntity* PESLogger::CreateLogEntityByXml(CMarkup& xml) {
    const std::string name = xml.GetAttrib("name");
    if (name.empty())
        return nullptr;
    PESLogEntity* e = CreateLogEntityByType(PESLogEntity::GetLogEntitiTypeByStr(name));
    if (e)
        e->LoadFromXml(xml);
    return e;
}

void PESLogger::LoadBodyInfo(CMarkup& xml) {
    // Clearing first keeps a second load from doubling the entries. It also means that a file
    // without a body leaves the log empty.
    Clear();
    xml.ResetMainPos();
    if (!xml.FindElem("body"))
        return;
    xml.IntoElem();
    // FindElem without a name steps through all children, so unknown tags are passed over. Loaded
    // items go straight into the lists, without OnAddToLogger or the callback, so times are kept
    // and no data is stored again.
    while (xml.FindElem()) {
        const std::string tag = xml.GetTagName();
        if (tag == "LogEntity") {
            if (PESLogEntity* e = CreateLogEntityByXml(xml))
                m_entities.push_back(e);
        } else if (tag == "LogNode") {
            auto* n = new PESLogNode;
            n->LoadFromXml(xml);
            m_nodes.push_back(n);
        }
    }
    xml.OutOfElem();
}

bool PESLogger::LoadFromFile(const std::string& folder, bool withBody) {
    if (!Pathname::isDir(folder))
        return false;
    // State 3 means the entries are already in memory, so the file is not read again; after Clear
    // it would be.
    if (m_state == 3)
        return true;
    CMarkup xml;
    if (!xml.Load(WithSlash(folder) + FileNameOf(m_id)))
        return false;
    if (!xml.FindElem("logger"))
        return false;
    xml.IntoElem();
    // A call without the body reads just the header and leaves state 2; a later call with it skips
    // the header and adds only the entries.
    if (m_state != 2) {
        LoadHeaderInfo(xml);
        m_state = 2;
    }
    if (withBody) {
        LoadBodyInfo(xml);
        m_state = 3;
    }
    return true;
}

std::string PESLogger::GetHtmlString(int channelMask, bool lineStart) const {
    std::string html;
    // Indexed by channel 1 or 2, slot 0 being unused; the range check below protects the index.
    // Keeping it per channel means an entry of one channel does not disturb the line starts of the
    // other.
    bool lastBR[3] = {false, false, false};
    for (const auto* e : m_entities) {
        const int channel = e->GetLogType();
        // An entry is shown when its channel bit is in the mask: with mask 3 both channels pass,
        // while with mask 1 an entry of channel 2 gives 2 & 1 = 0 and is skipped.
        if ((channel & channelMask) != channel || channel < 1 || channel > 2)
            continue;
        // The flag is true only when the caller wants line starts and the previous entry of this
        // channel asked for a break, so a channel's first entry always gets false.
        html += e->GetHtmlString(lineStart && lastBR[channel]);
        lastBR[channel] = e->IsNeedBR();
    }
    return html;
}
