// The notes a documented map hands out: each note with a text or an attached
// file, beside it the attached file's path in the page's folders. A file
// named outside those folders is not handed out, so that a map from
// elsewhere cannot put another file of the machine into a document.
#include "maps/CTempTopoView.h"
#include "maps/HyperlinkAction.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace canvas;

namespace {

// Exercises CTempTopoView::CollectMapNotes against a real folder tree in the temporary directory.
// SetUp gives the map a file name first, derives the page's and the package's document folders
// from it, puts one file in each and one outside both, and hooks the map to the view. The tests
// then add notes through the two helpers and compare the two parallel result lists, where an empty
// path stands for a note without a file that may be handed out.
class DocMapNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "netdoc-notes-XXXXXX").string();
        // mkdtemp overwrites the trailing X's in place, so the pattern has to be a writable local
        // string; the result is copied into dir before that string goes away.
        dir = ::mkdtemp(pattern.data());
        map.SetFullName(dir / "DGraphs" / "Core.dgraph");
        const CDGraphFileSystem files(map.GetFullName());
        // Both folders must exist before the streams below open, since an ofstream creates a file
        // but no missing directory.
        pageDocs = files.GetSub_ExtDocFolder(true);
        packageDocs = files.GetExtDocFolder(true);
        std::ofstream(pageDocs / "rack.pdf") << "page";
        std::ofstream(packageDocs / "contract.txt") << "package";
        std::ofstream(dir / "secret.txt") << "not the map's";
        view.SetNetMap(&map);
    }
    void TearDown() override {
        // The view holds a bare pointer to the map, so it is detached while both are still whole.
        view.SetNetMap(nullptr);
        fs::remove_all(dir);
    }
    void Note(const std::string& text) {
        auto note = std::make_unique<CCompText>(kTypeMapNote);
        note->SetText(text);
        map.AddComponent(std::move(note));
    }
    void Attachment(const std::string& text, const std::string& file, const std::string& mapOrPage) {
        auto note = std::make_unique<CCompRichTextHyperlink>();
        note->SetRichText("<p>" + text + "</p>");
        HyperlinkParams params;
        params[maps::HyperlinkAction::kKeyAttachment] = {"", file};
        // Chooses the base folder for a relative file name: "1" is looked up in the page's folder
        // and "0" in the package's, as the expected paths below show.
        params[maps::HyperlinkAction::kKeyMapOrPage] = {"", mapOrPage};
        note->SetLinkFunPara(params, maps::kLinkAttachment, text);
        map.AddComponent(std::move(note));
    }
    fs::path dir, pageDocs, packageDocs;
    CNetMap map;
    CTopologyBaseView view;
};

TEST_F(DocMapNotesTest, NotesComeWithTheirFilesInThePagesFolders) {
    Note("Core room, rack 4");
    Note(""); // neither text nor file
    Attachment("Rack plan", "rack.pdf", "1");
    Attachment("Contract", "contract.txt", "0");
    Attachment("Escape", "../../secret.txt", "1");
    // An absolute name of a file that does exist, so an empty path here comes from its location
    // and not from a missing file.
    Attachment("Absolute", (dir / "secret.txt").string(), "0");

    std::vector<MapNoteItem> notes;
    std::vector<std::string> paths;
    ASSERT_TRUE(CTempTopoView::CollectMapNotes(&view, notes, paths));
    // Six notes go in and the empty one drops out, which leaves five; the refused attachments
    // still count because they have text.
    ASSERT_EQ(notes.size(), 5u);
    ASSERT_EQ(paths.size(), notes.size());
    const std::vector<std::string> texts = {notes[0].text, notes[1].text, notes[2].text, notes[3].text,
                                            notes[4].text};
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Core room, rack 4", "Rack plan", "Contract", "Escape", "Absolute"}));
    EXPECT_EQ(paths[0], "");
    // The expected side is canonical because the path handed out has its links resolved; a
    // temporary directory reached through a symbolic link would otherwise compare unequal.
    EXPECT_EQ(fs::path(paths[1]), fs::canonical(pageDocs / "rack.pdf"));
    EXPECT_EQ(fs::path(paths[2]), fs::canonical(packageDocs / "contract.txt"));
    EXPECT_EQ(paths[3], "") << "outside the page's folders";
    EXPECT_EQ(paths[4], "") << "outside the page's folders";
}

TEST_F(DocMapNotesTest, AMapWithoutNotesOrWithoutAMapHasNone) {
    std::vector<MapNoteItem> notes;
    std::vector<std::string> paths;
    EXPECT_FALSE(CTempTopoView::CollectMapNotes(&view, notes, paths));
    EXPECT_FALSE(CTempTopoView::CollectMapNotes(nullptr, notes, paths));
    Note("");
    // The result tells whether the map holds any note at all, not whether one was collected, so
    // callers must look at the list too.
    EXPECT_TRUE(CTempTopoView::CollectMapNotes(&view, notes, paths))
        << "a note list, though nothing in it counts";
    EXPECT_TRUE(notes.empty());
}

} // namespace
