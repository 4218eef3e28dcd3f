// "Define New Procedure/PG": the name, catalog, tag, description and inputs
// of a new procedure or procedure group. After OK the caller takes the new
// procedure document (and owns it) and the location it is to live at.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParam.h"

#include <memory>
#include <string>
#include <vector>

class QVPESBase;

namespace scriptbench {

struct CatalogNode;

class CDlgDefineProcedure : public CDialog {
public:
    static constexpr UINT kIdd = 4179;
    enum : UINT {
        IDC_NAME = 1435,
        IDC_DESC = 1436,
        IDC_CATALOG = 1438,
        IDC_CHOOSE = 1317,
        IDC_TAG = 1439,
        IDC_WORKSPACE_ONLY = 268,
        IDC_PARAMS = 6849,
        IDC_ADD = 242,
        IDC_EDIT = 243,
        IDC_REMOVE = 244,
    };

    enum Mode { kDefineNew = 0, kProperties = 1, kSaveAs = 2 };
    // type 0 a procedure, 1 a procedure group.
    CDlgDefineProcedure(int type, CWnd* parent, Mode mode = kDefineNew);
    // Properties and Save As: the procedure, and (optionally) its document as
    // read from its script; the document stays the caller's.
    void SetProcedure(const QVPESLocation& location, const QVPESBase* document);
    ~CDlgDefineProcedure() override;

    // The new document, handed to the caller; null unless the dialog ended with OK.
    QVPESBase* TakeResult() { return m_result.release(); }
    const QVPESLocation& GetLocation() const { return m_location; }
    const QVPESCatalog& GetCatalog() const { return m_catalog; }
    const std::vector<QVPESRunParam>& GetInputs() const { return m_inputs; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgDefineProcedure"; }

protected:
    void BuildLayout() override;
    afx_msg void OnChooseCatalog();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();

private:
    void FillRows();
    Mode m_mode;
    int m_type;
    const QVPESBase* m_given = nullptr;
    std::vector<QVPESRunParam> m_inputs; // in the order of the rows
    QVPESLocation m_location;
    QVPESCatalog m_catalog;
    std::unique_ptr<QVPESBase> m_result;
    // What the Select Catalog dialog hands back, read while it exists.
    std::vector<CatalogNode*> m_chosenCatalogs;
    CStatic m_labels[5];
    CEdit m_name, m_desc, m_catalogEdit, m_tag;
    CButton m_choose, m_workspaceOnly, m_add, m_edit, m_remove, m_ok, m_cancel;
    CListCtrl m_params;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
