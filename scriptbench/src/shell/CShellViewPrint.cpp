// Printing the shell's transcript: the editor's lines top to bottom, one per
// text row; each page holds one row less than fits on it.
#include "scriptbench/CShellView.h"

#include "mfc/AfxRes.h"
#include "mfc/CPrintJob.h"

#include "scriptbench/ScintillaApi.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scriptbench {

namespace {
using Sci = QsciScintillaBase;
// The page is laid out in points across its width; a row is 12 points.
constexpr double kPageWidth = 595.0, kRowHeight = 12.0, kMargin = 36.0;

int RowsPerPage() {
    const QSizeF paper = CPrintJob::DefaultPaperPoints();
    const double height = paper.height() * kPageWidth / std::max(1.0, paper.width());
    // The printable area is a little smaller than the paper.
    return std::max(2, static_cast<int>((height * 0.9 - 2 * kMargin) / kRowHeight));
}
} // namespace

int CShellView::PrintPageCount(int lines, int rowsPerPage) {
    const int perPage = std::max(1, rowsPerPage - 1);
    return std::max(1, (lines + perPage - 1) / perPage);
}

void CShellView::Print(bool preview) {
    const int count = static_cast<int>(m_editor.SendEditor(Sci::SCI_GETLINECOUNT));
    std::vector<std::string> lines;
    for (int line = 0; line < count; ++line)
        lines.push_back(LineText(line));
    const int rows = RowsPerPage();
    CPrintJob job("Procedure Shell", this, PrintPageCount(count, rows),
                  [lines, rows](QPainter& painter, const QRectF& page, int index) {
                      const double scale = page.width() / kPageWidth;
                      painter.scale(scale, scale);
                      QFont font("Monospace");
                      font.setStyleHint(QFont::TypeWriter);
                      font.setPixelSize(10);
                      painter.setFont(font);
                      painter.setPen(Qt::black);
                      const size_t perPage = static_cast<size_t>(rows - 1);
                      for (size_t row = 0; row < perPage; ++row) {
                          const size_t line = static_cast<size_t>(index) * perPage + row;
                          if (line >= lines.size())
                              break;
                          painter.drawText(QPointF(kMargin, kMargin + (static_cast<double>(row) + 1) * kRowHeight),
                                           QString::fromStdString(lines[line]));
                      }
                  });
    preview ? job.DoPreview() : job.DoPrint();
}

void CShellView::OnFilePrint() {
    Print(false);
}

void CShellView::OnFilePrintPreview() {
    Print(true);
}

} // namespace scriptbench
