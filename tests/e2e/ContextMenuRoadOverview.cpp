// The overview map's own menu, as the engineer makes the map: its copies to
// an image and to a folder, and its properties in the property pane.
#include "ContextMenuRoad.h"

#include "shell/CDlgChooseDevices.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "canvas/MapRenderer.h"
#include "mfc/CFileDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// The overview map as the engineer makes it: the Map tab's Overview Map,
// then two workspace devices drawn onto it (Map Configuration Files with the
// device chooser answered), so that it has something to copy.
class OverviewMapRoadTest : public ContextMenuRoadTest {
protected:
    CTopologyView* MakeOverview() {
        Command(shell::ID_OVERVIEW_MAP);
        CTopologyView* view = frame->GetActiveMapView();
        EXPECT_NE(view, nullptr);
        if (!view || !view->IsOverviewSiteMap())
            return nullptr;
        answers->AnswerDialog("CDlgChooseDevices", [](win32::ModalContext& d) {
            auto* dialog = static_cast<CDlgChooseDevices*>(static_cast<CDialog*>(d.Object()));
            for (const char* device : {"HQ-CORE1", "HQ-CORE2"})
                dialog->Choose(device);
            d.Press(IDOK);
        });
        Command(shell::ID_MAP_CONFIGURATION_FILES);
        EXPECT_EQ(frame->GetActiveMapView(), view) << "drawn on the overview map";
        for (const char* device : {"HQ-CORE1", "HQ-CORE2"})
            EXPECT_NE(view->GetNetMap()->GetMapCompFinder().FindDevice(device), nullptr) << device;
        return view;
    }
    // Chooses the command from the overview map's own menu, opened on empty
    // space; false when no menu was shown.
    bool FromMenu(CTopologyView& view, int command) {
        const QPoint empty = EmptySpace(view);
        EXPECT_GE(empty.x(), 0);
        return empty.x() >= 0 && RightClick(view, empty, command);
    }
    // The folder chooser answered with folder, its caption kept.
    void PickFolder(const fs::path& folder, std::string* caption = nullptr) {
        answers->AnswerDialog("CFolderPickerDialog", [folder, caption](win32::ModalContext& d) {
            if (caption)
                *caption = d.Caption();
            d.SetItemText(CFileDialog::kFileNameId, folder.string());
            d.Press(IDOK);
        });
    }
};

// The page's devices of a copy written to a file, read back as a page.
std::set<std::string> DevicesOfPageFile(const fs::path& file) {
    CNetMap copy;
    std::set<std::string> names;
    if (!canvas::MapPageXml::ReadFile(file, copy, false))
        return names;
    for (const CCompDevice* device : copy.GetRealDevices())
        names.insert(device->GetName());
    return names;
}

} // namespace

