// The formatting and order commands of texts, notes and labels, reached
// from their menus: Font, Background Color and Transparent Background kept
// in the page, the Order items as undo steps, and the property pane after
// a text is typed.
#include "ContextMenuRoad.h"

namespace {

// A text's or a label's font and background, as the model holds them.
struct Formatting {
    std::string font;
    QColor fill;
};

// A font as the engineer reads it in the dialog: face, size and weight.
std::string Face(const std::string& font) {
    QFont f;
    f.fromString(QString::fromStdString(font));
    return f.family().toStdString() + " " + std::to_string(f.pointSize()) + (f.bold() ? " bold" : "");
}

Formatting FormattingOf(const canvas::CCompBase* c) {
    if (const auto* t = dynamic_cast<const canvas::CCompText*>(c))
        return {t->GetFont(), t->GetFillColor()};
    if (const auto* r = dynamic_cast<const canvas::CCompRichText*>(c))
        return {r->GetFont(), r->GetFillColor()};
    if (const auto* l = dynamic_cast<const canvas::CCompLabel*>(c))
        return {l->GetFont(), l->GetFillColor()};
    return {};
}

// The object as the page writer keeps it: the map written and read back.
Formatting SavedFormattingOf(const CNetMap& map, canvas::ObjectId id) {
    CNetMap again;
    EXPECT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(map), again, false, "copy"));
    for (const auto& c : again.GetComponentList())
        if (c->GetId() == id)
            return FormattingOf(c.get());
    ADD_FAILURE() << "the object is in the saved page";
    return {};
}

