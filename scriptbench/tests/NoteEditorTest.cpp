// The procedure note editor on real widgets: a note with formatting, a link,
// a picture and an attached file saved and read back the same; what a link
// may open; attached files opened from a private copy; find and replace
// rounds; the save name and the new-note question; text files inserted.
#include "NoteEditorFixture.h"

#include "scriptbench/NoteLinks.h"
#include "scriptbench/ScriptbenchCenter.h"

#include "mfc/CMenu.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QTextList>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace scriptbench;
using notetest::NoteEditorTest;

// Formats a note, saves it, empties the editor and opens the file again, then compares the result
// with the text and anchors noted before the save. As in the other tests here, the answer to a
// dialog is queued before the command that opens it, because a modal command does not return until
// its dialog has closed. The order of insertion counts: the picture is looked up later by its part
// number, so it has to follow the attached file.
TEST_F(NoteEditorTest, FormattedNoteWithLinkPictureAndAttachmentReadsBackTheSame) {
    const fs::path file = Workspace() / "Checks" / "Summary.doc";
    ASSERT_TRUE(note->OpenNote(file.string(), false));
    Type("Check the uplinks");
    Select(10, 17); // "uplinks"
    Command(kCmdNoteBold);
    auto* face = note->GetWidget()->findChild<QComboBox*>("NoteFontName");
    auto* size = note->GetWidget()->findChild<QComboBox*>("NoteFontSize");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(size, nullptr);
    ASSERT_GT(face->count(), 0) << "the font box lists the installed faces";
    const QString family = face->itemText(face->count() - 1);
    face->setCurrentIndex(face->count() - 1);
    Command(kCmdNoteFontName);
    size->setCurrentIndex(size->findText("18"));
    ASSERT_GE(size->currentIndex(), 0);
    Command(kCmdNoteFontSize);
    // The caret goes to the end to drop the selection; with "uplinks" still selected, the next
    // typing would replace it.
    QTextCursor end = Edit()->textCursor();
    end.movePosition(QTextCursor::End);
    Edit()->setTextCursor(end);
    Type(" before ");
    InsertLink("https://wiki.example.net/uplinks");
    const fs::path attachment = fs::path(HomeFolder()) / "checklist.txt";
    studiotest::WriteFile(attachment, "1. ping the core\n2. compare the routes\n");
    Attach(attachment);
    const fs::path picture = fs::path(HomeFolder()) / "dot.png";
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QString::fromStdString(picture.string())));
    answers->AnswerFileDialog(picture.string());
    Command(kCmdNoteInsertPicture);
    EXPECT_TRUE(note->IsModified());
    const std::string textBefore = Edit()->toPlainText().toStdString();
    // Anchors() returns a set of addresses, so a link that the document splits into several
    // fragments still counts once. The picture is not an anchor and adds nothing to the count.
    const std::set<std::string> anchorsBefore = Anchors();
    ASSERT_EQ(anchorsBefore.size(), 2u) << "the link and the attached file";

    Command(kCmdNoteSave);
    EXPECT_FALSE(note->IsModified());
    ASSERT_TRUE(fs::exists(file));
    fs::remove(attachment); // the note keeps its own copy
    // The note was just saved, so it can be emptied without a question. Emptying it is what makes
    // the next step a real read: opening the path that is already open, without force, leaves the
    // editor as it is, and the comparisons below would then see the old text.
    ASSERT_TRUE(note->NewNote());
    EXPECT_TRUE(Edit()->toPlainText().isEmpty());
    ASSERT_TRUE(note->OpenNote(file.string(), false));

    EXPECT_FALSE(note->IsModified()) << "reading a note changes nothing";
    EXPECT_EQ(Edit()->toPlainText().toStdString(), textBefore);
    EXPECT_EQ(Anchors(), anchorsBefore);
    // A cursor reports the format of the character before it, which is why FormatAt adds one to
    // its position. Position 10 is the "u" of "uplinks" and position 9 the space in front of it.
    EXPECT_EQ(FormatAt(10).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(9).fontWeight(), QFont::Normal) << "only the selection became bold";
    EXPECT_EQ(FormatAt(10).fontFamilies().toStringList().value(0), family);
    EXPECT_EQ(FormatAt(10).fontPointSize(), 18);
    // The picture comes from the note itself.
    const QImage shown = Edit()
                             ->document()
                             ->resource(QTextDocument::ImageResource,
                                        QUrl(QString::fromStdString(NoteDocument::PartAddress(2))))
                             .value<QImage>();
    // The attached file became part 1 and the picture part 2, hence the address asked for above. 4
    // by 4 is the size of the image drawn into dot.png.
    EXPECT_EQ(shown.size(), QSize(4, 4));

    // The attached file opens from a private copy with its content.
    std::string part;
    // Of the two anchors, the web link gives no part id, so the one that stays in "part" is the
    // attached file.
    for (const std::string& a : Anchors())
        if (NoteDocument::PartIdOf(a))
            part = a;
    ASSERT_FALSE(part.empty());
    note->OpenAnchor(part);
    ASSERT_EQ(launched.size(), 1u);
    const fs::path copy = launched[0];
    EXPECT_EQ(copy.filename(), "checklist.txt");
    EXPECT_EQ(studiotest::ReadFile(copy), "1. ping the core\n2. compare the routes\n");
    struct stat folder {};
    // A copy lies at folder/part id/file name, so two steps up is the note's private folder. The
    // mask 0077 keeps the group and other bits: mode 0700 gives 0, while 0750 would give 050 and
    // fail.
    ASSERT_EQ(stat(copy.parent_path().parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0077, 0u) << "only the user can enter the copies' folder";
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 would
    // mean that the copy's path begins with the workspace path.
    EXPECT_NE(copy.string().rfind(Workspace().string(), 0), 0u)
        << "the copy is not written into the workspace";
}

