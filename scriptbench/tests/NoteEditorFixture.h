// The note editor fixture: a real editor on the offscreen platform, modal
// answers, a recorder in place of the desktop's opener, and helpers that
// type, select, attach files and read the note's anchors back.
#pragma once

#include "TestEnv.h"

#include "scriptbench/COleInsertDlg.h"
#include "scriptbench/CTSDetailDlg.h"
#include "scriptbench/NoteDocument.h"
#include "scriptbench/ScriptbenchIds.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace notetest {

namespace fs = std::filesystem;
using namespace scriptbench;

class NoteEditorTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        note = new CTSDetailDlg(nullptr);
        ASSERT_TRUE(note->Create(CTSDetailDlg::kIdd, nullptr));
        note->SetLauncher([this](const std::string& target) {
            launched.push_back(target);
            return true;
        });
        note->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (note) {
            note->SetModified(false);
            note->DestroyWindow();
        }
        testsupport::PumpEvents(10);
        answers.reset();
        StudioTest::TearDown();
    }

    void Command(UINT id) { note->SendMessage(WM_COMMAND, id, 0); }
    QTextEdit* Edit() { return note->Editor(); }
    void Type(const char* text) {
        Edit()->setFocus();
        QTest::keyClicks(Edit(), text);
    }
    void Select(int from, int to) {
        QTextCursor c = Edit()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        Edit()->setTextCursor(c);
    }
    // The character format at a position of the text (of the character after it).
    QTextCharFormat FormatAt(int position) {
        QTextCursor c(Edit()->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    std::set<std::string> Anchors() {
        std::set<std::string> found;
        for (QTextBlock b = Edit()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    found.insert(it.fragment().charFormat().anchorHref().toStdString());
        return found;
    }
    // Attaches a file through Insert Object, as the engineer picks it.
    void Attach(const fs::path& file, CTSDetailDlg* into = nullptr) {
        answers->AnswerDialog("COleInsertDlg", [file](win32::ModalContext& m) {
            m.SetItemText(COleInsertDlg::IDC_FILE, file.string());
            m.Press(IDOK);
        });
        (into ? into : note)->SendMessage(WM_COMMAND, kCmdNoteInsertObject, 0);
    }
    // A second editor beside the fixture's, opening through the same recorder.
    CTSDetailDlg* SecondEditor() {
        auto* other = new CTSDetailDlg(nullptr);
        EXPECT_TRUE(other->Create(CTSDetailDlg::kIdd, nullptr));
        other->SetLauncher([this](const std::string& target) {
            launched.push_back(target);
            return true;
        });
        other->ShowWindow(SW_SHOW);
        return other;
    }
    static std::set<std::string> PartAnchors(QTextEdit* edit) {
        std::set<std::string> found;
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (NoteDocument::PartIdOf(it.fragment().charFormat().anchorHref().toStdString()))
                    found.insert(it.fragment().charFormat().anchorHref().toStdString());
        return found;
    }
    // What opening each attached file of a note hands to the opener: its content.
    std::set<std::string> OpenedContents(CTSDetailDlg* dlg) {
        std::set<std::string> contents;
        for (const std::string& address : PartAnchors(dlg->Editor())) {
            launched.clear();
            dlg->OpenAnchor(address);
            EXPECT_EQ(launched.size(), 1u) << address;
            if (!launched.empty())
                contents.insert(studiotest::ReadFile(launched[0]));
        }
        return contents;
    }
    void InsertLink(const std::string& address) {
        answers->AnswerDialog("CDlgInputText", [address](win32::ModalContext& m) {
            m.SetItemText(1002, address);
            m.Press(IDOK);
        });
        Command(kCmdNoteInsertLink);
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
    CTSDetailDlg* note = nullptr;
    std::vector<std::string> launched;
};

} // namespace notetest
