// Network documentation in the running program on a copy of the sample
// workspace: the frame's documentation command on the open map "Sample
// Network" asks for the blocks and the file, drives the documentation
// actions and writes an OpenDocument text file and a PDF beside it, with
// the attachments in a files folder beside them; a device group is
// documented from its menu in the Workspace pane; a run cancelled from its
// progress leaves no document and no temporary file; writing over an
// earlier document asks once.
#include "DocRoad.h"
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "benchbase/Baseline.h"
#include "browser/GroupTreeMenus.h"
#include "mapcommands/CMapContextMenu.h"
#include "netmodel/Groups.h"
#include "topostore/WorkspaceDb.h"

#include "docpanel/CDocBlocksDlg.h"
#include "docpanel/DocpanelTexts.h"
#include "docpanel/NetworkDocGenerator.h"
#include "netdoc/DocMapContents.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "corelib/TempFiles.h"

#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <zip.h>

#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace docroad;

std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

bool Have(const char* program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The documentation actions' files still in the process's temporary folder.
std::vector<std::string> LeftTemporaryFiles() {
    std::vector<std::string> left;
    std::error_code ec;
    const std::string folder = GetProcessTempPath();
    if (folder.empty())
        return left;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("NDO", 0) == 0 || name.rfind("RTP", 0) == 0)
            left.push_back(name);
    }
    return left;
}

QProgressDialog* DocumentationProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w);
            p && p->isVisible() && p->windowTitle() == docpanel::kProgressTitle)
            return p;
    return nullptr;
}

class NetworkDocumentRoadTest : public maproad::MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        map = Open(package);
        ASSERT_NE(map.Map(), nullptr);
        out = fs::path(HomeFolder()) / "documents";
        fs::create_directories(out);
    }
    // The frame's documentation command with every block, written to
    // `odt`; the message boxes it showed.
    std::vector<std::string> Document(const fs::path& odt) {
        answers->AnswerDialog("CDocBlocksDlg", [](win32::ModalContext& d) {
            for (int i = 0; i < static_cast<int>(std::size(docpanel::kAllBlocks)); ++i)
                EXPECT_EQ(d.Check(CDocBlocksDlg::IDC_FIRST_BLOCK + i), 1) << "every block is offered checked";
            d.Press(IDOK);
        });
        answers->AnswerFileDialog(odt.string());
        std::vector<std::string> boxes;
        answers->RecordMessageBoxes(boxes);
        frame->SendMessage(WM_COMMAND, shell::ID_NETWORK_DOCUMENTATION, 0);
        testsupport::PumpEvents(5);
        return boxes;
    }
    maproad::OpenMap map;
    fs::path out;
};

} // namespace

