// The editor's style sets: keyword texts and the colour and font of each
// style, kept in "PropSet.xml". Every studio editor reads them when it is set
// up; the Configuration dialog writes them.
#pragma once

#include <string>
#include <vector>

namespace scriptbench {

class PropSet {
public:
    struct Style {
        int style = 0;
        unsigned fore = 0; // 0x00BBGGRR
        unsigned back = 0; // 0x00BBGGRR
        int size = 0;      // 0 or less: size left as it is
        std::string face;  // empty: face left as it is
        bool operator==(const Style&) const = default;
    };

    // An empty path means the default file (see DefaultPath).
    explicit PropSet(std::string path = {});
    virtual ~PropSet() = default;

    // The user's "PropSet.xml" (the installation's folder is read-only here).
    static std::string DefaultPath();
    static const std::vector<std::string>& DefaultKeywords();
    static const std::vector<Style>& DefaultElementStyles();
    static const std::vector<Style>& DefaultGlobalStyles();
    // "Python <word>" for 0 to 15, "Default" for 32, "LineNumber" for 33.
    static std::string StyleName(int style);

    // A missing or unreadable file gives the defaults, which are written.
    // False when the file does not hold "Root" and "PropSet"; the lists then
    // stay as they were.
    bool Load();
    // Atomic write; false when the path is empty or writing fails.
    bool Save() const;

    const std::string& GetPath() const { return m_path; }
    std::vector<std::string> m_keywords;
    std::vector<Style> m_elementStyles;
    std::vector<Style> m_globalStyles;

private:
    std::string m_path;
};

} // namespace scriptbench
