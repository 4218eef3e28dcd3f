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

// An icon of the program module, named as the documentation action names
// it: the module's path and the index of a group icon in it.
struct DocIcon {
    std::string module;
    int index = -1;
    bool Valid() const { return !module.empty() && index >= 0; }
};

// A file that goes with the document (a CSV table, an archive, a drawing):
// written into the document's files folder under `name` and listed, with
// its caption and icon, in the document's attachments.
struct DocAttachment {
    std::string file; // where it is now (a temporary file of the run)
    std::string name; // its name in the files folder
    std::string caption;
    DocIcon icon;
};

struct DocItem {
    enum class Kind { Heading, Paragraph, Picture, Table };
    Kind kind = Kind::Paragraph;
    int level = 1;       // headings: 1 chapter (starts a page), 2 section, 3 subsection
    std::string text;    // heading or paragraph text; the caption of a picture or table
    std::string picture; // pictures: the image file
    DocTable table;      // tables
    DocIcon icon;        // headings: an icon shown before the text
};

class DocumentModel {
public:
    std::string title;
    std::vector<std::string> subtitleLines; // under the title on the title page
    DocIcon titleIcon;                      // on the title page, above the title

    void AddHeading(int level, const std::string& text, DocIcon icon = {});
    void AddParagraph(const std::string& text);
    void AddPicture(const std::string& file, const std::string& caption);
    void AddTable(const std::string& caption, std::vector<std::string> header, std::vector<DocRow> rows);
    void AddAttachment(DocAttachment attachment);
    // Appends the items and attachments of another model.
    void Append(const DocumentModel& other);

    const std::vector<DocItem>& Items() const { return items_; }
    // The headings in order (what the table of contents lists).
    std::vector<const DocItem*> Headings() const;
    std::size_t TableCount() const;
    const std::vector<DocAttachment>& Attachments() const { return attachments_; }

private:
    std::vector<DocItem> items_;
    std::vector<DocAttachment> attachments_;
};

} // namespace docpanel