// The overview map's menu on empty space, and its Copy Map to > Image: the
// clipboard holds the page's picture, its devices drawn where they stand.
TEST_F(OverviewMapRoadTest, CopyMapToImagePutsThePagesPictureOnTheClipboard) {
    CTopologyView* view = MakeOverview();
    ASSERT_NE(view, nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->clear();
    const std::size_t told = boxes.size();
    ASSERT_TRUE(FromMenu(*view, ID_COPY_MAP_IMAGE)) << "a menu is shown";
    EXPECT_EQ(shown.layout, (std::vector<std::string>{"Auto Link", "Auto Layout", "Copy Map to>", "  Folder",
                                                      "  Printer", "  Email", "  Image", "Properties..."}));
    const QImage picture = clipboard->image();
    ASSERT_FALSE(picture.isNull()) << "the clipboard holds a picture";
    const QSize page = view->GetNetMap()->GetNetMapSize();
    ASSERT_LE(std::max(page.width(), page.height()), canvas::MapRenderer::kMaxPictureSide);
    EXPECT_EQ(picture.size(), page) << "the whole page at zoom 1";
    // Not blank: each device's symbol is drawn at its place on the page.
    for (const char* name : {"HQ-CORE1", "HQ-CORE2"}) {
        const QRect symbol =
            view->GetNetMap()->GetMapCompFinder().FindDevice(name)->GetRect() & picture.rect();
        int inked = 0;
        for (int y = symbol.top(); y <= symbol.bottom(); ++y)
            for (int x = symbol.left(); x <= symbol.right(); ++x)
                inked += picture.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        EXPECT_GT(inked, symbol.width() * symbol.height() / 20) << name << " is drawn";
    }
    EXPECT_EQ(boxes.size(), told) << "no notice";
}

// Copy Map to > Folder asks for a folder and writes the page there as
// "<map name>.dgraph" with the page's devices; an existing file is replaced
// only when the engineer says so; the map keeps its modified mark.
TEST_F(OverviewMapRoadTest, CopyMapToFolderWritesThePageAndAsksBeforeReplacing) {
    CTopologyView* view = MakeOverview();
    ASSERT_NE(view, nullptr);
    CNetMap& map = *view->GetNetMap();
    ASSERT_TRUE(map.IsModified()) << "the devices drawn changed the map";
    const fs::path folder = fs::path(HomeFolder()) / "copies";
    fs::create_directories(folder);
    const fs::path file = folder / "Overview Map.dgraph";
    const std::set<std::string> devices = {"HQ-CORE1", "HQ-CORE2"};

    std::string caption;
    PickFolder(folder, &caption);
    std::size_t told = boxes.size();
    ASSERT_TRUE(FromMenu(*view, ID_COPY_MAP_FOLDER));
    EXPECT_EQ(caption, "Copy Map to Folder") << "the folder is asked for";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(DevicesOfPageFile(file), devices);
    ASSERT_EQ(boxes.size(), told + 1);
    EXPECT_EQ(boxes.back(), "The map was copied to \"" + file.string() + "\".");
    EXPECT_TRUE(map.IsModified()) << "the map itself is not saved by its copy";
    EXPECT_TRUE(view->GetDocument()->IsModified());

    // The file is there: No leaves it as it is, Yes replaces it.
    const std::string other = "<NetMap/>";
    std::ofstream(file, std::ios::trunc) << other;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        testsupport::ModalAnswerers question;
        std::vector<std::string> asked;
        question.Add([&asked, answer](win32::ModalContext& box) {
            if (box.Kind() != win32::ModalKind::MessageBox ||
                box.Text().find("already exists") == std::string::npos)
                return false;
            asked.push_back(box.Text());
            if (!box.Press(answer))
                box.End(answer);
            return true;
        });
        PickFolder(folder);
        told = boxes.size();
        ASSERT_TRUE(FromMenu(*view, ID_COPY_MAP_FOLDER));
        ASSERT_EQ(asked.size(), 1u) << "asked before the file is replaced";
        EXPECT_EQ(asked.front(), "\"" + file.string() + "\" already exists. Do you want to replace it?");
        if (answer == IDNO) {
            EXPECT_EQ(ReadBytes(file), other) << "kept";
            EXPECT_EQ(boxes.size(), told) << "nothing more to say";
        } else {
            EXPECT_EQ(DevicesOfPageFile(file), devices) << "replaced";
            EXPECT_EQ(boxes.size(), told + 1);
        }
    }
    EXPECT_TRUE(map.IsModified());
}

// Properties... shows the overview map itself in the property pane.
TEST_F(OverviewMapRoadTest, PropertiesShowsTheMapInThePane) {
    CTopologyView* view = MakeOverview();
    ASSERT_NE(view, nullptr);
    CPropertyBar* pane = frame->GetPropertyBar();
    ASSERT_NE(pane, nullptr);
    pane->ResetPageKind();
    const std::size_t told = boxes.size();
    ASSERT_TRUE(FromMenu(*view, ID_MAP_PROPERTIES));
    EXPECT_EQ(pane->GetPageKind(), propertypane::kPageMap);
    CXTPPropertyGrid& grid = pane->GetGrid();
    const CNetMap& map = *view->GetNetMap();
    const auto links =
        std::count_if(map.GetComponentList().begin(), map.GetComponentList().end(),
                      [](const auto& c) { return c->GetType() == canvas::kTypeLink && !c->IsDeleted(); });
    const std::pair<const char*, std::string> fields[] = {{"Name", "Overview Map"},
                                                          {"Type", "Layer 3"},
                                                          {"Devices", "2"},
                                                          {"Links", std::to_string(links)},
                                                          {"Read Only", "No"}};
    for (const auto& [caption, value] : fields)
        EXPECT_EQ(PaneValue(grid, caption), value) << caption;
    EXPECT_GE(links, 1) << "the two core switches are linked in the workspace";
    EXPECT_EQ(boxes.size(), told) << "no notice";
}
