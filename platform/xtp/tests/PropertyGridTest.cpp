// The property grid as its parent sees it: what each user action sends
// (code and what lParam carries), refusing an edit, read-only items, lists
// of values, in-place buttons, clearing and finding items by caption.
#include "xtp/PropertyGrid.h"
#include "mfc/Afx.h"
#include "testsupport/GuiTest.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The grid's parent: records every notification and may refuse edits.
class GridHost : public CWnd {
public:
    // One notification as it arrived. The last two fields are filled only for
    // XTP_PGN_EDIT_CHANGED, whose lParam points to a record; for other codes they stay null and
    // empty.
    struct Note {
        WPARAM code;
        LPARAM data;
        CXTPPropertyGridItem* editItem; // from the edit record
        CString editValue;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != XTPWM_PROPERTYGRID_NOTIFY)
            return CWnd::WindowProc(message, wParam, lParam);
        // The note is built from copies, since the tests read it after the sender's call has
        // returned.
        Note n{wParam, lParam, nullptr, {}};
        if (wParam == XTP_PGN_EDIT_CHANGED) {
            auto* edit = reinterpret_cast<XTP_PROPERTYGRID_NOTIFYEDIT*>(lParam);
            n.editItem = edit->pItem;
            n.editValue = edit->strValue;
            // The answer goes back through the sender's own record, not through the return value,
            // so it is written for both outcomes.
            edit->bCancel = refuseEdits ? TRUE : FALSE;
        }
        notes.push_back(n);
        // A fixed value that the first test looks for in the result of Notify, to show that the
        // parent's answer is passed through.
        return 7;
    }
    std::vector<Note> notes;
    bool refuseEdits = false;
};

class PropertyGridTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The host must exist before the grid, which is created as its child. TearDown goes the
        // other way round.
        ASSERT_TRUE(host.Create(nullptr, "host", WS_OVERLAPPED, CRect(0, 0, 300, 400), nullptr, 0));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 400), &host, 5));
    }
    void TearDown() override {
        grid.DestroyWindow();
        host.DestroyWindow();
        GuiTest::TearDown();
    }
    GridHost host;
    CXTPPropertyGrid grid;
};

TEST_F(PropertyGridTest, EachActionSendsItsCodeWithWhatItCarries) {
    CXTPPropertyGridItem* cat = grid.AddCategory("Device");
    CXTPPropertyGridItem* name = cat->AddChildItem(new CXTPPropertyGridItem("Name", "core-1"));
    CXTPPropertyGridItem* vendor = cat->AddChildItem(new CXTPPropertyGridItem("Vendor", "Acme"));
    auto* button = vendor->GetInplaceButtons()->AddButton(new CXTPPropertyGridInplaceButton(9));

    // One user action, run through act, and the single notification it should cause.
    struct Case {
        const char* action;
        std::function<LRESULT()> act;
        WPARAM code;
        LPARAM data; // 0: a record, checked below
    };
    // The cases run in order on the same grid and their effects stay: the new value of name and
    // the selection of vendor are checked after the loop.
    const std::vector<Case> cases = {
        {"select an item",
         [&] {
             vendor->Select();
             return LRESULT(0);
         },
         XTP_PGN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(vendor)},
        {"begin an edit", [&] { return LRESULT(vendor->OnEditBegins()); }, XTP_PGN_EDIT_CHANGED, 0},
        {"change a value",
         [&] {
             name->OnValueChanged("core-2");
             return LRESULT(0);
         },
         XTP_PGN_ITEMVALUE_CHANGED, reinterpret_cast<LPARAM>(name)},
        {"press an in-place button",
         [&] {
             button->OnClick();
             return LRESULT(0);
         },
         XTP_PGN_INPLACEBUTTONDOWN, reinterpret_cast<LPARAM>(button)},
    };
    for (const Case& c : cases) {
        // Emptying the notes before each action makes the count of one below mean that this action
        // sent exactly one notification.
        host.notes.clear();
        c.act();
        ASSERT_EQ(host.notes.size(), 1u) << c.action;
        EXPECT_EQ(host.notes[0].code, c.code) << c.action;
        if (c.data != 0) {
            EXPECT_EQ(host.notes[0].data, c.data) << c.action;
        } else {
            // Beginning an edit carries a record, so the item and its current value are compared
            // instead of the pointer.
            EXPECT_EQ(host.notes[0].editItem, vendor) << c.action;
            EXPECT_EQ(host.notes[0].editValue.str(), "Acme") << c.action;
        }
    }
    EXPECT_EQ(name->GetValue().str(), "core-2");
    EXPECT_EQ(button->GetItem(), vendor);
    EXPECT_EQ(grid.GetSelectedItem(), vendor);
    EXPECT_EQ(grid.Notify(XTP_PGN_ITEMVALUE_CHANGED, name), 7) << "the parent's answer comes back";
}

