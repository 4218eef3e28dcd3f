/*
 * Turns a DocumentModel, or a run of its items, into a paginated QTextDocument. PdfParts or Whole
 * chooses the runs, Build lays one out through a single cursor that each step leaves at the end of
 * the text, and HeadingPages then reads the page of each heading. FitColumns serves twice: it
 * sizes the tables that are written, and it decides in PdfParts which tables need turned pages.
 * Build resets the text size, the heading blocks and the first-block flag, so HeadingPages must be
 * given the document built last.
 */
#include "DocumentText.h"

#include "resdeck/Resdeck.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace docpanel::detail {

namespace {

constexpr double kPictureHeightShare = 0.75; // of the text height, room left for the caption
// FitColumns steps down from this size by half a point, to 7 while words stay whole and to 6 once
// they may break after hyphens.
constexpr double kTablePoints = 9;
constexpr double kSmallerTablePoints = 7;
constexpr double kSmallestTablePoints = 6;
// Padding and border go both into the widths FitColumns works out and into the format InsertTable
// sets; the two must agree or text that was measured to fit would wrap.
constexpr double kCellPadding = 3;
constexpr double kCellBorder = 0.5;
// Room a column needs beyond its text: the padding on both sides, the border
// and a little for the rounding of the shares.
constexpr double kCellExtra = 2 * kCellPadding + 2 * kCellBorder + 3;
constexpr int kHeadingIcon = 24;
constexpr int kTitleIcon = 32;
// Also the least width of the icon column in the attachments table.
constexpr int kAttachmentIcon = 24;
const char* const kFontFamily = "DejaVu Sans";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QTextCharFormat Chars(double points, bool bold) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// The program file as the documentation action names it.
QString ProgramFile() {
    // applicationFilePath needs an application object; without one the path comes from /proc. Both
    // are made canonical, so links in the path do not matter when it is compared.
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return QFileInfo("/proc/self/exe").canonicalFilePath();
}

// For FitColumns, `word` sets the least a column can take and `whole` the width it would like.
struct TextWidths {
    double word = 0;  // the longest word
    double whole = 0; // the whole text on one line
};

// The pieces a line may break into: its words and, with `hyphens`, the
// parts of a word after a hyphen that a letter follows ("sparse-" "dense-"
// "mode"), where the layout breaks a line too; a hyphen before a digit
// ("SWITCH-0") holds.
std::vector<QString> Pieces(const QString& word, bool hyphens) {
    if (!hyphens)
        return {word};
    std::vector<QString> out;
    int start = 0;
    // Stops one short of the end, so word[i + 1] exists and a hyphen at the end stays with its
    // word. A hyphen that opens a piece does not split it: "-v" stays in one piece.
    for (int i = 0; i + 1 < word.size(); ++i)
        if (word[i] == '-' && word[i + 1].isLetter() && i > start) {
            out.push_back(word.mid(start, i + 1 - start));
            start = i + 1;
        }
    out.push_back(word.mid(start));
    return out;
}

// Line breaks in the text count as given, so `whole` is the widest single line and not the sum of
// the lines. Empty text measures 0 for both.
TextWidths Measure(const QFontMetricsF& metrics, const std::string& text, bool hyphens) {
    TextWidths w;
    const QString s = Q(text);
    for (const QString& line : s.split('\n')) {
        w.whole = std::max(w.whole, metrics.horizontalAdvance(line));
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            for (const QString& piece : Pieces(word, hyphens))
                w.word = std::max(w.word, metrics.horizontalAdvance(piece));
    }
    return w;
}

} // namespace

