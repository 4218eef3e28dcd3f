// The base view's own map commands that no program target takes: the text
// tool, the picture export and the highlight of routing-protocol devices.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "chartroom/MapHighlights.h"
#include "dataport/QVDataFolderManager.h"

#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"

#include <QFileInfo>
#include <QImage>

namespace {
constexpr const char* kReadOnly = "The current D-graph is read only.";
// Pairs of a label and its patterns, separated by bars; the double bar ends the list.
constexpr const char* kPictureFilter =
    "PNG Picture (*.png)|*.png|JPEG Picture (*.jpg)|*.jpg;*.jpeg|Bitmap Picture (*.bmp)|*.bmp||";
constexpr const char* kExportFailed = "The map picture could not be written to \"%s\".";
} // namespace

// Returns how many device names have a routing protocol in their stored configuration. A device
// whose configuration cannot be read is left out. Without a data folder the list stays empty, yet
// the old highlights are still cleared and the result is 0.
int CTopologyBaseView::OnHighlightBothProtocol() {
    if (!m_pNetMap)
        return 0;
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    QVDataFolder* data = folders ? folders->GetConfigDataFolder() : nullptr;
    std::vector<std::string> names;
    GetMapDeviceNames(names);
    std::vector<std::string> routing;
    for (const std::string& name : names) {
        std::string config;
        if (data && data->ReadTable(name, DeviceTable::Config, config) &&
            !chartroom::RoutingProtocolsOfConfig(config).empty())
            routing.push_back(name);
    }
    ClearAllHighlight();
    HighlightDevices(routing, true);
    return static_cast<int>(routing.size());
}

void CTopologyBaseView::OnDrawText() {
    if (!m_pNetMap)
        return;
    // The user is told why nothing happens, and the tool is left as it was.
    if (m_editCtrl.IsReadOnly()) {
        AfxMessageBox(kReadOnly, MB_OK);
        return;
    }
    SetDrawToolType(0, true);
    m_editCtrl.StartDrawing(canvas::kTypeText);
}

void CTopologyBaseView::OnUpdateDrawText(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    pCmdUI->Enable(m_pNetMap != nullptr);
    // The button shows as pressed only while an object is being placed, no symbol is active and
    // the kind to place is text.
    pCmdUI->SetCheck(m_editCtrl.GetType() == canvas::kEditPlacing && m_editCtrl.GetActiveSymbol() == 0 &&
                             m_editCtrl.GetSubType() == canvas::kTypeText
                         ? 1
                         : 0);
}

// Only a text opens the in-place editor; for another object, or none, the cast gives null and
// nothing follows.
void CTopologyBaseView::EditJustPlacedText() {
    if (auto* text = dynamic_cast<canvas::CCompText*>(m_editCtrl.TakeJustPlaced()))
        StartTextEditing(text);
}

// The suffix picks the format, whatever its case: "Map.JPEG" is written as JPG. An unknown or
// missing suffix gives PNG data under the name as it stands, so "map.gif" would hold a PNG.
// Returns false without a map or a path, or when saving fails.
bool CTopologyBaseView::ExportPicture(const std::string& path) const {
    if (!m_pNetMap || path.empty())
        return false;
    const QString file = QString::fromStdString(path);
    const QString ext = QFileInfo(file).suffix().toLower();
    const char* format = ext == "jpg" || ext == "jpeg" ? "JPG" : ext == "bmp" ? "BMP" : "PNG";
    return canvas::MapRenderer::PagePicture(*m_pNetMap).save(file, format);
}

void CTopologyBaseView::OnExportPicture() {
    if (!m_pNetMap)
        return;
    // The dialog proposes the map's name with ".png", adds that extension if none is typed and
    // asks before overwriting a file.
    CFileDialog dialog(FALSE, "png", (m_pNetMap->GetName() + ".png").c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPictureFilter, this);
    dialog.SetTitle("Export Map Picture");
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName().GetString();
    // The message names the chosen path, so the user can see which target failed.
    if (!ExportPicture(path)) {
        CString text;
        text.Format(kExportFailed, path.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
}

void CTopologyBaseView::OnUpdateExportPicture(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(m_pNetMap != nullptr);
}
