/*
 * Shows the product's title, id, edition and version in a small modal box. BuildLayout creates the
 * controls and hands their placement to a Qt grid; OnInitDialog then fills the read-only fields
 * from the application, the environment and the program file. The date in the version line is the
 * program file's modification time, so it changes when the file is replaced or touched.
 */
#include "shell/AboutDlg.h"

#include "shell/GuiApp.h"
#include "shell/ShellIds.h"

#include "corelib/QVEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QWidget>

#include <ctime>

namespace {

// The program file's modification time; false when its status cannot be read.
bool ProgramFileTime(std::tm& out) {
    // Asks Qt for the path of the running program, so a QCoreApplication must exist by now.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    if (!exe.exists())
        return false;
    // The seconds are turned into local time, so the date shown depends on the machine's time
    // zone.
    const std::time_t t = exe.lastModified().toSecsSinceEpoch();
    return localtime_r(&t, &out) != nullptr;
}

} // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The line break at the end suits the multi-line edit that shows this text.
std::string CAboutDlg::ProductIdField(const std::string& productIdText) {
    return "  Product ID: " + productIdText + "\r\n";
}

void CAboutDlg::BuildLayout() {
    SetWindowText((std::string("About ") + shell::kProductTitle).c_str());
    // The rectangles can be empty because the grid below sets the sizes. The OK button is the one
    // control not added to it.
    const RECT none{0, 0, 0, 0};
    m_picture.Create(shell::kProductTitle, WS_CHILD | WS_VISIBLE, none, this, IDC_PICTURE);
    m_label.Create("Q", WS_CHILD | WS_VISIBLE, none, this, IDC_LABEL);
    m_link.Create("www.quorvane.com", WS_CHILD | WS_VISIBLE, none, this, IDC_LINK);
    m_productId.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, none, this, IDC_PRODUCT_ID);
    m_edition.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, none, this, IDC_EDITION);
    m_version.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, none, this, IDC_VERSION);
    m_ok.Create("OK", WS_CHILD, none, this, IDOK);
    m_cancel.Create("Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDCANCEL);
    auto* grid = new QGridLayout(GetWidget());
    grid->addWidget(m_label.GetWidget(), 0, 0);
    grid->addWidget(m_picture.GetWidget(), 0, 1);
    grid->addWidget(m_productId.GetWidget(), 1, 0, 1, 2);
    grid->addWidget(m_edition.GetWidget(), 2, 0, 1, 2);
    grid->addWidget(m_version.GetWidget(), 3, 0, 1, 2);
    grid->addWidget(m_link.GetWidget(), 4, 0, 1, 2);
    grid->addWidget(m_cancel.GetWidget(), 5, 1, Qt::AlignRight);
    SetDialogSize(420, 260);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The box closes with its one visible button; OK stays for the Enter key.
    m_ok.ShowWindow(SW_HIDE);
    m_productId.SetWindowText(ProductIdField(CGuiApp::ProductIdText()).c_str());
    m_edition.SetWindowText(QVEnvironment::Instance()->GetCurrentVersionShow().GetRunModelFullStr().c_str());
    std::tm date{};
    // If the file cannot be read, the version field keeps the empty text it was created with.
    if (ProgramFileTime(date)) {
        char text[64];
        // strftime returns the number of characters written, which gives the string its length; it
        // returns 0 if the text does not fit, and the field is then empty.
        m_version.SetWindowText(
            std::string(text, std::strftime(text, sizeof text, "Version 4.1 %B %d %Y", &date)).c_str());
    }
    return TRUE;
}
