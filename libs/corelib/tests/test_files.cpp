// Folders, programs run without a shell, text helpers and logging set-up.
#include "corelib/AtomicFile.h"
#include "corelib/CoreLog.h"
#include "corelib/FileCopy.h"
#include "corelib/Pathname.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"

#include "coretest/TestFolders.h"

#include "TestFolder.h"

#include <log4cpp/Category.hh>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

// test_main.cpp sets MAPDESK_HOME, but MAPDESK_SYSTEM_DIR has to be in the environment already:
// building a path from the null pointer getenv gives for an unset variable is undefined.
TEST(QVFileSystem, FoldersFollowTheEnvironment) {
    EXPECT_EQ(QVFileSystem::GetCurrentUserFolder(), fs::path(std::getenv("MAPDESK_HOME")));
    EXPECT_EQ(QVFileSystem::GetSystemRootFolder(), fs::path(std::getenv("MAPDESK_SYSTEM_DIR")));
    EXPECT_EQ(QVFileSystem::GetSystemConfFolder(), QVFileSystem::GetSystemRootFolder() / "conf");
    ASSERT_TRUE(QVFileSystem::CreateUserFolder());
    EXPECT_TRUE(fs::is_directory(QVFileSystem::GetTempFolder()));
    EXPECT_TRUE(fs::is_directory(QVFileSystem::GetLogFolder()));
}

TEST(QVFileSystem, CurrentWorkspaceAndItsFolders) {
    // The current workspace is shared by the whole process, so this holds only if no earlier test
    // left one set. The reset to nullptr at the end keeps that true for later tests.
    EXPECT_EQ(GetCurrBaselineFileSystem(), nullptr);
    EXPECT_TRUE(QVFileSystem::GetCurrentBaselineFolder().empty());
    const fs::path root = FreshTestFolder() / "ws";
    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(root, "17"));
    ASSERT_NE(GetCurrBaselineFileSystem(), nullptr);
    EXPECT_EQ(QVFileSystem::GetCurrentBaselineFolder(), root);
    // The reference is used only while the workspace is still the current one; the reset below may
    // destroy the object.
    const QVFileSystem& ws = *GetCurrBaselineFileSystem();
    EXPECT_TRUE(ws.CreateBaselineFolders());
    EXPECT_EQ(ws.GetConfigFilePath("core-1", 0, false), ws.GetConfigFileFolder() / "core-1.config");
    // A name never leads out of the workspace.
    for (const char* name : {"../../etc/passwd", "/etc/passwd", ".."}) {
        fs::path p = ws.GetConfigFilePath(name, 0, false);
        // Two outcomes are accepted: an empty path, which refuses the name, or a path directly
        // inside the configuration folder.
        EXPECT_TRUE(p.empty() || p.parent_path() == ws.GetConfigFileFolder()) << name << " -> " << p;
    }
    QVFileSystem::SetCurrBaselineFileSystem(nullptr);
    EXPECT_EQ(GetCurrBaselineFileSystem(), nullptr);
}

TEST(QVFileSystem, CopyAndDeleteFolders) {
    const fs::path dir = FreshTestFolder();
    std::ofstream(dir / "a.xml") << "a";
    std::ofstream(dir / "b.txt") << "b";
    fs::create_directories(dir / "sub");
    // The upper-case extension checks that "*.xml" matches without regard to case, and the
    // subfolder that the last argument of CopyFolder makes it descend.
    std::ofstream(dir / "sub" / "c.XML") << "c";
    // The copy goes beside the source folder, not into it, because CopyFolder refuses a target
    // inside its own source, as checked below.
    ASSERT_TRUE(QVFileSystem::CopyFolder(dir, dir.parent_path() / "copy1", "*.xml", true));
    EXPECT_TRUE(fs::exists(dir.parent_path() / "copy1" / "a.xml"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "copy1" / "b.txt"));
    EXPECT_TRUE(fs::exists(dir.parent_path() / "copy1" / "sub" / "c.XML"));
    EXPECT_FALSE(QVFileSystem::CopyFolder(dir / "missing", dir / "x"));
    EXPECT_FALSE(QVFileSystem::CopyFolder(dir, dir / "sub" / "inner")) << "into itself";
    // The refusal has to come before anything is created, or a partly made folder would remain
    // inside the source.
    EXPECT_FALSE(fs::exists(dir / "sub" / "inner"));
    EXPECT_TRUE(QVFileSystem::DeleteFolder(dir.parent_path() / "copy1"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "copy1"));
    // A folder that does not exist counts as deleted, so callers need not check first. An empty
    // path and the root are refused instead.
    EXPECT_TRUE(QVFileSystem::DeleteFolder(dir / "never-was"));
    EXPECT_FALSE(QVFileSystem::DeleteFolder(""));
    EXPECT_FALSE(QVFileSystem::DeleteFolder("/"));
}

