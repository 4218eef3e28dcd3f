// Starts the mapdesk program as a user would (offscreen, its own user
// folder), lets it show its main window, and checks it quits with 0.
#include "testsupport/GuiTest.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>

namespace {

// Runs the program as a child process whose home, screenshot path and quit delay all come through
// environment variables, then judges it by its exit, its error output and the size of the image it
// saved.
class StartupSmokeTest : public testsupport::GuiTest {};

TEST_F(StartupSmokeTest, ShowsTheTitledMainWindowAndExitsCleanly) {
    QString shot = QString::fromStdString(HomeFolder()) + "/main-window.png";
    QProcess mapdesk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MAPDESK_HOME", QString::fromStdString(HomeFolder()));
    env.insert("MAPDESK_SCREENSHOT", shot);
    env.insert("MAPDESK_QUIT_AFTER_MS", "1000");
    mapdesk.setProcessEnvironment(env);
    mapdesk.start(MAPDESK_EXE, {});
    ASSERT_TRUE(mapdesk.waitForStarted(10000)) << mapdesk.errorString().toStdString();
    bool finished = mapdesk.waitForFinished(60000);
    // Read before the kill below, so a run that hangs past 60 seconds still has its output in the
    // failure message.
    QString err = QString::fromLocal8Bit(mapdesk.readAllStandardError());
    if (!finished)
        mapdesk.kill();
    ASSERT_TRUE(finished) << "mapdesk did not quit; it said:\n" << err.toStdString();
    // Checked ahead of the exit code because QProcess gives a meaningful code only after a normal
    // exit.
    EXPECT_EQ(mapdesk.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(mapdesk.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("saved a screenshot of \"Quorvane Ke Mapdesk\"")) << err.toStdString();
    QImage image(shot);
    // Stops here, since a null image would only add two misleading size failures.
    ASSERT_FALSE(image.isNull()) << "no screenshot at " << shot.toStdString();
    EXPECT_GT(image.width(), 400);
    EXPECT_GT(image.height(), 300);
}

} // namespace
