// The chooser of a document's blocks: one check box per block (all checked
// at first) and the document's title. OK needs at least one block.
#pragma once

#include "docpanel/NetworkDocGenerator.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CDocBlocksDlg : public CDialog {
public:
    enum { IDD = 4420 };
    // Check box of block i (in kAllBlocks' order): IDC_FIRST_BLOCK + i.
    enum : UINT { IDC_TITLE = 7301, IDC_FIRST_BLOCK = 7310 };

    explicit CDocBlocksDlg(const std::string& title, CWnd* parent = nullptr);

    // After OK: the chosen blocks and the title.
    const std::vector<docpanel::DocBlock>& Blocks() const { return m_blocks; }
    std::string Title() const { return m_title.GetString(); }

    void OnOK() override;

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static constexpr int kBlockCount = static_cast<int>(std::size(docpanel::kAllBlocks));
    CString m_title;
    int m_checks[kBlockCount];
    std::vector<docpanel::DocBlock> m_blocks;
    CStatic m_titleLabel;
    CEdit m_titleEdit;
    CButton m_boxes[kBlockCount];
    CButton m_ok, m_cancel;
};
