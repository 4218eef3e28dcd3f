// A close that comes while the ribbon's Import Configuration Files reads a
// large folder: the window's close, the version centre's restart request and
// the session's quit each wait for the import, which finishes; the program
// then closes (and restarts) as usual, and the workspace holds what came in.
#include "MapRoad.h"

#include "shell/CloseSequence.h"
#include "shell/ImportReportDlg.h"
#include "shell/WorkspaceImport.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceUse.h"
#include "corelib/CGlobalSet.h"
#include "mfc/CFileDialog.h"
#include "session/SessionMessages.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace maproad;

namespace {

constexpr int kRouters = 6000;

// One small saved configuration per router, each with a LAN of its own.
void WriteConfigs(const fs::path& dir) {
    fs::create_directories(dir);
    for (int i = 0; i < kRouters; ++i) {
        std::ofstream out(dir / ("BULK-" + std::to_string(i) + ".config"));
        out << "hostname BULK-" << i << "\n!\ninterface GigabitEthernet0/0\n ip address 10." << (i / 250)
            << "." << (i % 250) << ".1 255.255.255.0\n!\ninterface Loopback0\n ip address 172.31."
            << (i / 250) << "." << (i % 250) << " 255.255.255.255\n!\nend\n";
    }
}

QProgressDialog* ImportProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w);
            p && p->isVisible() && p->windowTitle() == WorkspaceImport::kProgressTitle)
            return p;
    return nullptr;
}

// What a message sent while the import ran found, and the import after it.
struct DuringImport {
    bool sent = false;
    bool inUse = false;      // the workspace said it is in use
    bool frameWhole = false; // the frame still there on the next look
    std::string label;       // the progress's word on the next look
};

class CloseDuringImportRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        shell::RestartRequest::Clear();
        CMainFrame::SetFatalExit(nullptr);
        MapRoadTest::TearDown();
    }

    // Runs the ribbon command on the folder; `send` is called once from
    // inside the import's own loop, while the files are read. Answers the
    // report window, and returns its summary.
    std::string ImportSending(const fs::path& folder, const std::function<void()>& send, DuringImport& seen) {
        answers->AnswerDialog("CFolderPickerDialog", [folder](win32::ModalContext& d) {
            d.SetItemText(CFileDialog::kFileNameId, folder.string());
            d.Press(IDOK);
        });
        auto summary = std::make_shared<std::string>();
        answers->AnswerDialog("CImportReportDlg", [summary](win32::ModalContext& d) {
            *summary = d.ItemText(CImportReportDlg::IDC_SUMMARY);
            d.Press(IDCANCEL);
        });
        const HWND h = frame->m_hWnd;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (ImportProgress() == nullptr)
                return;
            if (!seen.sent) {
                seen.sent = true;
                seen.inUse = !QVRootImpl::Instance()->IsKomCanBeClean(QVGuid2(-1), true);
                send();
            } else {
                seen.frameWhole = IsWindow(h) && CBaseline::Instance() != nullptr;
                seen.label = ImportProgress()->labelText().toStdString();
            }
        });
        look.start(2);
        frame->SendMessage(WM_COMMAND, shell::ID_IMPORT_CONFIG_FILES, 0);
        return *summary;
    }

    // After the import: the frame and the workspace are whole, and then the
    // waiting close runs from the program's own loop.
    void ExpectWholeThenClosed(const DuringImport& seen, const std::string& summary, std::size_t devices) {
        EXPECT_TRUE(seen.sent) << "the message came while the import ran";
        EXPECT_TRUE(seen.inUse) << "the workspace is in use while the files are read";
        EXPECT_TRUE(seen.frameWhole);
        EXPECT_EQ(seen.label, WorkspaceImport::kCloseWaits);
        const HWND h = frame->m_hWnd;
        ASSERT_TRUE(IsWindow(h)) << "the close waited for the import";
        ASSERT_NE(CBaseline::Instance(), nullptr);
        EXPECT_NE(summary.find(std::to_string(kRouters) + " files read"), std::string::npos) << summary;
        EXPECT_GE(CBaseline::Instance()->GetGNI()->DeviceCount(), devices);
        EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("BULK-5999"));
        EXPECT_TRUE(QVRootImpl::Instance()->IsKomCanBeClean());
        answers->AnswerMessageBox("", IDNO);
        EXPECT_TRUE(testsupport::PumpUntil([h] { return !IsWindow(h); }, 20000, "the frame closed"));
        EXPECT_EQ(CBaseline::Instance(), nullptr) << "the close closed the workspace";
    }
};

} // namespace

