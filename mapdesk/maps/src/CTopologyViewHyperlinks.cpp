// Notes with a hyperlink on a map page: a click on one follows its link, a
// module asks the page to follow a link (message 0x4B2), and a module's
// record becomes a new note. HyperlinkAction decides what a link may open;
// this file carries it out through the modules and the desktop's opener.
#include "maps/CTopologyView.h"

#include "maps/HyperlinkAction.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "chartroom/MapOpContext.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "win32/MessageBox.h"

#include <QString>

namespace {

// The link text as the note shows it: blue and underlined.
std::string LinkHtml(const std::string& text) {
    return "<p><span style=\"color:#0000ff; text-decoration:underline;\">" +
           QString::fromStdString(text).toHtmlEscaped().toStdString() + "</span></p>";
}

} // namespace

void CTopologyView::FollowHyperlink(canvas::CCompRichTextHyperlink* note) {
    if (!note || !m_pNetMap)
        return;
    canvas::HyperlinkParams params;
    int kind = maps::kLinkNone;
    std::string text;
    note->GetLinkFunPara(params, kind, text);
    if (kind == maps::kLinkNone)
        return;
    if (kind == maps::kLinkShowCommand) {
        CarryOutHyperlink(maps::HyperlinkAction::ForShowCommand(m_pNetMap->GetFullName(),
                                                                note->GetDataFolder(), note->GetDevice(),
                                                                note->GetShowCommand(), note->GetExecTime()));
        return;
    }
    RunHyperlinkAction(params, kind, text);
}

void CTopologyView::RunHyperlinkAction(const canvas::HyperlinkParams& params, int kind, const std::string&) {
    if (!m_pNetMap)
        return;
    CarryOutHyperlink(maps::HyperlinkAction::For(params, kind, m_pNetMap->GetFullName()));
}

void CTopologyView::CarryOutHyperlink(const maps::HyperlinkStep& step) {
    using Step = maps::HyperlinkStep;
    switch (step.kind) {
    case Step::Nothing:
        return;
    case Step::ShowCommandResult:
        ShowcmdpanelCenter::Instance()->ShowCommandResult(this, step.target, step.device, step.command,
                                                          step.time);
        return;
    case Step::OneIpTable:
        BridgeviewCenter::Instance()->ShowOneIpTable(step.target, kOneIpTableType);
        return;
    case Step::Open:
        // The desktop's opener gets the address or the file as its one
        // argument; it tells why it could not open it.
        if (!QVFileSystem::ShellOpen(step.target, 0, 1))
            ::MessageBox(nullptr, QVLastError::Instance()->GetLastErrorText().c_str(),
                         maps::HyperlinkAction::kBoxTitle, MB_OK | MB_ICONINFORMATION);
        return;
    case Step::Refuse:
        ::MessageBox(nullptr, step.refusal.c_str(), maps::HyperlinkAction::kBoxTitle,
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
}

LRESULT CTopologyView::OnHyperlinkRequest(WPARAM, LPARAM lParam) {
    const auto* payload =
        PeekFramePayload<maps::HyperlinkRequestPayload>(static_cast<uintptr_t>(lParam), kMsgHyperlinkRequest);
    if (!payload || payload->value.kind == maps::kLinkNone)
        return 0;
    // The record stays the sender's: what the link needs is copied first.
    const maps::HyperlinkRequest request = payload->value;
    RunHyperlinkAction(request.params, request.kind, request.text);
    return 1;
}

bool CTopologyView::AddDMemoWithHyperlink(const maps::HyperlinkNoteRecord* record) {
    if (!record)
        return true;
    if (!m_pNetMap || record->mapFile != m_pNetMap->GetFullName().string())
        return false;
    auto note = std::make_unique<canvas::CCompRichTextHyperlink>();
    note->SetRect(QRect(70, 50, 300, 40));
    note->SetRichText(LinkHtml(record->text));
    note->SetLinkFunPara(record->params, record->kind, record->text);
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    if (!canvas::AddComponentAsStep(*m_pNetMap, std::move(note), *bundle))
        return false;
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    Invalidate(FALSE);
    return true;
}

bool CTopologyView::FollowClickedHyperlink(CPoint point) {
    MapOpContext context{};
    if (!m_pNetMap || !GetMapOpContext(&context) || m_editCtrl.IsBusy())
        return false;
    auto* note = dynamic_cast<canvas::CCompRichTextHyperlink*>(HitTest(point));
    if (!note)
        return false;
    FollowHyperlink(note);
    return true;
}
