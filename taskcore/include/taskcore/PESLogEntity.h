// Entries of a procedure's run log: text, device icons, hyperlinks, device
// notes and links, and the retrieved configuration files, show-command results
// and tables. Each entry writes and reads its XML and renders its HTML line.
#pragma once

#include "taskcore/IDynCreateClass.h"
#include "taskcore/TaskcoreExport.h"

#include <ctime>
#include <map>
#include <string>

// Models a run log as a list of polymorphic entries that share a channel, a time and a line-break
// flag. An entry is made empty, through CreateObj or the family's factory, and then filled either
// by its class's Init or by LoadFromXml. OnAddToLogger gives it a chance to do work or refuse when
// it joins a PESLogger; later SaveToXml and GetHtmlString turn it into its stored and shown forms.
// Entries with retrieved data also describe their source through GetShowCommand.
class CMarkup;
class PESLogger;
class IDataFolder;

// The two channels are separate bits, so an int mask can name both at once: 1 | 2 is 3. A further
// channel would need 4 to keep that property.
enum enumQVPESLog : int {
    enumQVPESLogSys = 1,
    enumQVPESLogSum = 2,
};

// The numbers fall as severity rises, so a test for "at least a warning" is level <= 1, not >=.
enum enumQVPESLogLevel : int {
    enumQVPESLogLevelError = 0,
    enumQVPESLogLevelWarning = 1,
    enumQVPESLogLevelNormal = 2,
};

// These numbers are the class ids that GetType returns and under which the factory keeps its
// prototypes, so two classes must not share one: Add refuses a second prototype with a taken id.
// None and Html are returned by no GetType in this header.
enum enumQVPESLogEntity : int {
    enumQVPESLogEntityNone = 0,
    enumQVPESLogEntityText = 1,
    enumQVPESLogEntityHtml = 2,
    enumQVPESLogEntityImage = 3,
    enumQVPESLogEntityHyperlink = 4,
    enumQVPESLogEntityConfig = 5,
    enumQVPESLogEntityTableRT = 6,
    enumQVPESLogEntityTableArp = 7,
    enumQVPESLogEntityTableMac = 8,
    enumQVPESLogEntityTableCdp = 9,
    enumQVPESLogEntityTableStp = 10,
    enumQVPESLogEntityShowCommand = 11,
    enumQVPESLogEntityDeviceNote = 12,
    enumQVPESLogEntityDeviceLink = 13,
};

// One retrieved item of a run (device, command, kind): the list of retrieved
// data is a set of these, one per device, subtype, command and kind.
struct TASKCORE_EXPORT PESCommandEntity {
    std::string device;
    int subtype = 0;
    std::string command;
    std::int64_t time = 0;
    std::string dataFile;
    int kind = 0;
    // A std::set treats two items as the same when neither is less than the other, and an insert
    // then keeps the item already there, with its own time and dataFile.
    bool operator<(const PESCommandEntity& other) const;
};

// Stays abstract because GetType and CreateObj are left to the concrete classes. The copy
// operations are the default ones, so a pointer member of a subclass is copied as a pointer and
// not as the text behind it.
class TASKCORE_EXPORT PESLogEntity : public IDynCreateClass<PESLogEntity> {
public:
    PESLogEntity() = default;
    PESLogEntity(const PESLogEntity&) = default;
    PESLogEntity& operator=(const PESLogEntity&) = default;
    ~PESLogEntity() override = default;

    const char* GetTypeName() override;
    // Clone and DynCreateClassFactory::CreateClass call this on a fresh object of the same class
    // and ignore the result, so a refusal leaves them returning a default object.
    bool CopyTo(PESLogEntity* other) override;
    // Subclasses that add fields override this together with SaveToXml; a field handled in only
    // one of the two would not survive being saved and loaded.
    virtual bool LoadFromXml(CMarkup& xml);
    virtual bool SaveToXml(CMarkup& xml);
    // Side work when the entry joins a log; false keeps it out of the log.
    virtual bool OnAddToLogger(PESLogger* logger);
    virtual std::string GetHtmlString(bool lineStart) const;
    // Only the entries with retrieved data, PESLogEntityRetrieved and PESLogEntityTable, override
    // this in this header; the result tells whether `command` was filled in.
    virtual bool GetShowCommand(PESCommandEntity& command) const;

