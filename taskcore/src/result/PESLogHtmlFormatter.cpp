// Result pages: every finished group of logs becomes one item; the page file
// is rewritten with all items each time, so it always shows the whole run.
#include "taskcore/PESLogHtmlFormatter.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"
#include "log/LogText.h"
#include "taskcore/PESLogger.h"

#include <filesystem>

namespace fs = std::filesystem;
using taskcore::logtext::Escape;

namespace {
bool ReadTemplate(const std::string& name, std::string& text) {
    text.clear();
    return ReadWholeFile(fs::path(PESLogHtmlFormatter::TemplateFolder()) / name, text);
}
} // namespace

std::string PESLogHtmlFormatter::TemplateFolder() {
    const fs::path installed = QVFileSystem::GetSystemRootFolder() / "taskcore" / "ProcedureResultTemplate";
    std::error_code ec;
    if (fs::is_directory(installed, ec))
        return installed.string();
    return (QVFileSystem::GetSystemResourceFolder() / "ProcedureResultTemplate").string();
}

PESLogHtmlFormatter::PESLogHtmlFormatter(const std::string& pageFile, bool detail)
    : m_pageFile(pageFile), m_detail(detail) {}

void PESLogHtmlFormatter::Templates::Read() {
    if (ReadTemplate("Main.html", main) && ReadTemplate("Sub0.html", sub0))
        ReadTemplate("Sub1.html", sub1);
}

void PESLogHtmlFormatter::LoadTemplates() {
    m_templates.Read();
}

void PESLogHtmlFormatter::SetTemplates(const Templates& templates) {
    m_templates = templates;
}

void PESLogHtmlFormatter::AddLogItem(const std::vector<PESLogger*>& logs) {
    if (logs.empty() || !logs.front())
        return;
    const int mask = m_detail ? 3 : 2;
    const PESLogger* first = logs.front();
    const std::string& pattern = logs.size() == 1 ? m_templates.sub0 : m_templates.sub1;
    // Procedure and device names come from the library and the network: escaped.
    const std::string title =
        Escape(first->GetLocation().GetFullNameFromCatalog() + " : " + first->GetFirstParam().GetDataName());
    std::string text2;
    for (size_t i = 1; i < logs.size(); ++i)
        if (logs[i])
            text2 = logs[i]->GetHtmlString(mask, m_detail);
    const std::string item =
        taskcore::logtext::FillTemplate(pattern, {{"[ID]", "log_" + std::to_string(first->GetId())},
                                                  {"[TITLE]", title},
                                                  {"[TEXT1]", first->GetHtmlString(mask, m_detail)},
                                                  {"[TEXT2]", text2}});
    m_items += item + "\r\n";
    const std::string page = taskcore::logtext::FillTemplate(m_templates.main, {{"[DATA]", m_items}});
    // A page that cannot be written now is written whole with the next item.
    taskcore::logtext::WriteReplacing(m_pageFile, page);
}

PESShellHtmlFormatter::PESShellHtmlFormatter(const std::string& pageFile, bool showSystem)
    : m_showSystem(showSystem), m_pageFile(pageFile) {}

bool PESShellHtmlFormatter::InitHeader() {
    std::string text;
    if (!ReadTemplate("ShellMain.html", text))
        return false;
    m_template = text;
    m_data.clear();
    return true;
}

void PESShellHtmlFormatter::AddLogEntity(PESLogEntity* entity) {
    if (!entity)
        return;
    if (!m_showSystem && entity->GetLogType() == enumQVPESLogSys)
        return;
    m_data += entity->GetHtmlString(false);
    const std::string page = taskcore::logtext::FillTemplate(m_template, {{"[DATA]", m_data}});
    WriteFileAtomic(m_pageFile, page);
}
