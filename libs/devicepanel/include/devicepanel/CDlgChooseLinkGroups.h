// The chooser of link groups: the workspace's link groups by name, several
// of which may be chosen; the linking commands of the map ask it.
#pragma once

#include "netmodel/Groups.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace devicepanel {

class CDlgChooseLinkGroups : public CDialog {
public:
    enum { IDD = 4196 };
    enum : UINT { IDC_GROUPS = 4197 };
    static constexpr const char* kTitle = "Select Link Groups";
    static constexpr const char* kLabel = "Link groups of the workspace:";
    static constexpr const char* kNoneChosen = "Please choose at least one link group.";

    CDlgChooseLinkGroups(CWnd* parent, std::vector<LinkGroup> groups);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Chooses (or lets go of) the group of that name; false when it is not offered.
    bool Choose(const std::string& group, bool chosen = true);
    std::vector<std::string> OfferedNames() const;
    const std::vector<LinkGroup>& Chosen() const { return m_chosen; }

private:
    std::vector<LinkGroup> m_groups;
    std::vector<LinkGroup> m_chosen;
    CStatic m_label;
    CListBox m_list;
    CButton m_ok;
    CButton m_cancel;
};

// The groups a chooser offers: every group, or with links given only those
// holding one of them; in name order.
std::vector<LinkGroup> OfferedLinkGroups(std::vector<LinkGroup> all, const std::vector<LinkEntry>& links);

} // namespace devicepanel
