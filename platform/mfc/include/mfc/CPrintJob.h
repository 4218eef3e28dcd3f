// Printing a view's picture: the print dialog and the print preview. The
// view hands a painter for each page; what it draws there is the page.
// A test answers either through the modal hook: the print dialog is offered
// as class "CPrintDialog", whose field kOutputFileId names the file that
// IDOK prints to (a PDF); the preview as class "CPrintPreview", whose text
// says how many pages it drew.
#pragma once

#include "win32/Win32Types.h"

#include <QRectF>

#include <functional>
#include <string>
#include <vector>

class CWnd;
class QPainter;
class QPrinter;

class CPrintJob {
public:
    // Draws page `page` (from 0) of `pages` into the painter's page rectangle.
    using PaintPage = std::function<void(QPainter& painter, const QRectF& pageRect, int page)>;
    static constexpr int kOutputFileId = 1152;

    CPrintJob(std::string title, CWnd* parent, int pages, PaintPage paint);
    // IDOK when the pages were printed, IDCANCEL when the user gave up;
    // -1 when the printer could not be opened.
    INT_PTR DoPrint();
    // IDOK once the preview was shown and closed.
    INT_PTR DoPreview();
    const std::string& GetTitle() const { return m_title; }
    // Sheets lie on their long side (for pictures wider than tall).
    void SetLandscape(bool landscape) { m_landscape = landscape; }
    // The paper every job prints on, as the print set-up chose it: "A4",
    // "Letter", "Legal" or "A3" (anything else is taken as "A4").
    static void SetDefaultPaper(const std::string& paper);
    static std::string GetDefaultPaper();
    // The size of that paper in points, upright.
    static QSizeF DefaultPaperPoints();
    static const std::vector<std::string>& PaperNames();

private:
    void Prepare(QPrinter& printer) const;
    std::string m_title;
    CWnd* m_parent;
    int m_pages;
    PaintPage m_paint;
    bool m_landscape = false;
};
