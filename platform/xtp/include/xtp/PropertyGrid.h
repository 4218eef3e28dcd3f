// The property grid: expandable categories of named items, each with an
// editor for its value (text, whole number, number, yes/no, a choice among
// constraints), optionally read-only or with in-place buttons, and a help
// panel with the selected item's description. The grid tells its parent
// window of what happens with message XTPWM_PROPERTYGRID_NOTIFY (sent, the
// code in wParam):
//   XTP_PGN_SELECTION_CHANGED  another item is selected; lParam the item
//   XTP_PGN_INPLACEBUTTONDOWN  an in-place button was pressed; lParam the button
//   XTP_PGN_ITEMVALUE_CHANGED  the user changed a value; lParam the item
//   XTP_PGN_EDIT_CHANGED       an edit is about to begin; lParam points to an
//                              XTP_PROPERTYGRID_NOTIFYEDIT (bCancel := TRUE
//                              refuses the edit)
#pragma once

#include "mfc/CWnd.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class CXTPPropertyGrid;
class CXTPPropertyGridItem;

constexpr UINT XTPWM_PROPERTYGRID_NOTIFY = 0x2ADF;
constexpr WPARAM XTP_PGN_SELECTION_CHANGED = 2;
constexpr WPARAM XTP_PGN_ITEMVALUE_CHANGED = 3;
constexpr WPARAM XTP_PGN_INPLACEBUTTONDOWN = 5;
constexpr WPARAM XTP_PGN_EDIT_CHANGED = 11;

// What XTP_PGN_EDIT_CHANGED points to: the item whose edit begins and its
// value; the receiver sets bCancel to refuse the edit.
struct XTP_PROPERTYGRID_NOTIFYEDIT {
    BOOL bCancel = FALSE;
    CString strValue;
    CXTPPropertyGridItem* pItem = nullptr;
};

// The in-place editor of a text item.
class CXTPPropertyGridInplaceEdit {
public:
    void SetLimitText(int nMax);
    void SetEdit(QLineEdit* edit) { edit_ = edit; }

private:
    QPointer<QLineEdit> edit_;
};

// A button beside an item's value ("..." unless given a caption).
class CXTPPropertyGridInplaceButton {
public:
    explicit CXTPPropertyGridInplaceButton(UINT id = 0, LPCTSTR caption = "...")
        : id_(id), caption_(caption) {}
    UINT GetID() const { return id_; }
    CString GetCaption() const { return caption_; }
    CXTPPropertyGridItem* GetItem() const { return item_; }
    // What a press does: the grid notifies XTP_PGN_INPLACEBUTTONDOWN.
    void OnClick();

private:
    friend class CXTPPropertyGridInplaceButtons;
    UINT id_;
    CString caption_;
    CXTPPropertyGridItem* item_ = nullptr;
};

class CXTPPropertyGridInplaceButtons {
public:
    explicit CXTPPropertyGridInplaceButtons(CXTPPropertyGridItem* item) : item_(item) {}
    // Takes the button.
    CXTPPropertyGridInplaceButton* AddButton(CXTPPropertyGridInplaceButton* button);
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    CXTPPropertyGridInplaceButton* GetAt(int i) const { return buttons_.at(static_cast<size_t>(i)).get(); }
    // The button with that id, or null.
    CXTPPropertyGridInplaceButton* Find(UINT id) const;

private:
    CXTPPropertyGridItem* item_;
    std::vector<std::unique_ptr<CXTPPropertyGridInplaceButton>> buttons_;
};

// The values an item may take; with any, the item edits through a list.
class CXTPPropertyGridItemConstraints {
public:
    explicit CXTPPropertyGridItemConstraints(CXTPPropertyGridItem* item) : item_(item) {}
    int AddConstraint(LPCTSTR value);
    int GetCount() const { return static_cast<int>(values_.size()); }
    CString GetAt(int i) const { return values_.at(static_cast<size_t>(i)); }
    // The index of value, or -1.
    int FindConstraint(LPCTSTR value) const;
    void RemoveAll();

private:
    CXTPPropertyGridItem* item_;
    std::vector<CString> values_;
};

