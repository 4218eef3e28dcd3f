// The start page template: any template takes the program's content, shows
// and hides its elements and renders, without a crash.
#pragma once

#include "shell/StartPageContent.h"
#include "shell/StartPageDocument.h"

#include <string>
#include <vector>

namespace fuzzreaders {

namespace detail {

// The ids the template names (id="..."), as an engineer's edit of it would.
inline std::vector<std::string> IdsOf(const std::string& html) {
    std::vector<std::string> ids;
    size_t at = 0;
    // The scan is plain text search, not HTML parsing: it takes at most 32 ids, keeps duplicates
    // and also matches inside longer attribute names. From id="a" id="b" it gives a, then b, since
    // each search resumes at the closing quote of the last value.
    while (ids.size() < 32 && (at = html.find("id=\"", at)) != std::string::npos) {
        at += 4;
        const size_t end = html.find('"', at);
        // An id whose quote is never closed ends the scan; the ids found so far still count.
        if (end == std::string::npos)
            break;
        ids.push_back(html.substr(at, end - at));
        at = end;
    }
    return ids;
}

} // namespace detail

inline std::string CheckStartPage(const std::string& bytes) {
    if (bytes.size() > (1u << 20))
        return {};
    shell::StartPageDocument page;
    page.SetTemplate(bytes);
    shell::StartPageState state;
    state.workspaceOpen = true;
    // Markup characters, quotes and a two-byte UTF-8 letter, so that filling has to cope with text
    // that is not plain.
    state.name = "Campus <east> & \"west\" \xC3\xA9tage with a name longer than the page shows";
    state.description = "A description\nover two lines";
    state.haveTopology = true;
    state.deviceCounts = {{1, 12}, {2, 3}, {3, 0}};
    state.level2Allowed = true;
    shell::StartPageContent::Fill(page, state);
    page.Render();
    const std::vector<std::string> ids = detail::IdsOf(bytes);
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        // A text match need not be an element of the page, for instance inside a comment.
        if (!page.HasElement(id))
            continue;
        // The limit of 12 includes the dots: the nine characters "a text of" plus "..." are what
        // must read back.
        page.SetElementText(id, "a text of the fuzz run", 12);
        if (page.GetElementText(id) != std::optional<std::string>("a text of..."))
            return "the text of element " + id + " does not read back cut";
        page.SetElementHref(id, "https://127.0.0.1/\"a\"");
        page.SetElementTitle(id, "title");
        // Even positions are shown and odd ones hidden; the state is read back at once, so a
        // repeated id cannot upset the comparison.
        page.ShowElement(id, i % 2 == 0);
        if (page.IsElementShown(id) != (i % 2 == 0))
            return "element " + id + " does not keep whether it is shown";
        shell::StartPageContent::ClickOf(id);
    }
    page.Render();
    return {};
}

} // namespace fuzzreaders