TEST_F(NoteEditorTest, DoubleClickOnTheAttachedFileOpensIt) {
    const fs::path attachment = fs::path(HomeFolder()) / "topology.txt";
    studiotest::WriteFile(attachment, "core - edge");
    Attach(attachment);
    // The icon is the first character of the item.
    QTextCursor c(Edit()->document());
    // cursorRect gives the thin caret rectangle in front of the icon, in viewport coordinates.
    // Eight pixels to the right of its centre lies on the icon itself, and the click goes to the
    // viewport because that is the widget whose coordinates these are.
    c.setPosition(0);
    const QRect at = Edit()->cursorRect(c);
    QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, {}, at.center() + QPoint(8, 0));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(studiotest::ReadFile(launched[0]), "core - edge");
}

TEST_F(NoteEditorTest, AnAttachmentNamedOutsideItsFolderIsCopiedInsideIt) {
    // A note from elsewhere whose part claims a path for a name. The copies
    // go below this test's folder, so a name that escaped would land in it.
    const fs::path temp = fs::path(HomeFolder()) / "tmp" / "a";
    // The depth of this folder fits the name used below. Joined to tmp/a/mapdesk-note-x/1,
    // "../../../.bashrc" climbs past the part folder, the private folder and "a", and ends at
    // tmp/.bashrc. Without the part folder it would end one level higher, in the home folder. Both
    // places are checked at the end.
    fs::create_directories(temp);
    const char* savedTemp = std::getenv("TMPDIR");
    // The value is copied before setenv, since the pointer from getenv may no longer be valid once
    // the variable changes. Afterwards the old pointer serves only to tell whether the variable
    // was set at all, which an empty string could not show.
    const std::string keptTemp = savedTemp ? savedTemp : "";
    setenv("TMPDIR", temp.c_str(), 1);
    NoteDocument stored;
    const int id = stored.AddPart(NotePart::File, "../../../.bashrc", "echo owned");
    stored.html = "<html><body><a href=\"" + NoteDocument::PartAddress(id) + "\">x</a></body></html>";
    const fs::path file = Workspace() / "Foreign.doc";
    ASSERT_TRUE(stored.Save(file));
    ASSERT_TRUE(note->OpenNote(file.string(), false));
    note->OpenAnchor(NoteDocument::PartAddress(id));
    ASSERT_EQ(launched.size(), 1u);
    const fs::path copy = launched[0];
    EXPECT_EQ(copy.filename(), ".bashrc");
    // The file name alone survives from the claimed path, and the folder around it is named after
    // the part id.
    EXPECT_EQ(copy.parent_path().filename(), std::to_string(id)) << copy;
    EXPECT_FALSE(fs::exists(fs::path(HomeFolder()) / ".bashrc"));
    EXPECT_FALSE(fs::exists(fs::path(HomeFolder()) / "tmp" / ".bashrc"));
    if (savedTemp)
        setenv("TMPDIR", keptTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(NoteEditorTest, LinksOpenOnlyAsWebOrMailAddressesOrWorkspaceFiles) {
    // The expected targets below are strings built on this path. It is resolved first, because a
    // symbolic link somewhere in the workspace's own path could make the same file compare as
    // different.
    const fs::path ws = fs::weakly_canonical(Workspace());
    studiotest::WriteFile(ws / "docs" / "runbook.txt", "steps");
    studiotest::WriteFile(fs::path(HomeFolder()) / "outside.txt", "secret");
    // Through this link "escape/outside.txt" names a file that does exist and whose path starts in
    // the workspace, though it lies outside. Its refusal therefore comes from where the link leads
    // and not from a missing file.
    fs::create_directory_symlink(HomeFolder(), ws / "escape");
    const struct {
        std::string link;
        bool opens;
        std::string target;
    } cases[] = {
        {"https://wiki.example.net/a?b=1", true, "https://wiki.example.net/a?b=1"},
        {"http://10.0.0.1/status", true, "http://10.0.0.1/status"},
        {"mailto:noc@example.net?subject=Uplinks", true, "mailto:noc@example.net?subject=Uplinks"},
        {"  https://wiki.example.net  ", true, "https://wiki.example.net"},
        {(ws / "docs" / "runbook.txt").string(), true, (ws / "docs" / "runbook.txt").string()},
        {"file://" + (ws / "docs" / "runbook.txt").string(), true, (ws / "docs" / "runbook.txt").string()},
        {"docs/runbook.txt", true, (ws / "docs" / "runbook.txt").string()},
        {"mailto:noc@example.net?attach=/etc/passwd", false, ""},
        {"mailto:-x@example.net", false, ""},
        {"https://", false, ""},
        {"javascript:alert(1)", false, ""},
        {"ftp://example.net/file", false, ""},
        {"smb://server/share", false, ""},
        {"file:///etc/passwd", false, ""},
        {"/etc/passwd", false, ""},
        {"../outside.txt", false, ""},
        {"docs/../../outside.txt", false, ""},
        {"escape/outside.txt", false, ""},
        {"-e", false, ""},
        {"/usr/bin/xterm", false, ""},
        {"docs/missing.txt", false, ""},
        {"", false, ""},
    };
    // An accepted link must also give the exact target: blanks around a web address are cut off,
    // and "docs/runbook.txt" becomes the full path below the workspace. For a refused link the
    // table's target stays blank and is not compared; what counts is that a reason is given.
    for (const auto& c : cases) {
        const NoteLinkStep step = NoteLinks::Decide(c.link, ws);
        EXPECT_EQ(step.open, c.opens) << c.link;
        if (c.opens)
            EXPECT_EQ(step.target, c.target) << c.link;
        else
            EXPECT_FALSE(step.refusal.empty()) << c.link;
    }
    EXPECT_FALSE(NoteLinks::Decide("docs/runbook.txt", fs::path()).open) << "no workspace, no file link";

    // Through the editor: a refused link runs nothing and says why.
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    note->OpenAnchor("file:///usr/bin/xterm");
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("is not opened: a note opens only http, https and mailto"), std::string::npos)
        << told[0];
    note->OpenAnchor("https://wiki.example.net");
    // Comparing the whole list also shows that the refused link before it added nothing.
    EXPECT_EQ(launched, std::vector<std::string>{"https://wiki.example.net"});
}

TEST_F(NoteEditorTest, FindAndReplaceStopWhereTheSearchBegan) {
    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    Type("one two one two one");
    Select(8, 8); // at the second "one"
    // Replace All is followed by Cancel so that the dialog closes and the command can return. The
    // handler copies the two pointers, which point to string literals and so stay valid.
    const auto replaceAll = [&](const char* find, const char* with) {
        answers->AnswerDialog("CDlgReplace", [find, with](win32::ModalContext& m) {
            m.SetItemText(CDlgReplace::kIdFind, find);
            m.SetItemText(CDlgReplace::kIdReplaceWith, with);
            m.Press(CDlgReplace::kIdReplaceAll);
            m.Press(IDCANCEL);
        });
        Command(kCmdNoteFindReplace);
    };
    // The caret is at 8, so the search replaces the words at 8 and 16, starts over at the top and
    // replaces the one at 0. That last replacement is two characters longer and moves the starting
    // point from 8 to 10, so the place to stop has to move with the text.
    replaceAll("one", "three");
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "three two three two three");
    EXPECT_EQ(told, std::vector<std::string>{"Quorvane has finished searching the procedure document."});

    told.clear();
    replaceAll("four", "five");
    EXPECT_EQ(told, std::vector<std::string>{"Quorvane could not find any matching text."});

    // A replacement that holds the text itself ends after one round.
    told.clear();
    Select(4, 4);
    replaceAll("two", "two two");
    // The search starts inside the first "three" and meets a "two" at 6 and, further on, another
    // one. Each turns into "two two" once; if inserted text were searched again, the round would
    // never end.
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "three two two three two two three");
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(NoteEditorTest, SaveNamesGetTheNoteExtension) {
    // A final ".doc" in any mix of case counts as the extension. Any other ending is kept and
    // extended, so "a.d" becomes "a.d.doc", and the bare name "doc", which has no dot, becomes
    // "doc.doc".
    const std::pair<std::string, std::string> cases[] = {
        {"/n/Summary.ts", "/n/Summary.ts.doc"},
        {"/n/Summary.doc", "/n/Summary.doc"},
        {"/n/Summary.DoC", "/n/Summary.DoC"},
        {"a.d", "a.d.doc"},
        {"doc", "doc.doc"},
        {"/n/Summary", "/n/Summary.doc"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(CTSDetailDlg::NoteSaveName(chosen), written) << chosen;

    // Save As of a note: written under the completed name, which becomes its path.
    Type("Route check");
    // The typing above is needed: Save As of a note without changes writes nothing.
    const fs::path chosen = Workspace() / "Route.ts";
    answers->AnswerFileDialog(chosen.string());
    Command(kCmdNoteSaveAs);
    EXPECT_EQ(note->GetFilePath(), chosen.string() + ".doc");
    EXPECT_TRUE(fs::exists(chosen.string() + ".doc"));
    EXPECT_FALSE(note->IsModified());
}

TEST_F(NoteEditorTest, NewNoteKeepsChangesThatWereNotSaved) {
    Type("Unsaved findings");
    // Cancel at the question, and Yes with the save dialog cancelled: the
    // text stays either way.
    answers->AnswerMessageBox("Content changed, Save?", IDCANCEL);
    EXPECT_FALSE(note->NewNote());
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "Unsaved findings");
    answers->AnswerMessageBox("Content changed, Save?", IDYES);
    // An empty file name stands for a cancelled save dialog. The Yes before it must then not empty
    // the note, as nothing has been written.
    answers->AnswerFileDialog("");
    Command(kCmdNoteNew);
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "Unsaved findings");
    EXPECT_TRUE(note->IsModified());
    // Yes with a name: saved there, then emptied.
    const fs::path chosen = Workspace() / "Findings";
    answers->AnswerMessageBox("Content changed, Save?", IDYES);
    answers->AnswerFileDialog(chosen.string());
    Command(kCmdNoteNew);
    EXPECT_TRUE(Edit()->toPlainText().isEmpty());
    EXPECT_TRUE(note->GetFilePath().empty());
    // A fresh document loaded from disk proves the save on its own, because the editor has already
    // been emptied.
    NoteDocument saved;
    ASSERT_TRUE(NoteDocument::Load(chosen.string() + ".doc", saved));
    EXPECT_NE(saved.html.find("Unsaved findings"), std::string::npos);
}