TEST_F(PropertyGridTest, TypingCommitsOnceAndARefusedOrReadOnlyItemTakesNoEdit) {
    CXTPPropertyGridItem* cat = grid.AddCategory("Device");
    CXTPPropertyGridItem* desc = cat->AddChildItem(new CXTPPropertyGridItem("Description", "old"));
    CXTPPropertyGridItem* type = cat->AddChildItem(new CXTPPropertyGridItem("Type", "Router"));
    type->SetReadOnly(TRUE);
    auto* edit = qobject_cast<QLineEdit*>(desc->GetEditorWidget());
    ASSERT_NE(edit, nullptr);
    edit->setText("new");
    // Setting the text from code does not end the edit in Qt, so the signal that the Enter key or
    // a loss of focus would send is emitted by hand.
    Q_EMIT edit->editingFinished();
    Q_EMIT edit->editingFinished(); // a second end of the same edit changes nothing
    // The one note covers the text change and both ends of the edit, so neither setText nor the
    // second signal sent anything.
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].code, XTP_PGN_ITEMVALUE_CHANGED);
    EXPECT_EQ(desc->GetValue().str(), "new");

    host.notes.clear();
    host.refuseEdits = true;
    EXPECT_FALSE(desc->OnEditBegins()) << "the parent set bCancel";
    // Refusal is switched off again so that the next FALSE can come only from the item being
    // read-only. The count stays at the one note left by the refused edit on desc.
    host.refuseEdits = false;
    EXPECT_FALSE(type->OnEditBegins());
    EXPECT_EQ(host.notes.size(), 1u) << "a read-only item does not even ask";
    auto* ro = qobject_cast<QLineEdit*>(type->GetEditorWidget());
    ASSERT_NE(ro, nullptr);
    EXPECT_TRUE(ro->isReadOnly());
}

TEST_F(PropertyGridTest, ConstraintsEditThroughAList) {
    CXTPPropertyGridItem* cat = grid.AddCategory("Port");
    CXTPPropertyGridItem* mode = cat->AddChildItem(new CXTPPropertyGridItem("Mode", "access"));
    // The item already stands in the grid when its constraints are added, so its editor has to
    // become a list afterwards.
    mode->GetConstraints()->AddConstraint("access");
    mode->GetConstraints()->AddConstraint("trunk");
    auto* list = qobject_cast<QComboBox*>(mode->GetEditorWidget());
    ASSERT_NE(list, nullptr) << "constraints added after placing make the editor a list";
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText().toStdString(), "access");
    list->setCurrentIndex(1);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to stand for the click.
    Q_EMIT list->activated(1);
    EXPECT_EQ(mode->GetValue().str(), "trunk");
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back().code, XTP_PGN_ITEMVALUE_CHANGED);
    // The opposite direction: a value set from code must move the open list back to the matching
    // entry.
    mode->SetValue("access");
    EXPECT_EQ(list->currentText().toStdString(), "access");
}

TEST_F(PropertyGridTest, ResetContentEmptiesAndCaptionsAreFoundAndNeverCut) {
    CXTPPropertyGridItem* cat = grid.AddCategory("Modules");
    CXTPPropertyGridItem* slot = cat->AddChildItem(new CXTPPropertyGridItem("Slot 0", "2 interfaces"));
    CXTPPropertyGridItem* info = slot->AddChildItem(new CXTPPropertyGridItem("Customized Info", ""));
    // Sixty of a wide letter make a caption much longer than the others, so the column width has
    // to come from this one.
    const std::string longCaption(60, 'W');
    slot->AddChildItem(new CXTPPropertyGridItem(longCaption.c_str(), "x"));
    EXPECT_EQ(grid.FindItem("Modules"), cat);
    EXPECT_EQ(grid.FindItem("Modules")->FindItem("Slot 0"), slot);
    EXPECT_EQ(slot->FindItem("Customized Info"), info);
    // The search goes below the direct children: info is a child of slot, which is a child of cat.
    EXPECT_EQ(cat->FindItem("Customized Info"), info) << "found deeper as well";
    EXPECT_EQ(cat->FindItem("Slot 9"), nullptr);
    EXPECT_TRUE(cat->IsExpanded()) << "categories open expanded";
    slot->Expand();
    info->Expand();
    EXPECT_TRUE(slot->IsExpanded());

    QTreeWidget* tree = grid.Tree();
    // Pending events are handled first, so that the column width is read after the layout has
    // settled.
    testsupport::PumpEvents();
    const int need = tree->fontMetrics().horizontalAdvance(QString::fromStdString(longCaption));
    EXPECT_GE(tree->header()->sectionSize(0), need) << "the caption column fits the longest caption";

    // An item is selected so that clearing has a selection to drop. Selecting sends a notification
    // of its own, so the notes are emptied after it and before ResetContent.
    info->Select();
    host.notes.clear();
    grid.ResetContent();
    EXPECT_EQ(grid.GetCategoryCount(), 0);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    EXPECT_TRUE(host.notes.empty()) << "clearing sends nothing";
    // The grid must still accept categories after it has been cleared.
    grid.AddCategory("Device")->AddChildItem(new CXTPPropertyGridItem("Name", "a"));
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}

} // namespace
