// The schedule panel: what its fields make of a schedule and back, bad
// input refused without touching the schedule, and each kind keeping its
// own day and time while the engineer switches between kinds.
#include "mapupdate/CDlgSchedule.h"
#include "mapupdate/MapUpdateIds.h"

#include "testsupport/GuiTest.h"

#include <QComboBox>
#include <QWidget>

using namespace mapupdate;

namespace {

QVSchedule Weekly(int day, const QVOnlyTime& at) {
    QVSchedule schedule;
    schedule.SetType(QVSchedule::Weekly);
    schedule.SetDay(QVSchedule::Weekly, day);
    schedule.SetTime(QVSchedule::Weekly, at);
    return schedule;
}

} // namespace

TEST(ScheduleForm, FieldsWriteTheScheduleOrRefuseIt) {
    struct Case {
        ScheduleForm form;
        bool ok;
        int day; // of the form's kind, when ok
        std::string time;
    };
    const Case cases[] = {
        {{QVSchedule::Daily, 0, "06:30:00"}, true, 0, "06:30:00"},
        {{QVSchedule::Daily, 0, " 23:59:59 "}, true, 0, "23:59:59"},
        {{QVSchedule::Weekly, 6, "00:00:00"}, true, 6, "00:00:00"},
        {{QVSchedule::Monthly, 30, "12:00:00"}, true, 31, "12:00:00"},
        {{QVSchedule::None, 0, "rubbish"}, true, 0, ""}, // a schedule that never runs has no time
        {{QVSchedule::Daily, 0, "24:00:00"}, false, 0, ""},
        {{QVSchedule::Daily, 0, "6:30"}, false, 0, ""},
        {{QVSchedule::Daily, 0, ""}, false, 0, ""},
        {{QVSchedule::Weekly, 7, "01:00:00"}, false, 0, ""},
        {{QVSchedule::Monthly, -1, "01:00:00"}, false, 0, ""},
        {{9, 0, "01:00:00"}, false, 0, ""},
    };
    for (const Case& c : cases) {
        const QVSchedule before = Weekly(3, QVOnlyTime(8, 0, 0));
        QVSchedule schedule = before;
        EXPECT_EQ(c.form.ApplyTo(schedule), c.ok) << c.form.type << " " << c.form.time;
        if (!c.ok) {
            EXPECT_EQ(schedule, before) << c.form.time;
            continue;
        }
        EXPECT_EQ(schedule.GetType(), c.form.type);
        if (c.form.type != QVSchedule::None) {
            EXPECT_EQ(schedule.GetDay(c.form.type), c.day);
            EXPECT_EQ(schedule.GetTime(c.form.type).ToString(), c.time);
        }
        // The other kinds keep what they had.
        if (c.form.type != QVSchedule::Weekly) {
            EXPECT_EQ(schedule.GetDay(QVSchedule::Weekly), 3);
        }
        // What the fields show of a schedule reads back as that schedule.
        QVSchedule again = before;
        EXPECT_TRUE(ScheduleForm::Of(schedule, schedule.GetType()).ApplyTo(again));
        EXPECT_EQ(again.GetType(), schedule.GetType());
    }
    EXPECT_EQ(ScheduleForm::DayChoices(QVSchedule::Weekly).front(), "Sunday");
    EXPECT_EQ(ScheduleForm::DayChoices(QVSchedule::Monthly).size(), 31u);
    EXPECT_TRUE(ScheduleForm::DayChoices(QVSchedule::Daily).empty());
}

class SchedulePanel : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(host.Create(100, nullptr));
    }
    CWnd* Field(UINT id) { return panel.GetDlgItem(static_cast<int>(id)); }
    QComboBox* Combo(UINT id) { return qobject_cast<QComboBox*>(Field(id)->GetWidget()); }
    // Chooses a kind the way the engineer does.
    void ChooseKind(int type) {
        Combo(CDlgSchedule::kTypeCombo)->setCurrentIndex(type);
        Combo(CDlgSchedule::kTypeCombo)->activated(type);
    }
    std::string Time() { return Field(CDlgSchedule::kTimeEdit)->GetWindowText().GetString(); }
    void SetTime(const char* text) { Field(CDlgSchedule::kTimeEdit)->SetWindowText(text); }

    CDialog host;
    CDlgSchedule panel;
};

TEST_F(SchedulePanel, EachKindKeepsItsOwnDayAndTimeAndBadInputIsRefused) {
    panel.SetVal(Weekly(3, QVOnlyTime(8, 0, 0)));
    ASSERT_TRUE(panel.Create(&host));
    EXPECT_FALSE(panel.GetWidget()->isWindow()); // a part of the dialog it sits in
    EXPECT_EQ(Combo(CDlgSchedule::kTypeCombo)->currentText(), "Weekly");
    EXPECT_EQ(Combo(CDlgSchedule::kDayCombo)->currentText(), "Wednesday");
    EXPECT_EQ(Time(), "08:00:00");

    SetTime("09:15:00");
    ChooseKind(QVSchedule::Daily);
    EXPECT_FALSE(Field(CDlgSchedule::kDayCombo)->IsWindowEnabled());
    EXPECT_EQ(Time(), "00:00:00");
    SetTime("07:00:00");
    ChooseKind(QVSchedule::Weekly);
    EXPECT_EQ(Time(), "09:15:00");
    EXPECT_EQ(Combo(CDlgSchedule::kDayCombo)->currentText(), "Wednesday");
    Combo(CDlgSchedule::kDayCombo)->setCurrentIndex(5);

    QVSchedule got;
    ASSERT_TRUE(panel.GetVal(got));
    EXPECT_EQ(got.GetType(), QVSchedule::Weekly);
    EXPECT_EQ(got.GetDay(QVSchedule::Weekly), 5);
    EXPECT_EQ(got.GetTime(QVSchedule::Weekly), QVOnlyTime(9, 15, 0));
    EXPECT_EQ(got.GetTime(QVSchedule::Daily), QVOnlyTime(7, 0, 0));

    // A time that is none is refused with a word to the engineer.
    SetTime("9 am");
    std::vector<std::string> boxes;
    testsupport::ModalAnswerers answers;
    answers.RecordMessageBoxes(boxes);
    QVSchedule kept = got;
    EXPECT_FALSE(panel.GetVal(kept));
    EXPECT_EQ(kept, got);
    EXPECT_EQ(boxes, (std::vector<std::string>{scheduletext::kBadTime}));

    // Never: no day, no time to give.
    ChooseKind(QVSchedule::None);
    EXPECT_FALSE(Field(CDlgSchedule::kTimeEdit)->IsWindowEnabled());
    ASSERT_TRUE(panel.GetVal(kept));
    EXPECT_EQ(kept.GetType(), QVSchedule::None);
}