TEST_F(NetworkDocumentRoadTest, DocumentingSampleNetworkWritesTheTextFileAndThePdfWithEveryBlock) {
    const fs::path odt = out / "Sample Network.odt";
    const fs::path pdf = out / "Sample Network.pdf";
    const fs::path files = out / "Sample Network files";
    const std::vector<std::string> boxes = Document(odt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              std::string(docpanel::kWritten) + odt.string() + "\n" + pdf.string() + "\n" + files.string());
    ASSERT_TRUE(fs::exists(odt));
    ASSERT_TRUE(fs::exists(pdf));
    // The attachments (the configuration archive among them) are in the files
    // folder beside the document, each linked from its chapter.
    ASSERT_TRUE(fs::is_directory(files));
    std::vector<std::string> attached;
    for (const auto& e : fs::directory_iterator(files)) {
        attached.push_back(e.path().filename().string());
        EXPECT_GT(fs::file_size(e.path()), 0u) << attached.back();
    }
    EXPECT_NE(std::find(attached.begin(), attached.end(), docpanel::kConfigArchiveName), attached.end());

    // The text file: every device of the map by name, and each block either
    // with its tables or named among the blocks not included, with the
    // reason.
    EXPECT_EQ(ZipEntry(odt, "mimetype"), "application/vnd.oasis.opendocument.text");
    const std::string content = ZipEntry(odt, "content.xml");
    ASSERT_FALSE(content.empty());
    const std::vector<std::string> devices = netdoc::MapDeviceNames(*map.Map());
    ASSERT_FALSE(devices.empty());
    for (const std::string& d : devices)
        EXPECT_NE(content.find(d), std::string::npos) << d;
    const bool someLeftOut = content.find("Blocks Not Included") != std::string::npos;
    std::size_t included = 0;
    for (docpanel::DocBlock b : docpanel::kAllBlocks) {
        const std::string caption = docpanel::BlockCaption(b);
        EXPECT_NE(content.find(caption), std::string::npos) << caption;
        included += Count(content, caption) > (someLeftOut ? 1u : 0u);
    }
    EXPECT_GE(Count(content, "<table:table "), included + (someLeftOut ? 1 : 0)) << "a table per block";
    if (someLeftOut) {
        EXPECT_NE(content.find("not in this version yet"), std::string::npos) << "the reason is given";
    }
    for (const std::string& name : attached)
        EXPECT_NE(content.find("xlink:href=\"../Sample%20Network%20files/" +
                               QUrl::toPercentEncoding(QString::fromStdString(name)).toStdString() + "\""),
                  std::string::npos)
            << name;

    // The PDF: title, contents and the chapters, the map's picture among
    // its images; its first page rendered into the build folder.
    if (Have("pdfinfo") && Have("pdftotext")) {
        std::smatch m;
        const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf.string())});
        ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) << info;
        const int pageCount = std::stoi(m[1]);
        EXPECT_GE(pageCount, 3);
        // As many pages as the layout says: every chapter the contents page
        // lists starts on the page it gives, and no page is past the last.
        const std::string text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
        std::vector<std::string> pages;
        for (std::size_t from = 0, at; (at = text.find('\f', from)) != std::string::npos; from = at + 1)
            pages.push_back(text.substr(from, at - from));
        EXPECT_EQ(static_cast<int>(pages.size()), pageCount);
        ASSERT_GE(pages.size(), 2u);
        // The contents run from page 2 to the page before the first chapter.
        const std::regex chapter("(^|\\n)(\\S[^\\n]*?)\\s{2,}(\\d+)[ \\t]*(?=\\n|$)");
        std::smatch first;
        std::string contents = pages[1];
        for (std::size_t p = 2; p < pages.size(); ++p) {
            std::string body = contents;
            if (!std::regex_search(body, first, chapter) || std::stoi(first[3]) <= static_cast<int>(p) + 1)
                break;
            contents += pages[p];
        }
        int chapters = 0;
        for (std::sregex_iterator it(contents.begin(), contents.end(), chapter), end; it != end; ++it) {
            const std::string name = (*it)[2];
            const int page = std::stoi((*it)[3]);
            if (name == "Contents")
                continue;
            ++chapters;
            ASSERT_GE(page, 3) << name;
            ASSERT_LE(page, pageCount) << name;
            EXPECT_NE(pages[page - 1].find(name), std::string::npos) << name << " on page " << page;
        }
        EXPECT_GE(chapters, 8) << contents;
    }
    // The map picture is an image after the title and the contents pages.
    int mapPage = 0;
    if (Have("pdfimages")) {
        // The first picture larger than an icon (the title page and the
        // headings carry the program's icons).
        const std::string images = RunTool("pdfimages", {"-list", QString::fromStdString(pdf.string())});
        const std::regex line("\\n\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)");
        for (std::sregex_iterator it(images.begin(), images.end(), line), end; it != end; ++it)
            if (std::stoi((*it)[2]) > 64 && std::stoi((*it)[3]) > 64) {
                mapPage = std::stoi((*it)[1]);
                break;
            }
        EXPECT_GE(mapPage, 3) << images;
    }
    const char* build = std::getenv("MAPDESK_BUILD_DIR");
    if (Have("pdftoppm") && build) {
        auto render = [&](int page, const std::string& name) {
            const fs::path file = fs::path(build) / name;
            RunTool("pdftoppm", {"-png", "-r", "60", "-f", QString::number(page), "-l", QString::number(page),
                                 "-singlefile", QString::fromStdString(pdf.string()),
                                 QString::fromStdString(file.string())});
            EXPECT_TRUE(fs::exists(file.string() + ".png")) << name << " rendered into the build folder";
        };
        render(1, "network-document-page1");
        if (mapPage > 0)
            render(mapPage, "network-document-map");
    }
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{}) << "Reset removed every temporary file";
}

