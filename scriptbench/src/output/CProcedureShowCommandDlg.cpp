// The show-command list of a task result. The outputs of an imported result
// reach the baseline only after the engineer's yes; a clipboard that did not
// take the list is reported as such.
#include "scriptbench/CProcedureShowCommandDlg.h"

#include "scriptbench/CMessageRecordItemCheck.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/ShowCommandResults.h"

#include "canvas/CSymbolManager.h"
#include "corelib/QVDeviceFactory.h"
#include "dataport/QVDataFolderManager.h"
#include "mfc/CMenu.h"
#include "taskcore/PESTaskResult.h"

#include <QIcon>
#include <QPixmap>
#include <QProgressDialog>
#include <QWidget>

namespace scriptbench {

namespace {
const char* const kCheckFirst = "Please check items first.";
const char* const kSubmitted = "Submit Data to Baseline completely.";
const char* const kImportedQuestion =
    "These outputs come from an imported result file, not from a run in this workspace. Write them into "
    "the baseline data folder?";
constexpr UINT kMenuFlags = 0x182;
constexpr RECT kPlaceholder{10, 40, 630, 350};

// Used for the cells and for the group captions alike, so both show the same text for a sub type.
std::string SubTypeName(int subtype) {
    return QVDeviceFactory::Instance()->GetSubTypeName(subtype);
}

// The symbol the map draws a device type with, 16 pixels.
QIcon DeviceIcon(int type) {
    // Tries the registered symbol id, then the main type, then the default symbol. A type without
    // a register goes straight to the default, so there is a picture for each type and the image
    // list has no gaps.
    const canvas::CSymbolManager& symbols = canvas::CSymbolManager::Instance();
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    const canvas::CSymbol* symbol = reg ? symbols.FindASymbol(reg->GetSymbolID()) : nullptr;
    if (!symbol && reg)
        symbol = symbols.FindASymbol(reg->GetMainType());
    return QIcon(QPixmap::fromImage((symbol ? *symbol : symbols.GetSymbolOrDefault(0)).Picture(16)));
}
} // namespace

// SetResult reads the show commands of both runs into two sets, and List turns one of them into
// report rows whose hostname items point back into that set. Submit and Copy collect the ticked
// rows through these pointers, and the group captions are made from them too. Close has no entry
// here because its id is IDCANCEL, which the dialog class handles itself.
BEGIN_MESSAGE_MAP(CProcedureShowCommandDlg, CDialog)
ON_BN_CLICKED(IDC_FIRST_TIME, &CProcedureShowCommandDlg::OnFirstTime)
ON_BN_CLICKED(IDC_SECOND_TIME, &CProcedureShowCommandDlg::OnSecondTime)
ON_BN_CLICKED(IDC_SUBMIT, &CProcedureShowCommandDlg::OnSubmit)
ON_BN_CLICKED(IDC_COPY, &CProcedureShowCommandDlg::OnCopy)
ON_NOTIFY(XTP_NM_REPORT_GETGROUPROWCAPTION, IDC_REPORT, &CProcedureShowCommandDlg::OnGroupCaption)
ON_NOTIFY(XTP_NM_REPORT_HEADER_RCLICK, IDC_REPORT, &CProcedureShowCommandDlg::OnHeaderRightClick)
END_MESSAGE_MAP()

CProcedureShowCommandDlg::CProcedureShowCommandDlg(CWnd* parent) : CDialog(kIddShowCommand, parent) {}

void CProcedureShowCommandDlg::BuildLayout() {
    SetWindowText("Dialog");
    SetDialogSize(640, 400);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_folderLabel.Create("Result Folder:", child, RECT{10, 12, 110, 30}, this, IDC_FOLDER_LABEL);
    m_firstTime.Create("First Time", child | BS_AUTORADIOBUTTON, RECT{115, 10, 215, 30}, this,
                       IDC_FIRST_TIME);
    m_secondTime.Create("Second Time", child | BS_AUTORADIOBUTTON, RECT{220, 10, 330, 30}, this,
                        IDC_SECOND_TIME);
    m_placeholder.Create("", WS_CHILD, kPlaceholder, this, IDC_PLACEHOLDER);
    m_submit.Create("Submit Data to Baseline", child, RECT{10, 362, 190, 390}, this, IDC_SUBMIT);
    m_copy.Create("Copy Show Command List", child, RECT{195, 362, 375, 390}, this, IDC_COPY);
    m_close.Create("Close", child, RECT{540, 362, 630, 390}, this, IDCANCEL);
}

// A result handed over before the window existed was only stored, so SetResult is called again at
// the end, once the report and its columns can take rows.
BOOL CProcedureShowCommandDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The report lies exactly over the placeholder, which stays hidden.
    m_placeholder.ShowWindow(SW_HIDE);
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, kPlaceholder, this, IDC_REPORT);
    m_report.GetReportHeader()->AllowColumnRemove(FALSE);
    m_deviceImages.Create(16, 16, 0, 0, 0);
    QVDeviceFactory* types = QVDeviceFactory::Instance();
    // The images follow the order of the type index, since the group rows choose their icon by its
    // position in this list. Leaving one out would shift the icons of all later types.
    for (int i = 0; i < types->GetTypeCount(); ++i)
        m_deviceImages.Add(DeviceIcon(types->GetDeviceTypeByIndex(i)));
    m_report.SetImageList(&m_deviceImages);
    m_report.ShadeGroupHeadings(TRUE);
    m_report.SetGridStyle(TRUE, xtpReportGridNoLines);
    m_report.SetGridStyle(FALSE, xtpReportGridNoLines);
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"Hostname", 100},
                   {"Device Type", 100},
                   {"Show Command", 100},
                   {"Data Retrieved", 80},
                   {"Select", 40}};
    // The running index becomes the column's item index. It has to agree with the kCol constants
    // and with the order in which List adds the items to a record.
    int index = 0;
    for (const auto& c : columns)
        m_report.AddColumn(new CXTPReportColumn(index++, c.caption, c.width, TRUE, XTP_REPORT_NOICON, TRUE));
    // The list opens grouped by device type; GroupBy replaces this when the user picks another
    // column.
    m_report.GetColumns()->GetGroupsOrder()->Add(m_report.GetColumns()->GetAt(kColDeviceType));
    m_firstTime.SetCheck(1);
    SetResult(m_result);
    return TRUE;
}

