// The map bar's commands on the configuration files a map carries, on the
// sample map with copies of some devices' files attached: clearing them
// from the map (the workspace's own files untouched) and copying them into
// the workspace.
#include "MapRoad.h"

#include "devicedata/CClearMapCfgDlg.h"

#include "canvas/CDGraphFileSystem.h"
#include "corelib/QVFileSystem.h"

using namespace maproad;
using devicedata::CClearMapCfgDlg;
using devicedata::CCopyCfgtoWSDlg;
using devicedata::CMapCfgListDlg;
using mapcommands::CBarCmdTarget;

namespace {

class BarConfigFilesRoadTest : public MapRoadTest {
protected:
    fs::path MapCopy(CNetMap& map, const std::string& host) {
        return canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true) / (host + ".config");
    }
    fs::path WorkspaceFile(const std::string& host) {
        return GetCurrBaselineFileSystem()->GetConfigFileFolder() / (host + ".config");
    }
    // The map carries copies of the workspace's files of these devices.
    void Attach(CNetMap& map, const std::vector<std::string>& hosts) {
        for (const std::string& host : hosts)
            fs::copy_file(WorkspaceFile(host), MapCopy(map, host), fs::copy_options::overwrite_existing);
    }
    static CListCtrl& List(win32::ModalContext& m) {
        return *dynamic_cast<CListCtrl*>(
            static_cast<CDialog*>(m.Object())->GetDlgItem(CMapCfgListDlg::kDeviceList));
    }
    static std::vector<std::string> Rows(CListCtrl& list, bool tickedOnly = false) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (!tickedOnly || list.GetCheck(i))
                rows.push_back(list.GetItemText(i, 0).GetString());
        return rows;
    }
    std::vector<std::string> texts;
};

} // namespace

// The clear dialog lists the devices whose copy the map carries (an end
// system's file is none of its business), all ticked; Deselect All and
// Select All flip every tick; Clear deletes the ticked copies only, keeps
// the dialog open with the rest, and locks the map's files.
TEST_F(BarConfigFilesRoadTest, ClearListsTheAttachedFilesAndRemovesOnlyTheTickedOnes) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    Attach(map, {"HQ-CORE1", "HQ-WAN-R1"});
    fs::copy_file(WorkspaceFile("HQ-CORE1"), MapCopy(map, "HQ-PC1"));
    const std::string workspaceBefore = ReadBytes(WorkspaceFile("HQ-WAN-R1"));
    ASSERT_FALSE(map.IsLock());

    std::vector<std::string> listed, afterDeselect, afterSelect, remaining;
    std::string toggleText;
    bool stayedOpen = false;
    answers->AnswerDialog("CClearMapCfgDlg", [&](win32::ModalContext& d) {
        CListCtrl& list = List(d);
        listed = Rows(list, true);
        d.Press(CMapCfgListDlg::kSelectAll);
        afterDeselect = Rows(list, true);
        toggleText = d.ItemText(CMapCfgListDlg::kSelectAll);
        d.Press(CMapCfgListDlg::kSelectAll);
        afterSelect = Rows(list, true);
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == "HQ-CORE1")
                list.SetCheck(i, FALSE);
        d.Press(IDOK);
        stayedOpen = !d.Ended();
        remaining = Rows(list);
        d.End(IDCANCEL);
    });
    answers->AnswerMessageBox(CClearMapCfgDlg::kAsk, IDYES);
    answers->RecordMessageBoxes(texts);
    m.Page()->SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_CLEAR_CONFIGS, 0);
    testsupport::PumpEvents(5);

    EXPECT_EQ(listed, (std::vector<std::string>{"HQ-CORE1", "HQ-WAN-R1"}));
    EXPECT_TRUE(afterDeselect.empty());
    EXPECT_EQ(toggleText, CMapCfgListDlg::kSelectAllText);
    EXPECT_EQ(afterSelect, listed);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(remaining, std::vector<std::string>{"HQ-CORE1"});
    EXPECT_FALSE(fs::exists(MapCopy(map, "HQ-WAN-R1")));
    EXPECT_TRUE(fs::exists(MapCopy(map, "HQ-CORE1")));
    EXPECT_EQ(ReadBytes(WorkspaceFile("HQ-WAN-R1")), workspaceBefore) << "the workspace's file is untouched";
    EXPECT_TRUE(map.IsLock());
    EXPECT_EQ(texts, std::vector<std::string>{CClearMapCfgDlg::kCleared});

    // Locked now: the question says so, and anything but Yes (the recorder
    // answers OK) leaves the file.
    texts.clear();
    answers->AnswerDialog("CClearMapCfgDlg", [&](win32::ModalContext& d) {
        d.Press(IDOK);
        d.End(IDCANCEL);
    });
    m.Page()->SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_CLEAR_CONFIGS, 0);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(fs::exists(MapCopy(map, "HQ-CORE1")));
    EXPECT_EQ(texts, std::vector<std::string>{CClearMapCfgDlg::kAskLocked});
}

// Copy overwrites the workspace's files with the map's copies of the ticked
// devices; with nothing ticked it says so and the dialog stays open.
TEST_F(BarConfigFilesRoadTest, CopyPutsTheMapsCopiesIntoTheWorkspace) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    Attach(map, {"HQ-WAN-R1"});
    {
        std::ofstream out(MapCopy(map, "HQ-WAN-R1"), std::ios::app);
        out << "!\n! kept with the map\n!\n";
    }
    const std::string mapCopy = ReadBytes(MapCopy(map, "HQ-WAN-R1"));
    ASSERT_NE(ReadBytes(WorkspaceFile("HQ-WAN-R1")), mapCopy);

    answers->RecordMessageBoxes(texts);
    std::vector<std::string> listed;
    bool refusedOpen = false;
    answers->AnswerDialog("CCopyCfgtoWSDlg", [&](win32::ModalContext& d) {
        CListCtrl& list = List(d);
        listed = Rows(list, true);
        d.Press(CMapCfgListDlg::kSelectAll);
        d.Press(IDOK);
        refusedOpen = !d.Ended();
        d.Press(CMapCfgListDlg::kSelectAll);
        d.Press(IDOK);
    });
    m.Page()->SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_COPY_CONFIGS_TO_WORKSPACE, 0);
    testsupport::PumpEvents(5);
    EXPECT_EQ(listed, std::vector<std::string>{"HQ-WAN-R1"});
    EXPECT_TRUE(refusedOpen);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), CCopyCfgtoWSDlg::kNothingTicked);
    EXPECT_EQ(ReadBytes(WorkspaceFile("HQ-WAN-R1")), mapCopy);
}
