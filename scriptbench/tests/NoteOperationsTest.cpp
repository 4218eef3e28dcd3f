// The note dialogs' operations on real widgets: attached files carried from
// one note into another through the clipboard, the question before a note
// without a path is dropped and its caption, reopening with and without
// force, Save As of an unchanged note, the insert-object refusal, prepending
// a text, and the viewer moved and resized by its border.
#include "NoteEditorFixture.h"

#include "scriptbench/NoteBorder.h"

#include "mfc/CString.h"
#include "mfc/CWinApp.h"

#include <QWidget>

namespace fs = std::filesystem;
using namespace scriptbench;
using notetest::NoteEditorTest;

// Carries an attachment between two editors that both number their parts from 1. The pasted file
// therefore cannot keep its address: it would name the other note's own file. Comparing what the
// anchors open, not just their number, shows whether each still leads to its own content.
TEST_F(NoteEditorTest, AnAttachedFileCopiedOrCutIntoAnotherNoteTakesItsFileAlong) {
    const fs::path alpha = fs::path(HomeFolder()) / "alpha.txt";
    const fs::path beta = fs::path(HomeFolder()) / "beta.txt";
    studiotest::WriteFile(alpha, "alpha routes");
    studiotest::WriteFile(beta, "beta routes");
    Attach(alpha);
    CTSDetailDlg* other = SecondEditor();
    Attach(beta, other); // the other note's own first part
    // With both originals gone, the contents checked below can come only from the notes or the
    // clipboard.
    fs::remove(alpha);
    fs::remove(beta);

    // Copied: both notes hold it.
    Edit()->selectAll();
    Command(kCmdNoteCopy);
    other->Editor()->moveCursor(QTextCursor::End);
    other->SendMessage(WM_COMMAND, kCmdNotePaste, 0);
    EXPECT_EQ(OpenedContents(other), (std::set<std::string>{"alpha routes", "beta routes"}));
    EXPECT_EQ(OpenedContents(note), std::set<std::string>{"alpha routes"});

    // Cut: it leaves this note and arrives in the other once more.
    Edit()->selectAll();
    Command(kCmdNoteCut);
    EXPECT_TRUE(PartAnchors(Edit()).empty());
    other->Editor()->moveCursor(QTextCursor::End);
    other->SendMessage(WM_COMMAND, kCmdNotePaste, 0);
    // One address for beta and one for each of the two pastes of alpha, so a second paste gets a
    // part of its own. The contents compared after the reload are still two, because equal
    // contents fall together in the set.
    EXPECT_EQ(PartAnchors(other->Editor()).size(), 3u);

    // Saved and read again, the other note still opens the right files.
    const fs::path file = Workspace() / "Other.doc";
    answers->AnswerFileDialog(file.string());
    // This note has no path yet, so Save asks for a name and takes the answer queued above.
    other->SendMessage(WM_COMMAND, kCmdNoteSave, 0);
    ASSERT_TRUE(other->NewNote());
    ASSERT_TRUE(other->OpenNote(file.string(), false));
    EXPECT_EQ(OpenedContents(other), (std::set<std::string>{"alpha routes", "beta routes"}));

    // An address whose part the note lacks says so rather than doing nothing.
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    // OpenedContents leaves the last file it opened in the list.
    launched.clear();
    other->OpenAnchor(NoteDocument::PartAddress(9));
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("not in the note"), std::string::npos) << told[0];
    // The fixture's teardown handles only its own note, so this one is closed here. The changed
    // mark is cleared first, as the fixture does for its own.
    other->SetModified(false);
    other->DestroyWindow();
}

