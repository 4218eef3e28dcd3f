/*
 * Wraps a property pane in a dialog of its own, opened on one device, one interface or one module.
 * The constructor only stores the names; the pane is created in OnInitDialog, which then forces
 * the page for the stored kind. After that the pane follows the dialog's client size.
 */
#include "devicedata/CShowPropertyDlg.h"

#include "devicedata/CPropertyBar.h"

#include "resdeck/Resdeck.h"

#include <QWidget>

CShowPropertyDlg::CShowPropertyDlg(int kind, std::string device, std::string iface, std::string module)
    : CDialog(kTemplateId, nullptr), m_kind(kind), m_device(std::move(device)), m_interface(std::move(iface)),
      m_module(std::move(module)) {}

CShowPropertyDlg::~CShowPropertyDlg() {
    // The window is destroyed while the pane object still exists; the member frees the object
    // afterwards.
    if (m_pane)
        m_pane->DestroyWindow();
}

// The pixel size matches base units of 6 by 13: 254 * 6 / 4 = 381, and 337 * 13 / 8 = 547.6,
// rounded to 548.
void CShowPropertyDlg::BuildLayout() {
    SetWindowText("Property");
    // 254 x 337 dialog units.
    SetDialogSize(381, 548);
}

BOOL CShowPropertyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (QWidget* w = GetWidget())
        w->setWindowIcon(resdeck::Icon(117));
    m_pane = std::make_unique<CPropertyBar>();
    m_pane->SetMainPane(false);
    m_pane->SetParentDialog(this);
    m_pane->Create(this, 0);
    m_pane->ShowWindow(SW_SHOW);
    FitPaneToClient();
    switch (m_kind) {
    case kDevice:
        m_pane->ShowDeviceProperty(m_device, true);
        break;
    case kInterface:
        m_pane->ShowInterfaceProperty(m_device, m_interface, true);
        break;
    case kModules:
        m_pane->ShowDeviceModules(m_device, &m_module, true);
        break;
    default:
        break;
    }
    return TRUE;
}

void CShowPropertyDlg::FitPaneToClient() {
    QWidget* w = GetWidget();
    // WM_SIZE can arrive before OnInitDialog has made the pane.
    if (m_pane && w)
        m_pane->MoveWindow(0, 0, w->width(), w->height(), TRUE);
}

LRESULT CShowPropertyDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        FitPaneToClient();
    return r;
}
