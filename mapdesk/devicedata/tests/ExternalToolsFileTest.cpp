// The tools file and its editor: what is written reads back the same, what
// cannot be written is refused before the file is touched, and the editor's
// list follows Add, Delete, the moves, OK and Cancel.
#include "devicedata/ExternalToolsFile.h"
#include "devicedata/CExternalToolsDlg.h"
#include "devicedata/ExternalToolsIds.h"

#include "testsupport/GuiTest.h"

#include "corelib/CConf.h"
#include "mfc/AfxCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace devicedata::tools {
// How a record reads in a failed comparison.
std::ostream& operator<<(std::ostream& os, const ExternalToolRecord& t) {
    return os << "{" << t.title << " | " << t.command << " | " << t.arguments << "}";
}
} // namespace devicedata::tools

namespace {

using namespace devicedata;
using namespace devicedata::tools;

class ExternalToolsFileTest : public testsupport::GuiTest {};

// Titles and commands with the characters the settings reader gives a
// meaning of its own are written so that they read back as they were, and
// none of them breaks the lines around it.
TEST_F(ExternalToolsFileTest, HostileTitlesAndCommandsReadBackTheSame) {
    std::vector<ExternalToolRecord> tools = {
        {"a=b", "/usr/bin/x=y", "--opt=1 $(Hostname)"},
        {"[tools]", "/opt/[bin]/tool", "[x] ]y["},
        {";not a comment", "/usr/bin/a;b", "; rm -rf x"},
        {"#hash # inside", "#cmd", "#"},
        {"50% and %3D and %%", "/usr/bin/printf", "'%s %s\\n' $(Hostname) $(ManagementIP)"},
        {"Web", "", "http://$(ManagementIP)/"},
        {"Quotes", "/usr/bin/ssh", "\"a b\" \"c\"  "},
        {"\"quoted title\"", "/bin/true", ""},
    };
    ASSERT_FALSE(ExternalToolsFile::Check(tools));
    std::string error;
    ASSERT_TRUE(ExternalToolsFile().Save(tools, error)) << error;
    EXPECT_EQ(ExternalToolsFile().Load(), tools);
    // The menu reads the same file under its other spelling.
    std::vector<std::string> titles;
    for (const ExternalToolRecord& t : tools)
        titles.push_back(t.title);
    EXPECT_EQ(ExternalToolsFile("QVTools.ini").MenuTitles(), titles);
    // A second save over the first leaves the same file.
    ASSERT_TRUE(ExternalToolsFile().Save(tools, error)) << error;
    EXPECT_EQ(ExternalToolsFile().Load(), tools);
    EXPECT_EQ(CConf(kFile).GetAllSectionNames(), std::vector<std::string>{kSection});
}

TEST_F(ExternalToolsFileTest, StoredValuesReadAsTheFormatSays) {
    const struct {
        const char* value;
        const char* command;
        const char* arguments;
    } rows[] = {
        {"/usr/bin/xterm\"", "/usr/bin/xterm", ""},
        {"/usr/bin/xterm", "/usr/bin/xterm", ""},
        {"NULL\"http://$(ManagementIP)", "", "http://$(ManagementIP)"},
        {"NULL", "", ""},
        {"\"-a -b", "", "-a -b"},
        {"ssh\"-l \"a b\" c", "ssh", "-l \"a b\" c"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        const ExternalToolRecord t = ExternalToolsFile::ParseValue("T", r.value);
        EXPECT_EQ(t.command, r.command);
        EXPECT_EQ(t.arguments, r.arguments);
    }
    EXPECT_EQ(ExternalToolsFile::StoredValue({"T", "", "x"}), "NULL\"x");
    EXPECT_EQ(ExternalToolsFile::StoredValue({"T", "/bin/a", ""}), "/bin/a\"");
}

// What Check refuses, and which tool it names.
TEST_F(ExternalToolsFileTest, CheckRefusesWhatTheFileCannotHold) {
    const std::string fits(kMaxLine - std::string("Long=/bin/a\"").size(), 'x');
    const struct {
        const char* what;
        std::vector<ExternalToolRecord> tools;
        int index;
        std::string text;
    } rows[] = {
        {"an empty title", {{"A", "", ""}, {"   ", "/bin/a", ""}}, 1, kEmptyTitle},
        {"a title that differs only by blanks", {{"Ssh", "", ""}, {"  Ssh ", "", ""}}, 1, kDuplicateTitle},
        {"a title that differs only by case",
         {{"Web", "", ""}, {"x", "", ""}, {"WEB", "", ""}},
         2,
         kDuplicateTitle},
        {"a double quote in the command", {{"A", "/bin/\"a\"", ""}}, 0, kQuoteInCommand},
        {"a line one longer than the file holds", {{"Long", "/bin/a", fits + "x"}}, 0, kLineTooLong},
        {"a line that just fits", {{"Long", "/bin/a", fits}}, -1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<ExternalToolRecord> tools = r.tools;
        const auto problem = ExternalToolsFile::Check(tools);
        ASSERT_EQ(problem.has_value(), r.index >= 0);
        if (problem) {
            EXPECT_EQ(problem->index, r.index);
            EXPECT_EQ(problem->text, r.text);
        }
    }
}

TEST_F(ExternalToolsFileTest, NewToolNumbersFillFromOne) {
    EXPECT_EQ(ExternalToolsFile::NextNewToolNumber({}), 1);
    EXPECT_EQ(ExternalToolsFile::NextNewToolNumber({"{New Tool 2}", "Ssh", "{New Tool 1}"}), 3);
    EXPECT_EQ(ExternalToolsFile::NextNewToolNumber({"{New Tool 2}"}), 1);
}

// The editor as the engineer uses it, its dialog answered through the modal
// hook.
class ExternalToolsDlgTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    void TearDown() override {
        answers.reset();
        GuiTest::TearDown();
    }
    // Runs the editor; fill works on it and should end it.
    void Edit(std::function<void(win32::ModalContext&, CExternalToolsDlg&)> fill) {
        answers->AnswerDialog("CExternalToolsDlg", [fill](win32::ModalContext& modal) {
            fill(modal, *static_cast<CExternalToolsDlg*>(modal.Object()));
        });
        ShowExternalToolsEditor();
    }
    static CListCtrl& List(CExternalToolsDlg& dlg) {
        return *dynamic_cast<CListCtrl*>(dlg.GetDlgItem(kListId));
    }
    static bool Enabled(CExternalToolsDlg& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }
    // A click on the list that leaves exactly these items selected.
    static void Click(CExternalToolsDlg& dlg, std::vector<int> items) {
        CListCtrl& list = List(dlg);
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, std::count(items.begin(), items.end(), i) ? LVIS_SELECTED : 0,
                              LVIS_SELECTED);
        dlg.OnToolListClick(nullptr, nullptr);
    }
    static std::vector<std::string> Items(CExternalToolsDlg& dlg) {
        std::vector<std::string> out;
        for (int i = 0; i < List(dlg).GetItemCount(); ++i)
            out.push_back(List(dlg).GetItemText(i, 0).GetString());
        return out;
    }
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

// From an empty file: Add, type, OK; the file then holds the tool with
// "NULL" for its empty command, and Cancel after only an Add asks nothing.
TEST_F(ExternalToolsDlgTest, AddTypeAndSave) {
    Edit([](win32::ModalContext& modal, CExternalToolsDlg& dlg) {
        EXPECT_EQ(modal.Caption(), kTitle);
        EXPECT_TRUE(Items(dlg).empty());
        EXPECT_FALSE(Enabled(dlg, kDeleteId));
        EXPECT_FALSE(Enabled(dlg, kTitleEditId));
        modal.Press(kAddId);
        EXPECT_EQ(Items(dlg), std::vector<std::string>{"{New Tool 1}"});
        modal.Press(IDCANCEL); // only an Add: no question
    });
    EXPECT_TRUE(answers->Seen().size() == 1) << "no question after only an Add";
    EXPECT_TRUE(ExternalToolsFile().Load().empty());

    Edit([](win32::ModalContext& modal, CExternalToolsDlg& dlg) {
        modal.Press(kAddId);
        modal.Press(kAddId);
        EXPECT_EQ(Items(dlg), (std::vector<std::string>{"{New Tool 1}", "{New Tool 2}"}));
        EXPECT_TRUE(Enabled(dlg, kTitleEditId)) << "the new tool is the current one";
        modal.SetItemText(kTitleEditId, "Print");
        modal.SetItemText(kCommandEditId, "/usr/bin/printf");
        modal.SetItemText(kArgumentsEditId, "'%s %s\\n'");
        Click(dlg, {0});
        modal.SetItemText(kArgumentsEditId, "http://$(ManagementIP)");
        EXPECT_EQ(Items(dlg), (std::vector<std::string>{"{New Tool 1}", "Print"}));
        modal.Press(IDOK);
    });
    EXPECT_EQ(ExternalToolsFile().Load(),
              (std::vector<ExternalToolRecord>{{"{New Tool 1}", "", "http://$(ManagementIP)"},
                                               {"Print", "/usr/bin/printf", "'%s %s\\n'"}}));
    EXPECT_EQ(CConf(kFile).GetStringValue(kSection, "{New Tool 1}"), "NULL\"http://$(ManagementIP)");
}

// A refused title keeps the dialog open on the offending tool with the file
// unchanged; fixing it saves.
TEST_F(ExternalToolsDlgTest, ARefusedTitleKeepsTheDialogOpen) {
    std::string error;
    ASSERT_TRUE(ExternalToolsFile().Save({{"Ssh", "/usr/bin/ssh", "$(ManagementIP)"}}, error));
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    Edit([&](win32::ModalContext& modal, CExternalToolsDlg& dlg) {
        modal.Press(kAddId);
        modal.SetItemText(kTitleEditId, "  SSH ");
        modal.Press(IDOK);
        EXPECT_FALSE(modal.Ended());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.back(), kDuplicateTitle);
        EXPECT_EQ(List(dlg).GetSelectedCount(), 1u);
        EXPECT_EQ(List(dlg).GetNextItem(-1, LVNI_SELECTED), 1);
        modal.SetItemText(kTitleEditId, "Ssh 2");
        modal.Press(IDOK);
        EXPECT_TRUE(modal.Ended());
    });
    EXPECT_EQ(ExternalToolsFile().Load().size(), 2u);
}

// Ten tools disable Add; deleting one enables it again and selects the next;
// the moves reorder the list; Cancel with changes asks and No loses them.
TEST_F(ExternalToolsDlgTest, DeleteMoveAndCancel) {
    std::vector<ExternalToolRecord> ten;
    for (int i = 0; i < kMaxTools; ++i)
        ten.push_back({"T" + std::to_string(i), "/bin/t" + std::to_string(i), ""});
    std::string error;
    ASSERT_TRUE(ExternalToolsFile().Save(ten, error));
    answers->AnswerMessageBox(kAskDelete, IDYES);
    answers->AnswerMessageBox(kAskSave, IDNO);
    Edit([](win32::ModalContext& modal, CExternalToolsDlg& dlg) {
        EXPECT_FALSE(Enabled(dlg, kAddId));
        EXPECT_FALSE(Enabled(dlg, kMoveUpId)) << "the first tool is current";
        Click(dlg, {3, 4});
        EXPECT_FALSE(Enabled(dlg, kTitleEditId)) << "several selected";
        modal.Press(kDeleteId);
        EXPECT_EQ(Items(dlg), (std::vector<std::string>{"T0", "T1", "T2", "T5", "T6", "T7", "T8", "T9"}));
        EXPECT_EQ(List(dlg).GetNextItem(-1, LVNI_SELECTED), 3) << "the item after the deleted run";
        EXPECT_TRUE(Enabled(dlg, kAddId));
        modal.Press(kMoveUpId);
        modal.Press(kMoveUpId);
        EXPECT_EQ(Items(dlg), (std::vector<std::string>{"T0", "T5", "T1", "T2", "T6", "T7", "T8", "T9"}));
        Click(dlg, {7});
        EXPECT_FALSE(Enabled(dlg, kMoveDownId));
        modal.Press(IDCANCEL);
        EXPECT_TRUE(modal.Ended());
    });
    const std::vector<std::string>& seen = answers->Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[2].find(kAskSave), std::string::npos) << seen[2];
    EXPECT_NE(seen[2].find(kTitle), std::string::npos) << seen[2];
    EXPECT_EQ(ExternalToolsFile().Load(), ten) << "No loses the changes";
}

} // namespace
