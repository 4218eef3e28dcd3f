// Named mutexes, the registry profile and shell execution.
#include "win32/Kernel.h"
#include "testsupport/GuiTest.h"
#include "win32/Folders.h"
#include "win32/Registry.h"
#include "win32/Shell.h"

#include <QFileInfo>

#include <fstream>

namespace {

// Checks the named mutexes, the ini-backed profile and program launching against real files and
// processes. The profile tests close one object before opening another on the same key, so that
// values have to travel through the file. The launch tests poll for the file a child process
// creates, because a detached start returns without waiting for the child to finish.
class KernelTest : public testsupport::GuiTest {};

TEST_F(KernelTest, SecondMutexOfTheSameNameReportsAlreadyExistsUntilTheFirstCloses) {
    HANDLE first = CreateMutex(nullptr, FALSE, "Quorvane Draftyard");
    ASSERT_NE(first, nullptr);
    // A fresh name has to leave ERROR_SUCCESS behind, since the last error is the only thing
    // telling a new mutex from an existing one: both calls return a handle. It is read before
    // another call can change it.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, FALSE, "Quorvane Draftyard");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutex(nullptr, FALSE, "another/name");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(second));
    // The first handle still holds the name.
    HANDLE third = CreateMutex(nullptr, FALSE, "Quorvane Draftyard");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(third);
    CloseHandle(first);
    // By now second, third and first are all closed, so the name is free and counts as new again.
    HANDLE again = CreateMutex(nullptr, FALSE, "Quorvane Draftyard");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
    CloseHandle(other);
    EXPECT_FALSE(CloseHandle(other));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The lock lives under the test's own user folder.
    EXPECT_EQ(win32::RuntimeFolder().rfind(HomeFolder(), 0), 0u);
}

TEST_F(KernelTest, RegistryProfileRoundTripsAndSurvivesReopening) {
    {
        win32::RegistryProfile p("Software\\Quorvane\\Quorvane Mapdesk 2");
        EXPECT_EQ(p.GetInt("Settings", "Missing", 17), 17);
        EXPECT_EQ(p.GetString("Settings", "Missing", "dflt"), "dflt");
        EXPECT_TRUE(p.WriteString("Recent File List", "File1", "/tmp/a b.map"));
        EXPECT_TRUE(p.WriteInt("Settings", "Zoom", 150));
        EXPECT_EQ(p.FilePath().rfind(HomeFolder(), 0), 0u);
    }
    // The first profile went out of scope above, so these values are read by a second object that
    // did not write them.
    win32::RegistryProfile again("Software\\Quorvane\\Quorvane Mapdesk 2");
    EXPECT_EQ(again.GetString("Recent File List", "File1"), "/tmp/a b.map");
    EXPECT_EQ(again.GetInt("Settings", "Zoom", 0), 150);
    EXPECT_EQ(again.Entries("Recent File List"), std::vector<std::string>{"File1"});
    EXPECT_TRUE(again.RemoveSection("Recent File List"));
    EXPECT_TRUE(again.Entries("Recent File List").empty());
}

// A value in the form QSettings decodes from a binary stream, which no write
// of ours makes, is read as its text: its stream cannot ask for memory.
TEST_F(KernelTest, AStreamedValueInAProfileIsReadAsItsText) {
    std::string path;
    {
        win32::RegistryProfile p("Software\\Quorvane\\Streamed");
        // Stored with a doubled "@", which the quoting pass on reopening does not match. The last
        // check of this test would fail if that pass added another one.
        ASSERT_TRUE(p.WriteString("Settings", "Kept", "@Variant(typed by hand)"));
        path = p.FilePath();
    }
    {
        // Appending waits until the profile above is destroyed, as its final sync could otherwise
        // write over the added lines.
        std::ofstream out(path, std::ios::app);
        // The three streamed values cover the spots where one can begin: right after the equals
        // sign, after blanks, and inside quotes.
        out << "[a]\nc=@Variant(AAAA)\nd = @DateTime(AAAA)\nq=\"@Variant(AAAA)\"\ne=plain\n";
    }
    // The constructor rewrites the file before QSettings opens it: c=@Variant(AAAA) becomes
    // c=@@Variant(AAAA), which reads back as @Variant(AAAA).
    win32::RegistryProfile p("Software\\Quorvane\\Streamed");
    EXPECT_EQ(p.GetString("a", "c"), "@Variant(AAAA)");
    EXPECT_EQ(p.GetString("a", "d"), "@DateTime(AAAA)");
    EXPECT_EQ(p.GetString("a", "q"), "@Variant(AAAA)");
    EXPECT_EQ(p.GetString("a", "e"), "plain");
    EXPECT_EQ(p.GetString("Settings", "Kept"), "@Variant(typed by hand)") << "our own text is unchanged";
}

TEST_F(KernelTest, ProfileKeyCannotClimbOutOfTheRegistryFolder) {
    // Each ".." part is dropped, so what remains is registry/etc/passwd.ini under the user folder.
    win32::RegistryProfile p("..\\..\\..\\etc\\passwd");
    EXPECT_EQ(p.FilePath().rfind(HomeFolder() + "/registry/", 0), 0u) << p.FilePath();
}

TEST_F(KernelTest, ShellExecuteGivesArgumentsToTheProgramAndNotToAShell) {
    // Run in the home folder: a shell would create "evil" there.
    std::string odd = HomeFolder() + "/a b; touch evil";
    ASSERT_TRUE(win32::ShellExecuteArgs("open", "/usr/bin/touch", {"a b; touch evil"}, HomeFolder()));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return QFileInfo::exists(QString::fromStdString(odd)); }, 5000,
                                       "the file with the odd name"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(HomeFolder() + "/evil")));

    std::string quoted = HomeFolder() + "/two words";
    HINSTANCE r =
        ShellExecute(nullptr, "open", "/usr/bin/touch", ("\"" + quoted + "\"").c_str(), nullptr, SW_SHOW);
    // ShellExecute reports success as a number above 32 cast to a handle; it is compared as an
    // integer and not used as a module.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(r), 32);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return QFileInfo::exists(QString::fromStdString(quoted)); }));

    // The parameter "x" matters: with an empty list the missing path would go to xdg-open, and
    // starting that could succeed.
    EXPECT_LE(
        reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, "open", "/no/such/program", "x", nullptr, 0)),
        32);
}

} // namespace