TEST_F(NoteEditorTest, OpeningAnotherNoteAsksBeforeDroppingANoteWithoutPath) {
    // A program without a name of its own captions its questions with the
    // application title of its resources.
    AfxRegisterString(0xE000, "Quorvane Ke Mapdesk");
    const fs::path other = Workspace() / "Other.doc";
    NoteDocument stored;
    stored.html = "<html><body>other note</body></html>";
    ASSERT_TRUE(stored.Save(other));
    // Cancel keeps the typed text, the missing path and the changed mark; No drops the text and
    // opens the file. The second case has no program name and so gets its caption from the
    // registered title.
    const struct {
        const char* appName;
        std::string caption;
        int answer;
        bool opens;
        std::string text;
    } cases[] = {{"Mapdesk", "Mapdesk", IDCANCEL, false, "Typed findings"},
                 {nullptr, "Quorvane Ke Mapdesk", IDNO, true, "other note"}};
    for (const auto& c : cases) {
        CWinApp app(c.appName);
        note->SetModified(false); // what the case before left
        // Clears text and path, so that each case starts from a note without a path. The mark was
        // cleared just before, since NewNote would otherwise ask its own question.
        ASSERT_TRUE(note->NewNote());
        Type("Typed findings");
        std::string caption;
        auto used = std::make_shared<bool>(false);
        // The handler refers to locals of this round, which is fine while OpenNote below runs it.
        // It remains registered afterwards, but once used it returns before it touches them.
        answers->Add([&caption, used, &c](win32::ModalContext& m) {
            if (*used || m.Kind() != win32::ModalKind::MessageBox || m.Text() != "Content changed, Save?")
                return false;
            *used = true;
            caption = m.Caption();
            if (!m.Press(c.answer))
                m.End(c.answer);
            return true;
        });
        EXPECT_EQ(note->OpenNote(other.string(), false), c.opens) << c.answer;
        EXPECT_TRUE(*used) << "asked: " << c.answer;
        EXPECT_EQ(caption, c.caption) << "the program's title";
        EXPECT_EQ(Edit()->toPlainText().toStdString(), c.text) << c.answer;
        EXPECT_EQ(note->GetFilePath(), c.opens ? other.string() : std::string()) << c.answer;
        EXPECT_EQ(note->IsModified(), !c.opens) << c.answer;
    }
}

TEST_F(NoteEditorTest, ReopeningTheOpenNoteReadsItAgainOnlyWhenForced) {
    const fs::path file = Workspace() / "Reopen.doc";
    NoteDocument stored;
    stored.html = "<html><body>first</body></html>";
    ASSERT_TRUE(stored.Save(file));
    ASSERT_TRUE(note->OpenNote(file.string(), false));
    ASSERT_EQ(Edit()->toPlainText().toStdString(), "first");
    stored.html = "<html><body>second</body></html>";
    ASSERT_TRUE(stored.Save(file)); // changed elsewhere meanwhile
    // An unforced open of the same path reports success although it reads nothing, so a true
    // result does not mean that the editor shows what is on disk.
    EXPECT_TRUE(note->OpenNote(file.string(), false));
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "first") << "unforced: left as it was";
    EXPECT_TRUE(note->OpenNote(file.string(), true));
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "second") << "forced: read again";
    EXPECT_FALSE(note->IsModified());
}

TEST_F(NoteEditorTest, SaveAsOfAnUnmodifiedNoteWritesNothing) {
    const fs::path file = Workspace() / "Kept.doc";
    NoteDocument stored;
    stored.html = "<html><body>kept</body></html>";
    ASSERT_TRUE(stored.Save(file));
    ASSERT_TRUE(note->OpenNote(file.string(), false));
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    const fs::path chosen = Workspace() / "Copy.doc";
    answers->AnswerFileDialog(chosen.string());
    Command(kCmdNoteSaveAs);
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_EQ(note->GetFilePath(), file.string());
    // The message after the check is evaluated only when the check fails, and then there is a
    // first entry to show.
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(NoteEditorTest, InsertObjectRefusesAFileThatIsNotThere) {
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    const fs::path missing = fs::path(HomeFolder()) / "gone.txt";
    bool stayed = false;
    // OK is pressed with a missing file and must leave the dialog open. Cancel then ends it, as
    // the command would otherwise not return.
    answers->AnswerDialog("COleInsertDlg", [&](win32::ModalContext& m) {
        m.SetItemText(COleInsertDlg::IDC_FILE, missing.string());
        m.Press(IDOK);
        stayed = !m.Ended();
        m.Press(IDCANCEL);
    });
    Command(kCmdNoteInsertObject);
    EXPECT_TRUE(stayed) << "the dialog stays with what was typed";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The file \"" + missing.string() + "\" does not exist or is not a file.");
    EXPECT_TRUE(Edit()->toPlainText().isEmpty());
    EXPECT_FALSE(note->IsModified());
}

