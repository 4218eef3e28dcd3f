#include "docpanel/DocumentWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace docpanel {

namespace {

// Both documents are laid out on A4 at screen resolution, so a picture's
// size in pixels means the same in the text file and in the PDF.
constexpr int kResolution = 96;
constexpr double kMarginMm = 18.0;
constexpr double kPictureHeightShare = 0.75; // of the text height, room left for the caption

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QSizeF A4TextSize() {
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const double perMm = kResolution / 25.4;
    return {(mm.width() - 2 * kMarginMm) * perMm, (mm.height() - 2 * kMarginMm) * perMm};
}

// Builds the Qt text document of a model. The PDF's table of contents
// carries page numbers (found by laying the document out once without them);
// the text file's lists the headings only, as the word processor paginates
// it in its own way.
class TextBuilder {
public:
    TextBuilder(const DocumentModel& model, QSizeF textSize) : model_(model), textSize_(textSize) {}

    std::unique_ptr<QTextDocument> Build(const std::vector<int>* pageNumbers) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setDocumentMargin(0);
        doc->setPageSize(textSize_);
        QFont font("DejaVu Sans");
        font.setPointSizeF(10);
        doc->setDefaultFont(font);
        headingBlocks_.clear();
        pictures_ = 0;
        QTextCursor cur(doc.get());
        TitlePage(cur);
        Contents(cur, pageNumbers);
        for (const DocItem& item : model_.Items()) {
            switch (item.kind) {
            case DocItem::Kind::Heading:
                Heading(cur, item);
                break;
            case DocItem::Kind::Paragraph:
                Paragraph(cur, item.text, false);
                break;
            case DocItem::Kind::Picture:
                Picture(*doc, cur, item);
                break;
            case DocItem::Kind::Table:
                Table(*doc, cur, item);
                break;
            }
        }
        return doc;
    }

    // The page (from 1) of each heading of a laid-out document.
    std::vector<int> HeadingPages(QTextDocument& doc) const {
        std::vector<int> pages;
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        const double height = doc.pageSize().height();
        for (int number : headingBlocks_) {
            const QRectF r = layout->blockBoundingRect(doc.findBlockByNumber(number));
            // A block that starts a page lies at a multiple of the page height,
            // give or take the rounding of its position.
            pages.push_back(static_cast<int>((r.top() + 1) / height) + 1);
        }
        return pages;
    }

private:
    static QTextCharFormat Chars(double points, bool bold) {
        QTextCharFormat f;
        f.setFontPointSize(points);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        return f;
    }

    void NewBlock(QTextCursor& cur, QTextBlockFormat format, const QTextCharFormat& chars) {
        if (first_) {
            cur.setBlockFormat(format);
            cur.setBlockCharFormat(chars);
            first_ = false;
        } else {
            cur.insertBlock(format, chars);
        }
    }

    void TitlePage(QTextCursor& cur) {
        first_ = true;
        // An empty block of a third of the page sets the title down the page
        // (the first block's top margin would be dropped at the page top).
        QTextBlockFormat spacer;
        spacer.setLineHeight(textSize_.height() / 3, QTextBlockFormat::FixedHeight);
        NewBlock(cur, spacer, Chars(10, false));
        QTextBlockFormat centre;
        centre.setAlignment(Qt::AlignHCenter);
        cur.insertBlock(centre, Chars(26, true));
        cur.insertText(Q(model_.title));
        centre.setTopMargin(12);
        for (const std::string& line : model_.subtitleLines) {
            cur.insertBlock(centre, Chars(12, false));
            cur.insertText(Q(line));
        }
    }

    void Contents(QTextCursor& cur, const std::vector<int>* pageNumbers) {
        QTextBlockFormat head;
        head.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        head.setBottomMargin(12);
        cur.insertBlock(head, Chars(18, true));
        cur.insertText("Contents");
        const auto headings = model_.Headings();
        for (std::size_t i = 0; i < headings.size(); ++i) {
            QTextBlockFormat line;
            line.setLeftMargin(18.0 * (headings[i]->level - 1));
            line.setTopMargin(headings[i]->level == 1 ? 6 : 1);
            QList<QTextOption::Tab> tabs;
            tabs.append(QTextOption::Tab(textSize_.width() - line.leftMargin() - 2, QTextOption::RightTab));
            line.setTabPositions(tabs);
            cur.insertBlock(line, Chars(headings[i]->level == 1 ? 11 : 10, headings[i]->level == 1));
            QString text = Q(headings[i]->text);
            if (pageNumbers)
                text += "\t" + QString::number(i < pageNumbers->size() ? (*pageNumbers)[i] : 0);
            cur.insertText(text);
        }
    }

    void Heading(QTextCursor& cur, const DocItem& item) {
        static constexpr double kSizes[] = {18, 14, 12};
        QTextBlockFormat f;
        f.setHeadingLevel(item.level);
        f.setTopMargin(item.level == 1 ? 0 : 14);
        f.setBottomMargin(6);
        if (item.level == 1)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cur.insertBlock(f, Chars(kSizes[item.level - 1], true));
        headingBlocks_.push_back(cur.block().blockNumber());
        cur.insertText(Q(item.text));
    }

