// The route propagation settings dialog on the sample map, opened by the
// LAN bar's route propagation button and by the drop assistant with a
// destination of its own: what it starts with, what OK refuses while the
// dialog stays open, and what it keeps in the user's "canvas.ini".
#include "MapRoad.h"

#include "mapcommands/CCalDestIPDlg.h"
#include "maps/CDropAssistant.h"

#include "corelib/CConf.h"
#include "corelib/QVFileSystem.h"
#include "dataport/QVDataFolderManager.h"
#include "netprims/DataFolder.h"

using namespace maproad;
using mapcommands::CBarCmdTarget;
using mapcommands::CCalDestIPDlg;
using mapcommands::PropagationSettings;

namespace {

class PropagationSettingsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(texts);
    }
    static std::string Setting(const std::string& key) {
        CConf conf(PropagationSettings::kFile);
        return conf.HasKey(PropagationSettings::kSection, key)
                   ? conf.GetStringValue(PropagationSettings::kSection, key)
                   : "(none)";
    }
    static void Set(const std::string& key, const std::string& value) {
        CConf conf(PropagationSettings::kFile);
        ASSERT_TRUE(conf.SetValue(PropagationSettings::kSection, key, value));
    }
    static std::string Text(CDialog& dlg, int id) {
        CString text;
        dlg.GetDlgItemText(id, text);
        return text.GetString();
    }
    static std::string ChosenFolder(CDialog& dlg, int id) {
        auto* list = dynamic_cast<CComboBoxDataFolder*>(dlg.GetDlgItem(id));
        const int sel = list ? list->GetCurSel() : -1;
        return sel < 0 ? std::string("(none)") : list->Folders()[list->GetItemData(sel)]->GetPath();
    }
    static COLORREF Colour(CDialog& dlg, int id) {
        auto* picker = dynamic_cast<CXTPColorPicker*>(dlg.GetDlgItem(id));
        return picker ? picker->GetColor() : 0x12345678;
    }
    // Opens the dialog as the LAN bar's button does, hands it to fill, and
    // returns whether the dialog was still open after fill.
    bool RunFromBar(CTopologyView& view, std::function<void(win32::ModalContext&, CCalDestIPDlg&)> fill) {
        auto open = std::make_shared<bool>(false);
        auto seen = std::make_shared<bool>(false);
        answers->AnswerDialog("CCalDestIPDlg", [fill, open, seen](win32::ModalContext& m) {
            *seen = true;
            fill(m, *static_cast<CCalDestIPDlg*>(static_cast<CDialog*>(m.Object())));
            *open = !m.Ended();
            if (*open)
                m.End(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_ROUTE_PROPAGATION, 0);
        testsupport::PumpEvents(5);
        EXPECT_TRUE(*seen) << "the button opens the settings dialog";
        return *open;
    }
    std::vector<std::string> texts;
};

} // namespace