// A copied configuration still says when it was captured, by every road the
// program copies files on.
TEST(QVFileSystem, CopiesKeepEachFilesModificationTime) {
    const fs::path dir = FreshTestFolder();
    fs::create_directories(dir / "from" / "sub");
    std::ofstream(dir / "from" / "a.config") << "hostname A\n";
    std::ofstream(dir / "from" / "sub" / "b.config") << "hostname B\n";
    // Nine days back, so a copy stamped with the time of copying cannot match by chance.
    const fs::file_time_type captured =
        fs::last_write_time(dir / "from" / "a.config") - std::chrono::hours(24 * 9);
    fs::last_write_time(dir / "from" / "a.config", captured);
    // An hour apart from the other file, so giving every copied file one common time would fail as
    // well.
    fs::last_write_time(dir / "from" / "sub" / "b.config", captured - std::chrono::hours(1));
    // One way of copying, with the name to show on failure. folder tells the loop whether
    // sub/b.config should have arrived as well.
    struct Road {
        const char* name;
        std::function<bool(const fs::path& to)> copy;
        bool folder; // the road copies the whole folder
    };
    const std::vector<Road> roads = {
        {"QVFileSystem::CopyFolder",
         [&](const fs::path& to) { return QVFileSystem::CopyFolder(dir / "from", to, "*", true); }, true},
        {"Pathname::copyFile of a folder",
         [&](const fs::path& to) { return Pathname::copyFile((dir / "from").string(), to.string(), true); },
         true},
        {"Pathname::copyFile of a file",
         [&](const fs::path& to) {
             // This road is given a folder as its target and must place the file in it under its
             // own name, so the folder has to exist first.
             fs::create_directories(to);
             return Pathname::copyFile((dir / "from" / "a.config").string(), to.string());
         },
         false},
        {"CopyFileAtomicKeepingTime",
         [&](const fs::path& to) {
             // Nothing creates the target folder beforehand here, so the function itself has to
             // make it.
             return CopyFileAtomicKeepingTime(dir / "from" / "a.config", to / "a.config");
         },
         false},
    };
    int n = 0;
    for (const Road& road : roads) {
        // Gives to1 to to4, one fresh folder per road in list order. The checks after the loop
        // reuse to3, the folder the single-file road created.
        const fs::path to = dir / ("to" + std::to_string(++n));
        ASSERT_TRUE(road.copy(to)) << road.name;
        EXPECT_EQ(fs::last_write_time(to / "a.config"), captured) << road.name;
        if (road.folder) {
            EXPECT_EQ(fs::last_write_time(to / "sub" / "b.config"), captured - std::chrono::hours(1))
                << road.name;
        }
    }
    // Copying over an existing file replaces its time too; a skipped one keeps its own.
    std::ofstream(dir / "to3" / "fresh.config") << "hostname F\n";
    std::error_code ec;
    // With skip_existing, false and a clear error code together mean that nothing was copied and
    // nothing went wrong. A caller has to look at ec to tell this from a failure.
    EXPECT_FALSE(CopyFileKeepingTime(dir / "from" / "a.config", dir / "to3" / "fresh.config",
                                     fs::copy_options::skip_existing, ec));
    EXPECT_FALSE(ec);
    EXPECT_NE(fs::last_write_time(dir / "to3" / "fresh.config"), captured);
    EXPECT_TRUE(CopyFileKeepingTime(dir / "from" / "a.config", dir / "to3" / "fresh.config",
                                    fs::copy_options::overwrite_existing, ec));
    EXPECT_EQ(fs::last_write_time(dir / "to3" / "fresh.config"), captured);
}

