// Ini files and the global settings: values, defaults, names without regard
// to case, missing files, and saves that never leave a half-written file.
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/SecretBox.h"

#include "coretest/TestFolders.h"

#include "TestFolder.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(CConf, RoundTripOfEveryKind) {
    // The inner scope ends the writing object, so the values below are read by a new one from the
    // file.
    fs::path file = FreshTestFolder() / "a.ini";
    {
        CConf c(file.string());
        EXPECT_TRUE(c.SetValue("Server", "IPAddr", "10.0.0.1"));
        EXPECT_TRUE(c.SetValue("Server", "Port", 8080));
        EXPECT_TRUE(c.SetValue("Server", "Https", true));
        EXPECT_TRUE(c.SetValue("Server", "Ratio", 0.25));
        EXPECT_TRUE(c.SetValue("Server", "Empty", ""));
    }
    CConf c(file.string());
    EXPECT_EQ(c.GetStringValue("Server", "IPAddr"), "10.0.0.1");
    EXPECT_EQ(c.GetIntValue("Server", "Port", 0), 8080);
    EXPECT_TRUE(c.GetBoolValue("Server", "Https", false));
    EXPECT_DOUBLE_EQ(c.GetDoubleValue("Server", "Ratio", 0), 0.25);
    EXPECT_EQ(c.GetStringValue("Server", "Empty", "dflt"), "") << "an empty value is a value";
    // The keys are expected in the order they were written, not sorted.
    EXPECT_EQ(c.GetIniSectionAllKey("Server"),
              (std::vector<std::string>{"IPAddr", "Port", "Https", "Ratio", "Empty"}));
}

TEST(CConf, DefaultsForMissingAndMalformedValues) {
    fs::path file = FreshTestFolder() / "d.ini";
    coretest::WriteFile(file, "[S]\nNum=abc\nFlag=maybe\nLead=12xyz\n");
    CConf c(file.string());
    EXPECT_EQ(c.GetStringValue("S", "Nope", "x"), "x");
    EXPECT_EQ(c.GetStringValue("Nope", "Nope", "y"), "y");
    // "abc" has no leading number and gives the default, while "12xyz" below gives the 12 it
    // starts with.
    EXPECT_EQ(c.GetIntValue("S", "Num", 7), 7);
    // The default is true here so that a "maybe" taken for false would show.
    EXPECT_TRUE(c.GetBoolValue("S", "Flag", true));
    EXPECT_EQ(c.GetIntValue("S", "Lead", 0), 12);
}