double LayoutResolution() {
    // The cast gives null when there is no application or only one without a GUI, so a screen is
    // asked for only where there can be one.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi) ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

// A block after the cursor's, or the document's first block when nothing
// came before it in this document (a page break before it would leave the
// page it starts on blank).
void NewBlock(QTextCursor& cur, bool& first, QTextBlockFormat format, const QTextCharFormat& chars) {
    // A new QTextDocument already holds one empty block. The first call formats that block instead
    // of inserting another, which would leave an empty line at the top; the caller's flag is
    // cleared so that later calls insert.
    if (first) {
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cur.setBlockFormat(format);
        cur.setBlockCharFormat(chars);
        first = false;
    } else {
        cur.insertBlock(format, chars);
    }
}

QImage IconImage(const DocIcon& icon, int pixels) {
    if (!icon.Valid() || pixels <= 0)
        return {};
    // canonicalFilePath is empty for a file that does not exist, so such a module is turned away
    // before the comparison. Otherwise an empty result from ProgramFile could match it.
    const QString module = QFileInfo(Q(icon.module)).canonicalFilePath();
    if (module.isEmpty() || module != ProgramFile())
        return {};
    const std::vector<unsigned>& ids = resdeck::GroupIconIds();
    if (icon.index >= static_cast<int>(ids.size()))
        return {};
    const QIcon picture = resdeck::Icon(ids[static_cast<std::size_t>(icon.index)]);
    if (picture.isNull())
        return {};
    return picture.pixmap(pixels, pixels).toImage();
}

ColumnFit FitColumns(const std::vector<std::string>& header, const std::vector<DocRow>& rows, double width,
                     const std::vector<double>& minimum) {
    // The widest row counts, header or not, so a row longer than the header still gets a column
    // for each cell.
    std::size_t columns = header.size();
    for (const DocRow& row : rows)
        columns = std::max(columns, row.size());
    ColumnFit fit;
    if (columns == 0)
        return fit;
    // The border lines are shared between neighbours, so n columns have n + 1 of them: 4 columns
    // in a width of 502.5 leave 502.5 - 5 * 0.5 = 500. The lower bound of 1 keeps the later
    // divisions by `room` sound.
    const double room = std::max(1.0, width - kCellBorder * static_cast<double>(columns + 1));
    std::vector<double> least(columns), wanted(columns);
    // Besides telling whether the least widths fit the room, this overwrites `least` and `wanted`.
    // What follows the search relies on the values of the last call, so the order of the calls
    // matters.
    auto measure = [&](double points, bool hyphens) {
        QFont font(kFontFamily);
        font.setPointSizeF(points);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF plain(font), strong(bold);
        for (std::size_t c = 0; c < columns; ++c) {
            // The header is measured in bold, as it is written, and the cells in normal weight; a
            // column without a header cell starts from 0.
            TextWidths w = c < header.size() ? Measure(strong, header[c], hyphens) : TextWidths{};
            for (const DocRow& row : rows)
                if (c < row.size()) {
                    const TextWidths cell = Measure(plain, row[c], hyphens);
                    w.word = std::max(w.word, cell.word);
                    w.whole = std::max(w.whole, cell.whole);
                }
            const double floor = c < minimum.size() ? minimum[c] : 0;
            // The extra comes to 2 * 3 + 2 * 0.5 + 3 = 10, so a longest word of 40 needs a column
            // of 50. `wanted` is never below `least`, even when a given minimum is wider than the
            // text.
            least[c] = std::max(w.word, floor) + kCellExtra;
            wanted[c] = std::max(w.whole + kCellExtra, least[c]);
        }
        return std::accumulate(least.begin(), least.end(), 0.0) <= room;
    };
    // The first that fits: whole words at a font shrinking to a size still
    // easy to read; then words broken after their hyphens, down to the
    // smallest size; else the smallest size, the columns squeezed.
    bool fits = false;
    bool hyphens = false;
    // Whole words are tried at 9, 8.5, 8, 7.5 and 7 points, and only then broken words from 9
    // again down to 6. A larger font with breaks is thus preferred to whole words below 7 points.
    for (bool broken : {false, true}) {
        hyphens = broken;
        const double smallest = hyphens ? kSmallestTablePoints : kSmallerTablePoints;
        // Halves are exact in binary floating point, so the loop does reach the smallest size
        // itself.
        for (fit.points = kTablePoints; fit.points >= smallest; fit.points -= 0.5)
            if ((fits = measure(fit.points, hyphens)))
                break;
        if (fits)
            break;
    }
    // A search that failed has stepped below the smallest size, so the size is set back. `hyphens`
    // is still true here, which makes `whole` false as well.
    if (!fits)
        fit.points = kSmallestTablePoints;
    fit.fits = fits;
    fit.whole = fits && !hyphens;
    // The widths of whole words at that size, then the least widths.
    measure(fit.points, false);
    // A copy, since the next call overwrites `least`. When no hyphen breaks are in use the two
    // sets are equal and the step that makes words whole changes nothing.
    const std::vector<double> solid = least;
    measure(fit.points, hyphens);
    const double leastSum = std::accumulate(least.begin(), least.end(), 0.0);
    std::vector<double> widths = least;
    // Even the least widths are too much: all columns shrink by the same factor. With a sum of 400
    // and a room of 300, each keeps three quarters of its width.
    if (leastSum > room) {
        for (double& w : widths)
            w *= room / leastSum;
    } else {
        double left = room - leastSum;
        // Words broken at their hyphens are made whole again where the room
        // allows, the columns that need least first.
        std::vector<std::size_t> order(columns);
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Sorted by the width each column needs to become whole; the stable sort keeps columns
        // with equal needs in table order, so the result is the same each time.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return solid[a] - least[a] < solid[b] - least[b];
        });
        // A column is made whole entirely or not at all. With 30 left and needs of 10 and 25, the
        // first takes 10 and the second, finding only 20, keeps its broken words.
        for (std::size_t c : order)
            if (solid[c] > widths[c] && solid[c] - widths[c] <= left) {
                left -= solid[c] - widths[c];
                widths[c] = solid[c];
            }
        // The rest goes to the columns whose texts are longer than that,
        // by what they lack; when every text fits on its line, by its width.
        double lacking = 0;
        for (std::size_t c = 0; c < columns; ++c)
            lacking += std::max(0.0, wanted[c] - widths[c]);
        // If 200 is lacking and 50 is left, each column gets a quarter of what it lacks, which
        // uses up the room exactly. `left` is not negative here, so `lacking` is above 0 and can
        // be divided by.
        if (lacking > left) {
            for (std::size_t c = 0; c < columns; ++c)
                widths[c] += std::max(0.0, wanted[c] - widths[c]) * left / lacking;
        } else {
            // A column as wide as its given least (an icon) keeps its width.
            double grown = 0;
            for (std::size_t c = 0; c < columns; ++c) {
                widths[c] = std::max(widths[c], wanted[c]);
                // A column still at its given minimum plus the cell extra counts as fixed; for an
                // icon of 24 that is 34. The same test picks the columns to stretch below, and the
                // two must stay alike for the sum to come out.
                if (!(c < minimum.size() && widths[c] <= minimum[c] + kCellExtra))
                    grown += widths[c];
            }
            // With a room of 500, 34 fixed and 233 in the other columns, these are scaled by (500
            // - 34) / 233 = 2. When all columns are fixed, `grown` is 0 and nothing is stretched.
            const double fixed = std::accumulate(widths.begin(), widths.end(), 0.0) - grown;
            for (std::size_t c = 0; c < columns && grown > 0; ++c)
                if (!(c < minimum.size() && widths[c] <= minimum[c] + kCellExtra))
                    widths[c] *= (room - fixed) / grown;
        }
    }
    // Shares are taken of the room without the borders, the same base the widths were divided
    // from.
    for (double w : widths)
        fit.shares.push_back(w / room);
    return fit;
}

