// The import's report window: the summary on top, the whole report below
// in a text the engineer can scroll and copy from.
#include "shell/ImportReportDlg.h"

#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QWidget>

// Runtime class information for the dialog; it pairs with a declaration in the class.
IMPLEMENT_DYNAMIC(CImportReportDlg, CDialog)

BEGIN_MESSAGE_MAP(CImportReportDlg, CDialog)
ON_BN_CLICKED(IDYES, &CImportReportDlg::OnDraw)
END_MESSAGE_MAP()

CImportReportDlg::CImportReportDlg(std::string summary, std::string report, int devicesToDraw, CWnd* parent)
    : CDialog(0, parent), m_summaryText(std::move(summary)), m_reportText(std::move(report)),
      m_devicesToDraw(devicesToDraw) {}

// The controls get empty rectangles because the grid places them. Summary and report span all
// three columns, and the buttons share the bottom row.
void CImportReportDlg::BuildLayout() {
    SetWindowText(kTitle);
    const RECT none{0, 0, 0, 0};
    m_summary.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_SUMMARY);
    m_report.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL, none,
                    this, IDC_REPORT);
    m_draw.Create(kDrawButton, WS_CHILD | WS_VISIBLE, none, this, IDYES);
    m_close.Create("Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDCANCEL);
    auto* grid = new QGridLayout(GetWidget());
    grid->addWidget(m_summary.GetWidget(), 0, 0, 1, 3);
    grid->addWidget(m_report.GetWidget(), 1, 0, 1, 3);
    grid->addWidget(m_draw.GetWidget(), 2, 1, Qt::AlignRight);
    grid->addWidget(m_close.GetWidget(), 2, 2, Qt::AlignRight);
    // Column 0 has no button in the bottom row, so its stretch pushes both buttons to the right.
    // Row 1 takes the spare height, which makes the report grow with the window.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    SetDialogSize(820, 520);
}

BOOL CImportReportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_summary.SetWindowText(m_summaryText.c_str());
    // Set by property name, which needs no cast to a label class.
    if (auto* label = m_summary.GetWidget())
        label->setProperty("wordWrap", true);
    m_report.SetWindowText(m_reportText.c_str());
    // Paths and line numbers line up in a fixed-width font.
    if (QWidget* text = m_report.GetWidget()) {
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The cast gives null for another kind of widget, which then keeps its own wrapping.
        // Without wrapping, long lines scroll sideways and columns stay aligned.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
            plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    // With nothing to draw the button is both disabled and hidden. Otherwise its text carries the
    // count: 1 adds (1 device) and 3 adds (3 devices).
    const bool draw = m_devicesToDraw > 0;
    m_draw.EnableWindow(draw);
    m_draw.ShowWindow(draw ? SW_SHOW : SW_HIDE);
    if (draw)
        m_draw.SetWindowText((std::string(kDrawButton) + " (" + std::to_string(m_devicesToDraw) +
                              (m_devicesToDraw == 1 ? " device)" : " devices)"))
                                 .c_str());
    return TRUE;
}

// Only ends the dialog with IDYES, which tells the caller that drawing was chosen; Close gives
// IDCANCEL.
void CImportReportDlg::OnDraw() {
    EndDialog(IDYES);
}
