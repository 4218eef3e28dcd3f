// The comparison of a device's MAC, ARP or CDP table between two data sources in
// a window of its own, beside the maps: the device, the two sources, the
// counts and one row per entry, the differences first and their changed
// fields marked.
#pragma once

#include "mapcommands/layer2compare/Layer2Compare.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapcommands {

class CLayer2CompareDlg : public CDialog {
    DECLARE_DYNAMIC(CLayer2CompareDlg)
public:
    static constexpr UINT IDD_LAYER2_COMPARE = 167;
    static constexpr UINT IDC_ENTRIES = 1001;
    explicit CLayer2CompareDlg(Layer2Comparison comparison, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CLayer2CompareDlg"; }
    const Layer2Comparison& GetComparison() const { return m_comparison; }
    // The list as shown: its rows' texts, and per cell whether it is marked changed.
    std::vector<std::vector<std::string>> ShownRows() const;
    std::vector<std::vector<bool>> ShownMarks() const;
    std::string ShownCount() const;
    // The open comparison of that table of the device, or null.
    static CLayer2CompareDlg* Find(DeviceTable table, const std::string& device);

protected:
    void BuildLayout() override;

private:
    Layer2Comparison m_comparison;
    CListCtrl m_list;
    CStatic m_sources, m_count;
    CButton m_close;
};

// The device's MAC table (kind 8), ARP table (kind 4) or CDP table (kind 32)
// compared between two sources the engineer chooses; says so when the
// workspace has fewer than two sources of it, and ends quietly on Cancel.
void CompareDeviceLayer2Table(const std::string& device, int kind, CWnd* owner);
constexpr const char* kNoWorkspaceForCompareText =
    "Open a workspace first: device tables are compared from its data.";
constexpr const char* kTooFewSourcesText =
    "The {0} table of {1} is kept in fewer than two data sets; there is nothing to compare it with.";

} // namespace mapcommands
