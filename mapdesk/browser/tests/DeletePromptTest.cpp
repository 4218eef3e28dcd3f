// The delete prompt: the caller's texts, the check box only for a user who
// may remove devices, and its state taken on Yes alone. And the order of a
// group's deletion: its devices first, so that a refusal keeps the group.
#include "../src/commands/GroupDeletion.h"
#include "browser/BrowserRights.h"
#include "browser/CDlgDeletePrompt.h"

#include "benchbase/Baseline.h"
#include "corelib/QVLastError.h"
#include "netmodel/Groups.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <QWidget>

namespace {

// One closing of the prompt and what must come back from it. level5 decides whether the rights
// check grants level 5, tick is written to the check box before close ends the dialog, and result
// and removeDevices are compared with DoModal and RemoveDevices once it has returned.
struct Answer {
    const char* what;
    bool level5;
    bool tick;
    std::function<void(win32::ModalContext&)> close;
    INT_PTR result;
    int removeDevices;
};

} // namespace

class DeletePromptTest : public testsupport::GuiTest {
protected:
    // The rights check is set through a free function and outlives the test object, and its lambda
    // holds a reference to a table row. It is cleared here so that no later test calls it after
    // the table is gone.
    void TearDown() override {
        browser::SetRightsCheckForTest(nullptr);
        GuiTest::TearDown();
    }
};

TEST_F(DeletePromptTest, TheCheckBoxCountsOnlyOnYesAndOnlyWhenShown) {
    const std::vector<Answer> answers = {
        {"Yes with the box ticked", true, true, [](win32::ModalContext& d) { d.Press(IDYES); }, IDYES, 1},
        {"Yes with the box clear", true, false, [](win32::ModalContext& d) { d.Press(IDYES); }, IDYES, 0},
        {"No", true, true, [](win32::ModalContext& d) { d.Press(IDNO); }, IDNO, 0},
        {"Escape", true, true, [](win32::ModalContext& d) { d.End(IDCANCEL); }, IDCANCEL, 0},
        {"Yes without level 5, the hidden box ticked", false, true,
         [](win32::ModalContext& d) { d.Press(IDYES); }, IDYES, 0},
    };
    for (const Answer& a : answers) {
        // Grants every level but 5, which follows the row, so a changed result can only come from
        // that one right.
        browser::SetRightsCheckForTest([&](int level) { return level != 5 || a.level5; });
        CDlgDeletePrompt prompt("Are you sure you want to delete this Device Group?",
                                "Remove all devices in the Device Group from workspace too.");
        // Starts as true so that the row without level 5 fails if the dialog hook never runs.
        bool shown = true;
        std::string question, check, caption;
        testsupport::ModalAnswerers hook;
        hook.AnswerDialog("CDlgDeletePrompt", [&](win32::ModalContext& d) {
            caption = d.Caption();
            question = d.ItemText(CDlgDeletePrompt::IDC_PROMPT);
            check = d.ItemText(CDlgDeletePrompt::IDC_REMOVE_DEVICES);
            auto* dialog = static_cast<CDlgDeletePrompt*>(d.Object());
            // isVisibleTo tells whether the box would show once its dialog does, so the answer
            // does not depend on the dialog being on screen.
            shown = dialog->GetDlgItem(CDlgDeletePrompt::IDC_REMOVE_DEVICES)
                        ->GetWidget()
                        ->isVisibleTo(dialog->GetWidget());
            // Set even when the box is hidden: the last row needs a ticked box that must still
            // count as 0.
            d.SetCheck(CDlgDeletePrompt::IDC_REMOVE_DEVICES, a.tick ? 1 : 0);
            a.close(d);
        });
        EXPECT_EQ(prompt.DoModal(), a.result) << a.what;
        EXPECT_EQ(prompt.RemoveDevices(), a.removeDevices) << a.what;
        EXPECT_EQ(shown, a.level5) << a.what;
        EXPECT_EQ(caption, "Warning");
        // The caller's texts, never the resource's link-group ones.
        EXPECT_EQ(question, "Are you sure you want to delete this Device Group?");
        EXPECT_EQ(check, "Remove all devices in the Device Group from workspace too.");
    }
}

// A group's devices leave the workspace before the group goes: when the
// workspace keeps them, the group is kept too, with every device it named.
TEST_F(DeletePromptTest, AGroupStaysWhenItsDevicesCannotBeRemoved) {
    // The test deletes a group for good at its end, so it works on a copy of the sample.
    const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
    ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
        << QVLastError::Instance()->GetLastErrorText();
    WorkspaceDb& db = *CBaseline::Instance()->GetDB();
    std::vector<DeviceList> lists;
    std::vector<LinkGroup> links;
    ASSERT_TRUE(NetmodelStore(db).LoadDeviceLists(lists));
    ASSERT_TRUE(NetmodelStore(db).LoadLinkGroups(links));
    ASSERT_FALSE(lists.empty());
    ASSERT_FALSE(links.empty());

    std::vector<std::string> asked;
    // Stands in for the removal of devices: it notes the hosts it was given, then refuses with a
    // text of its own. It writes to asked by reference, so asked must be declared before it and
    // live as long.
    browser::GroupDeletion refusing(db, [&](const std::vector<std::string>& hosts, std::string& error) {
        asked = hosts;
        error = "a live task holds the devices";
        return false;
    });
    std::string error;
    // With true the devices are to go as well, so the remover is called. Its refusal must come
    // back as false with its error text unchanged.
    EXPECT_FALSE(refusing.DeleteDeviceGroup(lists.front(), true, error));
    EXPECT_EQ(error, "a live task holds the devices");
    EXPECT_EQ(asked, browser::GroupDeletion::HostsOf(lists.front()));
    EXPECT_FALSE(refusing.DeleteLinkGroup(links.front(), true, error));
    // Loaded again from the database, since lists and links are copies made earlier and would not
    // show a deletion that was stored.
    std::vector<DeviceList> after;
    std::vector<LinkGroup> linksAfter;
    NetmodelStore(db).LoadDeviceLists(after);
    NetmodelStore(db).LoadLinkGroups(linksAfter);
    ASSERT_EQ(after.size(), lists.size());
    EXPECT_EQ(after.front().GetDeviceList(), lists.front().GetDeviceList());
    EXPECT_EQ(linksAfter.size(), links.size());

    // Without the devices the group goes and the remover is not asked.
    asked.clear();
    // The same refusing object now succeeds, because with false the remover's answer plays no
    // part.
    EXPECT_TRUE(refusing.DeleteDeviceGroup(lists.front(), false, error)) << error;
    EXPECT_TRUE(asked.empty());
    NetmodelStore(db).LoadDeviceLists(after);
    // This count also relies on the load replacing what the vector held from the earlier read.
    EXPECT_EQ(after.size(), lists.size() - 1);
    QVRootImpl::Instance()->CloseCurrentBaseline();
    SetCurrentGlobalDevstock(nullptr);
}
