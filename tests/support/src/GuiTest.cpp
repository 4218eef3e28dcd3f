// The shared test fixture's helpers.
#include "testsupport/GuiTest.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <vector>

namespace testsupport {

// Gives GUI tests a Qt application, a private user folder and scripted answers to modal windows.
// The setup here comes first, since the event helpers and the fixture work on the application and
// hook it prepares. SetUp then points MAPDESK_HOME at a fresh folder, and TearDown puts the old
// value back. In between, a ModalAnswerers object offers each modal its hook receives to its
// answerers, in the order added, until one returns true.
void InitGuiEnvironment(int& argc, char** argv) {
    // Has to precede the QApplication, which picks its platform plugin while being constructed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps the reference to argc, so the caller's argc and argv must live as long as
    // it does.
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv); // lives for the whole test run
    win32::ModalHook::SetTestMode(true);
    win32::ModalHook::SetUnansweredReporter(
        [](const std::string& text) { ADD_FAILURE() << "A modal window was left for a user: " << text; });
}

void PumpEvents(int ms) {
    // Sent explicitly because processEvents alone can leave deleteLater objects waiting when no
    // event loop runs. Objects released during the pump below wait for a later flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

::testing::AssertionResult PumpUntil(const std::function<bool()>& cond, int timeoutMs,
                                     const std::string& what) {
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Tested before the deadline, so a condition met in the last pass still succeeds. A
        // timeout of 0 tests it once and runs no events.
        if (cond())
            return ::testing::AssertionSuccess();
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << what << " did not hold within " << timeoutMs << " ms";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::usleep(200);
    }
}

std::string SystemFolder() {
    // An empty variable counts as unset. With only MAPDESK_BUILD_DIR=/b the result is
    // /b/share/mapdesk, and with neither variable it is empty.
    if (const char* s = std::getenv("MAPDESK_SYSTEM_DIR"); s != nullptr && *s != '\0')
        return s;
    if (const char* b = std::getenv("MAPDESK_BUILD_DIR"); b != nullptr && *b != '\0')
        return std::string(b) + "/share/mapdesk";
    return {};
}

std::string CopySample(const std::string& name, const std::string& destFolder) {
    QString from = QString::fromStdString(SystemFolder() + "/samples/" + name);
    QString to = QString::fromStdString(destFolder + "/" + name);
    // An empty name would otherwise select the whole samples folder, and ".." could lead out of
    // it.
    if (name.empty() || name.find("..") != std::string::npos || !QFileInfo(from).isDir()) {
        ADD_FAILURE() << "no sample folder " << from.toStdString();
        return {};
    }
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString src = it.next();
        // Keeps the path below the sample: with from "/s/samples/a", the file
        // "/s/samples/a/x/y.txt" leaves "/x/y.txt" to append to the destination.
        QString dst = to + src.mid(from.size());
        // QFile::copy does not overwrite, so copying a sample twice into the same folder fails at
        // its first file.
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (!QFile::copy(src, dst)) {
            ADD_FAILURE() << "could not copy " << src.toStdString();
            return {};
        } else {
            // As the program's own copies do, the copy keeps the file's time.
            QFile copy(dst);
            // Read-write opening keeps the copied contents, which write-only would truncate. A
            // lost time fails the test, but the copying goes on.
            if (!copy.open(QIODevice::ReadWrite) ||
                !copy.setFileTime(it.fileInfo().lastModified(), QFileDevice::FileModificationTime))
                ADD_FAILURE() << "could not keep the time of " << src.toStdString();
        }
    }
    return to.toStdString();
}

ModalAnswerers::ModalAnswerers() : state_(std::make_shared<State>()) {
    // The hook's lambda shares the state instead of capturing this, so the lists stay valid for as
    // long as the lambda exists.
    auto state = state_;
    token_ = win32::ModalHook::Push([state](win32::ModalContext& m) {
        state->seen.push_back(win32::ModalHook::Describe(m));
        // A copy: an answer may open a further modal that adds answers.
        auto answerers = state->answerers;
        for (auto& answer : answerers)
            if (answer(m))
                return true;
        return false;
    });
}

ModalAnswerers::~ModalAnswerers() {
    win32::ModalHook::Remove(token_);
}

