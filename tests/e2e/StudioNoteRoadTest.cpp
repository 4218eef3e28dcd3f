// A procedure note written in the running studio: the catalog pane's "Note..."
// on the sample procedure opens the note editor; the engineer types, makes a
// word bold, chooses a font, adds a link and attaches a file, saves, closes
// the studio, opens it again and finds the note as it was; the link and the
// attached file open through the desktop's opener.
#include "ProcedureRoadFixture.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "corelib/QVFileSystem.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "taskcore/QVPESLocation.h"
#include "testsupport/GuiTest.h"

#include <QComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTreeWidget>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdOpenStudio = 34470, kCmdCatalogNote = 34501;

class StudioNoteRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    // The note is written beside the sample procedure, in a copy of the
    // installation's folder.
    void PrepareFolders() override { UseCopyOfSystemFolder(); }
    void RestoreFolders() override {
        QVFileSystem::SetShellOpenHook({});
        RestoreSystemFolder();
    }

    // The studio from the ribbon, and the sample procedure's note from the
    // catalog pane's menu.
    QTextEdit* OpenNote(CMainFrame* frame, CWnd*& note) {
        frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
        CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
        EXPECT_NE(studio, nullptr);
        if (!studio)
            return nullptr;
        QTreeWidget* tree = procedureroad::CatalogTree(studio->GetWidget());
        EXPECT_NE(tree, nullptr);
        if (!tree)
            return nullptr;
        QTreeWidgetItem* procedure = procedureroad::ShowSampleItem(tree, "ConfigNote");
        if (!procedure)
            return nullptr;
        tree->setCurrentItem(procedure);
        answers->ChooseMenuItem(kCmdCatalogNote);
        QMetaObject::invokeMethod(tree, "customContextMenuRequested",
                                  Q_ARG(QPoint, tree->visualItemRect(procedure).center()));
        testsupport::PumpEvents(20);
        note = ScriptbenchCenter::Instance()->GetNoteDialog(nullptr);
        EXPECT_NE(note, nullptr);
        if (!note || !note->GetWidget())
            return nullptr;
        EXPECT_TRUE(note->GetWidget()->isVisible()) << "the note editor shows";
        return note->GetWidget()->findChild<QTextEdit*>("ProcedureNoteEditor");
    }

    static std::set<std::string> Anchors(QTextEdit* edit) {
        std::set<std::string> found;
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    found.insert(it.fragment().charFormat().anchorHref().toStdString());
        return found;
    }
    static QTextCharFormat FormatAt(QTextEdit* edit, int position) {
        QTextCursor c(edit->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Where a double click on the character at a position lands.
    static QPoint PointOf(QTextEdit* edit, int position) {
        QTextCursor c(edit->document());
        c.setPosition(position);
        return edit->cursorRect(c).center() + QPoint(4, 0);
    }
};

} // namespace

TEST_F(StudioNoteRoadTest, NoteWithBoldTextFontLinkAndAttachedFileIsSavedAndReadBack) {
    std::vector<std::string> opened;
    QVFileSystem::SetShellOpenHook([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    const QVPESLocation location = procedureroad::SampleLocation("ConfigNote");
    const fs::path noteFile = location.GetDocFilePath();
    ASSERT_EQ(noteFile.string().rfind(HomeFolder(), 0), 0u) << "the road writes into a copy: " << noteFile;
    fs::remove(noteFile);

    CWnd* note = nullptr;
    QTextEdit* edit = OpenNote(frame, note);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, "Run after every change window. ");
    // "every" in bold, and in the last font the box offers, at 16 points.
    QTextCursor word = edit->textCursor();
    word.setPosition(10);
    word.setPosition(15, QTextCursor::KeepAnchor);
    edit->setTextCursor(word);
    note->SendMessage(WM_COMMAND, scriptbench::kCmdNoteBold, 0);
    auto* face = note->GetWidget()->findChild<QComboBox*>("NoteFontName");
    auto* size = note->GetWidget()->findChild<QComboBox*>("NoteFontSize");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(size, nullptr);
    ASSERT_GT(face->count(), 0);
    const QString family = face->itemText(face->count() - 1);
    face->setCurrentIndex(face->count() - 1);
    Q_EMIT face->activated(face->count() - 1);
    const int sixteen = size->findText("16");
    ASSERT_GE(sixteen, 0);
    size->setCurrentIndex(sixteen);
    Q_EMIT size->activated(sixteen);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "See ");
    answers->AnswerDialog("CDlgInputText", [](win32::ModalContext& m) {
        m.SetItemText(1002, "https://wiki.example.net/change-windows");
        m.Press(IDOK);
    });
    note->SendMessage(WM_COMMAND, scriptbench::kCmdNoteInsertLink, 0);
    QTest::keyClicks(edit, "and the checklist ");
    const int attachmentAt = edit->textCursor().position();
    const fs::path checklist = fs::path(HomeFolder()) / "checklist.txt";
    std::ofstream(checklist) << "1. ping the core\n";
    answers->AnswerDialog("COleInsertDlg", [&](win32::ModalContext& m) {
        m.SetItemText(2107, checklist.string());
        m.Press(IDOK);
    });
    note->SendMessage(WM_COMMAND, scriptbench::kCmdNoteInsertObject, 0);
    const std::string text = edit->toPlainText().toStdString();
    const std::set<std::string> anchors = Anchors(edit);
    ASSERT_EQ(anchors.size(), 2u) << "the link and the attached file";
    EXPECT_EQ(anchors.count("https://wiki.example.net/change-windows"), 1u);

    note->GetWidget()->resize(760, 420);
    testsupport::PumpEvents(30);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    note->GetWidget()->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-studio-note.png"));

    note->SendMessage(WM_COMMAND, scriptbench::kCmdNoteSave, 0);
    ASSERT_TRUE(fs::exists(noteFile));
    fs::remove(checklist); // the note holds its own copy

    // Closing the studio lets the editor go; the note is read from its file again.
    note->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(note->GetWidget()->isVisible());
    ScriptbenchCenter::Instance()->GetStudioFrame(frame)->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(30);
    EXPECT_EQ(ScriptbenchCenter::Instance()->GetNoteDialog(nullptr), nullptr);
    edit = OpenNote(frame, note);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText().toStdString(), text);
    EXPECT_EQ(Anchors(edit), anchors);
    EXPECT_EQ(FormatAt(edit, 10).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(edit, 9).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatAt(edit, 10).fontFamilies().toStringList().value(0), family);
    EXPECT_EQ(FormatAt(edit, 10).fontPointSize(), 16);

    // A double click on the link hands the address to the desktop's opener;
    // one on the attached file, a private copy of it.
    const int linkAt = static_cast<int>(text.find("https://"));
    ASSERT_GT(linkAt, 0);
    QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, PointOf(edit, linkAt + 3));
    QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, PointOf(edit, attachmentAt));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://wiki.example.net/change-windows");
    EXPECT_EQ(fs::path(opened[1]).filename(), "checklist.txt");
    EXPECT_EQ(procedureroad::ReadFile(opened[1]), "1. ping the core\n");
    EXPECT_EQ(opened[1].rfind(HomeFolder(), 0), std::string::npos) << "not written beside the note";
}
