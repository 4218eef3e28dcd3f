// The design-map document template and the map centre's way to open and
// create maps through it.
#include "maps/MapTemplates.h"

#include "maps/CChildFrame.h"
#include "maps/CExcelTabView.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"

#include "canvas/CanvasIds.h"
#include "chartroom/ChartroomCenter.h"

#include "corelib/QVFileSystem.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CWinApp.h"

namespace maps {

namespace {

// Registers the map document template with the application and hands the chartroom two callbacks:
// one opens a file, the other creates a new map. Both end here, where the document's first view is
// taken and, if it is a tab view, its active page window. A missing document, a document without
// views or a view of another class gives null.
CTopologyBaseView* PageViewOf(CDocument* doc) {
    if (!doc || doc->Views().empty())
        return nullptr;
    if (auto* tabs = dynamic_cast<CExcelTabView*>(doc->Views().front()))
        return dynamic_cast<CTopologyBaseView*>(tabs->GetActivePageWindow());
    return dynamic_cast<CTopologyBaseView*>(doc->Views().front());
}

} // namespace

CMultiDocTemplate* RegisterMapTemplates(CWinApp& app) {
    auto* tmpl = new CMultiDocTemplate(kDesignMapResource, RUNTIME_CLASS(CTopologyDoc),
                                       RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CExcelTabView));
    tmpl->SetDocStrings("\nMap\nMap\nMap Files (*.map)\n.map;.dgraph;.l2map\nQuorvaneKe.Map\nMap");
    app.AddDocTemplate(tmpl);

    // The callbacks keep this pointer and the template's after the function has returned, so both
    // must live as long as the callbacks can be called.
    CWinApp* pApp = &app;
    ChartroomCenter::Instance()->SetMapOpeners(
        [pApp](const std::filesystem::path& file) -> CTopologyBaseView* {
            return PageViewOf(pApp->OpenDocumentFile(file.string().c_str()));
        },
        [tmpl](int kind, int, int) -> CTopologyBaseView* {
            CDocument* doc = tmpl->OpenDocumentFile(nullptr);
            auto* mapDoc = dynamic_cast<CTopologyDoc*>(doc);
            if (!mapDoc)
                return nullptr;
            // Set before the map data is created below; a kind other than kMapL2 gives an L3 page.
            mapDoc->SetFirstPageType(kind == canvas::kMapL2 ? canvas::kMapL2 : canvas::kMapL3);
            // A new map lives in the temporary folder until it is saved
            // under a name of the user's.
            const auto package = QVFileSystem::GetTempFolder() / "maps" /
                                 (mapDoc->GetTitle().GetString() + std::string(".map"));
            // A document titled "Map1" gets the package maps/Map1.map under the temporary folder.
            // If creation fails, the document is closed again, so no half-made map stays open.
            if (!mapDoc->InitialCreateMapData(nullptr, package.string().c_str())) {
                mapDoc->OnCloseDocument();
                return nullptr;
            }
            return PageViewOf(mapDoc);
        });
    return tmpl;
}

} // namespace maps