    static const std::string& GetLogTypeName(enumQVPESLog type);
    static enumQVPESLog GetLogTypeByStr(const std::string& name);
    static enumQVPESLogEntity GetLogEntitiTypeByStr(const std::string& name);
    // The two maps run in opposite directions over the same kinds, so a new kind has to be entered
    // in both. As static objects they are built at load time in no fixed order relative to other
    // source files, so static initialisers elsewhere must not rely on them.
    static const std::map<int, std::string> m_mapEntityToName;
    static const std::map<std::string, int> m_mapNameToEntityType;

    enumQVPESLog GetLogType() const { return m_logType; }
    void SetLogType(enumQVPESLog type) { m_logType = type; }
    double GetLogTime() const { return m_time; }
    void SetLogTime(double time) { m_time = time; }
    bool IsNeedBR() const { return m_needBR; }
    void SetNeedBR(bool needBR) { m_needBR = needBR; }

    // The current local time as an OLE automation date (days since 1899-12-30).
    static double NowAsOleDate();

protected:
    // The entry's own XML, escaped for an attribute: the id of note and link anchors.
    std::string OwnXmlEscaped() const;
    // Gives an empty string when no break is wanted, so renderers can append the result without a
    // test of their own.
    std::string BreakIfNeeded() const { return m_needBR ? "<br/>" : ""; }

    enumQVPESLog m_logType = enumQVPESLogSys;
    // In the form NowAsOleDate returns, the whole part counts days and the fraction is the time of
    // day: 1.5 is noon on 1899-12-31.
    double m_time = 0.0;
    bool m_needBR = false;
};

// Keeps files that include this header from instantiating the factory themselves; one source file
// has to hold the explicit instantiation. Separate instantiations in different modules could each
// get their own static factory, and a prototype added to one would be unknown to the other.
extern template class TASKCORE_EXPORT DynCreateClassFactory<PESLogEntity>;

class TASKCORE_EXPORT PESLogEntityText : public PESLogEntity {
public:
    int GetType() const override { return enumQVPESLogEntityText; }
    PESLogEntity* CreateObj() override { return new PESLogEntityText; }
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    bool OnAddToLogger(PESLogger* logger) override;
    std::string GetHtmlString(bool lineStart) const override;

    // Filling happens here and not in a constructor because CreateObj and the factory make entries
    // without arguments. The other entry classes follow the same pattern.
    void Init(const char* text, enumQVPESLogLevel level, bool needBR);
    const std::string& GetText() const { return m_text; }
    enumQVPESLogLevel GetLevel() const { return m_level; }

private:
    std::string m_text;
    enumQVPESLogLevel m_level = enumQVPESLogLevelNormal;
};

class TASKCORE_EXPORT PESLogEntityImage : public PESLogEntity {
public:
    int GetType() const override { return enumQVPESLogEntityImage; }
    PESLogEntity* CreateObj() override { return new PESLogEntityImage; }
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    std::string GetHtmlString(bool lineStart) const override;

    void Init(const char* source, const char* alias, int width, int height, bool needBR);
    const std::string& GetSource() const { return m_source; }
    const std::string& GetAlias() const { return m_alias; }

private:
    std::string m_source;
    std::string m_alias;
    int m_width = 0;
    int m_height = 0;
};

class TASKCORE_EXPORT PESLogEntityHyperlink : public PESLogEntity {
public:
    int GetType() const override { return enumQVPESLogEntityHyperlink; }
    PESLogEntity* CreateObj() override { return new PESLogEntityHyperlink; }
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    std::string GetHtmlString(bool lineStart) const override;

