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
    // first) and rewrites the page.
    void AddLogItem(const std::vector<PESLogger*>& logs);
    const std::string& GetFileName() const { return m_pageFile; }

    // The folder of the page templates.
    static std::string TemplateFolder();

private:
    std::string m_pageFile;
    bool m_detail;
    Templates m_templates;
    std::string m_items;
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
