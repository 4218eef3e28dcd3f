// The run log of one procedure run: the write interface that script-side
// objects call, the callback through which the studio follows a run, and the
// log itself, which keeps its entries, saves them as XML named by its id and
// renders them as HTML for the result pages.
#pragma once

#include "taskcore/PESLogEntity.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/TaskcoreExport.h"

#include <string>
#include <vector>

// Collects what one procedure run writes and passes it on to whoever follows the run. Script-side
// objects see only IPESLogger; PESLogger implements it, turns the calls into PESLogEntity and
// PESLogNode objects and keeps them in two separate lists. An optional callback supplies the data
// folder and icons and hears of entries, of the end of a log and of the end of a task. The id
// given at construction later names the XML file through which a log can be saved and loaded
// again.
class IDataFolder;
class PESLogger;
class PESTaskResult;

// The method names split by channel: WriteSys... for the system log, WriteSum... for the summary.
// The methods return nothing, so a caller cannot tell from here whether an entry was refused.
class TASKCORE_EXPORT IPESLogger {
public:
    virtual void EnterPGNode(const std::string& node) = 0;
    virtual void LeavePGNode(const std::string& node, int status) = 0;
    virtual void WriteSysTextLog(const char* text, enumQVPESLogLevel level, bool needBR) = 0;
    virtual void WriteSysDeviceWithIcon(const char* device, int deviceType, bool needBR) = 0;
    virtual void WriteSysHyperlinkLog(const char* text, const char* link, bool needBR) = 0;
    // The content comes as a pointer with an explicit length, and getTime as text, not as the OLE
    // date that entries use for their own log time.
    virtual void WriteSysConfigFileLog(const char* device, int subtype, const char* content, long length,
                                       const char* command, const char* getTime, bool needBR) = 0;
    virtual void WriteSysShowCommandLog(const char* device, int subtype, const char* content, long length,
                                        const char* command, const char* getTime, bool needBR) = 0;
    // Tables pass two contents, each with its own length. This is the one table writer with a vrf,
    // placed between command and getTime, so a call copied from another table writer needs one
    // more argument.
    virtual void WriteSysRouteTableLog(const char* device, int subtype, const char* content1, long length1,
                                       const char* content2, long length2, const char* command,
                                       const char* vrf, const char* getTime, bool needBR) = 0;
    virtual void WriteSysArpTableLog(const char* device, int subtype, const char* content1, long length1,
                                     const char* content2, long length2, const char* command,
                                     const char* getTime, bool needBR) = 0;
    virtual void WriteSysMacTableLog(const char* device, int subtype, const char* content1, long length1,
                                     const char* content2, long length2, const char* command,
                                     const char* getTime, bool needBR) = 0;
    virtual void WriteSysCdpTableLog(const char* device, int subtype, const char* content1, long length1,
                                     const char* content2, long length2, const char* command,
                                     const char* getTime, bool needBR) = 0;
    virtual void WriteSysStpTableLog(const char* device, int subtype, const char* content1, long length1,
                                     const char* content2, long length2, const char* command,
                                     const char* getTime, bool needBR) = 0;
    // The summary side is narrower than the system side: it has no configuration, show-command or
    // table writers, but it alone has device notes and device links.
    virtual void WriteSumTextLog(const char* text, enumQVPESLogLevel level, bool needBR) = 0;
    virtual void WriteSumDeviceWithIcon(const char* device, int deviceType, bool needBR) = 0;
    virtual void WriteSumHyperlinkLog(const char* text, const char* link, bool needBR) = 0;
    virtual void WriteSumDeviceNote(const char* device, int subtype, const char* note, bool needBR) = 0;
    virtual void WriteSumDeviceLink(const char* leftDevice, int leftSubtype, const char* leftIntf,
                                    const char* rightDevice, int rightSubtype, const char* rightIntf,
                                    bool needBR) = 0;
    // Public and virtual, so a log can be deleted through this interface, unlike a callback
    // through IPESWriteLogCallBack.
    virtual ~IPESLogger() = default;
};

// Implemented by whoever shows results; called on the thread that writes the
// log or ends the run, so implementations return promptly.
class IPESWriteLogCallBack {
public:
    // A new data-folder object for `folder`; the log owns it. May be null.
    virtual IDataFolder* GetDataFolder(const char* folder) = 0;
    virtual bool SaveDeviceIcon(const char* file, int deviceType) = 0;
    virtual void OnWriteLog(PESLogger* logger, PESLogEntity* entity) = 0;
    virtual void OnLoggerEnd(PESLogger* logger) = 0;
    virtual void OnTaskEnd(PESTaskResult* result) = 0;

protected:
    // Protected and not virtual, so nobody can delete an implementation through this interface: a
    // log refers to its callback but never owns it.
    ~IPESWriteLogCallBack() = default;
};

