/*
 * Gathers a document as one ordered list of items plus a separate list of attachments. Each adder
 * puts its entry at the end of its list, so the order of calls is the order of the document. The
 * queries walk the item list and change nothing.
 */
#include "docpanel/DocumentModel.h"

#include <algorithm>

namespace docpanel {

void DocumentModel::AddHeading(int level, const std::string& text, DocIcon icon) {
    DocItem item;
    item.kind = DocItem::Kind::Heading;
    // Keeps the level in 1 to 3, so 0 becomes 1 and 7 becomes 3; the text builder indexes a table
    // of three font sizes with level - 1.
    item.level = std::clamp(level, 1, 3);
    item.text = text;
    item.icon = std::move(icon);
    items_.push_back(std::move(item));
}

void DocumentModel::AddParagraph(const std::string& text) {
    DocItem item;
    item.kind = DocItem::Kind::Paragraph;
    item.text = text;
    items_.push_back(std::move(item));
}

void DocumentModel::AddPicture(const std::string& file, const std::string& caption) {
    DocItem item;
    item.kind = DocItem::Kind::Picture;
    item.picture = file;
    item.text = caption;
    items_.push_back(std::move(item));
}

void DocumentModel::AddTable(const std::string& caption, std::vector<std::string> header,
                             std::vector<DocRow> rows) {
    DocItem item;
    item.kind = DocItem::Kind::Table;
    item.text = caption;
    item.table.header = std::move(header);
    item.table.rows = std::move(rows);
    items_.push_back(std::move(item));
}

void DocumentModel::AddAttachment(DocAttachment attachment) {
    attachments_.push_back(std::move(attachment));
}

void DocumentModel::Append(const DocumentModel& other) {
    // Only the two lists are taken over; the title, its icon and the subtitle lines stay this
    // model's own.
    attachments_.insert(attachments_.end(), other.attachments_.begin(), other.attachments_.end());
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

std::vector<const DocItem*> DocumentModel::Headings() const {
    // The pointers lead into items_, so they hold only until an item is added.
    std::vector<const DocItem*> out;
    for (const DocItem& item : items_)
        if (item.kind == DocItem::Kind::Heading)
            out.push_back(&item);
    return out;
}

std::size_t DocumentModel::TableCount() const {
    return static_cast<std::size_t>(std::count_if(
        items_.begin(), items_.end(), [](const DocItem& item) { return item.kind == DocItem::Kind::Table; }));
}

} // namespace docpanel