TextBuilder::TextBuilder(const DocumentModel& model, QString filesLink,
                         std::vector<std::string> attachmentNames)
    : model_(model), filesLink_(std::move(filesLink)), attachmentNames_(std::move(attachmentNames)) {}

TextBuilder::Part TextBuilder::Whole() const {
    // One upright run over all items, with the front matter, and with the attachments' chapter
    // only if there are attachments.
    return {0, model_.Items().size(), true, !model_.Attachments().empty(), false};
}

// Walks the items once, growing the last run or starting a new one when the page turn changes.
// Heading, paragraph, heading, wide table, paragraph gives an upright run of items 0 to 1, a
// turned one of 2 to 3 and an upright one of 4. The runs stay in item order without gaps, which
// the page numbers in the contents depend on.
std::vector<TextBuilder::Part> TextBuilder::PdfParts(double portraitWidth) const {
    const std::vector<DocItem>& items = model_.Items();
    // Wide means that at upright width the words stay whole at none of the sizes down to 7 points;
    // a table that would fit only with breaks after hyphens is turned too.
    auto wide = [&](std::size_t i) {
        return i < items.size() && items[i].kind == DocItem::Kind::Table &&
               !FitColumns(items[i].table.header, items[i].table.rows, portraitWidth).whole;
    };
    // The first run carries the title page and the contents, so it exists even for a model without
    // items.
    std::vector<Part> parts{{0, 0, true, false, false}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!wide(i)) {
            // The first item that is not a wide table ends a turned run; wide tables directly
            // after one another share it.
            if (parts.back().landscape)
                parts.push_back({i, i, false, false, false});
            parts.back().to = i + 1;
            continue;
        }
        // The wide table turns its pages, and the headings just before it
        // go with it.
        std::size_t from = i;
        // Stops at the start of the current run, so headings are not taken out of a run already
        // finished.
        while (from > parts.back().from && items[from - 1].kind == DocItem::Kind::Heading)
            --from;
        if (!parts.back().landscape) {
            parts.back().to = from;
            // Giving up its headings can leave an upright run empty, as with a lone heading
            // between two wide tables; it is dropped, or it would print a blank page. The front
            // run stays, since it still has its title page and contents.
            if (parts.back().to == parts.back().from && !parts.back().front)
                parts.pop_back();
            parts.push_back({from, i + 1, false, false, true});
        } else {
            parts.back().to = i + 1;
        }
    }
    if (!model_.Attachments().empty()) {
        // The chapter goes on upright pages: after a turned run it gets a run of its own with an
        // empty range of items.
        if (parts.back().landscape)
            parts.push_back({items.size(), items.size(), false, false, false});
        parts.back().attachments = true;
    }
    return parts;
}

