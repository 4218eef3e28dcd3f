// The link-group chooser.
#include "devicepanel/CDlgChooseLinkGroups.h"

#include <algorithm>

namespace devicepanel {

// Offers link groups for choosing and keeps the ones the user picks. OfferedLinkGroups narrows and
// sorts the groups beforehand; the dialog then holds them in m_groups, where row i of its list is
// m_groups[i]. Choose and OnOK both rely on that match between rows and vector.
std::vector<LinkGroup> OfferedLinkGroups(std::vector<LinkGroup> all, const std::vector<LinkEntry>& links) {
    // With no links given, all groups stay. Otherwise one shared link is enough: for links A and
    // B, a group holding only B is offered.
    if (!links.empty())
        std::erase_if(all, [&links](const LinkGroup& g) {
            return std::none_of(links.begin(), links.end(),
                                [&g](const LinkEntry& l) { return g.CheckLinkExist(l); });
        });
    // Names compare by character code, so capitals come before small letters; groups of the same
    // name keep their order.
    std::stable_sort(all.begin(), all.end(),
                     [](const LinkGroup& a, const LinkGroup& b) { return a.GetName() < b.GetName(); });
    return all;
}

CDlgChooseLinkGroups::CDlgChooseLinkGroups(CWnd* parent, std::vector<LinkGroup> groups)
    : CDialog(IDD, parent), m_groups(std::move(groups)) {}

BOOL CDlgChooseLinkGroups::OnInitDialog() {
    SetWindowText(kTitle);
    SetDialogSize(360, 380);
    m_label.Create(kLabel, WS_CHILD | WS_VISIBLE, RECT{10, 10, 350, 28}, this);
    m_list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, RECT{10, 32, 350, 330}, this, IDC_GROUPS);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{190, 344, 265, 368}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{275, 344, 350, 368}, this, IDCANCEL);
    for (const LinkGroup& g : m_groups)
        m_list.AddString(g.GetName().c_str());
    CDialog::OnInitDialog();
    return TRUE;
}

std::vector<std::string> CDlgChooseLinkGroups::OfferedNames() const {
    std::vector<std::string> names;
    for (const LinkGroup& g : m_groups)
        names.push_back(g.GetName());
    return names;
}

// Works on the first group of that name and returns false when none has it.
bool CDlgChooseLinkGroups::Choose(const std::string& group, bool chosen) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [&group](const LinkGroup& g) { return g.GetName() == group; });
    if (it == m_groups.end())
        return false;
    m_list.SetSel(static_cast<int>(it - m_groups.begin()), chosen ? TRUE : FALSE);
    return true;
}

// Copies the selected groups into m_chosen. With none selected the dialog stays open and m_chosen
// is unchanged.
void CDlgChooseLinkGroups::OnOK() {
    std::vector<LinkGroup> chosen;
    for (int i = 0; i < static_cast<int>(m_groups.size()); ++i)
        if (m_list.GetSel(i) > 0)
            chosen.push_back(m_groups[static_cast<size_t>(i)]);
    if (chosen.empty()) {
        MessageBox(kNoneChosen, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_chosen = std::move(chosen);
    CDialog::OnOK();
}

} // namespace devicepanel