    void Paragraph(QTextCursor& cur, const std::string& text, bool italic) {
        QTextBlockFormat f;
        f.setTopMargin(4);
        f.setBottomMargin(4);
        QTextCharFormat c = Chars(10, false);
        c.setFontItalic(italic);
        cur.insertBlock(f, c);
        cur.insertText(Q(text));
    }

    void Picture(QTextDocument& doc, QTextCursor& cur, const DocItem& item) {
        const QImage image(Q(item.picture));
        if (image.isNull()) {
            Paragraph(cur, "The picture " + item.picture + " could not be read.", true);
            return;
        }
        const QString name = QString("picture%1.png").arg(++pictures_);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double scale = std::min({1.0, textSize_.width() / image.width(),
                                       textSize_.height() * kPictureHeightShare / image.height()});
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(image.width() * scale);
        f.setHeight(image.height() * scale);
        QTextBlockFormat centre;
        centre.setAlignment(Qt::AlignHCenter);
        centre.setTopMargin(6);
        cur.insertBlock(centre, Chars(10, false));
        cur.insertImage(f);
        if (!item.text.empty()) {
            cur.insertBlock(centre, Chars(9, false));
            QTextCharFormat c = Chars(9, false);
            c.setFontItalic(true);
            cur.insertText(Q(item.text), c);
        }
    }

    void Table(QTextDocument& doc, QTextCursor& cur, const DocItem& item) {
        if (!item.text.empty()) {
            QTextBlockFormat f;
            f.setTopMargin(8);
            f.setBottomMargin(2);
            cur.insertBlock(f, Chars(10, true));
            cur.insertText(Q(item.text));
        }
        int columns = static_cast<int>(item.table.header.size());
        for (const DocRow& row : item.table.rows)
            columns = std::max(columns, static_cast<int>(row.size()));
        if (columns == 0)
            return;
        QTextTableFormat f;
        f.setHeaderRowCount(1);
        f.setBorder(0.5);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setBorderCollapse(true);
        f.setCellPadding(3);
        f.setCellSpacing(0);
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        cur.insertBlock(QTextBlockFormat(), Chars(9, false));
        QTextTable* table = cur.insertTable(static_cast<int>(item.table.rows.size()) + 1, columns, f);
        QTextCharFormat headChars = Chars(9, true);
        QTextCharFormat cellChars = Chars(9, false);
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(0, c);
            QTextCharFormat background = cell.format();
            background.setBackground(QColor(0xE4, 0xE9, 0xF0));
            cell.setFormat(background);
            if (c < static_cast<int>(item.table.header.size()))
                cell.firstCursorPosition().insertText(Q(item.table.header[c]), headChars);
        }
        for (std::size_t r = 0; r < item.table.rows.size(); ++r) {
            const DocRow& row = item.table.rows[r];
            for (std::size_t c = 0; c < row.size(); ++c)
                table->cellAt(static_cast<int>(r) + 1, static_cast<int>(c))
                    .firstCursorPosition()
                    .insertText(Q(row[c]), cellChars);
        }
        cur = QTextCursor(&doc);
        cur.movePosition(QTextCursor::End);
    }

    const DocumentModel& model_;
    QSizeF textSize_;
    std::vector<int> headingBlocks_;
    int pictures_ = 0;
    bool first_ = true;
};

// The writers close the device they are given, so each writes into memory
// and the bytes go to the file in one piece, moved into place when whole.
bool SaveWhole(const QByteArray& bytes, const std::string& path, std::string& error) {
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "Failed to create " + path + ": " + file.errorString().toStdString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = "Failed to write " + path + ": " + file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

bool DocumentWriter::WriteOdt(const std::string& path, std::string& error) const {
    TextBuilder builder(model_, A4TextSize());
    std::unique_ptr<QTextDocument> doc = builder.Build(nullptr);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "ODF");
    if (!writer.write(doc.get())) {
        error = "Failed to write " + path + ".";
        return false;
    }
    return SaveWhole(buffer.data(), path, error);
}

bool DocumentWriter::WritePdf(const std::string& path, std::string& error, int* pages) const {
    TextBuilder builder(model_, A4TextSize());
    // First without page numbers, to learn where each heading falls.
    std::unique_ptr<QTextDocument> draft = builder.Build(nullptr);
    const std::vector<int> numbers = builder.HeadingPages(*draft);
    std::unique_ptr<QTextDocument> doc = builder.Build(&numbers);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(Q(model_.title));
        pdf.setCreator("Mapdesk");
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
        doc->setPageSize(QSizeF(pdf.width(), pdf.height()));
        doc->print(&pdf);
    }
    if (pages)
        *pages = doc->pageCount();
    return SaveWhole(buffer.data(), path, error);
}

} // namespace docpanel
