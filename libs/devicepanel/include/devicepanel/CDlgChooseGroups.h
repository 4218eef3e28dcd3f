// The device panel's chooser of workspace groups: device groups (with the
// choice of drawing them in their colours) or sites, several of which may
// be chosen.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace devicepanel {

class CDlgChooseGroups : public CDialog {
public:
    enum { IDD = 4190 };
    enum : UINT { IDC_GROUPS = 4191, IDC_COLOURS = 4192 };
    static constexpr const char* kNoneChosen = "Please choose at least one item.";

    // withColours shows the check box "Apply device group colors".
    CDlgChooseGroups(CWnd* parent, std::vector<std::string> names, std::string title, std::string label,
                     bool withColours);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Chooses (or lets go of) the name; false when it is not offered.
    bool Choose(const std::string& name, bool chosen = true);
    void SetColours(bool on);
    // Names chosen when the dialog opens.
    void Preselect(std::vector<std::string> names) { m_preselected = std::move(names); }
    const std::vector<std::string>& Offered() const { return m_names; }
    const std::vector<std::string>& Chosen() const { return m_chosen; }
    bool Colours() const { return m_colours; }

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_chosen;
    std::vector<std::string> m_preselected;
    std::string m_title;
    std::string m_labelText;
    bool m_withColours;
    bool m_colours = false;
    CStatic m_label;
    CListBox m_list;
    CButton m_colourBox;
    CButton m_ok;
    CButton m_cancel;
};

} // namespace devicepanel