TEST(QVFileSystem, ProgramsAndOpenersGetArgumentsNotShellText) {
    const fs::path out = FreshTestFolder() / "out.txt";
    // A shell would split this at the semicolon, create the file pwned and expand $(id). Passed as
    // a single argument, it is printed by echo unchanged, with just a newline added.
    const std::string hostile = "x; touch " + (out.parent_path() / "pwned").string() + " $(id)";
    int code = -1;
    ASSERT_TRUE(QVFileSystem::ExecuteCmd("/bin/echo", {hostile}, {}, out, 10000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(coretest::ReadFile(out), hostile + "\n");
    EXPECT_FALSE(fs::exists(out.parent_path() / "pwned"));
    // A program that runs but ends with a non-zero code is reported as a failure, the same as one
    // that cannot be started.
    EXPECT_FALSE(QVFileSystem::ExecuteCmd("/bin/false", {}));
    EXPECT_FALSE(QVFileSystem::ExecuteCmd("/nonexistent/program", {}));

    std::vector<std::string> opened;
    // The hook stands in for the desktop opener, so no real program starts and the exact text
    // passed on can be compared.
    QVFileSystem::SetShellOpenHook([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    EXPECT_TRUE(QVFileSystem::ShellOpenResouce("https://example.org/a b?c=1&d", 0, 1));
    // Text that looks like an option is refused before the hook is reached, which is why opened
    // holds the web address alone.
    EXPECT_FALSE(QVFileSystem::ShellOpen("--help"));
    // The hook refers to the local vector opened, so it must be removed before the test returns.
    QVFileSystem::SetShellOpenHook({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b?c=1&d"}));
}

// The desktop opener as the machine has it: one that finds no program for the
// target fails at once, one that hands it to a program staying in the
// foreground is taken as opened without being waited for.
TEST(QVFileSystem, ShellOpenTellsWhenNothingOpensTheTarget) {
    const fs::path bin = FreshTestFolder() / "bin";
    fs::create_directories(bin);
    // Copied into a string before setenv runs, since changing the variable may invalidate the
    // pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's folder goes in front so its xdg-open is found first. The old path stays behind it
    // because the script needs to find sleep.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // Replaces the fake opener with a script of the given body. The temporary stream closes at the
    // end of its statement, so the script is complete before it is made executable and run.
    const auto opener = [&](const std::string& body) {
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << body << "\n";
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    };
    const std::string page = (bin / "page.html").string();

    opener("exit 3");
    EXPECT_FALSE(QVFileSystem::ShellOpen(page));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("no program is set to open it"),
              std::string::npos);

    opener("exit 0");
    EXPECT_TRUE(QVFileSystem::ShellOpen(page));

    // The opener outlasts the three-second limit below, so ShellOpen can pass only by returning
    // while the script is still running and taking that as success.
    opener("sleep 4");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(QVFileSystem::ShellOpen(page));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    fs::remove(bin / "xdg-open");
    EXPECT_FALSE(QVFileSystem::ShellOpen(page));
    // Later tests share this environment. The checks since PATH was changed are all EXPECT, so a
    // failed one still reaches this line.
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(StrFormat, PlaceholdersAndHelpers) {
    EXPECT_EQ(StrFormat("{0}{1}", "res/", "python"), "res/python");
    EXPECT_EQ(StrFormat("{1}-{0}-{1}", 1, "b"), "b-1-b");
    // Doubled braces give literal ones. A placeholder whose index has no argument, such as {2}
    // with one argument, or whose name is not a number stays in the text as written.
    EXPECT_EQ(StrFormat("{{0}} {2} {x}", "a"), "{0} {2} {x}");
    EXPECT_TRUE(StlHelper::iequals("#PATHLET#", "#pathlet#"));
    EXPECT_EQ(StlHelper::trim("\\\\a\\\\", "\\"), "a");
    // The last argument false drops the empty piece between the two commas; splitString, tested
    // further down, keeps empty pieces.
    EXPECT_EQ(StlHelper::split("a,,b", ',', false), (std::vector<std::string>{"a", "b"}));
}

TEST(QVEnvironment, RunModelFromSettingsAndFlags) {
    QVEnvironment* env = QVEnvironment::Instance();
    EXPECT_EQ(env->GetCurrentVersion().GetRunModel(), 4);
    EXPECT_EQ(env->GetCurrentVersionShow().GetRunModel(), 4);
    EXPECT_NE(env->GetCurrentVersion().GetRunModelStr(), "Unknown");
    EXPECT_FALSE(env->IsOffline());
    env->SetLoginOffline(true);
    EXPECT_TRUE(env->IsLoginOffline());
    // The environment object is shared, so the flag is put back for the tests that follow.
    env->SetLoginOffline(false);
}

TEST(CoreLog, PropertyFileLogsToTheUserFolderElseConsole) {
    ASSERT_TRUE(CoreLog::ConfigureDefault()) << "fix_log.property of the build's system folder";
    {
        // The scope object logs one line when created and an "exit" line when destroyed. The inner
        // block ends it before the file is read, so both lines are there to find.
        ThreadLogScope scope("gui", "CTest::Body");
        log4cpp::Category::getInstance("pathlet").info("pathlet line");
    }
    const fs::path log = QVFileSystem::GetLogFolder() / "mapdesk.log";
    ASSERT_TRUE(fs::exists(log));
    const std::string text = coretest::ReadFile(log);
    EXPECT_NE(text.find("[gui] CTest::Body, thread id is:"), std::string::npos) << text;
    EXPECT_NE(text.find("[gui] CTest::Body exit, thread id is:"), std::string::npos);
    EXPECT_NE(text.find("[pathlet] pathlet line"), std::string::npos);
    // A missing property file is reported as false.
    EXPECT_FALSE(CoreLog::Configure(FreshTestFolder() / "none.property"));
}

TEST(CoreLog, TheLogIsTheOwnersAloneNewOrLeftReadableBefore) {
    auto modeOf = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const fs::path log = QVFileSystem::GetLogFolder() / "mapdesk.log";
    const fs::path older = QVFileSystem::GetLogFolder() / "mapdesk.log.1";
    // Removed so that configuring has to create the log anew, while the older file below covers
    // one that already exists.
    fs::remove(log);
    fs::create_directories(log.parent_path());
    std::ofstream(older) << "an older version's log\n";
    // Set explicitly because the umask might already have narrowed the new file's mode, and then
    // the check on it would prove nothing.
    fs::permissions(older, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    // Has to run after the older file is in place, since configuring the log is what should narrow
    // its mode. No line is written to that file here.
    ASSERT_TRUE(CoreLog::ConfigureDefault());
    log4cpp::Category::getInstance("gui").info("a line");
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(modeOf(log), ownerOnly);
    EXPECT_EQ(modeOf(older), ownerOnly);
}

TEST(Pathname, PartsOfAPath) {
    const std::string p = "/a/b/core-1.cfg.xml";
    EXPECT_EQ(Pathname::file(p), "core-1.cfg.xml");
    // Head and extension part at the last dot, so "core-1.cfg.xml" gives "core-1.cfg" and ".xml".
    // A dot that starts the name does not begin an extension, hence ".hidden" stays whole.
    EXPECT_EQ(Pathname::fileHead(p), "core-1.cfg");
    EXPECT_EQ(Pathname::fileExt(p), ".xml");
    // dir keeps the trailing slash, ready for a file name to be appended; dirComp leaves it off.
    EXPECT_EQ(Pathname::dir(p), "/a/b/");
    EXPECT_EQ(Pathname::dirComp(p), "/a/b");
    EXPECT_EQ(Pathname::fileHead("/a/.hidden"), ".hidden");
    EXPECT_EQ(Pathname::fileExt("noext"), "");
}

TEST(Pathname, FileNameTransformIsSafeAndReversible) {
    for (const std::string name :
         {"core/1", "a\\b:c*d?e\"f<g>h|i", "50% off", ".", "..", "plain-name", "r\tn", "\xC3\xA9t\xC3\xA9"}) {
        const std::string f = Pathname::transToFileName(name);
        EXPECT_EQ(f.find_first_of("/\\:*?\"<>|\t"), std::string::npos) << name << " -> " << f;
        // These two contain no forbidden character but name the folder itself and its parent, so
        // they need changing as well.
        EXPECT_NE(f, ".");
        EXPECT_NE(f, "..");
        // The change must be undone exactly, so two different names can never share one file name.
        EXPECT_EQ(Pathname::transFromFileName(f), name);
    }
    EXPECT_EQ(Pathname::transToFileName("plain-name"), "plain-name");
}

TEST(StlHelper, SplitReplaceFind) {
    // A separator at the very end yields a final empty piece.
    EXPECT_EQ(StlHelper::splitString("a\r\nb\r\n", "\r\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(StlHelper::replaceString("{u}&{u}", "{u}", "bob"), "bob&bob");
    // The search goes on after the inserted text. Searching that text again would find a new "a"
    // each time and never finish.
    EXPECT_EQ(StlHelper::replaceString("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(StlHelper::findIgnoreCase("C:/WS/SharedMaps/x", "sharedmaps"), 6u);
    EXPECT_EQ(StlHelper::findIgnoreCase("abc", "x"), std::string_view::npos);
    // The literal is in two parts because a hexadecimal escape takes in every hex digit that
    // follows, and the letter a is one.
    EXPECT_EQ(StlHelper::AToW("\xC3\xA9"
                              "a"),
              std::wstring(L"\u00E9a"));
}

TEST(StlHelper, HexAndBackslashEscapes) {
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(StlHelper::toHex(bytes, sizeof bytes), "000fa0ff");
    std::vector<unsigned char> back;
    // Upper and lower case digits may be mixed in one text.
    ASSERT_TRUE(StlHelper::fromHex("000FA0ff", back));
    EXPECT_EQ(back, std::vector<unsigned char>(bytes, bytes + sizeof bytes));
    // Empty text is valid and stands for no bytes. The vector still holds four from the call
    // above, so fromHex must clear it.
    EXPECT_TRUE(StlHelper::fromHex("", back));
    EXPECT_TRUE(back.empty());
    // Odd length, signs, blanks and letters past 'f' are not hexadecimal.
    for (const char* bad : {"abc", "+f", " f", "-1", "0g", "0x"})
        EXPECT_FALSE(StlHelper::fromHex(bad, back)) << bad;

    EXPECT_STREQ(StlHelper::backslashEscape('\\'), "\\\\");
    EXPECT_STREQ(StlHelper::backslashEscape('\t'), "\\t");
    EXPECT_STREQ(StlHelper::backslashEscape('\n'), "\\n");
    EXPECT_STREQ(StlHelper::backslashEscape('\r'), "\\r");
    // Null means the character needs no escape, so callers must test the result before using it as
    // a string.
    EXPECT_EQ(StlHelper::backslashEscape('\''), nullptr);
    EXPECT_EQ(StlHelper::backslashEscape('a'), nullptr);
}

// A new file appears whole under its name or not at all: an existing file is
// refused and left as it was, the mode and time asked for are the file's, and
// no other file is left in the folder.
TEST(AtomicFile, ANewFileIsWrittenWholeOnceAndLeavesNothingElse) {
    namespace fs = std::filesystem;
    const fs::path folder = FreshTestFolder();
    const fs::path file = folder / "R1.route.txt";
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(30);
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(WriteNewFile(file, "C 10.0.0.0/8 is directly connected, Gi0/0\n", 0640, when));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "C 10.0.0.0/8 is directly connected, Gi0/0\n");
    // With a umask of 077, for example, 0640 becomes 0600; with 022 it stays 0640.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640 & ~mask))
        << "the mode asked for, less the umask";
    // Compared in whole seconds, as a file system may store times more coarsely than the clock
    // gives them.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(fs::last_write_time(file) - when).count(), 0);

    EXPECT_FALSE(WriteNewFile(file, "replaced"));
    // Checked before the file is opened again, since later calls may change errno.
    EXPECT_EQ(errno, EEXIST);
    std::ifstream again(file);
    std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, text) << "the file there is left as it was";
    // One entry means that neither the successful write nor the refused one left a temporary file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}