// Can be called again and again, for each part and each pass; what one build leaves in the members
// is reset by the next.
std::unique_ptr<QTextDocument> TextBuilder::Build(const Part& part, QSizeF textSize,
                                                  const std::vector<int>* pageNumbers) {
    textSize_ = textSize;
    auto doc = std::make_unique<QTextDocument>();
    // `textSize` is the text area alone, the page margins already taken off, so the document adds
    // none of its own.
    doc->setDocumentMargin(0);
    // A page size with a real height makes the layout break the text into pages; HeadingPages
    // divides by the same height.
    doc->setPageSize(textSize_);
    QFont font(kFontFamily);
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    doc->setUndoRedoEnabled(false);
    headingBlocks_.clear();
    first_ = true;
    // One edit block over the whole build: the document is laid out once at
    // its end, not again after every cell.
    QTextCursor batch(doc.get());
    batch.beginEditBlock();
    QTextCursor cur(doc.get());
    if (part.front) {
        TitlePage(*doc, cur);
        Contents(cur, pageNumbers);
    }
    const std::vector<DocItem>& items = model_.Items();
    // `i` counts in the whole model and not in the part, so a picture keeps its number whichever
    // run it falls in.
    for (std::size_t i = part.from; i < part.to && i < items.size(); ++i) {
        const DocItem& item = items[i];
        switch (item.kind) {
        case DocItem::Kind::Heading:
            Heading(*doc, cur, item);
            break;
        case DocItem::Kind::Paragraph:
            Paragraph(cur, item.text, false);
            break;
        case DocItem::Kind::Picture:
            Picture(*doc, cur, item, static_cast<int>(i));
            break;
        case DocItem::Kind::Table:
            Table(*doc, cur, item);
            break;
        }
    }
    if (part.attachments)
        AttachmentsChapter(*doc, cur);
    // Must come before the return: the caller asks for page counts and heading positions, which
    // need the finished layout.
    batch.endEditBlock();
    return doc;
}

