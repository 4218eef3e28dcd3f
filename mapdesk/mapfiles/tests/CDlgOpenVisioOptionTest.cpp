// The "Open With" dialog for drawings: what it starts with comes from the
// global settings, OK stores the choice and whether to keep it, Cancel
// stores nothing.
#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "testsupport/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class CDlgOpenVisioOptionTest : public testsupport::GuiTest {};

TEST_F(CDlgOpenVisioOptionTest, StartsFromTheStoredChoiceAndStoresOnlyOnOK) {
    constexpr int kUnset = -2;
    struct Case {
        int storedBy;   // "OpenVisioBy" before
        int storedKeep; // "SaveOpenVisioType" before: 0, 1 or kUnset
        int shownBy;    // the radio button checked when the dialog opens
        int shownKeep;  // the check box when it opens
        int pickBy;     // what the engineer picks
        int pickKeep;
        int answer;          // IDOK or IDCANCEL
        int storedByAfter;   // "OpenVisioBy" afterwards
        int storedKeepAfter; // "SaveOpenVisioType" afterwards (kUnset: not written)
    };
    const Case cases[] = {
        {0, kUnset, 0, 1, 1, 1, IDOK, 1, 1},  {1, 1, 1, 1, 0, 0, IDOK, 0, 0},
        {2, 0, 0, 0, 1, 1, IDOK, 1, 1}, // an unknown stored way shows Visio
        {-1, kUnset, 0, 1, 0, 1, IDOK, 0, 1}, {1, kUnset, 1, 1, 0, 0, IDCANCEL, 1, kUnset},
    };
    for (const Case& c : cases) {
        CConf& conf = CGlobalSet::GetConf();
        CGlobalSet::SetOpenVisioBy(c.storedBy);
        if (c.storedKeep == kUnset)
            conf.RemoveKey(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey);
        else
            conf.SetValue(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey, c.storedKeep != 0);
        testsupport::ModalAnswerers answers;
        std::string title;
        answers.AnswerDialog("CDlgOpenVisioOption", [&](win32::ModalContext& d) {
            title = d.Caption();
            EXPECT_EQ(d.Check(CDlgOpenVisioOption::kOpenByVisio), c.shownBy == 0 ? 1 : 0) << c.storedBy;
            EXPECT_EQ(d.Check(CDlgOpenVisioOption::kOpenByProgram), c.shownBy == 1 ? 1 : 0) << c.storedBy;
            EXPECT_EQ(d.Check(CDlgOpenVisioOption::kSaveAsDefault), c.shownKeep) << c.storedBy;
            EXPECT_EQ(d.ItemText(CDlgOpenVisioOption::kOpenByProgram), "Open it in Quorvane");
            d.Press(c.pickBy == 0 ? CDlgOpenVisioOption::kOpenByVisio : CDlgOpenVisioOption::kOpenByProgram);
            d.SetCheck(CDlgOpenVisioOption::kSaveAsDefault, c.pickKeep);
            d.Press(c.answer);
        });
        CDlgOpenVisioOption dlg;
        EXPECT_EQ(dlg.DoModal(), c.answer) << c.storedBy;
        EXPECT_EQ(title, "Open With");
        EXPECT_EQ(CGlobalSet::GetOpenVisioBy(), c.storedByAfter) << c.storedBy;
        if (c.storedKeepAfter == kUnset)
            EXPECT_FALSE(conf.HasKey(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey))
                << c.storedBy;
        else
            EXPECT_EQ(conf.GetBoolValue(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey, false),
                      c.storedKeepAfter != 0)
                << c.storedBy;
        EXPECT_EQ(CDlgOpenVisioOption::IsChoiceSaved(), c.storedKeepAfter == 1) << c.storedBy;
    }
}

} // namespace
