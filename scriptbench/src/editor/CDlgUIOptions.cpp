// The Configuration dialog: each change goes to the dialog's copy of the
// styles and to the preview at once; only OK writes "PropSet.xml".
#include "scriptbench/CDlgUIOptions.h"

#include "scriptbench/ScintillaApi.h"
#include <QComboBox>
#include <QFontDatabase>

namespace scriptbench {

// Lets the user edit the colours, font and size of the editor's styles beside a sample text that
// shows the result. OnInitDialog builds the preview and copies both style sets out of PropSet;
// later edits touch those copies. Picking a style runs through StyleOfEntry to ShowStyle, which
// fills the boxes, while a change in a font, size or colour box runs OnApply, which stores the
// four box values in the selected style and redraws the preview. The order of the style list
// matters, because an entry's index is what leads back to its style.
BEGIN_MESSAGE_MAP(CDlgUIOptions, CDialog)
ON_WM_SIZE()
ON_CBN_SELCHANGE(CDlgUIOptions::kIdStyle, &CDlgUIOptions::OnStyleChanged)
ON_CBN_SELCHANGE(CDlgUIOptions::kIdFont, &CDlgUIOptions::OnApply)
ON_CBN_SELCHANGE(CDlgUIOptions::kIdSize, &CDlgUIOptions::OnApply)
ON_CONTROL(CPN_XTP_SELENDOK, CDlgUIOptions::kIdBack, &CDlgUIOptions::OnApply)
ON_CONTROL(CPN_XTP_SELENDOK, CDlgUIOptions::kIdText, &CDlgUIOptions::OnApply)
ON_BN_CLICKED(CDlgUIOptions::kIdOk, &CDlgUIOptions::OnOkButton)
ON_BN_CLICKED(CDlgUIOptions::kIdCancel, &CDlgUIOptions::OnCancelButton)
END_MESSAGE_MAP()

namespace {
constexpr const char* kSizes[] = {"8", "9", "10", "12", "14", "18", "24", "36"};
} // namespace

// The sample mixes an import, a number, strings, a comment, a docstring, a class and functions, so
// that changes to different element styles have something to show on.
const char* CDlgUIOptions::SampleText() {
    return "import os\n"
           "number = 1340\n"
           "str = 'Quorvane Tech'\n"
           "#define a clase\n"
           "class A:\n"
           "\t'''\n"
           "\tThis is an example.\n"
           "\t'''\n"
           "\tpass\n"
           "def f():\n"
           "\tprint('Hello world')\n";
}

void CDlgUIOptions::BuildLayout() {
    SetWindowText("Configuration");
    SetDialogSize(420, 380);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_group.Create("Setting", child, RECT{10, 6, 410, 26}, this);
    m_style.Create(child | CBS_DROPDOWNLIST, RECT{10, 30, 200, 56}, this, kIdStyle);
    m_fontLabel.Create("Font", child, RECT{210, 34, 250, 54}, this);
    m_font.Create(child | CBS_DROPDOWNLIST, RECT{250, 30, 410, 56}, this, kIdFont);
    m_sizeLabel.Create("Size", child, RECT{10, 68, 50, 88}, this);
    m_size.Create(child | CBS_DROPDOWN, RECT{50, 64, 120, 90}, this, kIdSize);
    m_backLabel.Create("Highlight Back", child, RECT{130, 68, 225, 88}, this);
    m_back.Create("", child, RECT{225, 64, 265, 90}, this, kIdBack);
    m_textLabel.Create("Highlight Text", child, RECT{275, 68, 368, 88}, this);
    m_text.Create("", child, RECT{368, 64, 410, 90}, this, kIdText);
    m_frame.Create("", child | WS_BORDER, RECT{10, 100, 410, 330}, this, kIdFrame);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{230, 340, 315, 368}, this, kIdOk);
    m_cancel.Create("Cancel", child, RECT{325, 340, 410, 368}, this, kIdCancel);
}

BOOL CDlgUIOptions::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_preview.CreateEditor(this, kIdPreview)) {
        MessageBox("can't create scintilla!", "", MB_OK);
        return -1;
    }
    for (const QString& family : QFontDatabase::families())
        m_font.AddString(family.toUtf8().constData());
    if (m_font.SelectString(-1, "Verdana") < 0)
        m_font.InsertString(0, "Verdana"), m_font.SetCurSel(0);
    for (const char* size : kSizes)
        m_size.AddString(size);
    PropSet props;
    props.Load();
    m_elementStyles = props.m_elementStyles;
    m_globalStyles = props.m_globalStyles;
    // Element styles go in first and global ones after them; StyleOfEntry counts on this order
    // when it turns an index back into a style.
    for (const PropSet::Style& s : m_elementStyles)
        m_style.AddString(PropSet::StyleName(s.style).c_str());
    for (const PropSet::Style& s : m_globalStyles)
        m_style.AddString(PropSet::StyleName(s.style).c_str());
    if (!m_elementStyles.empty()) {
        // Index 5 exists only with six or more element styles; a shorter list starts at its first
        // entry.
        const int entry = m_elementStyles.size() >= 6 ? 5 : 0;
        m_style.SetCurSel(entry);
        if (PropSet::Style* s = StyleOfEntry(entry))
            ShowStyle(*s);
    }
    // InitBase must come first: it resets every style to the default one and would wipe what
    // InitMargins and ApplySettings set. The sample text goes in last, since it leaves the editor
    // read-only.
    m_preview.InitBase();
    m_preview.InitMargins();
    m_preview.ApplySettings();
    m_preview.SendEditor(QsciScintillaBase::SCI_SETWRAPMODE, 1);
    m_preview.SetReadOnlyText(SampleText());
    // The preview was created with an empty rectangle, so it gets its place and size here.
    PlacePreview();
    return TRUE;
}