void ModalAnswerers::Add(win32::ModalAnswerer answer) {
    state_->answerers.push_back(std::move(answer));
}

// The caller's vector is held by reference and must outlive the answerer. This one takes every
// message box that reaches it, so a one-shot answer for a particular box has to be added earlier.
void ModalAnswerers::RecordMessageBoxes(std::vector<std::string>& texts) {
    Add([&texts](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::MessageBox)
            return false;
        texts.push_back(m.Text());
        m.End(IDOK);
        return true;
    });
}

void ModalAnswerers::RecordMessageBoxesSayingYes(std::vector<std::string>& texts) {
    Add([&texts](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::MessageBox)
            return false;
        texts.push_back(m.Text());
        m.Press(m.HasControl(IDYES) ? IDYES : IDOK);
        return true;
    });
}

void ModalAnswerers::AnswerMessageBox(const std::string& textPart, int result) {
    // Shared because the hook runs copies of the answerers: a flag stored by value would be set in
    // the copy and the box answered again next time. An empty textPart matches any message box.
    auto used = std::make_shared<bool>(false);
    Add([=](win32::ModalContext& m) {
        if (*used || m.Kind() != win32::ModalKind::MessageBox || m.Text().find(textPart) == std::string::npos)
            return false;
        *used = true;
        // Falls back to ending the box with the result when the button cannot be pressed.
        if (!m.Press(result))
            m.End(result);
        return true;
    });
}

void ModalAnswerers::AnswerDialog(const std::string& className,
                                  std::function<void(win32::ModalContext&)> fill) {
    auto used = std::make_shared<bool>(false);
    Add([=](win32::ModalContext& m) {
        if (*used || m.Kind() != win32::ModalKind::Dialog || m.ClassName() != className)
            return false;
        *used = true;
        // Already marked used at this point, so a second dialog of the same class opened from
        // within fill goes to the next answerer.
        fill(m);
        return true;
    });
}

void ModalAnswerers::AnswerFileDialog(const std::string& path) {
    AnswerDialog("CFileDialog", [path](win32::ModalContext& m) {
        if (path.empty()) {
            m.Press(IDCANCEL);
            return;
        }
        m.SetItemText(1152, path); // the dialog's file-name field
        m.Press(IDOK);
    });
}

void ModalAnswerers::ChooseMenuItem(int id) {
    auto used = std::make_shared<bool>(false);
    Add([=](win32::ModalContext& m) {
        if (*used || m.Kind() != win32::ModalKind::PopupMenu)
            return false;
        *used = true;
        // Pressing an item ends the menu with that choice.
        if (!m.Press(id)) {
            ADD_FAILURE() << "menu has no enabled item " << id << ": " << m.Text();
            // Closes the menu even though the test has failed, as this answerer still claims it.
            m.End(0);
        }
        return true;
    });
}

namespace {
// The user folders of the tests run so far, each removed after its test.
std::vector<QString>& PastFolders() {
    static std::vector<QString> past;
    return past;
}
} // namespace

void RemoveTestFolders() {
    for (const QString& path : PastFolders())
        if (QDir dir(path); dir.exists())
            dir.removeRecursively();
    PastFolders().clear();
}

GuiTest::GuiTest() = default;
GuiTest::~GuiTest() = default;

void GuiTest::SetUp() {
    const char* h = std::getenv("MAPDESK_HOME");
    // Kept apart from the value so that TearDown can tell an unset variable from an empty one.
    hadHome_ = h != nullptr;
    savedHome_ = h ? h : "";
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    home_ = dir_->path().toStdString();
    setenv("MAPDESK_HOME", home_.c_str(), 1);
    win32::ModalHook::Clear();
    win32::ModalHook::TakeUnanswered();
}

void GuiTest::TearDown() {
    win32::ModalHook::Clear();
    // Flushed while MAPDESK_HOME still names the test's folder, so destructors that look it up do
    // not reach the restored one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (hadHome_)
        setenv("MAPDESK_HOME", savedHome_.c_str(), 1);
    else
        unsetenv("MAPDESK_HOME");
    // Noted before the reset, which destroys the QTemporaryDir and with it the folder; the path is
    // needed if something recreates it.
    PastFolders().push_back(dir_->path());
    dir_.reset();
}

} // namespace testsupport