TEST_F(NoteEditorTest, PrependTextPutsTheTextBeforeTheNoteAndKeepsItsParts) {
    const fs::path attachment = fs::path(HomeFolder()) / "ports.txt";
    studiotest::WriteFile(attachment, "ports");
    Type("Body ");
    Attach(attachment);
    // Cleared so that the changed mark checked at the end can come only from PrependText.
    note->SetModified(false);
    note->PrependText("Summary: ");
    EXPECT_EQ(Edit()->toPlainText().toStdString().rfind("Summary: Body ", 0), 0u)
        << Edit()->toPlainText().toStdString();
    EXPECT_EQ(OpenedContents(note), std::set<std::string>{"ports"});
    EXPECT_TRUE(note->IsModified()) << "a save writes the new text";
}

TEST_F(NoteEditorTest, TheViewerMovesByItsTitleRowAndResizesByItsEdges) {
    // In Qt this rectangle ends at (499, 399), while the points hit are relative to its corner and
    // run from (0, 0) to (399, 299). Dragging the left edge by -20 moves it to 80 and widens the
    // window to 420, so the right edge stays. The top-left drag by 500 would pass the opposite
    // corner and stops at (340, 320), which leaves 160 by 80.
    const QRect start(100, 100, 400, 300);
    const struct {
        QPoint at;
        QPoint by;
        int hit;
        QRect after;
    } cases[] = {
        {{40, 10}, {60, 25}, NoteBorder::kHitCaption, start.translated(60, 25)},
        {{399, 150}, {50, 0}, NoteBorder::kHitRight, QRect(100, 100, 450, 300)},
        {{399, 299}, {50, 30}, NoteBorder::kHitBottomRight, QRect(100, 100, 450, 330)},
        {{0, 150}, {-20, 0}, NoteBorder::kHitLeft, QRect(80, 100, 420, 300)},
        {{0, 0},
         {500, 500},
         NoteBorder::kHitTopLeft,
         QRect(QPoint(340, 320), start.bottomRight())}, // no smaller than the least size
        {{200, 150}, {10, 10}, NoteBorder::kHitClient, start},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteBorder::HitTest(start.size(), c.at), c.hit) << c.at.x() << "," << c.at.y();
        if (c.hit != NoteBorder::kHitClient)
            EXPECT_EQ(NoteBorder::Dragged(start, c.hit, c.by), c.after) << c.hit;
    }

    // On the viewer itself: dragged by its title, then by its bottom-right corner.
    auto* viewer = new CTSDetailDlgEx(nullptr);
    ASSERT_TRUE(viewer->Create(CTSDetailDlg::kIddViewer, nullptr));
    EXPECT_EQ(std::string(viewer->GetDialogClassName().str()), "CTSDetailDlgEx");
    QWidget* w = viewer->GetWidget();
    viewer->ShowWindow(SW_SHOW);
    w->setGeometry(start);
    // The drags below count from this placement, so the test stops here if the window does not
    // reach it.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return w->geometry() == start; }, 2000, "placed"));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(40, 10)); // on the title
    // From (40, 10) to (100, 35) is a drag by (60, 25), which takes the window from (100, 100) to
    // (160, 125).
    QTest::mouseMove(w, QPoint(100, 35));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(100, 35));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return w->pos() == QPoint(160, 125); }, 2000, "moved"))
        << w->pos().x() << "," << w->pos().y();
    // The last pixel inside the window, (399, 299), counts as the corner. Dragged by (40, 20), it
    // turns 400 by 300 into 440 by 320.
    const QPoint corner(w->width() - 1, w->height() - 1);
    QTest::mousePress(w, Qt::LeftButton, {}, corner);
    QTest::mouseMove(w, corner + QPoint(40, 20));
    QTest::mouseRelease(w, Qt::LeftButton, {}, corner + QPoint(40, 20));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return w->size() == QSize(440, 320); }, 2000, "resized"))
        << w->width() << "x" << w->height();
    viewer->DestroyWindow();
}
