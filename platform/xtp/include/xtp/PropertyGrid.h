// The property grid: categories of named items, each with an editor for its
// value (text, whole number, number, yes/no) and a help panel with the
// selected item's description. The grid tells its parent of edits with
// message XTPWM_PROPERTYGRID_NOTIFY (code in wParam, the item in lParam).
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

constexpr UINT XTPWM_PROPERTYGRID_NOTIFY = 10975;
constexpr WPARAM XTP_PGN_ITEMVALUE_CHANGED = 3;
constexpr WPARAM XTP_PGN_EDIT_CHANGED = 11;

// The in-place editor of a text item.
class CXTPPropertyGridInplaceEdit {
public:
    void SetLimitText(int nMax);
    void SetEdit(QLineEdit* edit) { edit_ = edit; }

private:
    QPointer<QLineEdit> edit_;
};

class CXTPPropertyGridItem {
public:
    explicit CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value = "");
    virtual ~CXTPPropertyGridItem();

    void SetID(UINT id) { id_ = id; }
    UINT GetID() const { return id_; }
    CString GetCaption() const { return caption_; }
    void SetDescription(LPCTSTR text) { description_ = text; }
    CString GetDescription() const { return description_; }
    virtual CString GetValue() const { return value_; }
    virtual void SetValue(LPCTSTR value);
    // What an edit by the user does: the value changes and the grid notifies.
    void OnValueChanged(LPCTSTR value);
    CXTPPropertyGridInplaceEdit& GetInplaceEdit() { return inplace_; }

    CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* item);
    const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& GetChilds() const { return children_; }
    void Expand();
    BOOL IsExpanded() const;

protected:
    friend class CXTPPropertyGrid;
    virtual QWidget* CreateEditor(QWidget* parent);
    virtual void ShowValue() {}
    CXTPPropertyGrid* grid_ = nullptr;
    QTreeWidgetItem* row_ = nullptr;
    QPointer<QWidget> editor_;
    CString value_;
    CXTPPropertyGridInplaceEdit inplace_;

private:
    void Place(CXTPPropertyGrid* grid, QTreeWidgetItem* row);
    UINT id_ = 0;
    CString caption_;
    CString description_;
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
    CXTPPropertyGridItem* AddCategory(LPCTSTR caption);
    int GetCategoryCount() const { return static_cast<int>(categories_.size()); }
    CXTPPropertyGridItem* GetCategory(int i) const { return categories_.at(static_cast<size_t>(i)).get(); }
    // The item with that id anywhere in the grid, or null.
    CXTPPropertyGridItem* FindItem(UINT id) const;
    void Notify(WPARAM code, CXTPPropertyGridItem* item);
    QTreeWidget* Tree() const { return tree_; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    friend class CXTPPropertyGridItem;
    QTreeWidget* tree_ = nullptr;
    QLabel* help_ = nullptr;
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> categories_;
};
