// The blocks of a network document beyond the tables, in the running
// program on a copy of the sample workspace: the frame's documentation
// command of the open map "Sample Network" (its blank menu), every block chosen with two data
// folders, a show-command folder and a destination, writes the protocol
// pictures and the route propagation into the document, the tables as CSV
// files beside it (a hostile text inert in them), the archives of the
// configurations, of the data folders and of the show commands, and names
// the map drawings among what is not included while the maps stay.
#include "DocRoad.h"
#include "MapRoad.h"

#include "devstock/GlobalDevstock.h"
#include "docpanel/CDocBlocksDlg.h"
#include "docpanel/DocpanelTexts.h"
#include "docpanel/DocumentWriter.h"
#include "docpanel/NetworkDocGenerator.h"
#include "mapcommands/CMapContextMenu.h"
#include "mfc/AfxCtrls.h"
#include "netdoc/DocMapContents.h"
#include "topostore/Topostore.h"

#include <zip.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace docroad;

const Row kPropertyHeader = {"Host Name",
                             "Management Interface",
                             "Management IP",
                             "Mask Length",
                             "Vendor",
                             "Model",
                             "Device Type",
                             "Operating System",
                             "Software",
                             "Interfaces/Ports",
                             "Routing Protocols",
                             "Serial Number",
                             "Site"};

class NetworkDocBlocksRoadTest : public maproad::MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        map = Open(package);
        ASSERT_NE(map.Map(), nullptr);
        out = fs::path(HomeFolder()) / "documents";
        fs::create_directories(out);
    }
    // The chooser answered with every block, the two data folders, the
    // show commands' folder and a destination; then the file.
    std::vector<std::string> Document(const fs::path& odt) {
        answers->AnswerDialog("CDocBlocksDlg", [this](win32::ModalContext& d) {
            auto* dlg = static_cast<CDocBlocksDlg*>(d.Object());
            ASSERT_NE(dlg, nullptr);
            auto choose = [&](UINT id, const char* name) {
                auto* list = dynamic_cast<CComboBox*>(dlg->GetDlgItem(static_cast<int>(id)));
                ASSERT_NE(list, nullptr) << id;
                ASSERT_GE(list->SelectString(-1, name), 0) << name << " is offered";
            };
            for (int i = 0; i < static_cast<int>(std::size(docpanel::kAllBlocks)); ++i)
                ASSERT_EQ(d.Check(CDocBlocksDlg::IDC_FIRST_BLOCK + i), 1);
            choose(CDocBlocksDlg::IDC_FIRST_FOLDER, "Configuration");
            choose(CDocBlocksDlg::IDC_SECOND_FOLDER, "Last Week");
            choose(CDocBlocksDlg::IDC_SHOW_FOLDER, "Configuration");
            d.SetItemText(CDocBlocksDlg::IDC_DESTINATION, destination);
            folderOffered = dlg->GetDlgItem(CDocBlocksDlg::IDC_FIRST_FOLDER)->IsWindowEnabled();
            d.Press(IDOK);
        });
        answers->AnswerFileDialog(odt.string());
        std::vector<std::string> boxes;
        answers->RecordMessageBoxes(boxes);
        // The map's own menu: a right click on empty map space, "Create
        // Network Document...".
        answers->ChooseMenuItem(mapcommands::ID_MAP_NETWORK_DOCUMENT);
        CTopologyView* page = map.Page();
        EXPECT_NE(page, nullptr);
        if (!page)
            return boxes;
        EXPECT_TRUE(RightClickEmptySpace(*page, map.Map()->GetNetMapSize())) << "the map has empty space";
        return boxes;
    }
    maproad::OpenMap map;
    fs::path out;
    std::string destination = "10.1.10.0/24";
    bool folderOffered = false;
};

} // namespace

