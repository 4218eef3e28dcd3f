// The left half of the output pane: one row per (procedure, target) pair of a
// task result with its error and warning counts, grouped by procedure or by
// target object. A click shows the row's page through the callback.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <QIcon>

#include <string>
#include <vector>

class PESLogger;
class PESTaskResult;
class QTreeWidget;
class QTreeWidgetItem;

namespace scriptbench {

class IProcedureOutputCatalogCallBack {
public:
    virtual bool OnSelectLogger(PESLogger* logger, bool byProcedure, bool groupRow) = 0;

protected:
    ~IProcedureOutputCatalogCallBack() = default;
};

struct OutputCatalogRow {
    PESLogger* logger = nullptr; // the pair's first log
    int importance = 2;
    std::string procedure;
    std::string target;
    std::string result;
    long colour = -1;
    std::string procedureGroup; // group captions of both modes
    std::string targetGroup;
};

class CProcedureOutputCatalogDlg : public CDialog {
public:
    enum : UINT { IDC_BY_PROCEDURE = 571, IDC_BY_OBJECT = 139, IDC_REPORT = 6759 };
    enum : UINT { kCmdEditProcedure = 100, kCmdProcedureNote = 101, kCmdShowTarget = 200 };

    explicit CProcedureOutputCatalogDlg(CWnd* parent = nullptr);
    void SetCallBack(IProcedureOutputCatalogCallBack* cb) { m_callback = cb; }

    bool Fill(PESTaskResult* result);
    void AddPair(const std::vector<PESLogger*>& logs, bool focus);
    void SetByProcedure(bool byProcedure);
    bool IsByProcedure() const { return m_byProcedure; }

    const std::vector<OutputCatalogRow>& Rows() const { return m_rows; }
    int GroupCount() const;
    std::string GroupCaption(int group) const;
    // As the user's click: a group row (the group's first row stands for it)
    // or a row of a group.
    void ClickGroup(int group);
    void ClickRow(int group, int row);
    // The context-menu choice for a group (100, 200), as the menu would run it.
    void RunGroupCommand(int group, UINT command);
    // The menu items a group offers, for the menu and for tests.
    std::vector<std::pair<UINT, std::string>> GroupMenu(int group) const;
    // Shows a group's menu at the cursor and runs the chosen command.
    void ShowGroupMenu(int group);

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CProcedureOutputCatalogDlg"; }

protected:
    void BuildLayout() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnByProcedure();
    afx_msg void OnByObject();

private:
    // A group of the shown mode: its key, its rows in the order they were
    // added and its item in the tree (null before the tree exists).
    struct Group {
        std::string key;
        std::vector<int> rows;
        QTreeWidgetItem* item = nullptr;
    };

    bool MakeRow(const std::vector<PESLogger*>& logs, OutputCatalogRow& row) const;
    const std::string& KeyOf(const OutputCatalogRow& row) const;
    // The group of `key`: its index, and whether it is there already.
    int FindGroup(const std::string& key, bool& found) const;
    // Puts an added row into its group and the tree; returns its group.
    int PlaceRow(int index, bool focus);
    void FocusSoon(QTreeWidgetItem* item);
    void Rebuild(int focusRow);
    QTreeWidgetItem* MakeGroupItem(const Group& group) const;
    QTreeWidgetItem* MakeRowItem(int index, int position) const;
    void OnItemClicked(QTreeWidgetItem* item);
    void OnContextMenu(const QPoint& pos);
    const OutputCatalogRow* FirstRowOf(int group) const;

    bool m_byProcedure = true;
    PESTaskResult* m_result = nullptr;
    IProcedureOutputCatalogCallBack* m_callback = nullptr;
    std::vector<OutputCatalogRow> m_rows;
    // Sorted by key, as they are shown.
    std::vector<Group> m_groups;
    // Loaded once: a row's icon is one of these two.
    QIcon m_errorIcon, m_doneIcon;
    CButton m_radioProc, m_radioObj;
    CStatic m_label;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_pendingFocus = nullptr; // made current once the burst of rows is in

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