// Matches by style number, not by position in the vectors. An index past the element styles is
// shifted by their count: with 16 of them, numbered 0 to 15, entry 16 matches none and is looked
// up as global style 32. No selection (-1) normally finds nothing, so callers check for null. The
// pointer leads into the dialog's own vectors, so writing through it changes the working copy.
PropSet::Style* CDlgUIOptions::StyleOfEntry(int entry) {
    for (PropSet::Style& s : m_elementStyles)
        if (s.style == entry)
            return &s;
    const int global = entry + static_cast<int>(m_elementStyles.size());
    for (PropSet::Style& s : m_globalStyles)
        if (s.style == global)
            return &s;
    return nullptr;
}

void CDlgUIOptions::ShowStyle(const PropSet::Style& style) {
    m_back.SetColor(style.back);
    m_text.SetColor(style.fore);
    // A size outside kSizes, such as 11, is not found, which clears the selection; the number is
    // then put into the edit field as text.
    m_size.SetCurSel(m_size.FindStringExact(-1, std::to_string(style.size).c_str()));
    if (auto* combo = qobject_cast<QComboBox*>(m_size.GetWidget()); combo && m_size.GetCurSel() < 0)
        combo->setEditText(QString::number(style.size));
    if (!style.face.empty())
        m_font.SelectString(-1, style.face.c_str());
}

void CDlgUIOptions::OnStyleChanged() {
    if (PropSet::Style* s = StyleOfEntry(m_style.GetCurSel()))
        ShowStyle(*s);
}

void CDlgUIOptions::OnApply() {
    PropSet::Style* style = StyleOfEntry(m_style.GetCurSel());
    if (style == nullptr)
        return;
    style->fore = m_text.GetColor();
    style->back = m_back.GetColor();
    CString face;
    if (m_font.GetCurSel() >= 0)
        m_font.GetLBText(m_font.GetCurSel(), face);
    style->face = face.str();
    CString size;
    if (m_size.GetCurSel() >= 0)
        m_size.GetLBText(m_size.GetCurSel(), size);
    else
        size = m_size.GetWindowText();
    // Not a number: 0, which leaves the size as it is.
    style->size = std::atoi(size.GetString());
    const bool global =
        style >= m_globalStyles.data() && style < m_globalStyles.data() + m_globalStyles.size();
    // Style 32 is Scintilla's default style. Setting it alone does not reach styles already
    // defined, so its background is copied to the element styles; their text colour, font and size
    // stay their own.
    if (global && style->style == 32)
        for (PropSet::Style& s : m_elementStyles)
            s.back = style->back;
    // Global styles are sent before RefreshPreview sends the element styles, the same order as in
    // ApplySettings.
    if (global)
        m_preview.ApplyStyles(m_globalStyles);
    RefreshPreview();
}

void CDlgUIOptions::RefreshPreview() {
    m_preview.ApplyStyles(m_elementStyles);
    m_preview.SetReadOnlyText(SampleText());
}

void CDlgUIOptions::OnOkButton() {
    if (!UpdateData(TRUE))
        return;
    // Loading first keeps the other settings, such as the keyword lists, as they are stored; only
    // the two style sets are replaced.
    PropSet props;
    props.Load();
    props.m_globalStyles = m_globalStyles;
    props.m_elementStyles = m_elementStyles;
    // A failed save leaves the dialog open with the edits still in it.
    if (!props.Save()) {
        MessageBox(("The editor settings could not be written to " + props.GetPath() + ".").c_str(),
                   "Configuration", MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

void CDlgUIOptions::OnCancelButton() {
    EndDialog(IDCANCEL);
}

void CDlgUIOptions::PlacePreview() {
    // A size message can arrive before the frame or the preview exists.
    if (!m_preview.GetSafeHwnd() || !m_frame.GetSafeHwnd())
        return;
    // Stays one pixel inside the frame so that its border remains visible: a frame 400 by 230
    // gives a preview 398 by 228.
    if (QWidget* frame = m_frame.GetWidget())
        m_preview.MoveWindow(frame->x() + 1, frame->y() + 1, frame->width() - 2, frame->height() - 2);
}

void CDlgUIOptions::OnSize(UINT, int, int) {
    PlacePreview();
}

} // namespace scriptbench
