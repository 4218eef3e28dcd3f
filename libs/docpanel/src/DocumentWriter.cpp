#include "docpanel/DocumentWriter.h"

#include "DocumentText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace docpanel {

namespace {

// The text file is laid out on A4 at screen resolution, as word processors
// take a picture's pixels; the PDF at the resolution its text is measured.
constexpr int kResolution = 96;
constexpr double kMarginMm = 18.0;
constexpr std::size_t kLongestName = 180;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QSizeF A4TextSize(bool landscape = false, double resolution = kResolution) {
    QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    if (landscape)
        mm.transpose();
    const double perMm = resolution / 25.4;
    return {(mm.width() - 2 * kMarginMm) * perMm, (mm.height() - 2 * kMarginMm) * perMm};
}

// The files folder as a link from a document in the same folder; the text
// file resolves its links from inside its own package, one level down.
QString FilesLink(const std::string& document, bool fromPackage) {
    const std::string folder = fs::path(FilesFolderOf(document)).filename().string();
    return QString(fromPackage ? "../" : "") + QString::fromUtf8(QUrl::toPercentEncoding(Q(folder))) + "/";
}

// A name a file can take: what a file name cannot hold becomes "_", and
// the spaces and dots it would start or end with go.
std::string SafeName(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        out +=
            (c < 0x20 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
                ? '_'
                : static_cast<char>(c);
    const auto first = out.find_first_not_of(" .");
    if (first == std::string::npos)
        return {};
    out = out.substr(first, out.find_last_not_of(" .") - first + 1);
    if (out.size() > kLongestName) {
        // Cut before the extension, on a whole UTF-8 character.
        const auto dot = out.rfind('.');
        const std::string ext = dot != std::string::npos && out.size() - dot <= 10 ? out.substr(dot) : "";
        std::size_t keep = kLongestName - ext.size();
        while (keep > 0 && (static_cast<unsigned char>(out[keep]) & 0xC0) == 0x80)
            --keep;
        out = out.substr(0, keep) + ext;
    }
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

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

// The writers close the device they are given, so each writes into memory
// and the bytes go to the file in one piece, moved into place when whole.
bool OdtBytes(const DocumentModel& model, const std::string& path, QByteArray& bytes, std::string& error) {
    detail::TextBuilder builder(model, FilesLink(path, true), AttachmentFileNames(model));
    std::unique_ptr<QTextDocument> doc = builder.Build(builder.Whole(), A4TextSize(), nullptr);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "ODF");
    if (!writer.write(doc.get())) {
        error = "Failed to write " + path + ".";
        return false;
    }
    bytes = buffer.data();
    return true;
}

QByteArray PdfBytes(const DocumentModel& model, const std::string& path, int* pages) {
    detail::TextBuilder builder(model, FilesLink(path, false), AttachmentFileNames(model));
    const double dpi = detail::LayoutResolution();
    const std::vector<detail::TextBuilder::Part> parts = builder.PdfParts(A4TextSize(false, dpi).width());
    // Each part on pages of its own turn; the first layout, without page
    // numbers, tells where each heading falls.
    auto layOut = [&](const std::vector<int>* numbers, std::vector<int>* headingPages) {
        std::vector<std::unique_ptr<QTextDocument>> docs;
        int before = 0;
        for (const detail::TextBuilder::Part& part : parts) {
            docs.push_back(builder.Build(part, A4TextSize(part.landscape, dpi), numbers));
            if (headingPages)
                for (int page : builder.HeadingPages(*docs.back()))
                    headingPages->push_back(before + page);
            before += docs.back()->pageCount();
        }
        return docs;
    };
    std::vector<int> numbers;
    layOut(nullptr, &numbers);
    const std::vector<std::unique_ptr<QTextDocument>> docs = layOut(&numbers, nullptr);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int written = 0;
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(Q(model.title));
        pdf.setCreator("Mapdesk");
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
        QPainter painter;
        for (std::size_t i = 0; i < docs.size(); ++i) {
            QTextDocument& doc = *docs[i];
            // A new turn takes effect on the page begun after it is set.
            pdf.setPageOrientation(parts[i].landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            const QSizeF page = doc.pageSize();
            for (int p = 0; p < doc.pageCount(); ++p) {
                if (written++ == 0)
                    painter.begin(&pdf);
                else
                    pdf.newPage();
                // The attachments' links become link annotations of the PDF,
                // which viewers resolve from the PDF's own folder.
                painter.save();
                painter.scale(pdf.logicalDpiX() / dpi, pdf.logicalDpiY() / dpi);
                painter.translate(0, -p * page.height());
                QAbstractTextDocumentLayout::PaintContext context;
                context.clip = QRectF(0, p * page.height(), page.width(), page.height());
                painter.setClipRect(context.clip);
                doc.documentLayout()->draw(&painter, context);
                painter.restore();
            }
        }
        painter.end();
    }
    if (pages)
        *pages = written;
    return buffer.data();
}

// Copies a file into a new file of the ordinary mode.
bool CopyInto(const std::string& from, const fs::path& to) {
    QFile in(Q(from));
    QFile out(Q(to.string()));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    char buffer[1 << 16];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;)
        if (n < 0 || out.write(buffer, n) != n)
            return false;
    return out.flush();
}

// A name beside `target` that nothing holds yet, for moving things aside.
fs::path AsideName(const fs::path& target, const char* what) {
    for (int i = 1;; ++i) {
        fs::path p =
            target.parent_path() / ("." + target.filename().string() + "." + what + std::to_string(i));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec)))
            return p;
    }
}

} // namespace

