// The choice of the two sources whose table of a device is compared: the
// workspace's current data and the data sets that hold the table. OK takes
// two different choices; Cancel ends the comparison.
#pragma once

#include "mapcommands/layer2compare/Layer2Compare.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapcommands {

// Whether the choice (indexes into the sources, -1 for none) can be taken;
// otherwise the text that says why not.
std::string CheckLayer2DataSetChoice(int first, int second);
constexpr const char* kChooseTwoDataSetsText = "Please choose the two data sets to compare.";
constexpr const char* kSameDataSetText = "Please choose two different data sets.";

class CLayer2DataSetDlg : public CDialog {
    DECLARE_DYNAMIC(CLayer2DataSetDlg)
public:
    enum ControlId : UINT { IDD_LAYER2_DATA_SET = 166, IDC_FIRST = 1001, IDC_SECOND = 1002 };
    CLayer2DataSetDlg(std::string title, std::vector<Layer2DataSource> sources, CWnd* pParent = nullptr);
    CString GetDialogClassName() const override { return "CLayer2DataSetDlg"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    const std::vector<Layer2DataSource>& Sources() const { return m_sources; }
    // Selects the sources by name (as the engineer picks them); false when one is not offered.
    bool Choose(const std::string& first, const std::string& second);
    // After OK: the first and the second result.
    const Layer2DataSource& First() const { return m_sources[m_first]; }
    const Layer2DataSource& Second() const { return m_sources[m_second]; }

protected:
    void BuildLayout() override;

private:
    std::string m_title;
    std::vector<Layer2DataSource> m_sources;
    int m_first = -1, m_second = -1;
    CStatic m_firstLabel, m_secondLabel;
    CComboBox m_firstList, m_secondList;
    CButton m_ok, m_cancel;
};

} // namespace mapcommands
