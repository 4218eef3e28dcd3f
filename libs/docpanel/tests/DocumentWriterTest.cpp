#include "docpanel/DocumentWriter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using docpanel::DocAttachment;
using docpanel::DocIcon;
using docpanel::DocumentModel;
using docpanel::DocumentWriter;

namespace {

// The text of one entry of a zip file, empty when it has none.
std::string ZipEntry(const std::string& file, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    std::string out;
    if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

std::vector<std::string> ZipNames(const std::string& file) {
    std::vector<std::string> names;
    int err = 0;
    if (zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err)) {
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            names.emplace_back(zip_get_name(z, i, 0));
        zip_close(z);
    }
    return names;
}

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

bool Have(const char* program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Pages of a PDF: pdfinfo's word where it is installed, else the page
// objects of the file (Qt writes its object dictionaries uncompressed).
int PdfPages(const std::string& file) {
    if (Have("pdfinfo")) {
        std::smatch m;
        const std::string info = RunTool("pdfinfo", {QString::fromStdString(file)});
        if (std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")))
            return std::stoi(m[1]);
        return -1;
    }
    const std::string pdf = Slurp(file);
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
}

// A picture much wider than an A4 page, with something drawn on it.
std::string MakePicture(const fs::path& folder, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(Qt::darkBlue);
    p.drawEllipse(w / 4, h / 4, w / 2, h / 2);
    p.end();
    const std::string file = (folder / "map.png").string();
    image.save(QString::fromStdString(file));
    return file;
}

DocumentModel SampleModel(const std::string& picture, int rows) {
    DocumentModel m;
    m.title = "Network Documentation";
    m.subtitleLines = {"Workspace: Sample", "Generated: today"};
    m.AddHeading(1, "Maps");
    m.AddHeading(2, "Sample Network");
    m.AddPicture(picture, "Map Sample Network");
    m.AddHeading(1, "Devices");
    std::vector<docpanel::DocRow> table;
    for (int i = 0; i < rows; ++i)
        table.push_back({"CORE-R" + std::to_string(i), "10.0.0." + std::to_string(i), "a<b & c>d"});
    m.AddTable("Device Properties", {"Host Name", "Management IP", "Notes"}, table);
    m.AddParagraph("Interfaces are not included: not in this version yet.");
    return m;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// Every entry under a folder, relative to it, sorted.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out.push_back(e.path().lexically_relative(folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

// An icon of this program (the test), as the documentation action names it.
DocIcon ProgramIcon(int index) {
    return {QCoreApplication::applicationFilePath().toStdString(), index};
}

class DocumentWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path Folder() const { return fs::path(dir.path().toStdString()); }
};

} // namespace

// The text file is an OpenDocument package: its content holds the headings
// and every table cell (escaped), and the picture travels inside it.
TEST_F(DocumentWriterTest, TheTextFileHoldsTheTablesHeadingsAndPicture) {
    const DocumentModel model = SampleModel(MakePicture(Folder(), 2400, 1600), 3);
    const std::string odt = (Folder() / "doc.odt").string();
    std::string error;
    ASSERT_TRUE(DocumentWriter(model).WriteOdt(odt, error)) << error;

    EXPECT_EQ(ZipEntry(odt, "mimetype"), "application/vnd.oasis.opendocument.text");
    const std::string content = ZipEntry(odt, "content.xml");
    ASSERT_FALSE(content.empty());
    for (const char* text :
         {"Network Documentation", "Contents", "Sample Network", "Host Name", "Management IP", "CORE-R0",
          "CORE-R2", "10.0.0.1", "a&lt;b &amp; c&gt;d", "not in this version yet"})
        EXPECT_NE(content.find(text), std::string::npos) << text;
    EXPECT_NE(content.find("<table:table"), std::string::npos);
    const auto names = ZipNames(odt);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return n.rfind("Pictures/", 0) == 0;
    })) << "the map picture is inside the package";
}

