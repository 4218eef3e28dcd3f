// The element API over an XML document that every file format of the system
// is written with. It keeps a current (main) position and a child position
// below it, as the classic markup class does: FindElem moves the main position
// among siblings, FindChildElem the child position among its children,
// IntoElem and OutOfElem move a level down and up.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class CMarkup {
public:
    CMarkup();
    explicit CMarkup(const std::string& doc);
    // A copy holds the same document with its positions reset.
    CMarkup(const CMarkup& other);
    CMarkup& operator=(const CMarkup& other);
    ~CMarkup();

    // False (QVLastError set, document emptied) when the file is missing or not
    // well-formed.
    bool Load(const std::filesystem::path& path);
    // Written atomically, UTF-8, with an XML declaration when the document has
    // none.
    bool Save(const std::filesystem::path& path) const;
    bool SetDoc(const std::string& doc);
    std::string GetDoc() const;
    bool IsWellFormed() const;
    const std::string& GetError() const;

    // Empty name: the next element of any name.
    bool FindElem(const std::string& name = "");
    bool FindChildElem(const std::string& name = "");
    bool IntoElem();
    bool OutOfElem();

    // Adds after the last sibling at the main position's level and moves the
    // main position to it.
    bool AddElem(const std::string& name, const std::string& data = "");
    bool AddElem(const std::string& name, int data);
    // Adds before the main position's element.
    bool InsertElem(const std::string& name, const std::string& data = "");
    // Adds as the last child of the main position and moves the child position to it.
    bool AddChildElem(const std::string& name, const std::string& data = "");
    bool AddChildElem(const std::string& name, int data);
    // Adds a well-formed fragment as a child of the main position.
    bool AddChildSubDoc(const std::string& subDoc);
    // The main position's element with everything in it, as text.
    std::string GetSubDoc() const;

    std::string GetTagName() const;
    std::string GetChildTagName() const;
    std::string GetData() const;
    std::string GetChildData() const;
    bool SetData(const std::string& data);
    bool SetData(int data);
    bool SetChildData(const std::string& data);
    bool SetChildData(int data);

    std::string GetAttrib(const std::string& name) const;
    std::string GetChildAttrib(const std::string& name) const;
    // The name of the main element's n-th attribute (from 0); empty past the end.
    std::string GetAttribName(int n) const;
    bool SetAttrib(const std::string& name, const std::string& value);
    bool SetAttrib(const std::string& name, int value);
    bool SetChildAttrib(const std::string& name, const std::string& value);
    bool SetChildAttrib(const std::string& name, int value);

    // Removes the main element; the main position moves to the one before it.
    bool RemoveElem();
    bool RemoveChildElem();

    // Back to before the root: the next FindElem finds the root.
    void ResetPos();
    // Back to before the first sibling at the current level.
    void ResetMainPos();
    void ResetChildPos();

    // Flags of EscapeText: leave '"' and '\'' as they are (text outside attributes).
    static constexpr int EscKeepQuotes = 1;
    static std::string EscapeText(const std::string& text, int flags = 0);
    static std::string UnescapeText(const std::string& text);
    // Text is UTF-8 throughout; these exist for callers that convert.
    static std::string UTF8ToA(const std::string& text) { return text; }
    static std::string AToUTF8(const std::string& text) { return text; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
