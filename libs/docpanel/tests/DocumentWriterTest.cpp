#include "docpanel/DocumentWriter.h"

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
#include <sstream>

namespace fs = std::filesystem;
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