// The PDF has the pages the layout made (title, contents, one chapter per
// page at least, long tables running on), and the wide picture is scaled
// down to the page instead of running off it.
TEST_F(DocumentWriterTest, ThePdfHasTheLaidOutPagesAndThePictureFitsThePage) {
    const std::string picture = MakePicture(Folder(), 2400, 1600);
    struct Case {
        int rows;
        int minPages;
    };
    int previous = 0;
    for (const Case& c : {Case{3, 4}, Case{400, 10}}) {
        const std::string pdf = (Folder() / ("doc" + std::to_string(c.rows) + ".pdf")).string();
        std::string error;
        int pages = 0;
        ASSERT_TRUE(DocumentWriter(SampleModel(picture, c.rows)).WritePdf(pdf, error, &pages)) << error;
        EXPECT_EQ(PdfPages(pdf), pages) << c.rows << " rows";
        EXPECT_GE(pages, c.minPages) << c.rows << " rows";
        EXPECT_GT(pages, previous) << "a longer table takes more pages";
        previous = pages;
    }
    if (!Have("pdfimages"))
        GTEST_SKIP() << "pdfimages is not installed: the picture's scale is not checked";
    // pdfimages -list: "page num type width height color comp bpc enc interp object ID x-ppi y-ppi ..."
    const std::string list =
        RunTool("pdfimages", {"-list", QString::fromStdString((Folder() / "doc3.pdf").string())});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(list, m,
                                  std::regex("\\n\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)"
                                             "(?:\\s+\\S+){7}\\s+(\\d+)")))
        << list;
    EXPECT_EQ(m[1], "3") << "the map picture is on the page of its chapter (after title and contents)";
    EXPECT_EQ(m[2], "2400");
    // A4 less the margins is under 7 inches wide: 2400 pixels drawn inside it
    // come at more than 340 pixels per inch (96 when left at full size).
    EXPECT_GT(std::stoi(m[4]), 340) << list;
}

