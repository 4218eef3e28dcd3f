// The schedule panel: kind, day and time of day of a schedule, each kind
// keeping its own day and time while the engineer switches between them.
#include "mapupdate/CDlgSchedule.h"

#include "mapupdate/MapUpdateIds.h"

#include "mfc/CWinApp.h"

#include <QWidget>

namespace mapupdate {

namespace {

bool HasDay(int type) {
    return type == QVSchedule::Weekly || type == QVSchedule::Monthly;
}

// The day a kind's day-list index stands for, and back.
int DayOf(int type, int index) {
    // The monthly list starts at day 1, so index 0 is day 1 and index 30 is day 31. The weekly
    // index is the day itself.
    return type == QVSchedule::Monthly ? index + 1 : index;
}
int IndexOf(int type, int day) {
    return type == QVSchedule::Monthly ? day - 1 : day;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // The count includes both ends: for two blanks, "08:30:00" and one blank, first is 2 and the
    // last character is at 9, giving 8.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// type may differ from the schedule's own kind. That lets the panel show what is stored for a kind
// just picked.
ScheduleForm ScheduleForm::Of(const QVSchedule& schedule, int type) {
    ScheduleForm form;
    form.type = type;
    form.dayIndex = HasDay(type) ? IndexOf(type, schedule.GetDay(type)) : 0;
    form.time = schedule.GetTime(type).ToString();
    return form;
}

std::vector<std::string> ScheduleForm::DayChoices(int type) {
    std::vector<std::string> days;
    if (type == QVSchedule::Weekly)
        days.assign(std::begin(scheduletext::kWeekDays), std::end(scheduletext::kWeekDays));
    else if (type == QVSchedule::Monthly)
        for (int day = 1; day <= 31; ++day)
            days.push_back(std::to_string(day));
    return days;
}

bool ScheduleForm::ApplyTo(QVSchedule& schedule) const {
    // Changes go into a copy, so a bad time or day leaves the caller's schedule untouched, its
    // kind included.
    QVSchedule result = schedule;
    if (!result.SetType(type))
        return false;
    if (type != QVSchedule::None) {
        QVOnlyTime at;
        if (!at.FromString(Trimmed(time)) || !result.SetTime(type, at))
            return false;
        const int choices = static_cast<int>(DayChoices(type).size());
        // The range test comes before DayOf, because a list without a selection gives a negative
        // index.
        if (HasDay(type) &&
            (dayIndex < 0 || dayIndex >= choices || !result.SetDay(type, DayOf(type, dayIndex))))
            return false;
    }
    schedule = result;
    return true;
}

IMPLEMENT_DYNAMIC(CDlgSchedule, CDialog)

BEGIN_MESSAGE_MAP(CDlgSchedule, CDialog)
ON_CBN_SELCHANGE(CDlgSchedule::kTypeCombo, &CDlgSchedule::OnTypeChange)
END_MESSAGE_MAP()

CDlgSchedule::CDlgSchedule(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDlgSchedule::BuildLayout() {
    SetDialogSize(420, 62);
    m_typeLabel.Create(scheduletext::kRun, WS_CHILD | WS_VISIBLE, RECT{0, 8, 40, 26}, this);
    m_type.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{44, 4, 150, 28}, this,
                  kTypeCombo);
    m_dayLabel.Create(scheduletext::kDay, WS_CHILD | WS_VISIBLE, RECT{160, 8, 195, 26}, this);
    m_day.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{198, 4, 300, 28}, this,
                 kDayCombo);
    m_timeLabel.Create(scheduletext::kTime, WS_CHILD | WS_VISIBLE, RECT{0, 38, 40, 56}, this);
    m_time.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{44, 34, 150, 58}, this, kTimeEdit);
    // The length of HH:MM:SS, the one form FromString accepts.
    m_time.SetLimitText(8);
}

BOOL CDlgSchedule::OnInitDialog() {
    CDialog::OnInitDialog();
    // The position in this list is used as the schedule type, so kKinds must keep the order of the
    // types.
    for (const char* kind : scheduletext::kKinds)
        m_type.AddString(kind);
    ShowForm(ScheduleForm::Of(m_schedule, m_schedule.GetType()));
    return TRUE;
}

BOOL CDlgSchedule::Create(CWnd* pParent) {
    if (!CDialog::Create(IDD, pParent))
        return FALSE;
    // The dialog is created as a window of its own and then made a child: first the style, then
    // the Qt parent, so that it sits inside the parent dialog.
    ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    if (pParent != nullptr && pParent->GetWidget() != nullptr)
        GetWidget()->setParent(pParent->GetWidget(), Qt::Widget);
    return TRUE;
}

// May be called before the window exists; the schedule is then only kept, and OnInitDialog shows
// it.
void CDlgSchedule::SetVal(const QVSchedule& schedule) {
    m_schedule = schedule;
    if (m_hWnd != nullptr)
        ShowForm(ScheduleForm::Of(m_schedule, m_schedule.GetType()));
}

ScheduleForm CDlgSchedule::ReadForm() const {
    if (m_hWnd == nullptr)
        return ScheduleForm::Of(m_schedule, m_schedule.GetType());
    ScheduleForm form;
    // Takes the kind whose day and time are on show, not the combo's selection. In OnTypeChange
    // the combo already has the new kind while the other fields still hold the old one's values.
    form.type = m_shownType;
    form.dayIndex = m_day.GetCurSel();
    form.time = m_time.GetWindowText().GetString();
    return form;
}

void CDlgSchedule::ShowForm(const ScheduleForm& form) {
    m_shownType = form.type;
    m_type.SetCurSel(form.type);
    // The choices depend on the kind, so the list is refilled before a day is selected in it.
    m_day.ResetContent();
    for (const std::string& day : ScheduleForm::DayChoices(form.type))
        m_day.AddString(day.c_str());
    m_day.SetCurSel(HasDay(form.type) ? form.dayIndex : -1);
    m_day.EnableWindow(HasDay(form.type));
    m_dayLabel.EnableWindow(HasDay(form.type));
    m_time.SetWindowText(form.time.c_str());
    m_time.EnableWindow(form.type != QVSchedule::None);
    m_timeLabel.EnableWindow(form.type != QVSchedule::None);
}

void CDlgSchedule::OnTypeChange() {
    // What was entered for the kind left stays with it, when it is valid.
    ReadForm().ApplyTo(m_schedule);
    const int type = m_type.GetCurSel();
    if (type < 0 || type >= QVSchedule::kTypeCount)
        return;
    // m_schedule does not take the new kind yet. After a change from Daily to Weekly it still says
    // Daily, until ReadForm and ApplyTo run again at the next change or in GetVal.
    ShowForm(ScheduleForm::Of(m_schedule, type));
}

bool CDlgSchedule::GetVal(QVSchedule& schedule) const {
    // Starts from the stored schedule, so the days and times entered for the other kinds are
    // returned too.
    QVSchedule result = m_schedule;
    if (!ReadForm().ApplyTo(result)) {
        AfxMessageBox(scheduletext::kBadTime, MB_OK | MB_ICONWARNING);
        return false;
    }
    schedule = result;
    return true;
}

} // namespace mapupdate