// Both times are 0 until they are set, so 0 as stop time also describes a run that has not
// recorded its end.
class TASKCORE_EXPORT PESLogHeader {
public:
    virtual ~PESLogHeader() = default;
    const std::string& GetProcedureName() const { return m_name; }
    void SetProcedureName(const std::string& name) { m_name = name; }
    double GetStartTime() const { return m_start; }
    void SetStartTime(double t) { m_start = t; }
    double GetStopTime() const { return m_stop; }
    void SetStopTime(double t) { m_stop = t; }

private:
    std::string m_name;
    double m_start = 0;
    double m_stop = 0;
};

// Enter and leave marks of the nodes of a procedure group.
class TASKCORE_EXPORT PESLogNode {
public:
    PESLogNode() = default;
    // Leaves m_time at 0, and the class has no setter for it, so the time has to come from one of
    // the class's own methods.
    PESLogNode(const std::string& node, int type, int status)
        : m_node(node), m_type(type), m_status(status) {}
    virtual ~PESLogNode() = default;
    virtual bool LoadFromXml(CMarkup& xml);
    virtual bool SaveToXml(CMarkup& xml);
    // Mirrors PESLogEntity::OnAddToLogger, though nodes are no part of that clonable family:
    // GetType here is a plain stored number and not a class id for the factory.
    virtual bool OnAddToLogger(PESLogger* logger);

    const std::string& GetNode() const { return m_node; }
    int GetType() const { return m_type; }
    int GetStatus() const { return m_status; }
    double GetTime() const { return m_time; }

private:
    std::string m_node;
    int m_type = 0;
    int m_status = 0;
    double m_time = 0;
};

// Copying is deleted because the lists hold raw pointers; a copied log would share its entries,
// nodes and data folder with the first one.
class TASKCORE_EXPORT PESLogger : public IPESLogger {
public:
    PESLogger(int id, PESTaskResult* owner);
    ~PESLogger() override;
    PESLogger(const PESLogger&) = delete;
    PESLogger& operator=(const PESLogger&) = delete;

    bool Init(const QVPESLocation& location, const std::vector<QVPESRunParamData>& params,
              const std::string& dataFolderName);
    // Null is the starting value, so code that uses the callback has to allow for a log without
    // one. The object must stay valid for as long as it is set here.
    void SetCallBack(IPESWriteLogCallBack* callback) { m_callback = callback; }
    IPESWriteLogCallBack* GetCallBack() const { return m_callback; }

    int GetId() const { return m_id; }
    PESTaskResult* GetOwner() const { return m_owner; }
    const QVPESLocation& GetLocation() const { return m_location; }
    // Returns the live list and not a copy: adding an entry can reallocate it, so iterators taken
    // before a write must not be used after it.
    const std::vector<PESLogEntity*>& GetAllEntities() const { return m_entities; }
    const std::vector<PESLogNode*>& GetAllNodes() const { return m_nodes; }
    const std::vector<QVPESRunParamData>& GetParams() const { return m_params; }
    const std::string& GetDataFolderName() const { return m_dataFolderName; }
    int GetErrorCount() const { return m_errorCount; }
    int GetWarningCount() const { return m_warningCount; }
    // States 2 and 3 both count as finished; a new log starts at 0, and 0 and 1 give false.
    bool IsDone() const { return m_state == 2 || m_state == 3; }
    int GetState() const { return m_state; }

    // Returns a reference, so whatever stands for the first parameter of a run without parameters
    // also has to outlive the call.
    const QVPESRunParamData& GetFirstParam() const;
    std::string GetResultFolder() const;
    // May have nothing to return: m_dataFolder starts as null and the callback's GetDataFolder is
    // allowed to give null, so callers check the result.
    IDataFolder* GetDataFolder();
    std::string GetDeviceNoteFolder() const;
    void AddErrorCount(int);
    void AddWarningCount(int);

    // The new entry still needs its Init before it goes to AddLogEntity. As AddLogEntity accepts
    // null and returns false, a failed creation can be handed on to it.
    PESLogEntity* CreateLogEntityByType(enumQVPESLogEntity type);
    // False for null and for an entry that refused to join the log (it is freed).
    bool AddLogEntity(PESLogEntity* entity);
    // Ends the writing side of a run; IsDone is how others see that a log has reached a finished
    // state.
    void OnEndProcedure();

    // The file is <folder>/<id>.xml. An existing file is kept and reported as saved.
    bool SaveToFile(const std::string& folder);
    // The name is built from this log's id, so the object must be constructed with the id of the
    // saved log: id 7 reads "7.xml" in `folder`.
    bool LoadFromFile(const std::string& folder, bool withBody);
    // The mask is an int and not the channel enum because it can hold both channel bits at once: 1
    // is system, 2 is summary and 3 is both.
    std::string GetHtmlString(int channelMask, bool lineStart) const;
    static std::string FileNameOf(int id) { return std::to_string(id) + ".xml"; }