// The table of contents of the PDF gives each chapter's page.
TEST_F(DocumentWriterTest, TheContentsGiveEachChaptersPage) {
    if (!Have("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = (Folder() / "doc.pdf").string();
    std::string error;
    ASSERT_TRUE(DocumentWriter(SampleModel(MakePicture(Folder(), 800, 600), 3)).WritePdf(pdf, error))
        << error;
    const std::string contents =
        RunTool("pdftotext", {"-f", "2", "-l", "2", "-layout", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(std::regex_search(contents, std::regex("Maps\\s+3"))) << contents;
    EXPECT_TRUE(std::regex_search(contents, std::regex("Devices\\s+4"))) << contents;
}

// A file that cannot be written (its folder is missing, or a folder holds
// its name) fails with a text naming it and leaves neither a document nor a
// temporary file behind.
TEST_F(DocumentWriterTest, AFailedWriteLeavesNothingBehind) {
    const DocumentModel model = SampleModel(MakePicture(Folder(), 200, 100), 2);
    const fs::path work = Folder() / "work";
    fs::create_directories(work / "doc.odt");
    fs::create_directories(work / "doc.pdf");
    for (const fs::path& file :
         {work / "missing" / "doc.odt", work / "missing" / "doc.pdf", work / "doc.odt", work / "doc.pdf"}) {
        std::string error;
        const bool ok = file.extension() == ".odt" ? DocumentWriter(model).WriteOdt(file.string(), error)
                                                   : DocumentWriter(model).WritePdf(file.string(), error);
        EXPECT_FALSE(ok) << file;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(work))
        left.push_back(e.path().lexically_relative(work).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"doc.odt", "doc.pdf"})) << "only the two folders";

    // A successful write leaves exactly its file.
    const fs::path clean = Folder() / "clean";
    fs::create_directory(clean);
    std::string error;
    ASSERT_TRUE(DocumentWriter(model).WriteOdt((clean / "doc.odt").string(), error));
    ASSERT_TRUE(DocumentWriter(model).WritePdf((clean / "doc.pdf").string(), error));
    EXPECT_EQ(std::distance(fs::directory_iterator(clean), fs::directory_iterator{}), 2);
}

// The attachments are copied into "<stem> files" beside the document under
// names a file can take, made unique; the chapter "Attachments" lists them
// with links that each document resolves to that folder (the text file from
// inside its package, hence "../"; the PDF from its own folder).
TEST_F(DocumentWriterTest, TheAttachmentsGoIntoTheFilesFolderAndTheTableLinksThem) {
    const fs::path run = Folder() / "run";
    DocumentModel model = SampleModel(MakePicture(Folder(), 200, 100), 2);
    model.AddAttachment({Write(run / "NDO1.csv", "a,b\n"), "Devices.csv", "Device table", ProgramIcon(2)});
    model.AddAttachment({Write(run / "NDO2.csv", "c,d\n"), "DEVICES.csv", "Second table", {}});
    model.AddAttachment(
        {Write(run / "NDO3.zip", "zip"), "Core/Edge: \"all\".zip", "Archive", ProgramIcon(2)});
    const fs::path out = Folder() / "out";
    fs::create_directories(out);
    const fs::path odt = out / "Net doc.odt";
    std::string error;
    ASSERT_TRUE(DocumentWriter(model).WriteAll(odt.string(), error)) << error;

    EXPECT_EQ(Tree(out),
              (std::vector<std::string>{"Net doc files", "Net doc files/Core_Edge_ _all_.zip",
                                        "Net doc files/DEVICES (2).csv", "Net doc files/Devices.csv",
                                        "Net doc.odt", "Net doc.pdf"}));
    EXPECT_EQ(Slurp((out / "Net doc files/DEVICES (2).csv").string()), "c,d\n");
    EXPECT_EQ(Slurp((out / "Net doc files/Core_Edge_ _all_.zip").string()), "zip");

    const std::string content = ZipEntry(odt.string(), "content.xml");
    EXPECT_NE(content.find(">Attachments<"), std::string::npos);
    for (const char* href : {"../Net%20doc%20files/Devices.csv", "../Net%20doc%20files/DEVICES%20%282%29.csv",
                             "../Net%20doc%20files/Core_Edge_%20_all_.zip"})
        EXPECT_NE(content.find(std::string("<text:a xlink:href=\"") + href + "\""), std::string::npos)
            << href;
    EXPECT_NE(content.find("Second table"), std::string::npos);
    EXPECT_EQ(Count(content, "<draw:image"), 3u) << "the map picture and the two attachments' icons";
    const std::string pdf = Slurp((out / "Net doc.pdf").string());
    EXPECT_NE(pdf.find("/URI (Net%20doc%20files/Devices.csv)"), std::string::npos);
    EXPECT_EQ(pdf.find("/URI (../"), std::string::npos);
    if (Have("pdftotext")) {
        const std::string text =
            RunTool("pdftotext", {"-layout", QString::fromStdString((out / "Net doc.pdf").string()), "-"});
        EXPECT_TRUE(std::regex_search(text, std::regex("Attachments\\s+\\d+"))) << "in the contents";
    }

    // A second document over the first replaces its folder whole; one
    // without attachments takes it away.
    DocumentModel second = SampleModel(MakePicture(Folder(), 200, 100), 1);
    second.AddAttachment({Write(run / "NDO4.csv", "e\n"), "Ports.csv", "Ports", {}});
    ASSERT_TRUE(DocumentWriter(second).WriteAll(odt.string(), error)) << error;
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"Net doc files", "Net doc files/Ports.csv", "Net doc.odt",
                                                   "Net doc.pdf"}));
    ASSERT_TRUE(DocumentWriter(SampleModel(MakePicture(Folder(), 200, 100), 1)).WriteAll(odt.string(), error))
        << error;
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"Net doc.odt", "Net doc.pdf"}));
    EXPECT_EQ(ZipEntry(odt.string(), "content.xml").find(">Attachments<"), std::string::npos);
}