// May be called before the window exists, when it only keeps the pointer, or later to change the
// result shown. A null result leaves an empty list.
void CProcedureShowCommandDlg::SetResult(PESTaskResult* result) {
    m_result = result;
    if (!GetSafeHwnd())
        return;
    // The rows hold pointers into m_first and m_second, so they have to go before the sets are
    // cleared.
    m_report.ResetContent();
    m_first.clear();
    m_second.clear();
    if (!m_result) {
        m_report.Populate();
        return;
    }
    std::string second;
    bool live = false;
    // With a single run there is nothing to choose between, and both radio buttons are hidden.
    const bool twice = m_result->GetSecondDataFolder(second, live);
    m_firstTime.ShowWindow(twice ? SW_SHOW : SW_HIDE);
    m_secondTime.ShowWindow(twice ? SW_SHOW : SW_HIDE);
    // The logs are read while the engine is kept from changing them.
    m_result->GetReadWriteSync().LockRead();
    // The entities are held by value in this dialog's own sets, so the lock is needed for this
    // call only and the list can be used after it is released.
    m_result->GetShowCommandResult(m_first, m_second);
    m_result->GetReadWriteSync().UnloadRead();
    m_firstRun = true;
    m_firstTime.SetCheck(1);
    m_secondTime.SetCheck(0);
    List(m_first);
}