TEST(CConf, NamesAreComparedWithoutCaseAndKeepTheirSpelling) {
    fs::path dir = FreshTestFolder();
    coretest::WriteFile(dir / "Canvas.ini", "; comment kept\n[Global]\nShowQuickStart=0\n");
    CConf c((dir / "canvas.ini").string()); // other spelling of the file name too
    EXPECT_EQ(c.GetConfFileName().filename(), "Canvas.ini");
    EXPECT_FALSE(c.GetBoolValue("global", "SHOWQUICKSTART", true));
    EXPECT_TRUE(c.SetValue("GLOBAL", "showquickstart", true));
    EXPECT_TRUE(c.SetValue("global", "New Key", "v"));
    std::string text = coretest::ReadFile(dir / "Canvas.ini");
    EXPECT_NE(text.find("; comment kept"), std::string::npos);
    // The existing line is changed under its old spelling, true is stored as 1, and the new key
    // goes to the end of its section.
    EXPECT_NE(text.find("[Global]\nShowQuickStart=1\nNew Key=v\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("GLOBAL"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "canvas.ini"));
}

TEST(CConf, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    fs::path file = FreshTestFolder() / "sub" / "new.ini";
    CConf c(file.string());
    EXPECT_EQ(c.GetIntValue("A", "B", 5), 5);
    EXPECT_TRUE(c.GetIniSectionAllKey("A").empty());
    // Reading must not create the file or its folder; the first SetValue makes both, "sub"
    // included.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(c.SetValue("A", "B", 6));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(CConf(file.string()).GetIntValue("A", "B", 5), 6);
}

TEST(CConf, SeesChangesMadeThroughAnotherObject) {
    fs::path file = FreshTestFolder() / "shared.ini";
    // Both objects exist before either writes, so each must notice what the other has put into the
    // file since.
    CConf a(file.string()), b(file.string());
    a.SetValue("S", "K1", "1");
    b.SetValue("S", "K2", "2"); // must not lose K1
    EXPECT_EQ(a.GetStringValue("S", "K2"), "2");
    EXPECT_EQ(CConf(file.string()).GetStringValue("S", "K1"), "1");
    EXPECT_TRUE(a.RemoveKey("s", "k1"));
    EXPECT_FALSE(b.HasKey("S", "K1"));
    EXPECT_TRUE(b.RemoveSection("S"));
    EXPECT_TRUE(a.GetAllSectionNames().empty());
}

TEST(CConf, FailedSaveKeepsTheOldFileAndSaysSo) {
    fs::path dir = FreshTestFolder() / "full";
    coretest::WriteFile(dir / "x.ini", "[S]\nK=old\n");
    CConf c((dir / "x.ini").string());
    // A file size limit makes the write fail the way a full disk does.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The old file has 10 bytes and fits, the new one with its 200 characters does not. Only the
    // soft limit is lowered, so the process may raise it again.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QVLastError::Instance()->Clear();
    const bool saved = c.SetValue("S", "K", std::string(200, 'n'));
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // could go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(QVLastError::Instance()->GetLastErrorText().empty());
    EXPECT_EQ(coretest::ReadFile(dir / "x.ini"), "[S]\nK=old\n");
    // The object must not keep the refused value in memory either.
    EXPECT_EQ(c.GetStringValue("S", "K"), "old");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left beside it";

    // A save replaces the file as a whole (a new inode), never rewrites it in place.
    struct stat before {
    }, after{};
    stat((dir / "x.ini").c_str(), &before);
    ASSERT_TRUE(c.SetValue("S", "K", "new"));
    stat((dir / "x.ini").c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST(CConf, RefusesValuesThatWouldBreakTheFile) {
    fs::path file = FreshTestFolder() / "inj.ini";
    CConf c(file.string());
    // Written as it is, this value would end its line and add a section [Other] with a key X.
    EXPECT_FALSE(c.SetValue("S", "K", "a\n[Other]\nX=1"));
    // The first '=' ends a key, so the line "K=1=v" would read back as key K with the value "1=v".
    EXPECT_FALSE(c.SetValue("S", "K=1", "v"));
    EXPECT_TRUE(c.GetAllSectionNames().empty());
}

// Writing one key leaves every other line of a hand-written file as it was:
// quoted values, "[]" sections, odd spacing and the byte-order mark.
TEST(CConf, WritingOneKeyKeepsEveryOtherLine) {
    const std::string original = "\xEF\xBB\xBF; top\n[A]\nQuoted=\"  two spaces  \"\n"
                                 "Spaced = x \n[]\nOrphan=1\n[B] ; note\nK=\"\"\n";
    fs::path file = FreshTestFolder() / "keep.ini";
    coretest::WriteFile(file, original);
    {
        CConf c(file.string());
        EXPECT_EQ(c.GetStringValue("A", "Quoted"), "  two spaces  ");
        ASSERT_TRUE(c.SetValue("B", "K", "new"));
        // The value read from "Spaced = x " is already "x", so the call succeeds and the line
        // keeps its spaces, as the comparison below shows.
        ASSERT_TRUE(c.SetValue("A", "Spaced", "x")) << "same value: nothing to change";
    }
    EXPECT_EQ(coretest::ReadFile(file), "\xEF\xBB\xBF; top\n[A]\nQuoted=\"  two spaces  \"\n"
                                        "Spaced = x \n[]\nOrphan=1\n[B] ; note\nK=new\n");
    CConf c(file.string());
    EXPECT_EQ(c.GetStringValue("A", "Quoted"), "  two spaces  ");
    EXPECT_EQ(c.GetIniSectionAllKey("A"), (std::vector<std::string>{"Quoted", "Spaced"}))
        << "the keys of a [] section do not join the section before it";
}

TEST(CConf, LinesKeepTheirEndings) {
    fs::path file = FreshTestFolder() / "crlf.ini";
    coretest::WriteFile(file, "[A]\r\nK=1\r\nOdd=2\r\r\nLf=3\n");
    CConf c(file.string());
    ASSERT_TRUE(c.SetValue("A", "K", "changed"));
    ASSERT_TRUE(c.SetValue("B", "New", "x"));
    // The changed line keeps its CR LF, and the doubled CR and the lone LF stay. The added section
    // takes CR LF although the line before it ends in LF.
    EXPECT_EQ(coretest::ReadFile(file), "[A]\r\nK=changed\r\nOdd=2\r\r\nLf=3\n[B]\r\nNew=x\r\n");
}

TEST(CConf, ValuesReadBackAsWritten) {
    fs::path file = FreshTestFolder() / "exact.ini";
    // Each value is one that trimming or unquoting could alter: outer blanks, whole and single
    // quotes, a quote inside, and '=' at both ends.
    const std::vector<std::string> values = {" lead", "trail\t", "\"quoted\"", "\"", "\"\"", "a\"b\"", "=x="};
    {
        CConf c(file.string());
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(c.SetValue("S", "K" + std::to_string(i), values[i]));
    }
    CConf c(file.string());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(c.GetStringValue("S", "K" + std::to_string(i)), values[i]) << i;
}

TEST(CConf, RefusesNamesThatCouldNotBeReadBack) {
    fs::path file = FreshTestFolder() / "names.ini";
    CConf c(file.string());
    // Blanks around a name would be lost in reading, and a key that starts with ';' or '#' would
    // turn its line into a comment.
    for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
             {"S", " K"}, {"S", "K "}, {" S", "K"}, {"S\t", "K"}, {"S", ";K"}, {"S", "#K"}})
        EXPECT_FALSE(c.SetValue(section, key, "v")) << "[" << section << "] " << key;
    EXPECT_FALSE(fs::exists(file));
    // The last error is the one from the last pair of the loop, so the text names [S] #K; a new
    // last pair needs a new text here.
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(),
              "Cannot write [S] #K to " + file.string() +
                  ": a section or key cannot begin or end with a space, nor a key with ';' or '#'");
}

TEST(CConf, WholeNumbersOutsideTheRangeReadAsTheDefault) {
    fs::path file = FreshTestFolder() / "range.ini";
    // Big is 2^32 + 1 and would wrap to 1 in 32 bits; Low is one below the smallest int and Max is
    // the largest, which must still be read.
    coretest::WriteFile(file, "[S]\nBig=4294967297\nLow=-2147483649\nMax=2147483647\n");
    CConf c(file.string());
    EXPECT_EQ(c.GetIntValue("S", "Big", 5), 5);
    EXPECT_EQ(c.GetIntValue("S", "Low", 5), 5);
    EXPECT_EQ(c.GetIntValue("S", "Max", 5), 2147483647);
}

TEST(CConf, DefaultsFileUnderneath) {
    fs::path dir = FreshTestFolder();
    coretest::WriteFile(dir / "fix.ini", "[S]\nA=fixed\nB=fixed\n");
    CConf c((dir / "user.ini").string());
    c.SetDefaultsFile(dir / "fix.ini");
    c.SetValue("S", "B", "mine");
    EXPECT_EQ(c.GetStringValue("S", "A"), "fixed");
    EXPECT_EQ(c.GetStringValue("S", "B"), "mine");
    // The file's own keys come first, then those found just in the defaults; B is in both and is
    // listed once.
    EXPECT_EQ(c.GetIniSectionAllKey("S"), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(coretest::ReadFile(dir / "fix.ini"), "[S]\nA=fixed\nB=fixed\n");
}

TEST(CGlobalSet, UserSettingsOverInstallationDefaults) {
    // The system conf folder of this build holds fix_Canvas.ini.
    ASSERT_TRUE(fs::exists(QVFileSystem::GetSystemConfFolder() / "fix_Canvas.ini"))
        << "resources not copied to " << QVFileSystem::GetSystemConfFolder();
    CGlobalSet::Load();
    // This counts on no earlier test in the same run having stored a port in the shared user
    // folder.
    EXPECT_EQ(CGlobalSet::GetServPort(), 0);
    EXPECT_FALSE(CGlobalSet::GetMapdeskMutexName().empty());
    EXPECT_TRUE(CGlobalSet::SetSvrIP("192.0.2.10"));
    EXPECT_TRUE(CGlobalSet::SetServPort(8443));
    EXPECT_TRUE(CGlobalSet::SetCurUser("alice"));
    EXPECT_EQ(CGlobalSet::GetSvrIP(), "192.0.2.10");
    EXPECT_EQ(CGlobalSet::GetServPort(), 8443);
    EXPECT_EQ(CConf("Canvas.ini").GetStringValue("global", "curuser"), "alice")
        << "a bare name is the user's file";
    EXPECT_EQ(CConf("fix_Canvas.ini").GetIntValue("global", "EditProcedureAnchor", -1), 0)
        << "a bare fix_ name is the installation's file";
    EXPECT_TRUE(CGlobalSet::AddSimpleRunCount());
    EXPECT_TRUE(CGlobalSet::AddSimpleRunCount());
    // The count is kept in the settings, so 2 is right only if nothing else in the run has added
    // to it.
    EXPECT_EQ(CGlobalSet::GetSimpleRunCount(), 2);
}

TEST(CGlobalSet, PasswordsNeverReachTheFileInTheClear) {
    CGlobalSet::Load();
    CGlobalSet::SetPassword("login-secret-1");
    EXPECT_EQ(CGlobalSet::GetPassword(), "login-secret-1");
    CHttpProxy proxy(2, "proxy.example", 3128, "bob", "proxy-secret-2");
    ASSERT_TRUE(CGlobalSet::SetHttpProxy(proxy));
    const std::string text = coretest::ReadFile(CGlobalSet::GetConf().GetConfFileName());
    // The file is searched for the plain text of both passwords, whatever form they are stored in.
    EXPECT_EQ(text.find("login-secret-1"), std::string::npos);
    EXPECT_EQ(text.find("proxy-secret-2"), std::string::npos);
    CHttpProxy back = CGlobalSet::GetHttpProxy();
    EXPECT_EQ(back.strPassword, "proxy-secret-2");
    EXPECT_EQ(back.strAddress, "proxy.example");
    EXPECT_EQ(back.nPort, 3128);
    EXPECT_TRUE(back.UsesNamedProxy());
    // OnClose drops the login password, so the getter gives an empty string afterwards.
    CGlobalSet::OnClose();
    EXPECT_EQ(CGlobalSet::GetPassword(), "");

    // A password typed into the file by hand is used and then sealed in place.
    CGlobalSet::GetConf().SetValue("InternetOption", "ProxyPwd", "typed-3");
    // The order matters: this read is what seals the typed password, and the file is searched only
    // after it.
    EXPECT_EQ(CGlobalSet::GetHttpProxy().strPassword, "typed-3");
    EXPECT_EQ(coretest::ReadFile(CGlobalSet::GetConf().GetConfFileName()).find("typed-3"), std::string::npos);
}

// The user's own settings are the user's alone; a file elsewhere (a shared
// workspace folder) keeps the usual mode.
TEST(CConf, FilesInTheUserFolderAreWrittenForTheOwnerOnly) {
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        // A failed stat gives 0, which matches none of the expected modes, so a missing file fails
        // the check.
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    };
    const fs::path mine = QVFileSystem::GetCurrentUserFolder() / "own-settings.ini";
    ASSERT_TRUE(CConf(mine.string()).SetValue("Server", "IPAddr", "10.0.0.1"));
    EXPECT_EQ(modeOf(mine), 0600u);
    fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ASSERT_TRUE(CConf(mine.string()).SetValue("Server", "Port", 80));
    EXPECT_EQ(modeOf(mine), 0600u) << "a file left readable by an older version is tightened";
    // This folder must lie outside the user folder, where the owner-only rule does not apply. The
    // test removes it itself, because the cleanup of the user folder does not reach it.
    std::string outside = (fs::temp_directory_path() / "conf-mode-XXXXXX").string();
    ASSERT_NE(::mkdtemp(outside.data()), nullptr);
    const fs::path elsewhere = fs::path(outside) / "shared.ini";
    ASSERT_TRUE(CConf(elsewhere.string()).SetValue("Server", "IPAddr", "10.0.0.1"));
    EXPECT_EQ(modeOf(elsewhere), 0644u);
    fs::remove_all(outside);
}