TEST_F(NetworkDocumentRoadTest, ACancelledRunLeavesNoDocumentAndNoTemporaryFile) {
    // The progress is cancelled as soon as the run has begun a map.
    bool cancelled = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QProgressDialog* p = DocumentationProgress();
        if (!cancelled && p && p->labelText().startsWith("Maps")) {
            cancelled = true;
            p->cancel();
        }
    });
    look.start(1);
    const fs::path odt = out / "Cancelled.odt";
    const std::vector<std::string> boxes = Document(odt);
    look.stop();
    ASSERT_TRUE(cancelled) << "the run showed its progress";
    EXPECT_TRUE(boxes.empty()) << "a cancel is no failure";
    EXPECT_TRUE(fs::is_empty(out)) << "no document, no half document, no temporary file";
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(DocumentationProgress(), nullptr);
}

// The engineer's road: a right click on a device group in the Workspace
// pane, "Document Device Group", the blocks, the file.
TEST_F(NetworkDocumentRoadTest, ADeviceGroupIsDocumentedFromItsMenuInTheWorkspacePane) {
    const std::string groupName = "WAN Edge Routers";
    std::vector<DeviceList> lists;
    ASSERT_TRUE(NetmodelStore(*CBaseline::Instance()->GetDB()).LoadDeviceLists(lists));
    const auto group = std::find_if(lists.begin(), lists.end(),
                                    [&](const DeviceList& l) { return l.GetName() == groupName; });
    ASSERT_NE(group, lists.end());
    ASSERT_FALSE(group->GetDeviceList().empty());

    frame->ShowDockingPane(165, true);
    testsupport::PumpEvents(5);
    CTreeCtrl& groups = frame->GetWorkspacePane()->GroupTree();
    HTREEITEM item = paneroad::FindItem(groups, groupName);
    ASSERT_NE(item, nullptr);
    std::string offered;
    answers->Add([&offered](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::PopupMenu)
            return false;
        offered = m.ItemText(browser::ID_DOCUMENT_GROUP);
        if (!m.Press(browser::ID_DOCUMENT_GROUP))
            m.End(0);
        return true;
    });
    answers->AnswerDialog("CDocBlocksDlg", [](win32::ModalContext& d) { d.Press(IDOK); });
    const fs::path odt = out / "WAN Edge Routers.odt";
    answers->AnswerFileDialog(odt.string());
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    paneroad::Click(groups, item, Qt::RightButton);
    testsupport::PumpEvents(10);

    EXPECT_NE(offered.find("Document Device Group"), std::string::npos) << offered;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(docpanel::kWritten, 0), 0u) << boxes[0];
    const std::string content = ZipEntry(odt, "content.xml");
    EXPECT_NE(content.find("Device Group " + groupName), std::string::npos);
    for (const DeviceEntry& d : group->GetDeviceList())
        EXPECT_NE(content.find(d.name), std::string::npos) << d.name;
    EXPECT_TRUE(fs::exists(out / "WAN Edge Routers.pdf"));
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}

// The map's own menu: "Create Network Document..." in the blank map's "Map"
// menu documents the saved package, every page of it with its picture.
TEST_F(NetworkDocumentRoadTest, TheMapViewDocumentsEveryPageOfItsSavedPackage) {
    CTopologyView* page = map.Page();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(map.Map()->IsModified());
    std::string offered;
    answers->Add([&offered](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::PopupMenu)
            return false;
        offered = m.ItemText(mapcommands::ID_MAP_NETWORK_DOCUMENT);
        if (!m.Press(mapcommands::ID_MAP_NETWORK_DOCUMENT))
            m.End(0);
        return true;
    });
    std::string title;
    answers->AnswerDialog("CDocBlocksDlg", [&title](win32::ModalContext& d) {
        // The maps alone: their pictures are then the document's only ones.
        for (int i = 1; i < static_cast<int>(std::size(docpanel::kAllBlocks)); ++i)
            d.SetCheck(CDocBlocksDlg::IDC_FIRST_BLOCK + i, 0);
        title = d.ItemText(CDocBlocksDlg::IDC_TITLE);
        d.Press(IDOK);
    });
    const fs::path odt = out / "Sample Network pages.odt";
    answers->AnswerFileDialog(odt.string());
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    // A right click on empty map space.
    ASSERT_TRUE(RightClickEmptySpace(*page, map.Map()->GetNetMapSize())) << "the map has empty space";

    EXPECT_EQ(offered, mapcommands::kNetworkDocumentText);
    EXPECT_EQ(title, "Sample Network") << "the package is documented, not a page of it";
    ASSERT_EQ(boxes.size(), 1u) << "a saved map asks nothing before it is documented";
    EXPECT_EQ(boxes[0].rfind(docpanel::kWritten, 0), 0u) << boxes[0];
    const std::string content = ZipEntry(odt, "content.xml");
    ASSERT_FALSE(content.empty());
    for (const char* name : {"Overview", "WAN"})
        EXPECT_NE(content.find(std::string("Sample Network: ") + name), std::string::npos) << name;
    // A picture of each page, and of a layer-3 page's routing protocols.
    EXPECT_EQ(Count(content, "draw:name=\"picture"),
              2u + Count(content, std::string(">") + docpanel::kProtocolPicture))
        << "a picture per page";
    EXPECT_TRUE(fs::exists(out / "Sample Network pages.pdf"));
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}