// With no settings yet: the destination 0.0.0.0/24, the baseline and the
// live data folders, red and blue; OK keeps the choices for the next time.
TEST_F(PropagationSettingsRoadTest, OpensWithTheDefaultsAndKeepsTheConfirmedChoices) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    ASSERT_NE(folders->GetBaselineDataFolder(), nullptr);
    const std::string baseline = folders->GetBaselineDataFolder()->GetPath();
    const std::string live = folders->GetLiveDataFolder()->GetPath();
    const bool open = RunFromBar(*m.Page(), [&](win32::ModalContext& ctx, CCalDestIPDlg& dlg) {
        EXPECT_EQ(Text(dlg, CCalDestIPDlg::IDC_DESTINATION), "0.0.0.0");
        EXPECT_EQ(Text(dlg, CCalDestIPDlg::IDC_MASK), "24");
        EXPECT_EQ(ChosenFolder(dlg, CCalDestIPDlg::IDC_FIRST_FOLDER), baseline);
        EXPECT_EQ(ChosenFolder(dlg, CCalDestIPDlg::IDC_SECOND_FOLDER), live);
        EXPECT_EQ(Colour(dlg, CCalDestIPDlg::IDC_FIRST_COLOUR), 0xFFu);
        EXPECT_EQ(Colour(dlg, CCalDestIPDlg::IDC_SECOND_COLOUR), 0xFF0000u);
        EXPECT_FALSE(dlg.GetDlgItem(CCalDestIPDlg::IDC_SECOND_FOLDER)->IsWindowEnabled());
        ctx.SetItemText(CCalDestIPDlg::IDC_DESTINATION, "10.1.10.0");
        ctx.SetCheck(CCalDestIPDlg::IDC_CLEAR_OLD, 1);
        ctx.Press(IDOK);
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(Setting("Ip"), "10.1.10.0");
    EXPECT_EQ(Setting("Mask"), "24");
    EXPECT_EQ(Setting("FirstDF"), baseline);
    EXPECT_EQ(Setting("ClearFlag"), "1");
    EXPECT_EQ(Setting("SecondDF"), "(none)") << "the second folder was not used";
}

// A destination given by the caller shows its mask length and leaves the
// remembered destination alone; the flags are kept all the same.
TEST_F(PropagationSettingsRoadTest, APresetDestinationDoesNotOverwriteTheRememberedOne) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Set("Ip", "192.168.9.0");
    Set("Mask", "8");
    bool shown = false;
    answers->AnswerDialog("CCalDestIPDlg", [&](win32::ModalContext& ctx) {
        shown = true;
        auto& dlg = *static_cast<CDialog*>(ctx.Object());
        EXPECT_EQ(Text(dlg, CCalDestIPDlg::IDC_DESTINATION), "10.1.0.0");
        EXPECT_EQ(Text(dlg, CCalDestIPDlg::IDC_MASK), "16");
        ctx.SetCheck(CCalDestIPDlg::IDC_DETAILS, 1);
        ctx.Press(IDOK);
        EXPECT_TRUE(ctx.Ended());
    });
    maps::CDropAssistant assistant(*m.Page());
    maps::RoutePropagationParams params;
    ASSERT_TRUE(
        assistant.GetRoutePropagationParams(params, maps::RoutePropagationRequest{"10.1.0.0/16", "", ""}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(params.destination, "10.1.0.0");
    EXPECT_EQ(params.maskLength, "16");
    EXPECT_EQ(params.details, 1);
    // The folder's name is the one the workspace gives its path.
    const std::string baseline = QVDataFolderManager::Instance()->GetBaselineDataFolder()->GetPath();
    EXPECT_EQ(params.firstFolderPath, baseline);
    EXPECT_EQ(params.firstFolderName,
              QVDataFolderManager::Instance()->GetDataFolderByPath(baseline)->GetDisplayName());
    EXPECT_EQ(Setting("Ip"), "192.168.9.0");
    EXPECT_EQ(Setting("Mask"), "8");
    EXPECT_EQ(Setting("DetailFlag"), "1");
}

// What OK refuses keeps the dialog open with its reason and writes nothing;
// an empty mask length passes and is kept empty.
TEST_F(PropagationSettingsRoadTest, OkRefusesTheSameFolderTwiceAMaskAbove32AndABadAddress) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const std::string baseline = QVDataFolderManager::Instance()->GetBaselineDataFolder()->GetPath();
    struct Row {
        const char* address;
        const char* mask;
        bool sameFolderTwice;
        const char* refusal; // null: accepted
    };
    const Row rows[] = {
        {"10.1.10.0", "24", true, CCalDestIPDlg::kSameFolderText},
        {"10.1.10.0", "33", false, CCalDestIPDlg::kInvalidMaskText},
        // The mask edit takes whole numbers only.
        {"10.1.10.0", "1x", false, CCalDestIPDlg::kInvalidMaskText},
        {"10.1.10.0", "-", false, CCalDestIPDlg::kInvalidMaskText},
        {"10.1.300.0", "24", false, CCalDestIPDlg::kInvalidAddressText},
        {"10.1.10.0", "", false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.address << "/" << r.mask);
        texts.clear();
        const bool open = RunFromBar(*m.Page(), [&](win32::ModalContext& ctx, CCalDestIPDlg& dlg) {
            ctx.SetItemText(CCalDestIPDlg::IDC_DESTINATION, r.address);
            ctx.SetItemText(CCalDestIPDlg::IDC_MASK, r.mask);
            if (r.sameFolderTwice) {
                ctx.Press(CCalDestIPDlg::IDC_USE_SECOND);
                EXPECT_TRUE(dlg.GetDlgItem(CCalDestIPDlg::IDC_SECOND_FOLDER)->IsWindowEnabled());
                auto* second =
                    dynamic_cast<CComboBoxDataFolder*>(dlg.GetDlgItem(CCalDestIPDlg::IDC_SECOND_FOLDER));
                for (int i = 0; i < second->GetCount(); ++i)
                    if (second->Folders()[second->GetItemData(i)]->GetPath() == baseline)
                        second->SetCurSel(i);
            }
            ctx.Press(IDOK);
        });
        if (r.refusal) {
            EXPECT_TRUE(open) << "the dialog stays open";
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front(), r.refusal);
            EXPECT_EQ(Setting("Ip"), "(none)") << "nothing is written";
        } else {
            EXPECT_FALSE(open);
            EXPECT_EQ(Setting("Ip"), "10.1.10.0");
            EXPECT_EQ(Setting("Mask"), "");
        }
    }
}

// A remembered first folder that is gone leaves the list on the baseline
// and its colour unused.
TEST_F(PropagationSettingsRoadTest, ARememberedFolderThatIsGoneLeavesTheBaselineAndItsColourUnused) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Set("FirstDF", (fs::path(HomeFolder()) / "no such folder").string());
    Set("FirstColor", "65280");
    const std::string baseline = QVDataFolderManager::Instance()->GetBaselineDataFolder()->GetPath();
    RunFromBar(*m.Page(), [&](win32::ModalContext& ctx, CCalDestIPDlg& dlg) {
        EXPECT_EQ(ChosenFolder(dlg, CCalDestIPDlg::IDC_FIRST_FOLDER), baseline);
        EXPECT_EQ(Colour(dlg, CCalDestIPDlg::IDC_FIRST_COLOUR), 0xFFu);
        ctx.End(IDCANCEL);
    });
}