TEST_F(NoteEditorTest, ChoosingAnotherFontKeepsTheSizeItOffers) {
    auto* face = note->GetWidget()->findChild<QComboBox*>("NoteFontName");
    auto* size = note->GetWidget()->findChild<QComboBox*>("NoteFontSize");
    Type("Sized");
    Edit()->selectAll();
    // The size is set before the face, so the checks below show that applying a face leaves both
    // the size box and the size of the text alone.
    size->setCurrentIndex(size->findText("26"));
    Command(kCmdNoteFontSize);
    face->setCurrentIndex(0);
    Command(kCmdNoteFontName);
    EXPECT_EQ(size->currentText().toStdString(), "26");
    EXPECT_EQ(FormatAt(0).fontPointSize(), 26);
    EXPECT_EQ(FormatAt(0).fontFamilies().toStringList().value(0), face->itemText(0));
}

TEST_F(NoteEditorTest, InsertFileReadsTextAndRtfAtTheCaret) {
    const fs::path rtf = fs::path(HomeFolder()) / "steps.rtf";
    studiotest::WriteFile(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                               "\\f0 Check {\\b core} then\\par edge caf\\'e9\\u8364?}");
    answers->AnswerFileDialog(rtf.string());
    Command(kCmdNoteInsertFile);
    EXPECT_EQ(Edit()->toPlainText().toStdString(), "Check core then\nedge caf\u00e9\u20ac");
    // In "Check core then", position 6 is the "c" of "core" and 11 the "t" of "then", so the bold
    // has to end with its group.
    EXPECT_EQ(FormatAt(6).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(11).fontWeight(), QFont::Normal);
    const fs::path txt = fs::path(HomeFolder()) / "plain.txt";
    studiotest::WriteFile(txt, "<b>not bold</b>");
    Edit()->moveCursor(QTextCursor::End);
    answers->AnswerFileDialog(txt.string());
    Command(kCmdNoteInsertFile);
    // Finding the tags in the plain text shows that a .txt file goes in literally and is not read
    // as markup.
    EXPECT_NE(Edit()->toPlainText().toStdString().find("<b>not bold</b>"), std::string::npos);
}

