// Printing through Qt's printer, its print dialog and its preview; both are
// offered to the modal hook first so that tests print without a window.
#include "mfc/CPrintJob.h"

#include "OneFieldModal.h"
#include "mfc/CWnd.h"

#include <QApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace {

// Every page into the printer, a new sheet between two; false when the
// printer would not open.
bool PaintAll(QPrinter& printer, int pages, const CPrintJob::PaintPage& paint) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = 0; page < pages; ++page) {
        // The first sheet is there as soon as the painter begins, so three pages need two calls to
        // newPage.
        if (page > 0)
            printer.newPage();
        // Keeps a pen, transform or clip set by the callback for one page from carrying over into
        // the next.
        painter.save();
        // The painter's origin is the printable area's top-left corner.
        paint(painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()), page);
        painter.restore();
    }
    return painter.end();
}

// The preview as an answerer sees it: the pages were drawn, its text says
// how many.
class PreviewModal : public win32::RecordedModal {
public:
    // The count is read from images_, since the parameter has been moved from by then. This relies
    // on images_ being declared before pages_, as members are initialised in the order of
    // declaration.
    PreviewModal(std::string caption, std::vector<QImage> pages)
        : caption_(std::move(caption)), images_(std::move(pages)), pages_(static_cast<int>(images_.size())) {}
    // The pages as drawn, for the answerer to look at.
    void* Object() const override { return const_cast<std::vector<QImage>*>(&images_); }
    win32::ModalKind Kind() const override { return win32::ModalKind::Dialog; }
    std::string ClassName() const override { return "CPrintPreview"; }
    std::string Caption() const override { return caption_; }
    std::string Text() const override { return std::to_string(pages_) + (pages_ == 1 ? " page" : " pages"); }
    std::vector<int> ControlIds() const override { return {IDOK, IDCANCEL}; }
    std::string ItemText(int) const override { return {}; }
    bool SetItemText(int, const std::string&) override { return false; }
    // IDOK and IDCANCEL end the modal with that id as its result; another id is refused and leaves
    // it open.
    bool Press(int id) override {
        if (id != IDOK && id != IDCANCEL)
            return false;
        End(id);
        return true;
    }

private:
    std::string caption_;
    std::vector<QImage> images_;
    int pages_;
};

// The dialogs want a top-level window, hence window() on the parent's widget. Without a parent or
// its widget the active window serves, and that may be null, which gives a dialog without a
// parent.
QWidget* ParentOf(CWnd* parent) {
    return parent && parent->GetWidget() ? parent->GetWidget()->window() : QApplication::activeWindow();
}

} // namespace

// The page count is raised to at least 1, so 0 or -3 still yields one page.
CPrintJob::CPrintJob(std::string title, CWnd* parent, int pages, PaintPage paint)
    : m_title(std::move(title)), m_parent(parent), m_pages(std::max(1, pages)), m_paint(std::move(paint)) {}

namespace {

// One setting for the whole process, shared by every job. Jobs read it in Prepare, so a change
// made after a job was constructed still applies to it.
std::string& DefaultPaper() {
    static std::string paper = "A4";
    return paper;
}

// Must be kept in step with PaperNames: a name added there alone would be accepted by
// SetDefaultPaper and still come out as A4 here.
QPageSize::PageSizeId PaperId(const std::string& paper) {
    if (paper == "Letter")
        return QPageSize::Letter;
    if (paper == "Legal")
        return QPageSize::Legal;
    if (paper == "A3")
        return QPageSize::A3;
    return QPageSize::A4;
}

} // namespace

const std::vector<std::string>& CPrintJob::PaperNames() {
    static const std::vector<std::string> names = {"A4", "Letter", "Legal", "A3"};
    return names;
}

// An unknown name resets the choice to A4 instead of keeping the previous one. The match is exact,
// so "letter" gives A4 while "Letter" is taken.
void CPrintJob::SetDefaultPaper(const std::string& paper) {
    const auto& names = PaperNames();
    DefaultPaper() = std::find(names.begin(), names.end(), paper) != names.end() ? paper : "A4";
}

std::string CPrintJob::GetDefaultPaper() {
    return DefaultPaper();
}

// The upright size: a job's landscape flag is not applied, so A4 gives 595 by 842 points either
// way.
QSizeF CPrintJob::DefaultPaperPoints() {
    return QPageSize(PaperId(DefaultPaper())).size(QPageSize::Point);
}

// Runs before PaintAll opens its painter, so that size and orientation hold from the first page
// on. The dialogs get the printer after this and start from these values.
void CPrintJob::Prepare(QPrinter& printer) const {
    printer.setPageSize(QPageSize(PaperId(DefaultPaper())));
    printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(QString::fromStdString(m_title));
}

// Gives IDOK once the pages are painted, IDCANCEL when the user backs out or no dialog can be
// shown, and -1 when PaintAll fails. If the hook takes the offer, the modal's field names the PDF
// to write; a job titled "Map" proposes "Map.pdf".
INT_PTR CPrintJob::DoPrint() {
    mfc_internal::OneFieldModal modal("CPrintDialog", "Print", kOutputFileId, m_title + ".pdf");
    if (win32::ModalHook::Offer(modal)) {
        // An accepted modal with an empty file name counts as cancelled, as there is nowhere to
        // write to.
        if (modal.Result() != IDOK || modal.Field().empty())
            return IDCANCEL;
        QPrinter printer(QPrinter::HighResolution);
        Prepare(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(modal.Field()));
        return PaintAll(printer, m_pages, m_paint) ? IDOK : -1;
    }
    // Qt widgets need a QApplication. With a plain QCoreApplication, or none, the job reports a
    // cancel instead of constructing a dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer);
    QPrintDialog dialog(&printer, ParentOf(m_parent));
    dialog.setWindowTitle("Print");
    // The dialog writes the user's choices into this same printer object, which is why PaintAll
    // below must be given it and not a fresh one.
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    return PaintAll(printer, m_pages, m_paint) ? IDOK : -1;
}

INT_PTR CPrintJob::DoPreview() {
    if (win32::ModalHook::TestMode()) {
        // The pages as the preview would show them, on A4 at screen resolution.
        std::vector<QImage> pages;
        for (int page = 0; page < m_pages; ++page) {
            QImage image(m_landscape ? QSize(1123, 794) : QSize(794, 1123), QImage::Format_RGB32);
            // A new QImage starts with undefined pixels, so the paper has to be painted white
            // first.
            image.fill(Qt::white);
            QPainter painter(&image);
            m_paint(painter, QRectF(image.rect()), page);
            pages.push_back(std::move(image));
        }
        PreviewModal modal("Print Preview", std::move(pages));
        // When nobody takes the offer, control falls through to the real preview below.
        if (win32::ModalHook::Offer(modal))
            return modal.Result() == IDOK ? IDOK : IDCANCEL;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer);
    QPrintPreviewDialog preview(&printer, ParentOf(m_parent));
    preview.setWindowTitle(QString::fromStdString("Print Preview - " + m_title));
    // The dialog asks for the pages again whenever its settings change, so the paint callback must
    // be able to draw the same job repeatedly. Capturing this holds because exec() does not return
    // before the preview is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* p) { PaintAll(*p, m_pages, m_paint); });
    preview.exec();
    return IDOK;
}