// Pass only m_first or m_second: the rows keep addresses of the set's elements, and a temporary
// set would leave them dangling. Each call builds new records with new check items, so ticks do
// not survive a change between the runs.
void CProcedureShowCommandDlg::List(const std::set<PESCommandEntity>& entities) {
    m_report.ResetContent(FALSE);
    for (const PESCommandEntity& e : entities) {
        auto* record = new CXTPReportRecord;
        CXTPReportRecordItem* host = record->AddItem(new CXTPReportRecordItemText(e.device.c_str()));
        // This relies on the loop variable being a reference to the element itself. Elements of a
        // std::set stay at their address until they are erased.
        host->SetItemData(reinterpret_cast<DWORD_PTR>(&e));
        record->AddItem(new CXTPReportRecordItemText(SubTypeName(e.subtype).c_str()));
        record->AddItem(new CXTPReportRecordItemText(e.command.c_str()));
        record->AddItem(new CXTPReportRecordItemText(FormatRetrieved(e.time).c_str()));
        record->AddItem(new CMessageRecordItemCheck);
        m_report.AddRecord(record);
    }
    m_report.Populate();
}

// Gives null for a missing record or hostname item, so callers can pass on whatever a row returns.
const PESCommandEntity* CProcedureShowCommandDlg::EntityOf(const CXTPReportRecord* record) {
    const CXTPReportRecordItem* host = record ? record->GetItem(kColHostname) : nullptr;
    return host ? reinterpret_cast<const PESCommandEntity*>(host->GetItemData()) : nullptr;
}

// Returns copies, which stay valid if the list is filled again. It goes through the records and
// not the visible rows, so grouping does not affect the outcome. Only the run now listed is
// covered.
std::vector<PESCommandEntity> CProcedureShowCommandDlg::CheckedEntities() const {
    std::vector<PESCommandEntity> checked;
    // The report's getters are not const; the cast is for reading only and nothing is changed
    // through it.
    auto& records = const_cast<CXTPReportControl&>(m_report);
    for (int i = 0; i < records.GetRecords()->GetCount(); ++i) {
        const CXTPReportRecord* record = records.GetRecords()->GetAt(i);
        const CXTPReportRecordItem* tick = record->GetItem(kColSelect);
        const PESCommandEntity* entity = EntityOf(record);
        if (tick && tick->IsChecked() && entity)
            checked.push_back(*entity);
    }
    return checked;
}

void CProcedureShowCommandDlg::GroupBy(int column) {
    CXTPReportColumn* c = m_report.GetColumns()->GetAt(column);
    if (!c)
        return;
    // Cleared first so that there is exactly one group level. OnGroupCaption looks only at the
    // first entry of the group order.
    m_report.GetColumns()->GetGroupsOrder()->Clear();
    m_report.GetColumns()->GetGroupsOrder()->Add(c);
    m_report.Populate();
}

// Listing the set again also drops the ticks made for the other run, so a later submit or copy
// cannot mix the two.
void CProcedureShowCommandDlg::OnFirstTime() {
    m_firstRun = true;
    List(m_first);
}

void CProcedureShowCommandDlg::OnSecondTime() {
    m_firstRun = false;
    List(m_second);
}

void CProcedureShowCommandDlg::Inform(const char* text, UINT icon) {
    MessageBox(text, "Show Commands", MB_OK | icon);
}

