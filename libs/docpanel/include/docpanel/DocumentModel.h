// One network document as the generator assembles it: a title page, then a
// run of headings, paragraphs, pictures and tables in reading order. The
// writers turn it into an OpenDocument text file and a PDF; the table of
// contents is made from the headings.
#pragma once

#include <string>
#include <vector>

namespace docpanel {

using DocRow = std::vector<std::string>;

struct DocTable {
    std::vector<std::string> header;
    std::vector<DocRow> rows;
};

struct DocItem {
    enum class Kind { Heading, Paragraph, Picture, Table };
    Kind kind = Kind::Paragraph;
    int level = 1;       // headings: 1 chapter (starts a page), 2 section, 3 subsection
    std::string text;    // heading or paragraph text; the caption of a picture or table
    std::string picture; // pictures: the image file
    DocTable table;      // tables
};

class DocumentModel {
public:
    std::string title;
    std::vector<std::string> subtitleLines; // under the title on the title page

    void AddHeading(int level, const std::string& text);
    void AddParagraph(const std::string& text);
    void AddPicture(const std::string& file, const std::string& caption);
    void AddTable(const std::string& caption, std::vector<std::string> header, std::vector<DocRow> rows);
    // Appends the items of another model.
    void Append(const DocumentModel& other);

    const std::vector<DocItem>& Items() const { return items_; }
    // The headings in order (what the table of contents lists).
    std::vector<const DocItem*> Headings() const;
    std::size_t TableCount() const;

private:
    std::vector<DocItem> items_;
};

} // namespace docpanel