class CXTPPropertyGridItem {
public:
    explicit CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value = "");
    virtual ~CXTPPropertyGridItem();
    CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
    CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;

    void SetID(UINT id) { id_ = id; }
    UINT GetID() const { return id_; }
    CString GetCaption() const { return caption_; }
    void SetDescription(LPCTSTR text) { description_ = text; }
    CString GetDescription() const { return description_; }
    virtual CString GetValue() const { return value_; }
    virtual void SetValue(LPCTSTR value);
    // What an edit by the user does: the value changes and the grid notifies.
    void OnValueChanged(LPCTSTR value);
    // What the user's starting an edit does: the grid asks its parent
    // (XTP_PGN_EDIT_CHANGED); false when the parent refused the edit.
    bool OnEditBegins();
    CXTPPropertyGridInplaceEdit& GetInplaceEdit() { return inplace_; }

    // A read-only item shows its value but takes no edit.
    void SetReadOnly(BOOL readOnly = TRUE);
    BOOL GetReadOnly() const { return readOnly_; }
    CXTPPropertyGridItemConstraints* GetConstraints() { return &constraints_; }
    CXTPPropertyGridInplaceButtons* GetInplaceButtons() { return &buttons_; }
    // Row data for the source's own use.
    void SetItemData(DWORD_PTR data) { data_ = data; }
    DWORD_PTR GetItemData() const { return data_; }

    CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* item);
    const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& GetChilds() const { return children_; }
    CXTPPropertyGridItem* GetParentItem() const { return parent_; }
    // The first item with that caption among the children, then deeper; null when none.
    CXTPPropertyGridItem* FindItem(LPCTSTR caption) const;
    void Expand();
    void Collapse();
    BOOL IsExpanded() const;
    // Makes the item the grid's selected one (which notifies the change).
    void Select();
    BOOL IsCategory() const { return parent_ == nullptr; }
    // The editor's widget while the item is in a grid window (tests press it).
    QWidget* GetEditorWidget() const { return editor_; }
    // The grid that shows the item, or null.
    CXTPPropertyGrid* GetGrid() const { return grid_; }

protected:
    friend class CXTPPropertyGrid;
    friend class CXTPPropertyGridItemConstraints;
    friend class CXTPPropertyGridInplaceButtons;
    // The value editor; the base makes a line edit, or a list when the item has constraints.
    virtual QWidget* CreateEditor(QWidget* parent);
    virtual void ShowValue() {}
    // Makes the editor again (constraints or buttons changed after placing).
    void RebuildEditor();
    void ApplyReadOnly();
    CXTPPropertyGrid* grid_ = nullptr;
    QTreeWidgetItem* row_ = nullptr;
    QPointer<QWidget> editor_;  // the cell widget (the value editor, with its buttons)
    QPointer<QWidget> control_; // the value editor itself
    CString value_;
    CXTPPropertyGridInplaceEdit inplace_;
    // The context of the editors' connections: they end with the item.
    std::unique_ptr<QObject> guard_;

private:
    void Place(CXTPPropertyGrid* grid, QTreeWidgetItem* row);
    void Unplace();
    QWidget* CreateCell(QWidget* parent);
    QWidget* CreateListEditor(QWidget* parent);
    UINT id_ = 0;
    CString caption_;
    CString description_;
    BOOL readOnly_ = FALSE;
    DWORD_PTR data_ = 0;
    bool expandWanted_ = false;
    CXTPPropertyGridItem* parent_ = nullptr;
    CXTPPropertyGridItemConstraints constraints_{this};
    CXTPPropertyGridInplaceButtons buttons_{this};
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> children_;
};

class CXTPPropertyGridItemNumber : public CXTPPropertyGridItem {
public:
    CXTPPropertyGridItemNumber(LPCTSTR caption, long value);
    long GetNumber() const;
    void SetNumber(long value);

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    void ShowValue() override;
};

class CXTPPropertyGridItemDouble : public CXTPPropertyGridItem {
public:
    CXTPPropertyGridItemDouble(LPCTSTR caption, double value);
    double GetDouble() const;
    void SetDouble(double value);

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    void ShowValue() override;
};

class CXTPPropertyGridItemBool : public CXTPPropertyGridItem {
public:
    CXTPPropertyGridItemBool(LPCTSTR caption, BOOL value);
    BOOL GetBool() const;
    void SetBool(BOOL value);

protected:
    QWidget* CreateEditor(QWidget* parent) override;
    void ShowValue() override;
};

class CXTPPropertyGrid : public CWnd {
public:
    CXTPPropertyGrid();
    ~CXTPPropertyGrid() override;
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    void ShowHelp(BOOL bShow);
    BOOL IsHelpVisible() const;
    // Rows of one height; kept for callers that set it.
    void SetVariableItemsHeight(BOOL) {}
    // Removes every category and item.
    void ResetContent();
    CXTPPropertyGridItem* AddCategory(LPCTSTR caption);
    int GetCategoryCount() const { return static_cast<int>(categories_.size()); }
    CXTPPropertyGridItem* GetCategory(int i) const { return categories_.at(static_cast<size_t>(i)).get(); }
    // The item with that id anywhere in the grid, or null.
    CXTPPropertyGridItem* FindItem(UINT id) const;
    // The category with that caption, else the first item anywhere with it; null when none.
    CXTPPropertyGridItem* FindItem(LPCTSTR caption) const;
    CXTPPropertyGridItem* GetSelectedItem() const { return selected_; }
    // Sends XTPWM_PROPERTYGRID_NOTIFY to the parent window; what it returns.
    LRESULT Notify(WPARAM code, CXTPPropertyGridItem* item);
    LRESULT NotifyData(WPARAM code, LPARAM data);
    QTreeWidget* Tree() const { return tree_; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    friend class CXTPPropertyGridItem;
    void OnCurrentRowChanged(QTreeWidgetItem* row);
    void ForgetItem(CXTPPropertyGridItem* item);
    QTreeWidget* tree_ = nullptr;
    QLabel* help_ = nullptr;
    CXTPPropertyGridItem* selected_ = nullptr;
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> categories_;
};
