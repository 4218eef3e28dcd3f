// The network definition table in the running program: the ribbon's command
// opens the window over the open sample workspace, the row dialog refuses a
// bad expression and a bad range and stores a rule, and "Apply to
// Workspace" checks the devices on a worker, previews the two branch access
// switches the rule retypes and, once they are ticked, gives them their new
// type in the workspace topology.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "corelib/QVDeviceFactory.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "discovery/NetDefCheckDlgs.h"
#include "discovery/NetDefIds.h"
#include "discovery/NetDefWindow.h"
#include "topostore/Topostore.h"

#include <fstream>

using namespace maproad;
namespace nd = discovery::netdef;

namespace {

constexpr int kNewType = 2001;

class NetworkDefinitionRoadTest : public MapRoadTest {
protected:
    nd::CNetworkDefinitionView* OpenTable() {
        frame->SendMessage(WM_COMMAND, shell::ID_NETWORK_DEFINITION_TABLE, 0);
        testsupport::PumpEvents(10);
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<nd::CNetworkDefinitionView*>(child->GetActiveView()) : nullptr;
    }
    static void Click(nd::CNetworkDefinitionView& view, UINT id) {
        auto* button = dynamic_cast<CButton*>(view.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        button->Click();
        testsupport::PumpEvents(5);
    }
    static std::string TypeName(int type) {
        const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
        return reg ? reg->GetDisplayName() : std::string();
    }
    // Adds the rule that picks the branch access switches of two subnets.
    void AddBranchRule(nd::CNetworkDefinitionView& view) {
        answers->AnswerMessageBox(nd::kBadRegex, IDOK);
        answers->AnswerMessageBox(nd::kBadRange, IDOK);
        answers->AnswerDialog("CNetworkDefinitionDlg", [this](win32::ModalContext& m) {
            auto* dlg = static_cast<CDialog*>(m.Object());
            // Picking a device fills its name in as a normal string.
            answers->AnswerDialog("CNDDevicePickDlg", [](win32::ModalContext& p) {
                auto* pick = static_cast<nd::CNDDevicePickDlg*>(p.Object());
                auto* list = dynamic_cast<CListBox*>(pick->GetDlgItem(nd::kPickListId));
                ASSERT_NE(list, nullptr);
                int at = -1;
                for (int i = 0; i < list->GetCount(); ++i) {
                    CString text;
                    list->GetText(i, text);
                    if (std::string(text.GetString()) == "HQ-ACC1")
                        at = i;
                }
                ASSERT_GE(at, 0);
                list->SetCurSel(at);
                p.Press(IDOK);
            });
            m.Press(nd::kPickHostId);
            EXPECT_EQ(m.ItemText(nd::kHostnameId), "HQ-ACC1");
            EXPECT_EQ(m.Check(nd::kNormalRadioId), 1);
            EXPECT_EQ(m.Check(nd::kRegexRadioId), 0);
            m.SetCheck(nd::kNormalRadioId, 0);
            m.SetCheck(nd::kRegexRadioId, 1);
            m.SetItemText(nd::kHostnameId, "BR-ACC[");
            m.Press(IDOK);
            EXPECT_FALSE(m.Ended()) << "a bad expression is refused";
            m.SetItemText(nd::kHostnameId, "BR-ACC.*");
            m.SetItemText(nd::kRangesId, "10.2.10.0/24; 10.2.300.0/24");
            m.Press(IDOK);
            EXPECT_FALSE(m.Ended()) << "a bad range is refused";
            m.SetItemText(nd::kRangesId, "10.2.10.0/24; 10.2.20.0/24");
            auto* types = dynamic_cast<CComboBox*>(dlg->GetDlgItem(nd::kTypeComboId));
            ASSERT_NE(types, nullptr);
            ASSERT_GE(types->SelectString(-1, TypeName(kNewType).c_str()), 0);
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(nd::kTypeComboId, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(types->GetSafeHwnd()));
            m.Press(IDOK);
            EXPECT_TRUE(m.Ended());
        });
        Click(view, nd::kAddId);
    }
};

} // namespace

TEST_F(NetworkDefinitionRoadTest, ARuleRetypesTwoSampleDevicesAfterThePreview) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "Network Definition");
    ASSERT_FALSE(TypeName(kNewType).empty());
    const int before = GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1");
    ASSERT_NE(before, kNewType);

    AddBranchRule(*view);
    std::vector<NDTableRow> stored;
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].isRegularExpression);
    EXPECT_EQ(stored[0].deviceType, kNewType);
    ASSERT_EQ(view->GetList().GetItemCount(), 1);
    EXPECT_EQ(std::string(view->GetList().GetItemText(0, 1).GetString()), "BR-ACC.*");
    EXPECT_EQ(std::string(view->GetList().GetItemText(0, 3).GetString()), TypeName(kNewType));

    std::vector<std::string> previewed;
    answers->AnswerDialog("CNDPreviewDlg", [&](win32::ModalContext& m) {
        auto* list =
            dynamic_cast<CListCtrl*>(static_cast<CDialog*>(m.Object())->GetDlgItem(nd::kPreviewListId));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            previewed.push_back(list->GetItemText(row, 2).GetString());
            EXPECT_EQ(std::string(list->GetItemText(row, 4).GetString()), TypeName(kNewType));
        }
        m.Press(nd::kSelectAllId);
        m.Press(IDOK);
    });
    view->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    Click(*view, nd::kApplyId);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !previewed.empty() && !view->IsChecking(); }, 20000,
                                       "the check ended"));
    EXPECT_EQ(previewed, (std::vector<std::string>{"BR-ACC1", "BR-ACC2"}));
    testsupport::PumpEvents(10);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC1"), kNewType);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC2"), kNewType);
    EXPECT_EQ(GetCurrentGlobalDevstock()->GetDeviceType("BR-ACC3"), before) << "outside the rule's ranges";
}