TEST_F(NoteEditorTest, AlignmentListsAndColourCommandsFormatTheParagraphAndShowOnTheBar) {
    // Finds a button of the bar by the command id stored in its action's data, and gives null when
    // no action carries that id.
    const auto action = [&](UINT id) -> QAction* {
        for (QAction* a : note->GetWidget()->findChildren<QAction*>())
            if (a->data().toUInt() == id)
                return a;
        return nullptr;
    };
    Type("First line");
    const struct {
        UINT command;
        Qt::Alignment alignment;
    } aligns[] = {{kCmdNoteAlignFirst, Qt::AlignLeft},
                  {kCmdNoteAlignFirst + 1, Qt::AlignRight},
                  {kCmdNoteAlignFirst + 2, Qt::AlignHCenter},
                  {kCmdNoteAlignFirst + 3, Qt::AlignJustify}};
    for (const auto& a : aligns) {
        Command(a.command);
        // Qt can report AlignAbsolute along with left or right, and that flag lies inside the
        // horizontal mask. It is removed so that the bare direction is compared.
        EXPECT_EQ(Edit()->alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute, a.alignment)
            << a.command;
        // After each command the four buttons are checked together: its own must be down and the
        // other three up.
        for (const auto& other : aligns)
            EXPECT_EQ(action(other.command)->isChecked(), other.command == a.command) << a.command;
    }

    const struct {
        UINT command;
        QTextListFormat::Style style;
    } lists[] = {{kCmdNoteNumberedFirst, QTextListFormat::ListDecimal},
                 {kCmdNoteNumberedFirst + 1, QTextListFormat::ListLowerAlpha},
                 {kCmdNoteNumberedFirst + 2, QTextListFormat::ListUpperAlpha},
                 {kCmdNoteNumberedFirst + 3, QTextListFormat::ListUpperRoman},
                 {kCmdNoteNumberedLast, QTextListFormat::ListLowerRoman},
                 {kCmdNoteBulletList, QTextListFormat::ListDisc}};
    // Each command restyles the list that the previous one left on the paragraph. The bullet entry
    // has to stay last in the table, as the checks after the loop expect bullets to be on and
    // numbering off.
    for (const auto& l : lists) {
        Command(l.command);
        ASSERT_NE(Edit()->textCursor().currentList(), nullptr) << l.command;
        EXPECT_EQ(Edit()->textCursor().currentList()->format().style(), l.style) << l.command;
    }
    EXPECT_TRUE(action(kCmdNoteToggleBullets)->isChecked());
    EXPECT_FALSE(action(kCmdNoteToggleNumbering)->isChecked());
    Command(kCmdNoteToggleBullets);
    EXPECT_EQ(Edit()->textCursor().currentList(), nullptr) << "bullets toggled off";
    Command(kCmdNoteToggleNumbering);
    ASSERT_NE(Edit()->textCursor().currentList(), nullptr);
    EXPECT_EQ(Edit()->textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_TRUE(action(kCmdNoteToggleNumbering)->isChecked());
    Command(kCmdNoteToggleNumbering);
    EXPECT_EQ(Edit()->textCursor().currentList(), nullptr);

    // The colour button applies the current colour; the colour dialog picks another.
    Edit()->selectAll();
    // Nothing has picked a colour yet, so this shows the colour the editor starts with, which is
    // red.
    Command(kCmdNoteTextColor);
    EXPECT_EQ(FormatAt(0).foreground().color(), QColor(255, 0, 0));
    answers->AnswerDialog("CColorDialog", [](win32::ModalContext& m) {
        m.SetItemText(706, "#102030");
        m.Press(IDOK);
    });
    Command(kCmdNoteMoreColors);
    // "#102030" reads as red 0x10, green 0x20 and blue 0x30. The selection made above still
    // stands, so the new colour replaces the red on the same text.
    EXPECT_EQ(FormatAt(0).foreground().color(), QColor(0x10, 0x20, 0x30));
}

TEST_F(NoteEditorTest, ContextMenuOffersCopyOnlyWhileSomethingIsSelected) {
    Type("Edge ports");
    // The menu the right click shows: its enabled commands, and the choice made.
    const auto rightClick = [&](UINT choose) {
        // The handler stays registered after this lambda has returned, so it shares ownership of
        // both values instead of referring to locals.
        auto enabled = std::make_shared<std::set<UINT>>();
        auto used = std::make_shared<bool>(false);
        answers->Add([enabled, used, choose](win32::ModalContext& m) {
            // Handlers from earlier right clicks are still registered. Each one declines once it
            // has served, which leaves the next menu to the handler added for it.
            if (*used || m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            *used = true;
            for (const CMenu::Item& item : static_cast<CMenu*>(m.Object())->Items())
                if (item.id && !(item.flags & (MF_GRAYED | MF_DISABLED)))
                    enabled->insert(static_cast<UINT>(item.id));
            // With 0 the menu closes without a choice. It is also ended when the wanted command
            // cannot be pressed, so that the test does not wait on an open menu.
            if (!choose || !m.Press(static_cast<int>(choose)))
                m.End(0);
            return true;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                Edit()->viewport()->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers the event directly, and the menu is answered before it returns, so
        // the set is filled by the next line.
        QApplication::sendEvent(Edit()->viewport(), &event);
        return *enabled;
    };
    Edit()->moveCursor(QTextCursor::End);
    std::set<UINT> enabled = rightClick(0);
    EXPECT_EQ(enabled.count(kCmdNoteCopy), 0u);
    EXPECT_EQ(enabled.count(kCmdNoteCut), 0u);
    EXPECT_EQ(enabled.count(kCmdNoteInsertObject), 1u) << "without a selection: the insert commands";
    Select(0, 4);
    // This time Copy is really chosen. That puts "Edge" on the clipboard, and the last right click
    // relies on it for Paste.
    enabled = rightClick(kCmdNoteCopy);
    EXPECT_EQ(enabled.count(kCmdNoteCopy), 1u);
    EXPECT_EQ(enabled.count(kCmdNoteCut), 1u);
    EXPECT_EQ(enabled.count(kCmdNoteInsertLink), 1u) << "a selection can become a link";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Edge");
    enabled = rightClick(0);
    EXPECT_EQ(enabled.count(kCmdNotePaste), 1u) << "something to paste now";
}

// The studio's teardown leaves no copies of attached files behind, even of a
// note window it did not reach; its owner may still write new ones after.
TEST_F(NoteEditorTest, TheStudiosTeardownRemovesTheAttachmentCopies) {
    const fs::path attachment = fs::path(HomeFolder()) / "topology.txt";
    studiotest::WriteFile(attachment, "core - edge");
    Attach(attachment);
    QTextCursor c(Edit()->document());
    c.setPosition(0);
    QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, {}, Edit()->cursorRect(c).center() + QPoint(8, 0));
    ASSERT_EQ(launched.size(), 1u);
    // The copy lies at folder/part id/topology.txt, so two steps up is the private folder. Its
    // name is checked next, so that the test for its removal looks at the right folder.
    const fs::path folder = fs::path(launched[0]).parent_path().parent_path();
    ASSERT_EQ(folder.filename().string().rfind("mapdesk-note-", 0), 0u) << launched[0];
    ASSERT_TRUE(fs::exists(launched[0]));

    // Asking for the instance first gives Destroy something to tear down.
    ScriptbenchCenter::Instance();
    ASSERT_TRUE(ScriptbenchCenter::Destroy());
    EXPECT_FALSE(fs::exists(folder)) << "the private folder goes with the studio";

    // The note window outlived it here: opening the file again makes a new copy.
    QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, {}, Edit()->cursorRect(c).center() + QPoint(8, 0));
    // The first launch is still in the list, so the new copy is the second entry.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(studiotest::ReadFile(launched[1]), "core - edge");
}