// Pages count from 1 within this document, so the caller adds the pages of the parts before it. At
// a height of 1000, a block at 1999.6 gives 2000.6 / 1000, cut to 2, and so page 3; without the
// added 1 it would land on page 2.
std::vector<int> TextBuilder::HeadingPages(QTextDocument& doc) const {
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

bool TextBuilder::InsertIcon(QTextDocument& doc, QTextCursor& cur, const DocIcon& icon, int pixels) {
    // Checked before anything is inserted, so a false result leaves the cursor and the document as
    // they were.
    const QImage image = IconImage(icon, pixels);
    if (image.isNull())
        return false;
    // Index and size both go into the name, so one icon used at two sizes makes two resources,
    // while a repeat at the same size reuses the name.
    const QString name = QString("icon%1-%2.png").arg(icon.index).arg(pixels);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    // The size is set here, so the icon takes up its square even if the image came out smaller.
    f.setWidth(pixels);
    f.setHeight(pixels);
    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cur.insertImage(f);
    return true;
}

void TextBuilder::TitlePage(QTextDocument& doc, QTextCursor& cur) {
    first_ = true;
    // An empty block of a third of the page sets the title down the page
    // (the first block's top margin would be dropped at the page top).
    QTextBlockFormat spacer;
    spacer.setLineHeight(textSize_.height() / 3, QTextBlockFormat::FixedHeight);
    NewBlock(cur, first_, spacer, Chars(10, false));
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // Asked for beforehand, because a block made for a missing icon would stay behind as an empty
    // line.
    if (IconImage(model_.titleIcon, kTitleIcon).isNull() == false) {
        QTextBlockFormat iconBlock = centre;
        iconBlock.setBottomMargin(8);
        NewBlock(cur, first_, iconBlock, Chars(10, false));
        InsertIcon(doc, cur, model_.titleIcon, kTitleIcon);
    }
    NewBlock(cur, first_, centre, Chars(26, true));
    cur.insertText(Q(model_.title));
    // Set only after the title's block is made, so it spaces the subtitle lines and not the title.
    centre.setTopMargin(12);
    for (const std::string& line : model_.subtitleLines) {
        NewBlock(cur, first_, centre, Chars(12, false));
        cur.insertText(Q(line));
    }
}

// Lists the headings of the whole model whichever part is built, with the attachments' chapter
// last. This is the order in which the heading pages of the parts follow one another, and entry i
// takes page number i by position alone.
void TextBuilder::Contents(QTextCursor& cur, const std::vector<int>* pageNumbers) {
    QTextBlockFormat head;
    head.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    head.setBottomMargin(12);
    NewBlock(cur, first_, head, Chars(18, true));
    cur.insertText("Contents");
    std::vector<std::pair<int, std::string>> headings;
    for (const DocItem* h : model_.Headings())
        headings.emplace_back(h->level, h->text);
    if (!model_.Attachments().empty())
        headings.emplace_back(1, kAttachmentsHeading);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const int level = headings[i].first;
        QTextBlockFormat line;
        line.setLeftMargin(18.0 * (level - 1));
        line.setTopMargin(level == 1 ? 6 : 1);
        QList<QTextOption::Tab> tabs;
        // A right tab puts the page number 2 short of the text's edge: at a width of 500 a level 2
        // line, indented by 18, has its stop at 500 - 18 - 2 = 480.
        tabs.append(QTextOption::Tab(textSize_.width() - line.leftMargin() - 2, QTextOption::RightTab));
        line.setTabPositions(tabs);
        NewBlock(cur, first_, line, Chars(level == 1 ? 11 : 10, level == 1));
        QString text = Q(headings[i].second);
        // Without a list the lines carry no number at all, as in a first pass that only finds the
        // pages; a heading beyond the end of the list shows 0.
        if (pageNumbers)
            text += "\t" + QString::number(i < pageNumbers->size() ? (*pageNumbers)[i] : 0);
        cur.insertText(text);
    }
}