    void Init(const char* text, const char* link, bool needBR);
    const std::string& GetText() const { return m_text; }
    const std::string& GetLink() const { return m_link; }

private:
    std::string m_text;
    std::string m_link;
};

// Keeps null and empty notes apart: m_hasNote is false after a null note, and getNote then returns
// null, while an empty note gives a pointer to an empty string.
class TASKCORE_EXPORT PESLogEntityDeviceNote : public PESLogEntity {
public:
    int GetType() const override { return enumQVPESLogEntityDeviceNote; }
    PESLogEntity* CreateObj() override { return new PESLogEntityDeviceNote; }
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    bool OnAddToLogger(PESLogger* logger) override;
    std::string GetHtmlString(bool lineStart) const override;

    void Init(const char* device, int subtype, const char* note, bool needBR);
    const std::string& getDevice() const { return m_device; }
    int getSubType() const { return m_subtype; }
    // The entity keeps its own copy: the caller's text (a script's string)
    // is gone once the run's interpreter ends.
    const char* getNote() const { return m_hasNote ? m_note.c_str() : nullptr; }
    // Replaces the text that getNote points into, so a pointer fetched earlier must not be used
    // after this call.
    void setNote(const char* note) {
        m_hasNote = note != nullptr;
        m_note = note != nullptr ? note : "";
    }
    const std::string& getNoteFile() const { return m_noteFile; }

private:
    std::string m_device;
    int m_subtype = 0;
    std::string m_note;
    bool m_hasNote = false;
    std::string m_noteFile;
};

class TASKCORE_EXPORT PESLogEntityDeviceLink : public PESLogEntity {
public:
    int GetType() const override { return enumQVPESLogEntityDeviceLink; }
    PESLogEntity* CreateObj() override { return new PESLogEntityDeviceLink; }
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    std::string GetHtmlString(bool lineStart) const override;

    // The left and right groups have the same types in the same order, so swapped ends compile
    // without a warning and reverse the link.
    void Init(const char* leftDevice, int leftSubtype, const char* leftIntf, const char* rightDevice,
              int rightSubtype, const char* rightIntf, bool needBR);
    const std::string& GetLeftDevice() const { return m_leftDevice; }
    const std::string& GetLeftIntf() const { return m_leftIntf; }
    const std::string& GetRightDevice() const { return m_rightDevice; }
    const std::string& GetRightIntf() const { return m_rightIntf; }
    int GetLeftSubType() const { return m_leftSubtype; }
    int GetRightSubType() const { return m_rightSubtype; }

private:
    std::string m_leftDevice;
    int m_leftSubtype = 0;
    std::string m_leftIntf;
    std::string m_rightDevice;
    int m_rightSubtype = 0;
    std::string m_rightIntf;
};

// Configuration files and show-command results: one retrieved text per entry.
class TASKCORE_EXPORT PESLogEntityRetrieved : public PESLogEntity {
public:
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    // An entry here holds one device, subtype and command, which are also the fields that identify
    // a PESCommandEntity.
    bool GetShowCommand(PESCommandEntity& command) const override;

    void Init(const char* device, int subtype, const char* content, long length, const char* command,
              const char* getTime);
    const std::string& GetDevice() const { return m_device; }
    const std::string& GetCommand() const { return m_command; }
    const std::string& GetGetTime() const { return m_getTime; }
    const std::string& GetDataFile() const { return m_dataFile; }

protected:
    // Writes the content at `path` unless a file is there already.
    bool StoreContent(const std::string& path) const;

    std::string m_device;
    int m_subtype = 0;
    // A raw pointer that the destructor does not free, and that a copied entry shares. It starts
    // as null, so a default object has no content until it is given some.
    const char* m_content = nullptr;
    long m_contentLength = 0;
    std::string m_command;
    std::string m_getTime;
    std::string m_dataFile;
};

