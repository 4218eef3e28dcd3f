// The "Open With" question for drawings: the choice goes to the global
// settings on OK only.
#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "resdeck/Resdeck.h"

#include <QWidget>

namespace {

constexpr unsigned kAppIcon = 117;

// Dialog units of the 8-point font in pixels.
RECT Du(int x, int y, int cx, int cy) {
    // Integer division rounds down, and the far edges are scaled from the sums x + cx and y + cy,
    // so rectangles that meet in dialog units also meet in pixels. Du(11, 5, 182, 46) gives left
    // 16, top 8, right 193 * 3 / 2 = 289 and bottom 51 * 13 / 8 = 82.
    auto px = [](int v) { return LONG(v * 3 / 2); };
    auto py = [](int v) { return LONG(v * 13 / 8); };
    return RECT{px(x), py(y), px(x + cx), py(y + cy)};
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgOpenVisioOption, CDialog)

CDlgOpenVisioOption::CDlgOpenVisioOption(CWnd* pParent) : CDialog(IDD, pParent) {}

bool CDlgOpenVisioOption::IsChoiceSaved() {
    // The default is false, so a user with nothing stored is asked. OnInitDialog reads the same
    // key with true, which ticks the box that first time.
    return CGlobalSet::GetConf().GetBoolValue(kSection, kSaveKey, false);
}

void CDlgOpenVisioOption::BuildLayout() {
    SetWindowText(kTemplateCaption);
    const RECT all = Du(0, 0, 204, 88);
    SetDialogSize(all.right, all.bottom);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The choices run to the group's edge: this platform's font is wider
    // than the template's, and their texts would be cut short.
    constexpr int kChoiceWidth = 160;
    m_group.Create(kGroupText, child | BS_GROUPBOX, Du(11, 5, 182, 46), this, 0xffff);
    // WS_GROUP opens the radio group here; DDX_Radio counts from this button, so Visio is 0 and
    // the program is 1. The creation order must keep to that.
    m_byVisio.Create(kOpenByVisioText, child | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP,
                     Du(23, 20, kChoiceWidth, 10), this, kOpenByVisio);
    m_byProgram.Create(kOpenByProgramText, child | BS_AUTORADIOBUTTON, Du(23, 35, kChoiceWidth, 10), this,
                       kOpenByProgram);
    m_save.Create(kSaveAsDefaultText, child | WS_TABSTOP | BS_AUTOCHECKBOX, Du(23, 55, kChoiceWidth, 10),
                  this, kSaveAsDefault);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, Du(72, 71, 40, 14), this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, Du(134, 71, 40, 14), this, IDCANCEL);
    SetDefID(IDOK);
}

void CDlgOpenVisioOption::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kOpenByVisio, m_nOpenBy);
    DDX_Check(pDX, kSaveAsDefault, m_nSaveAsDefault);
}

BOOL CDlgOpenVisioOption::OnInitDialog() {
    CDialog::OnInitDialog();
    if (QWidget* w = GetWidget())
        w->setWindowIcon(resdeck::Icon(kAppIcon));
    SetWindowText(kTitle);
    const int by = CGlobalSet::GetOpenVisioBy();
    // Any other stored value leaves m_nOpenBy as it was.
    if (by == 0 || by == 1)
        m_nOpenBy = by;
    m_nSaveAsDefault = CGlobalSet::GetConf().GetBoolValue(kSection, kSaveKey, true) ? 1 : 0;
    UpdateData(FALSE);
    return TRUE;
}

void CDlgOpenVisioOption::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // Stored even when the save box is clear, because the caller reads the choice back from the
    // settings. The box only decides whether the question comes up next time.
    CGlobalSet::SetOpenVisioBy(m_nOpenBy != 0 ? 1 : 0);
    CGlobalSet::GetConf().SetValue(kSection, kSaveKey, m_nSaveAsDefault != 0);
    EndDialog(IDOK);
}