    // IPESLogger
    void EnterPGNode(const std::string& node) override;
    void LeavePGNode(const std::string& node, int status) override;
    void WriteSysTextLog(const char* text, enumQVPESLogLevel level, bool needBR) override;
    void WriteSysDeviceWithIcon(const char* device, int deviceType, bool needBR) override;
    void WriteSysHyperlinkLog(const char* text, const char* link, bool needBR) override;
    void WriteSysConfigFileLog(const char* device, int subtype, const char* content, long length,
                               const char* command, const char* getTime, bool needBR) override;
    void WriteSysShowCommandLog(const char* device, int subtype, const char* content, long length,
                                const char* command, const char* getTime, bool needBR) override;
    void WriteSysRouteTableLog(const char* device, int subtype, const char* content1, long length1,
                               const char* content2, long length2, const char* command, const char* vrf,
                               const char* getTime, bool needBR) override;
    void WriteSysArpTableLog(const char* device, int subtype, const char* content1, long length1,
                             const char* content2, long length2, const char* command, const char* getTime,
                             bool needBR) override;
    void WriteSysMacTableLog(const char* device, int subtype, const char* content1, long length1,
                             const char* content2, long length2, const char* command, const char* getTime,
                             bool needBR) override;
    void WriteSysCdpTableLog(const char* device, int subtype, const char* content1, long length1,
                             const char* content2, long length2, const char* command, const char* getTime,
                             bool needBR) override;
    void WriteSysStpTableLog(const char* device, int subtype, const char* content1, long length1,
                             const char* content2, long length2, const char* command, const char* getTime,
                             bool needBR) override;
    void WriteSumTextLog(const char* text, enumQVPESLogLevel level, bool needBR) override;
    void WriteSumDeviceWithIcon(const char* device, int deviceType, bool needBR) override;
    void WriteSumHyperlinkLog(const char* text, const char* link, bool needBR) override;
    void WriteSumDeviceNote(const char* device, int subtype, const char* note, bool needBR) override;
    void WriteSumDeviceLink(const char* leftDevice, int leftSubtype, const char* leftIntf,
                            const char* rightDevice, int rightSubtype, const char* rightIntf,
                            bool needBR) override;

protected:
    void Clear();
    // The system and summary forms of the text, device and hyperlink writers take the same
    // arguments, so one helper for each with the channel as a parameter can serve both.
    void WriteTextLog(enumQVPESLog channel, const char* text, enumQVPESLogLevel level, bool needBR);
    void WriteDeviceWithIcon(enumQVPESLog channel, const char* device, int deviceType, bool needBR);
    void WriteHyperlinkLog(enumQVPESLog channel, const char* text, const char* link, bool needBR);
    // Takes the kind as a value so that the five table writers can share it; four of them have no
    // vrf of their own to pass.
    void WriteTable(enumQVPESLogEntity kind, const char* device, int subtype, const char* content1,
                    long length1, const char* content2, long length2, const char* command, const char* vrf,
                    const char* getTime, bool needBR);
    // Takes the channel and line-break flag beside the entry, matching its m_logType and m_needBR,
    // whereas AddLogEntity receives the entry alone.
    bool Add(PESLogEntity* entity, enumQVPESLog channel, bool needBR);
    void AddNode(PESLogNode* node);
    // The header and body writers are const and have loading counterparts below; what one side
    // writes, the other must read, or it is lost when a log is saved and loaded.
    void SaveHeaderInfo(CMarkup& xml) const;
    void SaveBodyInfo(CMarkup& xml) const;
    void LoadHeaderInfo(CMarkup& xml);
    void LoadBodyInfo(CMarkup& xml);
    // The entry's class has to be known before its virtual LoadFromXml can read the rest, so the
    // XML must name the kind in a form that can be turned back into a class id.
    PESLogEntity* CreateLogEntityByXml(CMarkup& xml);

private:
    // Held by pointer because entries are of different classes; storing them by value would cut
    // them down to the base class.
    std::vector<PESLogEntity*> m_entities;
    std::vector<PESLogNode*> m_nodes;
    // Has no default value, and neither has m_owner, so any constructor must set both.
    int m_id;
    QVPESLocation m_location;
    std::vector<QVPESRunParamData> m_params;
    std::string m_dataFolderName;
    int m_errorCount = 0;
    int m_warningCount = 0;
    PESTaskResult* m_owner;
    IPESWriteLogCallBack* m_callback = nullptr;
    // Owned by this log once obtained from the callback. IDataFolder is only declared in this
    // header, so the code that deletes it needs the full class definition for the destructor to
    // run properly.
    IDataFolder* m_dataFolder = nullptr;
    // Compared as plain numbers in IsDone, so renumbering the states means changing that test too.
    int m_state = 0;
};