// Shares its fields, Init and XML with PESLogEntityShowCommand through the base class; the two
// differ in class id, in what they do on joining a log and in their HTML line.
class TASKCORE_EXPORT PESLogEntityConfig : public PESLogEntityRetrieved {
public:
    int GetType() const override { return enumQVPESLogEntityConfig; }
    PESLogEntity* CreateObj() override { return new PESLogEntityConfig; }
    bool OnAddToLogger(PESLogger* logger) override;
    std::string GetHtmlString(bool lineStart) const override;
};

class TASKCORE_EXPORT PESLogEntityShowCommand : public PESLogEntityRetrieved {
public:
    int GetType() const override { return enumQVPESLogEntityShowCommand; }
    PESLogEntity* CreateObj() override { return new PESLogEntityShowCommand; }
    bool OnAddToLogger(PESLogger* logger) override;
    std::string GetHtmlString(bool lineStart) const override;
};

// Does the work common to the five table kinds: XML, joining a log and the HTML line are
// overridden here once, and a kind supplies just its file path, title and anchor class through the
// pure virtual methods below.
class TASKCORE_EXPORT PESLogEntityTable : public PESLogEntity {
public:
    bool LoadFromXml(CMarkup& xml) override;
    bool SaveToXml(CMarkup& xml) override;
    bool OnAddToLogger(PESLogger* logger) override;
    std::string GetHtmlString(bool lineStart) const override;
    bool GetShowCommand(PESCommandEntity& command) const override;

    void Init(const char* device, int subtype, const char* content1, long length1, const char* content2,
              long length2, const char* command, const char* vrf, const char* getTime);
    const std::string& GetDevice() const { return m_device; }
    const std::string& GetVrf() const { return m_vrf; }
    const std::string& GetGetTime() const { return m_getTime; }
    const std::string& GetDataFile() const { return m_dataFile; }

protected:
    virtual std::string GetFilePath(IDataFolder* folder, const std::string& getTime, bool first) = 0;
    // "ARP table" etc. and the anchor class of the kind's HTML line.
    virtual const char* TableTitle() const = 0;
    virtual const char* AnchorClass() const = 0;

    std::string m_device;
    int m_subtype = 0;
    // Like m_content in PESLogEntityRetrieved, neither content pointer is freed by the destructor,
    // and each goes with its own length.
    const char* m_content1 = nullptr;
    long m_length1 = 0;
    const char* m_content2 = nullptr;
    long m_length2 = 0;
    std::string m_command;
    // Among the table writers of IPESLogger, only WriteSysRouteTableLog is given a value for this.
    std::string m_vrf;
    std::string m_getTime;
    std::string m_dataFile;
};

// Declares a table kind's class id and CreateObj inline but only declares the three hooks, so each
// use needs their definitions in a source file. The protected label keeps the hooks as hidden as
// they are in the base class.
#define PES_DECLARE_TABLE(Class, Kind)                                                                       \
    class TASKCORE_EXPORT Class : public PESLogEntityTable {                                                 \
    public:                                                                                                  \
        int GetType() const override { return Kind; }                                                        \
        PESLogEntity* CreateObj() override { return new Class; }                                             \
                                                                                                             \
    protected:                                                                                               \
        std::string GetFilePath(IDataFolder* folder, const std::string& getTime, bool first) override;       \
        const char* TableTitle() const override;                                                             \
        const char* AnchorClass() const override;                                                            \
    };

// The uses carry no semicolon because the macro's text already ends with one. A new kind needs its
// own enum value first.
PES_DECLARE_TABLE(PESLogEntityTableRT, enumQVPESLogEntityTableRT)
PES_DECLARE_TABLE(PESLogEntityTableArp, enumQVPESLogEntityTableArp)
PES_DECLARE_TABLE(PESLogEntityTableMac, enumQVPESLogEntityTableMac)
PES_DECLARE_TABLE(PESLogEntityTableCdp, enumQVPESLogEntityTableCdp)
PES_DECLARE_TABLE(PESLogEntityTableStp, enumQVPESLogEntityTableStp)
#undef PES_DECLARE_TABLE