TEST_F(NetworkDocBlocksRoadTest, EveryBlockOfSampleNetworkGoesIntoTheDocumentAndItsFiles) {
    // A site text a spreadsheet would run as a formula, on a device of the map.
    const std::vector<std::string> devices = netdoc::MapDeviceNames(*map.Map());
    ASSERT_FALSE(devices.empty());
    const std::string host = devices.front();
    const std::string hostile = "@SUM(1+1)*cmd|' /C calc'!A0";
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    TopoDevice device = topo->GetDevice(host);
    device.site = hostile;
    ASSERT_TRUE(topo->UpdateDevice(device));

    const fs::path odt = out / "Sample Network.odt";
    const std::vector<std::string> boxes = Document(odt);
    EXPECT_TRUE(folderOffered) << "the data folders are offered while their blocks are checked";
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().rfind(docpanel::kWritten, 0), 0u) << boxes.back();
    const std::map<std::string, std::string> odtEntries = ZipEntries(odt);
    ASSERT_TRUE(odtEntries.count("content.xml"));
    const std::string& content = odtEntries.at("content.xml");

    // The maps: each page's picture and, for a layer-3 page, its protocols.
    for (const char* page : {"Overview", "WAN"}) {
        const std::string title = std::string("Sample Network: ") + page;
        EXPECT_NE(content.find("Devices on " + title), std::string::npos) << title;
    }
    EXPECT_GE(Count(content, Xml(docpanel::kProtocolPicture) + "Sample Network: "), 1u);
    std::size_t pictures = 0;
    for (const auto& [name, bytes] : odtEntries)
        if (name.rfind("Pictures/", 0) == 0 && bytes.compare(1, 3, "PNG") == 0)
            ++pictures;
    // Two pages' pictures, at least one protocol picture, the route
    // propagation of each page.
    EXPECT_GE(pictures, 2u + 1u + 2u);
    EXPECT_NE(content.find(Xml("Route propagation of " + destination + " on Sample Network: Overview")),
              std::string::npos);

    // The drawings are named among what is not included; the maps stay.
    EXPECT_NE(content.find(docpanel::kNotIncludedTitle), std::string::npos);
    EXPECT_NE(content.find(Xml("Drawing of Sample Network: Overview: The Visio drawing of a map is not in "
                               "this version yet.")),
              std::string::npos);
    // Configuration changes between the two folders, and the route tables
    // that the route-table module cannot take here.
    EXPECT_NE(content.find("Configuration changes from Configuration to Last Week"), std::string::npos);
    EXPECT_NE(content.find("Configuration files of the changed devices"), std::string::npos);
    EXPECT_NE(content.find(docpanel::kRouteTablesItem), std::string::npos);
    // Device details and the show commands stored in the folder.
    EXPECT_NE(content.find("General information of " + host), std::string::npos);
    EXPECT_NE(content.find("Show commands stored in Configuration"), std::string::npos);

    // The files folder: CSV tables, the archives.
    const fs::path files = docpanel::FilesFolderOf(odt.string());
    ASSERT_TRUE(fs::is_directory(files));
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(files))
        names.insert(e.path().filename().string());
    for (const char* archive :
         {"Configurations.zip", "Configuration.zip", "Last Week.zip", "Show Commands.zip"})
        EXPECT_TRUE(names.count(archive)) << archive;
    EXPECT_FALSE(ZipEntries(files / "Last Week.zip").empty()) << "the folder's files";
    EXPECT_GE(ZipEntries(files / "Configurations.zip").size(), 1u);

    // The property tables as CSV: the header, a row per device with a cell
    // per column, the hostile site text quoted after a single quote, and the
    // same device in the document's table.
    std::set<std::string> csvHosts;
    std::size_t propertyFiles = 0;
    for (const std::string& name : names) {
        if (name.find("Device Properties.csv") == std::string::npos)
            continue;
        ++propertyFiles;
        const std::vector<Row> rows = ReadCsv(files / name);
        ASSERT_FALSE(rows.empty()) << name;
        EXPECT_EQ(rows.front(), kPropertyHeader) << name;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), kPropertyHeader.size()) << name << " row " << i;
            csvHosts.insert(rows[i][0]);
            EXPECT_NE(content.find(Xml(rows[i][0])), std::string::npos) << rows[i][0];
            if (rows[i][0] == host) {
                EXPECT_EQ(rows[i].back(), "'" + hostile) << "inert: a text, not a formula";
            }
            for (const std::string& cell : rows[i])
                EXPECT_TRUE(cell.empty() || std::string("=+-@").find(cell[0]) == std::string::npos) << cell;
        }
    }
    EXPECT_EQ(propertyFiles, 2u) << "a CSV for each page's table";
    for (const std::string& d : devices)
        EXPECT_TRUE(csvHosts.count(d)) << d;
    EXPECT_NE(content.find(Xml(hostile)), std::string::npos) << "the document shows the text as it is";
    EXPECT_GE(
        std::count_if(names.begin(), names.end(),
                      [](const std::string& n) { return n.find("Interfaces.csv") != std::string::npos; }),
        2);
}
