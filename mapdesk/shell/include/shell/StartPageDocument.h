// The start page as data: the page template with its elements by id, and
// what the program writes into them (texts, links, tips, whether shown).
// Rendering gives the page as the browser shows it; nothing here needs a
// window, so the content rules are testable on their own.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace shell {

class StartPageDocument {
public:
    // The template's text; an element is any tag with an id attribute.
    void SetTemplate(std::string html);
    bool HasElement(const std::string& id) const;
    // The inner text; a maximum above 3 that the text exceeds cuts it to
    // maximum - 3 bytes (never inside a character) and appends "...".
    void SetElementText(const std::string& id, const std::string& text, int maximum = -1);
    void SetElementNumber(const std::string& id, long long number);
    void SetElementHref(const std::string& id, const std::string& url);
    void SetElementTitle(const std::string& id, const std::string& text);
    // A hidden element is left out of the page whole.
    void ShowElement(const std::string& id, bool show);
    bool IsElementShown(const std::string& id) const;
    std::optional<std::string> GetElementText(const std::string& id) const;
    // The page with every change applied.
    std::string Render() const;

    static std::string CutText(const std::string& text, int maximum);

private:
    struct Element {
        std::optional<std::string> text;
        std::optional<std::string> href;
        std::optional<std::string> title;
        bool shown = true;
    };
    std::string m_template;
    std::map<std::string, Element> m_elements;
};

} // namespace shell