// A batch size below 1 in the settings is refused before any check starts.
TEST_F(NetworkDefinitionRoadTest, ABatchSizeBelowOneIsRefused) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    AddBranchRule(*view);
    std::ofstream(fs::path(HomeFolder()) / "Canvas.ini") << "[NDOption]\nDefaultValue=0\n";
    answers->AnswerMessageBox("DefaultValue", IDOK);
    Click(*view, nd::kApplyId);
    EXPECT_FALSE(view->IsChecking());
    EXPECT_NE(std::find_if(answers->Seen().begin(), answers->Seen().end(),
                           [](const std::string& s) { return s.find("DefaultValue") != std::string::npos; }),
              answers->Seen().end());
}

// The table goes out to a CSV file and comes back after a delete; a file
// with a bad expression names its line and adds nothing. The context menu
// offers what fits the selection.
TEST_F(NetworkDefinitionRoadTest, TheTableRoundTripsThroughItsCsvFile) {
    nd::CNetworkDefinitionView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    view->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(view->MenuChoices(), (std::vector<int>{nd::kMenuAdd, nd::kMenuApplyAll}));
    AddBranchRule(*view);
    ASSERT_EQ(view->Rows().size(), 1u);
    const NDTableRow rule = view->Rows()[0];
    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(view->MenuChoices(), (std::vector<int>{nd::kMenuEdit, nd::kMenuDelete, nd::kMenuApply}));

    const fs::path file = fs::path(HomeFolder()) / "rules.csv";
    answers->AnswerFileDialog(file.string());
    answers->AnswerMessageBox(nd::kExported, IDOK);
    Click(*view, nd::kExportId);
    ASSERT_TRUE(fs::exists(file));

    answers->AnswerMessageBox(nd::kAskDelete, IDYES);
    Click(*view, nd::kDeleteId);
    std::vector<NDTableRow> stored;
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(view->GetList().GetItemCount(), 0);

    answers->AnswerFileDialog(file.string());
    Click(*view, nd::kImportId);
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].hostnameExpression, rule.hostnameExpression);
    EXPECT_EQ(stored[0].ipRanges, rule.ipRanges);
    EXPECT_EQ(stored[0].deviceType, rule.deviceType);
    EXPECT_EQ(view->GetList().GetItemCount(), 1);

    const fs::path bad = fs::path(HomeFolder()) / "bad.csv";
    std::ofstream(bad) << "Hostname,Regular Expression,IP Address,Device Type,Driver ID\n"
                          "HQ-ACC1,0,,2001,\n"
                          "HQ-(ACC,1,,2001,\n";
    answers->AnswerFileDialog(bad.string());
    std::string said;
    answers->AnswerMessageBox(nd::kEmptyFile, IDOK);
    Click(*view, nd::kImportId);
    ASSERT_FALSE(answers->Seen().empty());
    said = answers->Seen().back();
    EXPECT_NE(said.find("Line 3"), std::string::npos) << said;
    ASSERT_TRUE(KOMPlus::Instance()->GetNDTableRows(stored));
    EXPECT_EQ(stored.size(), 1u) << "nothing of the bad file is added";
}
