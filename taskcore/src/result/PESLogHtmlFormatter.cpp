// Result pages: every finished group of logs becomes one item. A page is
// written whole once, then grows by each new item written over its closing
// part, so that it always shows the whole run and stays a complete page.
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

const char* const PESLogHtmlFormatter::kNoSummaryText =
    "<span class=\"nortext\">Nothing was written to the summary. The whole log is on the detail page: "
    "choose Option &gt; Show System Log in the Procedure Output Pane.</span>";
const char* const PESLogHtmlFormatter::kNothingWrittenText =
    "<span class=\"nortext\">Nothing was written to the log.</span>";

PESLogHtmlFormatter::PESLogHtmlFormatter(const std::string& pageFile, bool detail)
    : m_pageFile(pageFile), m_detail(detail) {}

void PESLogHtmlFormatter::Templates::Read() {
    if (ReadTemplate("Main.html", main) && ReadTemplate("Sub0.html", sub0))
        ReadTemplate("Sub1.html", sub1);
}

void PESLogHtmlFormatter::LoadTemplates() {
    m_templates.Read();
    SplitMain();
}

void PESLogHtmlFormatter::SetTemplates(const Templates& templates) {
    m_templates = templates;
    SplitMain();
}

void PESLogHtmlFormatter::SplitMain() {
    // Items go where the first "[DATA]" stands; a later one is left empty.
    static const std::string slot = "[DATA]";
    const size_t at = m_templates.main.find(slot);
    m_hasSlot = at != std::string::npos;
    m_head = m_hasSlot ? m_templates.main.substr(0, at) : m_templates.main;
    m_tail = m_hasSlot
                 ? taskcore::logtext::FillTemplate(m_templates.main.substr(at + slot.size()), {{slot, ""}})
                 : std::string();
    m_onDisk = false;
}

std::string PESLogHtmlFormatter::PassText(const PESLogger* log) const {
    if (!log)
        return "";
    const int mask = m_detail ? 3 : 2;
    std::string html = log->GetHtmlString(mask, m_detail);
    // An empty summary would leave the engineer with a bare heading.
    if (html.empty() && !m_detail)
        html = log->GetHtmlString(3, false).empty() ? kNothingWrittenText : kNoSummaryText;
    return html;
}

std::string PESLogHtmlFormatter::RenderItem(const std::vector<PESLogger*>& logs) const {
    if (logs.empty() || !logs.front())
        return "";
    const PESLogger* first = logs.front();
    const std::string& pattern = logs.size() == 1 ? m_templates.sub0 : m_templates.sub1;
    // Procedure and device names come from the library and the network: escaped.
    const std::string title =
        Escape(first->GetLocation().GetFullNameFromCatalog() + " : " + first->GetFirstParam().GetDataName());
    std::string text2;
    for (size_t i = 1; i < logs.size(); ++i)
        if (logs[i])
            text2 = PassText(logs[i]);
    return taskcore::logtext::FillTemplate(pattern, {{"[ID]", "log_" + std::to_string(first->GetId())},
                                                     {"[TITLE]", title},
                                                     {"[TEXT1]", PassText(first)},
                                                     {"[TEXT2]", text2}});
}

void PESLogHtmlFormatter::AddLogItem(const std::vector<PESLogger*>& logs) {
    if (logs.empty() || !logs.front())
        return;
    AppendItem(RenderItem(logs));
}

void PESLogHtmlFormatter::AppendItem(const std::string& item) {
    AppendItems(item + "\r\n");
}

void PESLogHtmlFormatter::AppendItems(const std::string& items) {
    const long long tailAt = static_cast<long long>(m_head.size() + m_items.size());
    m_items += items;
    if (m_onDisk) {
        if (!m_hasSlot)
            return; // a page without a place for items never changes
        // The new items go over the old closing part, which follows them again.
        if (taskcore::logtext::WriteAt(m_pageFile, tailAt, items + m_tail,
                                       tailAt + static_cast<long long>(m_tail.size())))
            return;
    }
    // The first items, or the page was changed or could not be written: the
    // whole page. What cannot be written now is written whole with the next item.
    const std::string page = m_hasSlot ? m_head + m_items + m_tail : m_head;
    m_onDisk =
        taskcore::logtext::WriteNew(m_pageFile, page) || taskcore::logtext::WriteReplacing(m_pageFile, page);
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