void TextBuilder::Heading(QTextDocument& doc, QTextCursor& cur, const DocItem& item) {
    static constexpr double kSizes[] = {18, 14, 12};
    QTextBlockFormat f;
    f.setHeadingLevel(item.level);
    // A level 1 heading starts a page and needs no space above it.
    f.setTopMargin(item.level == 1 ? 0 : 14);
    f.setBottomMargin(6);
    if (item.level == 1)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Needs a level of 1 to 3, which AddHeading ensures and AttachmentsChapter sets itself.
    const QTextCharFormat chars = Chars(kSizes[item.level - 1], true);
    NewBlock(cur, first_, f, chars);
    // Taken after NewBlock, when the cursor stands in the heading's own block. Each heading must
    // be recorded here once and in order, or the contents show the wrong pages.
    headingBlocks_.push_back(cur.block().blockNumber());
    if (InsertIcon(doc, cur, item.icon, kHeadingIcon))
        cur.insertText(" ", chars);
    // The format is given explicitly, so the text has the heading's font whatever format the icon
    // left at the cursor.
    cur.insertText(Q(item.text), chars);
}

void TextBuilder::Paragraph(QTextCursor& cur, const std::string& text, bool italic) {
    QTextBlockFormat f;
    f.setTopMargin(4);
    f.setBottomMargin(4);
    QTextCharFormat c = Chars(10, false);
    c.setFontItalic(italic);
    NewBlock(cur, first_, f, c);
    cur.insertText(Q(text));
}

void TextBuilder::Picture(QTextDocument& doc, QTextCursor& cur, const DocItem& item, int number) {
    const QImage image(Q(item.picture));
    // An unreadable file does not stop the build: an italic line naming it takes the picture's
    // place, and its caption is left out.
    if (image.isNull()) {
        Paragraph(cur, "The picture " + item.picture + " could not be read.", true);
        return;
    }
    const QString name = QString("picture%1.png").arg(number + 1);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    // Pictures are only ever shrunk, by one factor for both sides. An image of 1200 by 1000 on a
    // text area of 600 by 900 allows 600 / 1200 = 0.5 and 675 / 1000 = 0.675; the smaller wins and
    // gives 600 by 500.
    const double scale = std::min(
        {1.0, textSize_.width() / image.width(), textSize_.height() * kPictureHeightShare / image.height()});
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(image.width() * scale);
    f.setHeight(image.height() * scale);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    centre.setTopMargin(6);
    NewBlock(cur, first_, centre, Chars(10, false));
    cur.insertImage(f);
    if (!item.text.empty()) {
        NewBlock(cur, first_, centre, Chars(9, false));
        QTextCharFormat c = Chars(9, false);
        c.setFontItalic(true);
        cur.insertText(Q(item.text), c);
    }
}

namespace {

// A table of the fitted columns at the cursor, its header row shaded.
QTextTable* InsertTable(QTextCursor& cur, bool& first, int rows, const ColumnFit& fit) {
    QTextTableFormat f;
    // Lets the layout repeat the header row on each page a long table runs over.
    f.setHeaderRowCount(1);
    f.setBorder(kCellBorder);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderCollapse(true);
    f.setCellPadding(kCellPadding);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (double share : fit.shares)
        widths.append(QTextLength(QTextLength::PercentageLength, share * 100));
    f.setColumnWidthConstraints(widths);
    // The table gets a block of its own before it, in the table's font size, so it does not start
    // in the block of the text above.
    NewBlock(cur, first, QTextBlockFormat(), Chars(fit.points, false));
    QTextTable* table = cur.insertTable(rows, static_cast<int>(fit.shares.size()), f);
    for (int c = 0; c < table->columns(); ++c) {
        QTextTableCell cell = table->cellAt(0, c);
        // Starts from the cell's present format, so only the background changes.
        QTextCharFormat background = cell.format();
        background.setBackground(QColor(0xE4, 0xE9, 0xF0));
        cell.setFormat(background);
    }
    return table;
}

void Caption(QTextCursor& cur, bool& first, const std::string& text) {
    // No block at all for an empty caption, so the table follows without a gap.
    if (text.empty())
        return;
    QTextBlockFormat f;
    f.setTopMargin(8);
    f.setBottomMargin(2);
    NewBlock(cur, first, f, Chars(10, true));
    cur.insertText(Q(text));
}

} // namespace