// The checks run from cheap to costly: ticked rows, then a baseline folder and a result, then the
// question for an imported result. Nothing is written before all of them have passed.
void CProcedureShowCommandDlg::OnSubmit() {
    const std::vector<PESCommandEntity> checked = CheckedEntities();
    if (checked.empty()) {
        Inform(kCheckFirst, MB_ICONINFORMATION);
        return;
    }
    QVDataFolder* baseline = QVDataFolderManager::Instance()->GetBaselineDataFolder();
    if (!baseline || !m_result)
        return;
    // An archive's outputs are someone else's: the baseline takes them only
    // when the engineer says so.
    if (IsImportedResult(m_result->GetResultPath()) &&
        MessageBox(kImportedQuestion, "Show Commands", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QProgressDialog progress("", "Cancel", 0, static_cast<int>(checked.size()), GetWidget());
    progress.setWindowTitle("Submit data to Baseline");
    progress.setWindowModality(Qt::WindowModal);
    // Without this, Qt holds the progress dialog back for a while, and a short submission would
    // show none.
    progress.setMinimumDuration(0);
    progress.show();
    const SubmitOutcome outcome =
        SubmitToDataFolder(checked, m_result->GetResultPath(), *baseline, [&progress](int ordinal) {
            if (progress.wasCanceled())
                return false;
            // On a modal progress dialog setValue also handles waiting events. That is how a click
            // on Cancel gets through during the loop; wasCanceled sees it at the next call.
            progress.setValue(ordinal);
            return true;
        });
    progress.close();
    // One failed output is enough to replace the success message. With 3 ticked and 1 failed, the
    // text begins "1 of the checked outputs could not be".
    if (outcome.failed > 0) {
        const std::string text = std::to_string(outcome.failed) + " of the checked outputs could not be " +
                                 "written into the baseline data folder " + baseline->GetPath() + ".";
        Inform(text.c_str(), MB_ICONWARNING);
        return;
    }
    Inform(kSubmitted, MB_ICONINFORMATION);
}

void CProcedureShowCommandDlg::OnCopy() {
    const std::vector<PESCommandEntity> checked = CheckedEntities();
    if (checked.empty()) {
        Inform(kCheckFirst, MB_ICONINFORMATION);
        return;
    }
    // The message comes with the outcome in both cases; only the icon depends on whether the
    // clipboard took the list.
    const CopyOutcome outcome = CopyCommandList(checked, m_clipboard);
    Inform(outcome.message, outcome.copied ? MB_ICONINFORMATION : MB_ICONWARNING);
}

// A group row carries no entity of its own, so its caption is taken from a row below it. Any row
// of the group will do, because its rows agree in the grouped column.
void CProcedureShowCommandDlg::OnGroupCaption(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTGROUPROWCAPTION*>(pNMHDR);
    CXTPReportColumn* group = m_report.GetColumns()->GetGroupsOrder()->GetAt(0);
    if (!nm->pRow || !group)
        return;
    const PESCommandEntity* entity = nullptr;
    CXTPReportRows* rows = m_report.GetRows();
    // Stops at the first row under this group that leads to an entity. If none is found, the
    // caption the report made itself stays.
    for (int i = 0; i < rows->GetCount() && !entity; ++i)
        if (rows->GetAt(i)->GetParentRow() == nm->pRow)
            entity = EntityOf(rows->GetAt(i)->GetRecord());
    if (!entity)
        return;
    // The icon comes from the device of the row that was found, whichever column the list is
    // grouped by.
    nm->nIcon = QVDeviceFactory::Instance()->GetIndexOfDeviceSubType(entity->subtype);
    switch (group->GetItemIndex()) {
    case kColHostname:
        nm->strCaption = entity->device.c_str();
        break;
    case kColDeviceType:
        nm->strCaption = SubTypeName(entity->subtype).c_str();
        break;
    case kColCommand:
        nm->strCaption = entity->command.c_str();
        break;
    case kColRetrieved:
        nm->strCaption = FormatRetrieved(entity->time).c_str();
        break;
    default:
        return; // the check column's groups keep their captions
    }
    // Reached only when a caption was set above; on the early returns the result is left as it
    // came in.
    if (pResult)
        *pResult = 1;
}

// The check column offers no menu, as its items carry ticks and no field worth grouping by.
void CProcedureShowCommandDlg::OnHeaderRightClick(NMHDR* pNMHDR, LRESULT*) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    if (!nm->pColumn || nm->pColumn->GetItemIndex() == kColSelect)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdGroupByField, "Group by this field");
    // The menu's return value is taken as the chosen command, so the grouping changes only when
    // the entry was picked and stays as it is when the menu is dismissed.
    if (menu.TrackPopupMenu(kMenuFlags, nm->pt.x, nm->pt.y, this) == static_cast<BOOL>(kCmdGroupByField))
        GroupBy(nm->pColumn->GetItemIndex());
}

} // namespace scriptbench
