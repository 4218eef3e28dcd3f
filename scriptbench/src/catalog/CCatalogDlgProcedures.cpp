// The catalog pane's commands on one procedure that reach other studio
// windows: its properties rebuilt into the open script (or put into the open
// group), a copy under a new name, and its note.
#include "scriptbench/CCatalogDlg.h"

#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDlgDefineProcedure.h"
#include "scriptbench/CFlowChartView.h"
#include "scriptbench/CProcGroupDoc.h"
#include "scriptbench/CTSDetailDlg.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/QVGuid2.h"
#include "corelib/QVLastError.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"
#include "win32/MessageBox.h"

#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace scriptbench {

// Runs the catalog pane's commands on a tree item, whose entry gives the procedure's location; an
// item without an entry is a catalog and is mostly ignored. The property commands read the open
// document first and the file second, run the modal CDlgDefineProcedure, then find or open the
// document and change it there, marked modified but unsaved. Save as works on the files through
// the location. Notes go to one of two windows from ScriptbenchCenter: a popup that follows the
// selection, or the note dialog that OpenProcedureNote brings to the front.
void CCatalogDlg::EditProperties(HTREEITEM item) {
    const ProcedureEntry* entry = m_tree.EntryOf(item);
    if (!entry)
        return;
    if (entry->location.GetType() == enumQVPESTypeComponent) {
        EditGroupProperties(item);
        return;
    }
    // A copy, so the later lookups and the dialog do not depend on the tree's entry while the
    // modal dialog runs.
    QVPESLocation location = entry->location;
    StudioDocManager* docs = StudioDocManager::Instance();
    // The text of the open document, else of the file.
    std::string text;
    if (auto* view = dynamic_cast<CDPEView*>(docs->FindViewByLocation(&location))) {
        text = view->GetEditor().GetText();
    } else {
        std::ifstream in(location.GetFilePath(), std::ios::binary);
        if (!in) {
            MessageBox("Failed to load procedure", "Procedure", MB_OK);
            return;
        }
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    // The parsed script only fills the dialog's fields. It must outlive DoModal, because the
    // dialog keeps a pointer to it.
    QVPESSingle parsed;
    parsed.ParserFromScript(text);
    CDlgDefineProcedure dlg(0, this, CDlgDefineProcedure::kProperties);
    dlg.SetProcedure(location, &parsed);
    if (dlg.DoModal() != IDOK)
        return;
    std::unique_ptr<QVPESBase> result(dlg.TakeResult());
    auto* single = dynamic_cast<QVPESSingle*>(result.get());
    std::string script;
    // The dialog's result carries just the description, inputs and tag, so the full text read
    // above is passed along for the rest of the script. On failure the open editor has not been
    // touched yet.
    if (!single || !single->ScriptFromProperty(script, text)) {
        MessageBox(
            ("The procedure's script could not be rebuilt: " + QVLastError::Instance()->GetLastErrorText())
                .c_str(),
            "Procedure", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Looked up afresh after the dialog: the text may have come from the file with no view open.
    // If there is still no view after opening the procedure, the change is dropped.
    auto* view = dynamic_cast<CDPEView*>(docs->FindViewByLocation(&location));
    if (!view) {
        ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
        view = dynamic_cast<CDPEView*>(docs->FindViewByLocation(&location));
    }
    if (!view)
        return;
    // Nothing is saved here: the engineer saves the script in the studio.
    view->GetEditor().SetText(script);
    view->GetDocument()->SetModifiedFlag(TRUE);
}

namespace {
// Returns null when the group is not open in a flow chart view, which the callers take as the sign
// to read the file or to open the group. The document belongs to its view, not to the caller.
CProcGroupDoc* OpenGroupDocument(QVPESLocation& location) {
    auto* view = dynamic_cast<CFlowChartView*>(StudioDocManager::Instance()->FindViewByLocation(&location));
    return view ? view->GetDocument() : nullptr;
}
} // namespace

// A group's description, tag and inputs live in its group file: the dialog
// shows those of the open group (else of the file) and what the engineer
// enters goes into the open group, to be saved with it.
void CCatalogDlg::EditGroupProperties(HTREEITEM item) {
    // EditProperties has already checked that the item has an entry, so this must not be called
    // for a catalog item.
    QVPESLocation location = m_tree.EntryOf(item)->location;
    std::unique_ptr<QVPESBase> loaded;
    const QVPESBase* shown = nullptr;
    // A document without a group counts as not open here, and the file is loaded instead. Only the
    // loaded copy is owned by this method; the open group stays with its document.
    if (CProcGroupDoc* doc = OpenGroupDocument(location); doc && doc->Group()) {
        shown = doc->Group();
    } else {
        loaded = LoadProcedureDocument(location);
        shown = loaded.get();
    }
    if (!shown) {
        MessageBox("Failed to load procedure", "Procedure", MB_OK);
        return;
    }
    CDlgDefineProcedure dlg(1, this, CDlgDefineProcedure::kProperties);
    dlg.SetProcedure(location, shown);
    if (dlg.DoModal() != IDOK)
        return;
    std::unique_ptr<QVPESBase> result(dlg.TakeResult());
    if (!result)
        return;
    // Asked again after the dialog, since the properties may have come from the file. The group is
    // then opened, so that the new values have a document to go into.
    CProcGroupDoc* doc = OpenGroupDocument(location);
    if (!doc) {
        ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
        doc = OpenGroupDocument(location);
    }
    if (!doc || !doc->Group())
        return;
    // Three properties are copied one by one instead of replacing the group: the result is a bare
    // QVPESComponent made by the dialog, and the open group's other contents must survive.
    doc->Group()->SetDesc(result->GetDesc());
    doc->Group()->SetTag(result->GetTag());
    doc->Group()->SetInputs(result->GetInputs());
    doc->SetModifiedFlag(TRUE);
}

void CCatalogDlg::ShowNote(HTREEITEM item) {
    if (const ProcedureEntry* entry = m_tree.EntryOf(item))
        OpenProcedureNote(entry->location);
}

void CCatalogDlg::SaveProcedureAs(HTREEITEM item) {
    const ProcedureEntry* entry = m_tree.EntryOf(item);
    if (!entry)
        return;
    QVPESLocation location = entry->location;
    // The dialog's type is 0 for a single procedure and 1 for anything else, which is treated as a
    // group.
    CDlgDefineProcedure dlg(location.GetType() == enumQVPESTypeProcedure ? 0 : 1, this,
                            CDlgDefineProcedure::kSaveAs);
    // With no document given, the dialog loads the properties from the file at this location.
    dlg.SetProcedure(location, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    std::unique_ptr<QVPESBase> result(dlg.TakeResult());
    // The source location does the copying. In Save as mode the dialog has already refused a
    // target whose file exists.
    if (result && !location.SaveAs(dlg.GetLocation()))
        MessageBox(
            ("The procedure could not be copied: " + QVLastError::Instance()->GetLastErrorText()).c_str(),
            "Procedure", MB_OK | MB_ICONEXCLAMATION);
}

void CCatalogDlg::HideNotePopup() {
    if (CWnd* popup = ScriptbenchCenter::Instance()->GetNoteDialogEx(this); popup && popup->GetSafeHwnd())
        popup->ShowWindow(SW_HIDE);
}

void CCatalogDlg::OnSelectionChanged(HTREEITEM item) {
    const ProcedureEntry* entry = m_tree.EntryOf(item);
    // Without an item there is no selection, and the popup stays as it is; only an item that has
    // no entry hides it.
    if (!entry) {
        // A catalog: any note shown goes away.
        if (item)
            HideNotePopup();
        return;
    }
    auto* popup = dynamic_cast<CTSDetailDlg*>(ScriptbenchCenter::Instance()->GetNoteDialogEx(this));
    if (!popup)
        return;
    const QVPESLocation& location = entry->location;
    const std::string path = location.GetDocFilePath();
    std::error_code ec;
    // The error code overload does not throw, so a path that cannot be checked counts as having no
    // note.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        popup->ShowWindow(SW_HIDE);
        return;
    }
    popup->OpenNote(path, true);
    popup->SetNoteTitle(("Note of Procedure " + location.GetName().GetName()).c_str());
    // A pinned popup changes its note but keeps its place on the screen.
    if (!popup->IsPinned()) {
        // Below and right of the item.
        QTreeWidget* tree = Tree();
        // The rectangle is in viewport coordinates, so it is the viewport, not the tree, that must
        // map it. A corner at (120, 40) in a viewport whose origin is at (300, 200) on screen
        // moves the popup to (420, 240).
        const QRect rect = tree->visualItemRect(CTreeCtrl::ItemOf(item));
        popup->GetWidget()->move(tree->viewport()->mapToGlobal(rect.bottomRight()));
    }
    popup->ShowWindow(SW_SHOW);
}

// Returns true only when the dialog shows this procedure's note. A location without a note path,
// or a missing note dialog, gives false with nothing shown.
bool OpenProcedureNote(const QVPESLocation& location) {
    ScriptbenchCenter* centre = ScriptbenchCenter::Instance();
    auto* note = dynamic_cast<CTSDetailDlg*>(centre->GetNoteDialog(centre->GetStudioFrame(nullptr)));
    const std::string path = location.GetDocFilePath();
    if (!note || path.empty())
        return false;
    // Paths differing only in case count as the same file, so a note already held is brought
    // forward without being loaded again.
    if (QString::fromStdString(note->GetFilePath())
            .compare(QString::fromStdString(path), Qt::CaseInsensitive) != 0) {
        if (!note->OpenNote(path, true)) {
            // The note it keeps (the engineer cancelled, or it could not be
            // saved) stays in front of them rather than hidden.
            note->ShowWindow(SW_SHOW);
            return false;
        }
        note->SetNoteTitle(location.GetName().GetName().c_str());
    }
    note->ShowWindow(SW_SHOW);
    if (QWidget* w = note->GetWidget()) {
        w->raise();
        w->activateWindow();
    }
    return true;
}

} // namespace scriptbench