TEST(AttachmentFileNamesTest, NamesAreSafeAndUnique) {
    struct Case {
        std::string name, file, expected;
    };
    const std::vector<Case> cases = {
        {"Devices.csv", "/t/NDO1.csv", "Devices.csv"},
        {"devices.CSV", "/t/NDO2.csv", "devices (2).CSV"},
        {"Devices.csv", "/t/NDO3.csv", "Devices (3).csv"},
        {"../../etc/passwd", "/t/NDO4", "_.._etc_passwd"},
        {"..", "/t/Configs.zip", "Configs.zip"},
        {" .hidden. ", "/t/x", "hidden"},
        {"", "", "Attachment"},
        {"tab\there", "/t/x", "tab_here"},
        {"README", "/t/a", "README"},
        {"readme", "/t/b", "readme (2)"},
    };
    DocumentModel model;
    for (const Case& c : cases)
        model.AddAttachment({c.file, c.name, "", {}});
    const std::vector<std::string> names = docpanel::AttachmentFileNames(model);
    ASSERT_EQ(names.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(names[i], cases[i].expected) << '"' << cases[i].name << '"';
}

// An attachment whose file is gone fails the whole document, naming it,
// before anything is written: the earlier document and its folder stay as
// they were, and nothing half-written is left beside them.
TEST_F(DocumentWriterTest, AMissingAttachmentFailsAndLeavesWhatWasThere) {
    const fs::path out = Folder() / "out";
    const fs::path odt = out / "doc.odt";
    Write(odt, "old text");
    Write(out / "doc files" / "old.csv", "old");
    EXPECT_EQ(DocumentWriter::Replaced(odt.string()), (std::vector<std::string>{"doc.odt", "doc files"}));
    DocumentModel model = SampleModel(MakePicture(Folder(), 200, 100), 2);
    model.AddAttachment({Write(Folder() / "NDO1.csv", "x"), "Here.csv", "", {}});
    model.AddAttachment({(Folder() / "NDO-gone.csv").string(), "Gone.csv", "", {}});
    std::string error;
    EXPECT_FALSE(DocumentWriter(model).WriteAll(odt.string(), error));
    EXPECT_NE(error.find("Gone.csv"), std::string::npos) << error;
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"doc files", "doc files/old.csv", "doc.odt"}));
    EXPECT_EQ(Slurp(odt.string()), "old text");

    // A PDF that cannot be written (a folder holds its name) undoes the text
    // file and the files folder too.
    fs::create_directories(out / "doc.pdf");
    fs::remove(Folder() / "NDO-gone.csv");
    DocumentModel whole = SampleModel(MakePicture(Folder(), 200, 100), 2);
    whole.AddAttachment({Write(Folder() / "NDO2.csv", "new"), "New.csv", "", {}});
    EXPECT_FALSE(DocumentWriter(whole).WriteAll(odt.string(), error));
    EXPECT_NE(error.find("doc.pdf"), std::string::npos) << error;
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"doc files", "doc files/old.csv", "doc.pdf"}))
        << "the text file written goes again; the old folder is back";
}

// An icon of this program draws its picture before a heading's text and
// above the title; an icon of another module, or an index that names no
// group icon, draws nothing.
TEST_F(DocumentWriterTest, AnIconOfTheProgramPutsAPictureIntoTheDocument) {
    struct Case {
        const char* what;
        DocIcon icon;
        std::size_t images;
    };
    const fs::path other = Write(Folder() / "other-program", "x");
    const std::vector<Case> cases = {
        {"an icon of the program", ProgramIcon(2), 1},
        {"another module", {other.string(), 2}, 0},
        {"an index past the icons", ProgramIcon(99), 0},
        {"no icon", {}, 0},
    };
    for (const Case& c : cases) {
        for (bool onTitle : {false, true}) {
            DocumentModel model;
            model.title = "Icons";
            if (onTitle)
                model.titleIcon = c.icon;
            model.AddHeading(1, "Maps", onTitle ? DocIcon{} : c.icon);
            const std::string odt = (Folder() / "icon.odt").string();
            std::string error;
            ASSERT_TRUE(DocumentWriter(model).WriteOdt(odt, error)) << error;
            const std::string content = ZipEntry(odt, "content.xml");
            EXPECT_EQ(Count(content, "<draw:image"), c.images) << c.what << (onTitle ? " on the title" : "");
            if (c.images && !onTitle) {
                // In the heading's own paragraph, before its text.
                const std::size_t image = content.find("<draw:image");
                const std::size_t text = content.find("> Maps</text:span>", image);
                EXPECT_NE(text, std::string::npos) << content;
                EXPECT_GT(content.find("</text:p>", image), text) << content;
            }
        }
    }
}

