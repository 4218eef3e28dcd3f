// The page-name dialog: its refusals keep it open with the message shown,
// and an accepted name comes back trimmed in the case it was typed.
#include "maps/CDlgMapName.h"

#include "canvas/CNetMap.h"
#include "chartroom/INetMapMediator.h"
#include "testsupport/GuiTest.h"

namespace {

// Just the page list the dialog asks for.
class PageList : public INetMapMediator {
public:
    // The dialog under test renames m_b, whose name "WAN" is also its initial name; m_a exists so
    // that a typed "overview" has another page to collide with.
    PageList() {
        m_a.SetName("Overview");
        m_b.SetName("WAN");
    }
    void GetNetMaps(std::vector<canvas::CNetMap*>& maps) override { maps = {&m_a, &m_b}; }
    void GetPageWindows(std::vector<CWnd*>& w) override { w.clear(); }
    bool IsModified() override { return false; }
    bool NeedSaveDialog() override { return false; }
    canvas::CNetMap* GetActiveNetMap() override { return &m_b; }
    CWnd* GetActivePageWindow() override { return nullptr; }
    bool SavePages(bool, CProgressInfo*) override { return false; }
    bool LoadPages(const std::vector<std::string>&, CProgressInfo*) override { return false; }
    void RemovePageViews() override {}
    CWnd* InsertPage(int, const char*, bool) override { return nullptr; }
    void ActivatePage(int) override {}
    canvas::CNetMap m_a, m_b;
};

// The \r\n here is a real carriage return and line feed in the middle of the text, and the box
// text is compared whole, so both must match.
const std::string kForbidden =
    "The name of page can not contain the following chars : \r\n * : \" \\ / ? | < > { } ;";

class MapNameDialogTest : public testsupport::GuiTest {};

} // namespace

TEST_F(MapNameDialogTest, RefusesBadNamesAndReturnsTheTypedOne) {
    struct Case {
        std::string typed;
        // This field also picks the branch of checks below: a non-empty message expects one box
        // and a cancelled dialog, and only an empty one lets accepted be compared.
        std::string message; // empty: accepted
        std::string accepted;
    };
    // Trimming comes before the comparisons: "  WAN " becomes "WAN" and counts as unchanged. That
    // check is case-sensitive while the search for an existing page is not, so "Wan" passes the
    // first and is refused by the second, which finds the page itself.
    const Case cases[] = {
        {"", "The name of page can not be empty.", ""},
        {"   ", "The name of page can not be empty.", ""},
        {"core;ring", kForbidden, ""},
        {"a/b", kForbidden, ""},
        {"x{y}", kForbidden, ""},
        {"WAN", "Please change the name of page.", ""},
        {"  WAN ", "Please change the name of page.", ""},
        {"overview", "The name of page exist, please enter an other name.", ""},
        {std::string(33, 'p'), "", std::string(32, 'p')}, // the 33rd cannot be typed
        {"  Core Ring ", "", "Core Ring"},
        {"vlan=10", "", "vlan=10"},
        {"Wan", "The name of page exist, please enter an other name.", ""}, // itself, in other case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        PageList pages;
        testsupport::ModalAnswerers answers;
        std::vector<std::string> boxes;
        bool stayedOpen = false;
        // One answerer serves both the dialog and the message box a refusal raises, told apart by
        // Kind(); returning false declines any other modal.
        answers.Add([&](win32::ModalContext& m) {
            if (m.Kind() == win32::ModalKind::MessageBox) {
                boxes.push_back(m.Text());
                m.End(IDOK);
                return true;
            }
            if (m.Kind() != win32::ModalKind::Dialog)
                return false;
            EXPECT_EQ(m.ClassName(), "CDlgMapName");
            EXPECT_EQ(m.Caption(), "Rename Page");
            EXPECT_EQ(m.ItemText(IDC_MAP_NAME), "WAN");
            m.SetItemText(IDC_MAP_NAME, c.typed);
            m.Press(IDOK);
            // Read before IDCANCEL is pressed, because cancelling ends the dialog too and would
            // hide that the refusal kept it open.
            stayedOpen = !m.Ended();
            // A refused dialog has to be cancelled here, or DoModal would not come back; this is
            // also why refused cases expect IDCANCEL as the result.
            if (stayedOpen)
                m.Press(IDCANCEL);
            return true;
        });
        CDlgMapName dlg(&pages.m_b, CDlgMapName::kPage);
        dlg.SetPageList(&pages);
        dlg.SetInitialName("WAN");
        const INT_PTR result = dlg.DoModal();
        if (c.message.empty()) {
            EXPECT_EQ(result, IDOK);
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dlg.GetName().GetString(), c.accepted);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(stayedOpen);
            // An ASSERT, since boxes[0] on the next line must not be read from an empty vector.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.message);
        }
    }
}