TEST_F(CloseDuringImportRoadTest, ACloseOrRestartDuringAnImportWaitsForItThenCloses) {
    const fs::path folder = fs::path(HomeFolder()) / "bulk";
    WriteConfigs(folder);
    const std::size_t before = CBaseline::Instance()->GetGNI()->DeviceCount();

    // The window's close, twice (the timed quit sends one as well).
    DuringImport seen;
    const std::string told = ImportSending(
        folder,
        [this] {
            frame->PostMessage(WM_CLOSE);
            frame->SendMessage(WM_CLOSE);
        },
        seen);
    ExpectWholeThenClosed(seen, told, before + kRouters);

    // The workspace is as imported after a start; the version centre's
    // restart request during a second import restarts once it has ended.
    app->ExitInstance();
    app.reset();
    frame = nullptr;
    Start();
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_GE(CBaseline::Instance()->GetGNI()->DeviceCount(), before + kRouters);
    EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("BULK-5999"));
    const fs::path installer = fs::path(HomeFolder()) / "installer.sh";
    const fs::path started = fs::path(HomeFolder()) / "installer-started";
    std::ofstream(installer) << "#!/bin/sh\necho \"$@\" > '" << started.string() << "'\n";
    fs::permissions(installer, fs::perms::owner_all);
    CGlobalSet::GetConf().SetValue("MapDesk", "Installer", installer.string());
    DuringImport again;
    const std::string second = ImportSending(
        folder, [this] { frame->PostMessage(shell::WM_QV_RESTART_REQUEST); }, again);
    EXPECT_TRUE(shell::RestartRequest::IsSet()) << "the restart waits with the close";
    ExpectWholeThenClosed(again, second, before + kRouters);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return fs::exists(started) && fs::file_size(started) > 0; },
                                       10000, "the installer started"));
    EXPECT_EQ(ReadBytes(started), "reboot\n");
}

// The session's "disconnected too long" quit during an import: the error and
// the end of the process wait until the files are read and applied.
TEST_F(CloseDuringImportRoadTest, TheSessionsQuitWaitsForTheImport) {
    const fs::path folder = fs::path(HomeFolder()) / "bulk";
    WriteConfigs(folder);
    const std::size_t before = CBaseline::Instance()->GetGNI()->DeviceCount();
    int exitCode = -1;
    bool exitedDuringImport = false;
    CMainFrame::SetFatalExit([&](int code) {
        exitCode = code;
        exitedDuringImport = WorkspaceUse::InUse();
    });
    std::vector<std::string> boxes;
    DuringImport seen;
    const std::string told = ImportSending(
        folder,
        [&] {
            answers->RecordMessageBoxes(boxes);
            frame->PostMessage(session::WM_QV_DISCONNECTED_TOO_LONG, 0,
                               session::MakeSessionText(session::kDisconnectedTooLongText));
        },
        seen);
    EXPECT_TRUE(seen.sent);
    EXPECT_TRUE(seen.frameWhole);
    EXPECT_EQ(exitCode, -1) << "not while the import ran";
    EXPECT_GE(CBaseline::Instance()->GetGNI()->DeviceCount(), before + kRouters);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return exitCode == 0; }, 10000, "the session's quit"));
    EXPECT_FALSE(exitedDuringImport);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), session::kDisconnectedTooLongText);
}

// Files dropped onto the main window while the import runs are ignored: the
// workspace is in use, so no second import starts inside the first.
TEST_F(CloseDuringImportRoadTest, FilesDroppedDuringAnImportAreIgnored) {
    const fs::path folder = fs::path(HomeFolder()) / "bulk";
    WriteConfigs(folder);
    const std::string dropped = testsupport::CopySample("import", HomeFolder());
    bool accepted = false;
    DuringImport seen;
    const std::string told = ImportSending(
        folder,
        [&] {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
            QWidget* target = frame->GetWidget();
            QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            accepted = enter.isAccepted();
        },
        seen);
    EXPECT_TRUE(seen.sent);
    EXPECT_TRUE(accepted) << "the window takes files as ever";
    EXPECT_NE(told.find(std::to_string(kRouters) + " files read"), std::string::npos) << told;
    EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("BULK-0"));
    EXPECT_FALSE(CBaseline::Instance()->GetGNI()->HasDevice("EDGE-XE1")) << "the dropped folder was not read";
}
