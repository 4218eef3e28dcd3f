// The schedule panel: a child dialog that edits a QVSchedule (kind, day and
// time of day). Each kind keeps its own day and time while the engineer
// switches between kinds; GetVal refuses input that makes no schedule.
#pragma once

#include "mapupdate/QVSchedule.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace mapupdate {

// What the panel's three fields hold: the kind, the index of the chosen day
// in the kind's day list (weekly: Sunday first; monthly: day 1 first; none
// for the other kinds) and the time text.
struct ScheduleForm {
    int type = QVSchedule::None;
    int dayIndex = 0;
    std::string time;

    // The fields that show a schedule's kind.
    static ScheduleForm Of(const QVSchedule& schedule, int type);
    // The choices of the day field for a kind (empty: the kind has no day).
    static std::vector<std::string> DayChoices(int type);
    // Writes the fields into the schedule; false, schedule untouched, when
    // the kind, the day or the time is not valid.
    bool ApplyTo(QVSchedule& schedule) const;
};

class CDlgSchedule : public CDialog {
    DECLARE_DYNAMIC(CDlgSchedule)
public:
    enum { IDD = 4157 };
    static constexpr UINT kTypeCombo = 4158;
    static constexpr UINT kDayCombo = 4159;
    static constexpr UINT kTimeEdit = 4160;

    explicit CDlgSchedule(CWnd* pParent = nullptr);

    // The schedule shown; given before Create, it is shown once the panel
    // exists.
    void SetVal(const QVSchedule& schedule);
    // The schedule as entered; false (schedule untouched) when the input
    // makes no schedule, after telling the engineer why.
    bool GetVal(QVSchedule& schedule) const;
    // Creates the panel as a child of parent (template 4157), hidden.
    BOOL Create(CWnd* pParent);
    using CDialog::Create;

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    // Enter and Escape belong to the dialog the panel sits in.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTypeChange();

private:
    ScheduleForm ReadForm() const;
    void ShowForm(const ScheduleForm& form);

    QVSchedule m_schedule;
    int m_shownType = QVSchedule::None;
    CStatic m_typeLabel, m_dayLabel, m_timeLabel;
    CComboBox m_type, m_day;
    CEdit m_time;

    DECLARE_MESSAGE_MAP()
};

} // namespace mapupdate
