// The application object in the running program: start-up opens the start
// page, files dropped onto the main window go into the workspace, a map opened twice (in another case)
// stays one window, and the print set-up's paper is kept for the next start.
#include "MapRoad.h"

#include "shell/PrintSetupDlg.h"

#include "benchbase/Baseline.h"
#include "mfc/AfxRes.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CPrintJob.h"
#include "win32/Shell.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <optional>

using namespace maproad;

namespace {

class AppRoadTest : public MapRoadTest {
protected:
    // Takes the next message box, presses OK and keeps its text.
    std::shared_ptr<std::optional<std::string>> TakeNextBox() {
        auto told = std::make_shared<std::optional<std::string>>();
        answers->Add([told](win32::ModalContext& box) {
            if (box.Kind() != win32::ModalKind::MessageBox || told->has_value())
                return false;
            *told = box.Text();
            box.Press(IDOK);
            return true;
        });
        return told;
    }
    // Drags the paths over the main window and drops them, as a file manager would.
    void Drop(const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
        data.setUrls(urls);
        QWidget* target = frame->GetWidget();
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the main window takes files";
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        testsupport::PumpEvents(20);
    }
};

} // namespace

TEST_F(AppRoadTest, AFolderDroppedOntoTheMainWindowIsImportedIntoTheWorkspace) {
    const std::string folder = testsupport::CopySample("import", HomeFolder());
    ASSERT_NE(CBaseline::Instance(), nullptr);
    const std::size_t before = CBaseline::Instance()->GetGNI()->DeviceCount();
    auto told = TakeNextBox();
    Drop({folder});
    ASSERT_TRUE(told->has_value()) << "the import says what it did";
    EXPECT_NE(told->value().find("4 devices added"), std::string::npos) << told->value();
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), before + 4);
    EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("EDGE-XE1"));

    // Something that holds no configurations changes nothing and says so.
    const fs::path empty = fs::path(HomeFolder()) / "empty";
    fs::create_directories(empty);
    auto again = TakeNextBox();
    Drop({empty.string()});
    ASSERT_TRUE(again->has_value());
    EXPECT_NE(again->value().find("no files to import"), std::string::npos) << again->value();
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), before + 4);
}

// Start-up opens the start page with the open workspace; a map opened
// afterwards comes over it and the page stays in its tab.
TEST_F(AppRoadTest, StartUpOpensTheStartPageAndAMapComesOverIt) {
    CMDIChildWnd* page = frame->MDIGetActive();
    ASSERT_NE(page, nullptr) << "the start page is open";
    CString title;
    page->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "Start Page");
    ASSERT_NE(app->OpenMapFile(package.string()), nullptr);
    EXPECT_NE(frame->MDIGetActive(), page) << "the map is the active window";
    EXPECT_EQ(frame->GetChildFrames().size(), 2u);
}

TEST_F(AppRoadTest, AMapOpenedAgainInAnotherCaseIsTheOpenWindow) {
    CView* view = app->OpenMapFile(package.string());
    ASSERT_NE(view, nullptr);
    auto* page = dynamic_cast<CTopologyView*>(view);
    ASSERT_NE(page, nullptr) << "the map view, not the document";
    CTopologyDoc* doc = page->GetDocument() ? dynamic_cast<CTopologyDoc*>(page->GetDocument()) : nullptr;
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsMonitoringDir());
    EXPECT_EQ(std::string(doc->GetTitle().GetString()), "Sample Network.map");

    std::string upper = package.string();
    upper.replace(upper.rfind("Sample Network"), 14, "SAMPLE NETWORK");
    EXPECT_EQ(app->OpenDocumentFile(upper.c_str()), doc);
    CView* again = app->OpenMapFile(package.string());
    EXPECT_EQ(again != nullptr ? again->GetDocument() : nullptr, doc);
    EXPECT_EQ(app->GetMapTemplate()->Documents().size(), 1u) << "no second window";
    EXPECT_EQ(app->FindOpenMapDocument(package.string()), doc);
    EXPECT_EQ(app->FindOpenMapDocument(upper), nullptr) << "the exact path only";
    ASSERT_NE(doc->GetNetMap(), nullptr);
    EXPECT_EQ(app->FindMapViewByGuid(QVGuid2(static_cast<std::uint64_t>(doc->GetNetMap()->GetId()))), page);
    EXPECT_EQ(app->FindMapViewByGuid(QVGuid2(0)), nullptr);
}

TEST_F(AppRoadTest, ThePrintSetUpsPaperIsKeptForTheNextStart) {
    answers->AnswerDialog("CPrintSetupDlg", [](win32::ModalContext& d) {
        auto* dlg = static_cast<CPrintSetupDlg*>(d.Object());
        auto* paper = static_cast<CComboBox*>(dlg->GetDlgItem(CPrintSetupDlg::IDC_PAPER));
        paper->SetCurSel(paper->FindStringExact(-1, "Letter"));
        d.Press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    EXPECT_EQ(CPrintJob::GetDefaultPaper(), "Letter");
    Quit(IDNO);
    CPrintJob::SetDefaultPaper("A4");
    Start();
    EXPECT_EQ(CPrintJob::GetDefaultPaper(), "Letter");
}