void TextBuilder::Table(QTextDocument& doc, QTextCursor& cur, const DocItem& item) {
    Caption(cur, first_, item.text);
    const ColumnFit fit = FitColumns(item.table.header, item.table.rows, textSize_.width());
    // A table without columns leaves only its caption; Qt cannot insert a table of zero columns.
    if (fit.shares.empty())
        return;
    // One row more than the data: row 0 is the header, and data row r goes to table row r + 1.
    // Cells that a short header or row does not reach stay empty.
    QTextTable* table = InsertTable(cur, first_, static_cast<int>(item.table.rows.size()) + 1, fit);
    const QTextCharFormat headChars = Chars(fit.points, true);
    const QTextCharFormat cellChars = Chars(fit.points, false);
    for (std::size_t c = 0; c < item.table.header.size(); ++c)
        table->cellAt(0, static_cast<int>(c))
            .firstCursorPosition()
            .insertText(Q(item.table.header[c]), headChars);
    for (std::size_t r = 0; r < item.table.rows.size(); ++r) {
        const DocRow& row = item.table.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c)
            table->cellAt(static_cast<int>(r) + 1, static_cast<int>(c))
                .firstCursorPosition()
                .insertText(Q(row[c]), cellChars);
    }
    // Writing goes on behind the table. insertTable leaves the cursor in the first cell, and the
    // next block would otherwise end up inside the table.
    cur = QTextCursor(&doc);
    cur.movePosition(QTextCursor::End);
}

void TextBuilder::AttachmentsChapter(QTextDocument& doc, QTextCursor& cur) {
    DocItem heading;
    heading.kind = DocItem::Kind::Heading;
    heading.level = 1;
    heading.text = kAttachmentsHeading;
    // Goes through Heading like any other, so its block is recorded and the last entry of the
    // contents gets its page.
    Heading(doc, cur, heading);
    const std::vector<DocAttachment>& attachments = model_.Attachments();
    const std::vector<std::string> header = {"", "File", "Description"};
    std::vector<DocRow> rows;
    // The name in the files folder is shown when there is one, since the link below is made from
    // the same cell; the attachment's own name stands in for it otherwise.
    for (std::size_t i = 0; i < attachments.size(); ++i)
        rows.push_back({"", i < attachmentNames_.size() ? attachmentNames_[i] : attachments[i].name,
                        attachments[i].caption});
    // The minimum covers the first column only, whose cells hold no text to measure; the other two
    // are sized by their content.
    const ColumnFit fit = FitColumns(header, rows, textSize_.width(), {kAttachmentIcon});
    QTextTable* table = InsertTable(cur, first_, static_cast<int>(rows.size()) + 1, fit);
    const QTextCharFormat headChars = Chars(fit.points, true);
    const QTextCharFormat cellChars = Chars(fit.points, false);
    for (std::size_t c = 0; c < header.size(); ++c)
        table->cellAt(0, static_cast<int>(c)).firstCursorPosition().insertText(Q(header[c]), headChars);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        for (int c = 0; c < table->columns(); ++c) {
            // Set on every cell of the row, so the name and the description sit level with the
            // middle of the icon.
            QTextTableCell cell = table->cellAt(row, c);
            QTextCharFormat middle = cell.format();
            middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cell.setFormat(middle);
        }
        QTextCursor icon = table->cellAt(row, 0).firstCursorPosition();
        // The result is not needed: an attachment without a usable icon keeps an empty first cell.
        InsertIcon(doc, icon, attachments[r].icon, kAttachmentIcon);
        // The file's name links to its copy in the files folder.
        QTextCharFormat link = cellChars;
        link.setAnchor(true);
        // Only the file name is encoded here, "a b.txt" becoming "a%20b.txt"; filesLink_ is
        // already a link ending in "/" and would be spoilt by encoding it again.
        link.setAnchorHref(filesLink_ + QString::fromUtf8(QUrl::toPercentEncoding(Q(rows[r][1]))));
        link.setForeground(QColor(0x1A, 0x4E, 0xA0));
        link.setFontUnderline(true);
        table->cellAt(row, 1).firstCursorPosition().insertText(Q(rows[r][1]), link);
        table->cellAt(row, 2).firstCursorPosition().insertText(Q(rows[r][2]), cellChars);
    }
    cur = QTextCursor(&doc);
    cur.movePosition(QTextCursor::End);
}

} // namespace docpanel::detail