// The Home tab's "Network Documentation" button starts the workspace's
// documentation.
TEST_F(NetworkDocumentRoadTest, TheHomeTabStartsTheWorkspaceDocumentation) {
    CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    CXTPRibbonTab* home = ribbon->GetTab(0);
    ASSERT_NE(home, nullptr);
    CXTPControl* button = nullptr;
    for (int g = 0; g < home->GetGroupCount() && !button; ++g)
        for (int i = 0; i < home->GetGroup(g)->GetCount(); ++i)
            if (home->GetGroup(g)->GetAt(i)->GetID() == shell::ID_NETWORK_DOCUMENTATION)
                button = home->GetGroup(g)->GetAt(i);
    ASSERT_NE(button, nullptr) << "on the Home tab";
    ASSERT_NE(button->GetButton(), nullptr);
    EXPECT_EQ(button->GetButton()->text().simplified().toStdString(), "Network Documentation");
    bool asked = false;
    answers->AnswerDialog("CDocBlocksDlg", [&asked](win32::ModalContext& d) {
        asked = true;
        d.End(IDCANCEL);
    });
    button->GetButton()->click();
    testsupport::PumpEvents(5);
    EXPECT_TRUE(asked) << "the blocks of the document are asked for";
    EXPECT_TRUE(fs::is_empty(out)) << "a cancel writes nothing";
}

// A document written again over an earlier one: the question names what is
// there; No keeps every file as it was, Yes replaces the text file, the PDF
// and the files folder whole.
TEST_F(NetworkDocumentRoadTest, WritingOverAnEarlierDocumentAsksOnceAndNoKeepsIt) {
    const fs::path odt = out / "Sample Network.odt";
    const fs::path files = out / "Sample Network files";
    ASSERT_EQ(Document(odt).size(), 1u);
    ASSERT_TRUE(fs::is_directory(files));
    // Something of the engineer's in the folder, to see what stays.
    std::ofstream(files / "mine.txt") << "mine";
    const auto written = fs::last_write_time(odt);

    struct Case {
        int answer;
        bool replaced;
    };
    for (const Case& c : {Case{IDNO, false}, Case{IDYES, true}}) {
        // Fresh answerers: the last run's recorded into a vector now gone.
        answers.reset();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        std::string question;
        answers->Add([&question, &c](win32::ModalContext& m) {
            if (!question.empty() || m.Kind() != win32::ModalKind::MessageBox ||
                m.Text().find("Replace") == std::string::npos)
                return false;
            question = m.Text();
            if (!m.Press(c.answer))
                m.End(c.answer);
            return true;
        });
        const std::vector<std::string> boxes = Document(odt);
        EXPECT_EQ(question, std::string("Sample Network.odt, Sample Network.pdf, Sample Network files") +
                                docpanel::kReplaceMany);
        EXPECT_EQ(boxes.size(), c.replaced ? 1u : 0u) << "written, or nothing said after No";
        EXPECT_EQ(fs::exists(files / "mine.txt"), !c.replaced);
        EXPECT_EQ(fs::last_write_time(odt) != written, c.replaced);
        EXPECT_TRUE(fs::exists(out / "Sample Network.pdf"));
        EXPECT_TRUE(fs::exists(files / docpanel::kConfigArchiveName));
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(out))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"Sample Network files", "Sample Network.odt", "Sample Network.pdf"}))
        << "nothing set aside is left behind";
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}