// Tables wider than an upright page holds at full size get widths from
// their content and a smaller font; one whose words will not fit whole even
// so (the device property table: thirteen columns) has its pages turned on
// their side. No word is broken across lines.
TEST_F(DocumentWriterTest, AWideTableKeepsItsWordsWhole) {
    if (!Have("pdftotext") || !Have("pdfinfo"))
        GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
    struct Case {
        const char* what;
        std::vector<std::string> header;
        std::vector<docpanel::DocRow> rows;
        bool turned;
    };
    std::vector<Case> cases = {
        {"interfaces",
         {"Host Name", "Interface", "IP Address", "Description", "Routing Protocols", "Neighbours",
          "Inbound ACL", "Outbound ACL", "Multicast Mode"},
         {},
         true},
        {"device properties",
         {"Host Name", "Management Interface", "Management IP", "Mask Length", "Vendor", "Model",
          "Device Type", "Operating System", "Software", "Interfaces/Ports", "Routing Protocols",
          "Serial Number", "Site"},
         {{"HQ-INET-R1", "Loopback0", "10.1.255.10", "32", "Cisco", "ISR4451", "Router", "IOS-XE", "17.9",
           "3", "OSPF", "FTX1234ABCD", "HQ"},
          {"HQ-FW1", "GigabitEthernet1/1", "198.51.100.2", "29", "Cisco", "ASA5516-X", "Cisco ASA Firewall",
           "IOS-XE", "17.9", "3", "", "", "HQ"}},
         true},
        {"a table the upright page holds", {"Device", "Interface", "IP Address", "Description"}, {}, false},
    };
    for (int i = 0; i < 6; ++i) {
        cases[0].rows.push_back(
            {"CORE-MANAGEMENT-R" + std::to_string(i), "GigabitEthernet0/0/" + std::to_string(i),
             "10.100.200." + std::to_string(i) + "/24",
             "Uplink towards the distribution layer of building " + std::to_string(i), "OSPF EIGRP",
             "DIST-SWITCH-" + std::to_string(i), "MANAGEMENT-IN", "MANAGEMENT-OUT", "sparse-dense-mode"});
        cases[2].rows.push_back({"CORE-R" + std::to_string(i), "TenGigabitEthernet1/0/" + std::to_string(i),
                                 "10.100.200." + std::to_string(i), "Uplink towards the distribution layer"});
    }
    for (const Case& c : cases) {
        DocumentModel model;
        model.title = "Wide";
        model.AddHeading(1, "Tables");
        model.AddParagraph("Before the table.");
        model.AddTable(c.what, c.header, c.rows);
        model.AddHeading(1, "After");
        const std::string pdf = (Folder() / "wide.pdf").string();
        std::string error;
        int pages = 0;
        ASSERT_TRUE(DocumentWriter(model).WritePdf(pdf, error, &pages)) << error;
        const std::string text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        // The words of the cells and the header; a line may end after a
        // hyphen that a letter follows ("sparse-" "dense-" "mode"), nowhere
        // else.
        std::set<std::string> pieces;
        auto add = [&pieces](const std::string& cell) {
            std::istringstream in(cell);
            for (std::string w; in >> w;) {
                std::size_t start = 0;
                for (std::size_t i = 0; i + 1 < w.size(); ++i)
                    if (w[i] == '-' && std::isalpha(static_cast<unsigned char>(w[i + 1]))) {
                        pieces.insert(w.substr(start, i + 1 - start));
                        start = i + 1;
                    }
                pieces.insert(w.substr(start));
            }
        };
        for (const std::string& h : c.header)
            add(h);
        for (const std::vector<std::string>& row : c.rows)
            for (const std::string& cell : row)
                add(cell);
        for (const std::string& piece : pieces)
            EXPECT_NE(text.find(piece), std::string::npos) << c.what << ": " << piece << " is broken:\n"
                                                           << text;

        // "Page    N size: 841.89 x 595.28 pts (A4)": which pages are turned.
        const std::string info =
            RunTool("pdfinfo", {"-f", "1", "-l", QString::number(pages), QString::fromStdString(pdf)});
        std::vector<int> turned;
        const std::regex size("Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+)");
        for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator();
             ++it)
            if (std::stod((*it)[2]) > std::stod((*it)[3]))
                turned.push_back(std::stoi((*it)[1]));
        EXPECT_EQ(turned, c.turned ? std::vector<int>{4} : std::vector<int>{}) << c.what << "\n" << info;
        EXPECT_EQ(pages, c.turned ? 5 : 4) << c.what << ": title, contents, before, [table,] after";
        const std::string contents =
            RunTool("pdftotext", {"-f", "2", "-l", "2", "-layout", QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(std::regex_search(contents, std::regex(c.turned ? "After\\s+5" : "After\\s+4")))
            << c.what << ": the contents count the turned pages\n"
            << contents;
    }
}
