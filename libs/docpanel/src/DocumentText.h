// The Qt text document of a DocumentModel, which both writers print or save:
// the title page, the contents, the items in order and, when the model has
// attachments, their chapter at the end. Private to the writers.
#pragma once

#include "docpanel/DocumentModel.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace docpanel::detail {

inline constexpr const char* kAttachmentsHeading = "Attachments";
// The resolution text is laid out and measured at (the screen's, as Qt's
// text layout takes it when no device is given).
double LayoutResolution();

// The picture of an icon of the program module at `pixels` square; a null
// image when the module is not this program or the index names no icon.
QImage IconImage(const DocIcon& icon, int pixels);

// How a table's columns share the width: the font's point size and each
// column's width as a share (0 to 1) of the table.
struct ColumnFit {
    double points = 9;
    std::vector<double> shares;
    bool fits = true;  // false: even at the smallest size words had to break
    bool whole = true; // no word breaks, not even after a hyphen
};
// Columns from their content: each at least as wide as its longest word (at
// a smaller font, down to a floor, when those words together are wider than
// `width`), the width left over going to the columns with longer texts.
// `minimum` gives a column's least width in pixels (an icon), or is empty.
ColumnFit FitColumns(const std::vector<std::string>& header, const std::vector<DocRow>& rows, double width,
                     const std::vector<double>& minimum = {});

class TextBuilder {
public:
    // `filesLink` is the link to the files folder as the target document
    // resolves it, ending in "/"; `attachmentNames` the attachments' names in
    // that folder.
    TextBuilder(const DocumentModel& model, QString filesLink, std::vector<std::string> attachmentNames);

    // A run of the document laid out on pages of one size: the items from
    // `from` up to `to`, after the title page and the contents when `front`,
    // and the attachments' chapter at the end when `attachments`.
    struct Part {
        std::size_t from = 0, to = 0;
        bool front = false, attachments = false, landscape = false;
    };
    // The whole document in one run (the text file's).
    Part Whole() const;
    // The runs of the PDF: upright pages, and pages turned on their side for
    // a table too wide for an upright page at any size that keeps its words
    // whole, with the headings just before it.
    std::vector<Part> PdfParts(double portraitWidth) const;

    // With page numbers in the contents when given (one per heading of the
    // whole document).
    std::unique_ptr<QTextDocument> Build(const Part& part, QSizeF textSize,
                                         const std::vector<int>* pageNumbers);
    // The page (from 1) of each heading of the part last built, laid out.
    std::vector<int> HeadingPages(QTextDocument& doc) const;

private:
    void TitlePage(QTextDocument& doc, QTextCursor& cur);
    void Contents(QTextCursor& cur, const std::vector<int>* pageNumbers);
    void Heading(QTextDocument& doc, QTextCursor& cur, const DocItem& item);
    void Paragraph(QTextCursor& cur, const std::string& text, bool italic);
    void Picture(QTextDocument& doc, QTextCursor& cur, const DocItem& item, int number);
    void Table(QTextDocument& doc, QTextCursor& cur, const DocItem& item);
    void AttachmentsChapter(QTextDocument& doc, QTextCursor& cur);
    // Puts an icon's picture at the cursor; false (nothing put) without one.
    bool InsertIcon(QTextDocument& doc, QTextCursor& cur, const DocIcon& icon, int pixels);

    const DocumentModel& model_;
    QSizeF textSize_;
    QString filesLink_;
    std::vector<std::string> attachmentNames_;
    std::vector<int> headingBlocks_;
    bool first_ = true;
};

} // namespace docpanel::detail
