// Writers of the HTML result pages: the page of one procedure or one target
// object of a task result (summary or detail), filled from the templates
// "Main.html", "Sub0.html" and "Sub1.html", and the studio shell's output page.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <string>
#include <vector>

class PESLogger;
class PESLogEntity;

class TASKCORE_EXPORT PESLogHtmlFormatter {
public:
    PESLogHtmlFormatter(const std::string& pageFile, bool detail);
    virtual ~PESLogHtmlFormatter() = default;

    // The three page templates (main page, item of one log, item of two).
    struct Templates {
        std::string main;
        std::string sub0;
        std::string sub1;
        // Reads them from the template folder.
        void Read();
    };
    void LoadTemplates();
    void SetTemplates(const Templates& templates);
    // Adds one item for the logs of one procedure on one target (first pass
    // first) and writes it to the page.
    void AddLogItem(const std::vector<PESLogger*>& logs);
    // The two halves of AddLogItem, so that the item can be rendered where the
    // logs may be read and written to the page on another thread.
    std::string RenderItem(const std::vector<PESLogger*>& logs) const;
    // Only the new item and the page's closing part are written: the page grows
    // in time linear in its items and is a whole page after every item.
    void AppendItem(const std::string& item);
    // The same for several rendered items, each already followed by "\r\n".
    void AppendItems(const std::string& items);
    const std::string& GetFileName() const { return m_pageFile; }
    bool IsDetail() const { return m_detail; }

    // The folder of the page templates.
    static std::string TemplateFolder();
    // What a summary pass shows when its log wrote nothing to the summary.
    static const char* const kNoSummaryText;
    static const char* const kNothingWrittenText;

private:
    std::string PassText(const PESLogger* log) const;
    void SplitMain();

    std::string m_pageFile;
    bool m_detail;
    Templates m_templates;
    std::string m_head; // the main template before "[DATA]"
    std::string m_tail; // and after it
    bool m_hasSlot = false;
    std::string m_items;
    bool m_onDisk = false; // the file holds head, items and tail as they are here
};

class TASKCORE_EXPORT PESLocHtmlFormatter : public PESLogHtmlFormatter {
public:
    using PESLogHtmlFormatter::PESLogHtmlFormatter;
};

class TASKCORE_EXPORT PESParamHtmlFormatter : public PESLogHtmlFormatter {
public:
    using PESLogHtmlFormatter::PESLogHtmlFormatter;
};

class TASKCORE_EXPORT PESShellHtmlFormatter {
public:
    PESShellHtmlFormatter(const std::string& pageFile, bool showSystem);
    bool InitHeader();
    void AddLogEntity(PESLogEntity* entity);
    const std::string& GetFileName() const { return m_pageFile; }

private:
    bool m_showSystem;
    std::string m_pageFile;
    std::string m_template;
    std::string m_data;
};