// The in-place editor the Text tool opens, as the engineer types into it.
QPlainTextEdit* TextEditor(CTopologyView& view) {
    for (auto* editor : view.GetPaintWidget()->findChildren<QPlainTextEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

// A text made with the Map tab's Text tool, the page's map note and a label:
// each menu's Font, Background Color and Transparent Background change the
// object, and the page keeps what they changed. The dialogs are answered
// the way the engineer answers them.
TEST_F(ContextMenuRoadTest, TextsNotesAndLabelsTakeFontAndBackgroundFromTheirMenus) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    CTopologyView& view = *m.Page();
    QFont chosen;
    chosen.fromString("Serif,18,-1,5,700,0,0,0,0,0");
    const std::string bold = chosen.toString().toStdString();
    const QColor blue(51, 102, 204);
    std::vector<std::string> offeredColors;
    answers->Add([&](win32::ModalContext& dialog) {
        if (dialog.ClassName() == "CFontDialog")
            dialog.SetItemText(CFontDialog::kFontId, bold);
        else if (dialog.ClassName() == "CColorDialog") {
            offeredColors.push_back(dialog.ItemText(CColorDialog::kColorId));
            dialog.SetItemText(CColorDialog::kColorId, blue.name().toStdString());
        } else
            return false;
        return dialog.Press(IDOK);
    });
    const std::vector<std::string> order = {"Order>", "  Bring to Front", "  Send to Back", "  Bring Forward",
                                            "  Send Backward"};
    const std::vector<std::string> fontAndBack = {"Font", "Background Color", "Transparent Background"};
    auto menuOf = [&](bool ordered) {
        std::vector<std::string> all = {"Edit>", "  Cut", "  Copy", "  Paste"};
        if (ordered)
            all.insert(all.end(), order.begin(), order.end());
        all.insert(all.end(), fontAndBack.begin(), fontAndBack.end());
        return all;
    };
    struct Row {
        const char* kind;
        std::function<canvas::CCompBase*()> make;
        bool ordered;
    } rows[] = {
        {"a text of the Text tool",
         [&]() -> canvas::CCompBase* {
             Command(CTopologyBaseView::kCmdDrawText);
             const QPoint at = Show(view, QPoint(600, 60));
             QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, at);
             testsupport::PumpEvents(10);
             canvas::CCompText* text = view.GetEditingText();
             QPlainTextEdit* editor = TextEditor(view);
             EXPECT_NE(editor, nullptr) << "its editor is open";
             if (!text || !editor)
                 return nullptr;
             editor->selectAll();
             QTest::keyClicks(editor, "campus");
             view.EndEditing();
             EXPECT_EQ(text->GetText(), "campus");
             return text;
         },
         true},
        {"the map note",
         [&]() -> canvas::CCompBase* {
             Command(CTopologyView::kCmdShowMapNote);
             auto* edit = qobject_cast<QPlainTextEdit*>(view.GetMapNoteWnd()->GetWidget());
             EXPECT_NE(edit, nullptr);
             if (!edit)
                 return nullptr;
             edit->setPlainText("Core moved to rack 4");
             canvas::CCompText* note = maps::FindMapNote(map);
             EXPECT_NE(note, nullptr);
             return note;
         },
         true},
        {"a label",
         [&]() -> canvas::CCompBase* {
             auto label = std::make_unique<canvas::CCompLabel>();
             label->SetOwnerName("HQ-CORE1");
             label->SetTexts({"core of the campus"});
             const QRect core = map.GetMapCompFinder().FindDevice("HQ-CORE1")->GetRect();
             label->SetRect(QRect(core.right() + 30, core.top() - 40, 120, 16));
             return map.AddComponent(std::move(label));
         },
         false},
        {"a box of formatted text",
         [&]() -> canvas::CCompBase* {
             auto box = std::make_unique<canvas::CCompRichText>();
             box->SetRichText("<p>Campus <b>core</b></p><p style=\"color:#aa0000\">rack 4</p>");
             box->SetRect(QRect(600, 120, 160, 50));
             return map.AddComponent(std::move(box));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        canvas::CCompBase* object = row.make();
        ASSERT_NE(object, nullptr);
        const QPoint at = object->Center();
        const std::size_t told = boxes.size();
        ASSERT_TRUE(RightClick(m, at, ID_MENU_FONT)) << "a menu is shown";
        EXPECT_EQ(shown.layout, menuOf(row.ordered));
        EXPECT_EQ(Face(FormattingOf(object).font), Face(bold)) << "the font chosen";
        offeredColors.clear();
        ASSERT_TRUE(RightClick(m, at, ID_BACKGROUND_COLOR));
        ASSERT_EQ(offeredColors.size(), 1u) << "the colour is chosen first";
        EXPECT_EQ(FormattingOf(object).fill, blue);
        EXPECT_TRUE(m.doc->IsModified());
        const Formatting saved = SavedFormattingOf(map, object->GetId());
        EXPECT_EQ(Face(saved.font), Face(bold));
        EXPECT_EQ(saved.fill, blue);
        ASSERT_TRUE(RightClick(m, at, ID_TRANSPARENT_BACKGROUND));
        EXPECT_EQ(FormattingOf(object).fill.alpha(), 0);
        EXPECT_EQ(SavedFormattingOf(map, object->GetId()).fill.alpha(), 0) << "transparent in the page too";
        EXPECT_EQ(boxes.size(), told) << "none of them has anything to say";
    }

    // A selection without a background or a font is told so.
    Select(view, *map.GetMapCompFinder().FindDevice("HQ-WAN-R1"));
    const std::pair<unsigned, const char*> refusals[] = {{ID_NO_FILL, CMapCmdTarget::kNoBackgroundText},
                                                         {ID_TEXT_FONT, CMapCmdTarget::kNoFontText}};
    for (const auto& [command, text] : refusals) {
        const std::size_t from = boxes.size();
        view.SendMessage(WM_COMMAND, command, 0);
        ASSERT_EQ(boxes.size(), from + 1) << command;
        EXPECT_EQ(boxes.back(), text);
    }
    answers->AnswerMessageBox("Save changes", IDNO);
}

// The Order items move the selected text over or under another, one undo
// step each, and the page is written in the new order.
TEST_F(ContextMenuRoadTest, TheOrderItemsChangeTheDrawingOrder) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    CTopologyView& view = *m.Page();
    canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    std::vector<canvas::CCompText*> texts;
    for (QPoint at : {QPoint(600, 60), QPoint(640, 70)}) {
        Command(CTopologyBaseView::kCmdDrawText);
        QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, Show(view, at));
        testsupport::PumpEvents(10);
        ASSERT_NE(view.GetEditingText(), nullptr);
        texts.push_back(view.GetEditingText());
        view.EndEditing();
    }
    canvas::CCompText* under = texts[0];
    canvas::CCompText* over = texts[1];
    auto place = [&map](const canvas::CCompBase* c) {
        const auto order = map.GetComponentOrder();
        return std::find(order.begin(), order.end(), c) - order.begin();
    };
    auto savedFirst = [&map, under, over] {
        CNetMap again;
        EXPECT_TRUE(canvas::MapPageXml::Read(canvas::MapPageXml::Write(map), again, false, "copy"));
        for (const auto& c : again.GetComponentList())
            if (c->GetId() == under->GetId() || c->GetId() == over->GetId())
                return c->GetId();
        return canvas::ObjectId{0};
    };
    // A point of the lower text that the upper one leaves free.
    const QPoint at = under->GetRect().topLeft() + QPoint(10, 5);
    struct Step {
        int command;
        bool underGoesOver;
    } steps[] = {{ID_ORDER_TO_BACK, false},
                 {ID_ORDER_TO_FRONT, true},
                 {ID_ORDER_BACKWARD, false},
                 {ID_ORDER_FORWARD, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const std::size_t undo = edit->GetCommandsControler().GetUndoCount();
        ASSERT_TRUE(RightClick(m, at, step.command));
        EXPECT_TRUE(edit->IsSelected(under)) << "the right click selected the lower text";
        EXPECT_EQ(place(under) > place(over), step.underGoesOver);
        EXPECT_EQ(edit->GetCommandsControler().GetUndoCount(), undo + 1) << "one step";
        EXPECT_EQ(savedFirst(), step.underGoesOver ? over->GetId() : under->GetId()) << "the page's order";
    }
    // Undone, Bring Forward gives the text its place under the other back.
    ASSERT_TRUE(edit->GetCommandsControler().Undo());
    EXPECT_LT(place(under), place(over));
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A text put down with the Map tab's Text tool and typed into: once the
// editor is left, the property pane shows what was typed, not the text the
// tool gave it.
TEST_F(ContextMenuRoadTest, ATypedTextIsWhatThePropertyPaneShows) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    CPropertyBar* pane = frame->GetPropertyBar();
    ASSERT_NE(pane, nullptr);
    Command(CTopologyBaseView::kCmdDrawText);
    QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, Show(view, QPoint(600, 60)));
    testsupport::PumpEvents(10);
    canvas::CCompText* text = view.GetEditingText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(view.GetMapEditCtrl()->IsSelected(text)) << "the new text is the selection";
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Text"), "Text") << "the pane shows the new text";
    QPlainTextEdit* editor = TextEditor(view);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "campus");
    // The engineer moves on: the editor loses the focus and the edit ends.
    editor->clearFocus();
    testsupport::PumpEvents(10);
    ASSERT_EQ(view.GetEditingText(), nullptr) << "leaving the editor ends the edit";
    ASSERT_EQ(text->GetText(), "campus");
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Type"), "Text");
    EXPECT_EQ(PaneValue(pane->GetGrid(), "Text"), "campus");
    answers->AnswerMessageBox("Save changes", IDNO);
}