std::string FilesFolderOf(const std::string& document) {
    const fs::path p(document);
    return (p.parent_path() / (p.stem().string() + " files")).string();
}

std::vector<std::string> AttachmentFileNames(const DocumentModel& model) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const DocAttachment& a : model.Attachments()) {
        std::string name = SafeName(a.name);
        if (name.empty())
            name = SafeName(fs::path(a.file).filename().string());
        if (name.empty())
            name = "Attachment";
        const auto dot = name.rfind('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string ext = stem.size() == name.size() ? "" : name.substr(stem.size());
        std::string unique = name;
        for (int n = 2; taken.count(Lower(unique)); ++n)
            unique = stem + " (" + std::to_string(n) + ")" + ext;
        taken.insert(Lower(unique));
        names.push_back(unique);
    }
    return names;
}

bool DocumentWriter::WriteOdt(const std::string& path, std::string& error) const {
    QByteArray bytes;
    return OdtBytes(model_, path, bytes, error) && SaveWhole(bytes, path, error);
}

bool DocumentWriter::WritePdf(const std::string& path, std::string& error, int* pages) const {
    return SaveWhole(PdfBytes(model_, path, pages), path, error);
}

std::vector<std::string> DocumentWriter::Replaced(const std::string& odt) {
    std::vector<std::string> out;
    const fs::path text = fs::path(odt).replace_extension(".odt");
    for (const fs::path& p : {text, fs::path(text).replace_extension(".pdf"), fs::path(FilesFolderOf(odt))}) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(p, ec)))
            out.push_back(p.filename().string());
    }
    return out;
}

bool DocumentWriter::WriteAll(const std::string& odt, std::string& error) const {
    const std::string pdf = fs::path(odt).replace_extension(".pdf").string();
    const fs::path folder(FilesFolderOf(odt));
    const std::vector<DocAttachment>& attachments = model_.Attachments();
    const std::vector<std::string> names = AttachmentFileNames(model_);
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        std::error_code ec;
        if (!fs::is_regular_file(attachments[i].file, ec)) {
            error = "The attachment " + names[i] + " cannot be written: its file " + attachments[i].file +
                    " is missing.";
            return false;
        }
    }
    QByteArray odtBytes;
    if (!OdtBytes(model_, odt, odtBytes, error))
        return false;
    const QByteArray pdfBytes = PdfBytes(model_, pdf, nullptr);

    // The new files folder is filled beside its place and swapped in whole.
    // The copies are new files (not the temporary files' private modes).
    struct Staged {
        fs::path path;
        ~Staged() {
            std::error_code ignored;
            if (!path.empty())
                fs::remove_all(path, ignored);
        }
    } staged;
    if (!attachments.empty()) {
        std::error_code failed;
        staged.path = AsideName(folder, "new");
        if (!fs::create_directory(staged.path, failed)) {
            error = "Failed to create the folder " + folder.string() + ": " + failed.message();
            staged.path.clear();
            return false;
        }
        for (std::size_t i = 0; i < attachments.size(); ++i)
            if (!CopyInto(attachments[i].file, staged.path / names[i])) {
                error = "The attachment " + names[i] + " cannot be written into " + folder.string() + ".";
                return false;
            }
    }
    std::error_code ec;
    const bool hadFolder = fs::exists(fs::symlink_status(folder, ec));
    const fs::path old = AsideName(folder, "old");
    if (hadFolder) {
        fs::rename(folder, old, ec);
        if (ec) {
            error = "Failed to replace the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    const bool made = !staged.path.empty();
    auto undoFolder = [&] {
        std::error_code ignored;
        if (made)
            fs::remove_all(folder, ignored);
        if (hadFolder)
            fs::rename(old, folder, ignored);
    };
    if (made) {
        fs::rename(staged.path, folder, ec);
        if (ec) {
            error = "Failed to create the folder " + folder.string() + ": " + ec.message();
            if (hadFolder)
                fs::rename(old, folder, ec);
            return false;
        }
        staged.path.clear();
    }
    // Both documents or neither: a PDF that cannot be written takes the
    // text file written just before it away again.
    if (!SaveWhole(odtBytes, odt, error)) {
        undoFolder();
        return false;
    }
    if (!SaveWhole(pdfBytes, pdf, error)) {
        fs::remove(odt, ec);
        undoFolder();
        return false;
    }
    if (hadFolder)
        fs::remove_all(old, ec);
    return true;
}

} // namespace docpanel
