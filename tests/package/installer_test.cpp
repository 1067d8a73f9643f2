// The Windows installer under wine, each test in a prefix of its own made afresh: a silent install for the current
// user, the Start-menu shortcut and the entry Settings lists, the installed program at work, an update into the
// same folder, and an uninstall that leaves nothing of its own and everything else; and the runs that must stop,
// with their words and a non-zero status, leaving the entry true to what is there: an update or an uninstall while
// Korvelin runs, a file that cannot be written or removed, a folder that cannot be written.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "caption.hpp"
#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* UninstallKey = R"(HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvelin)";
constexpr int WineCommandMs = 60000;
// The exit status of a setup or an uninstall that stopped short.
constexpr int Stopped = 2;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The values of a key as `reg query` prints them: "    Name    REG_SZ    value" lines.
std::map<std::string, std::string> RegistryValues(const std::string& printed) {
    std::map<std::string, std::string> values;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t type = line.find("    REG_");
        if (line.rfind("    ", 0) != 0 || type == std::string::npos) {
            continue;
        }
        const std::size_t value = line.find("    ", type + 4);
        values[line.substr(4, type - 4)] = value == std::string::npos ? "" : line.substr(value + 4);
    }
    return values;
}

// A prefix of the test's own, with the server the installed program draws on; wine_run.sh makes the prefix at its
// first command and gives it the session the other wine tests have.
class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        prefix_ = fs::path(KORVELIN_INSTALLER_SCRATCH) / test->name();
        // A run that ended early may have left a file made unwritable.
        if (fs::exists(prefix_)) {
            RunCommand({"chattr", "-R", "-i", prefix_.string()}, Environment(), WineCommandMs);
        }
        fs::remove_all(prefix_);
        fs::create_directories(prefix_);
        const passwd* user = getpwuid(geteuid());
        ASSERT_NE(user, nullptr);
        userFolder_ = prefix_ / "drive_c/users" / user->pw_name;
        windowsUserFolder_ = std::string(R"(C:\users\)") + user->pw_name;
        server_.StartWindowManager();
    }

    void TearDown() override {
        for (const fs::path& path : unwritable_) {
            MakeWritable(path);
        }
        // The session would outlive the test by half a minute with the prefix open.
        RunCommand({"wineserver", "-k"}, Environment(), WineCommandMs);
        RunCommand({"wineserver", "-w"}, Environment(), WineCommandMs);
    }

    std::vector<std::string> Environment() const {
        return ChildEnvironment({Concat({"DISPLAY=", server_.DisplayName()})},
                                {Concat({"WINEPREFIX=", prefix_.string()}),
                                 Concat({"KORVELIN_WINEPREFIX=", prefix_.string()}), "KORVELIN_WINEPATH="});
    }

    CommandResult Wine(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{KORVELIN_WINE_RUN};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunCommand(command, Environment(), WineCommandMs);
    }

    // The values of the entry Settings lists; none where there is no entry.
    std::map<std::string, std::string> Entry() const {
        const CommandResult query = Wine({"reg", "query", UninstallKey});
        return query.succeeded ? RegistryValues(query.output) : std::map<std::string, std::string>{};
    }
    bool HasEntry() const { return Wine({"reg", "query", UninstallKey}).succeeded; }
    // Marks the entry as an older version's, to tell later whether a setup wrote it again.
    void MarkTheEntryOlder() const {
        ASSERT_TRUE(
            Wine({"reg", "add", UninstallKey, "/v", "DisplayVersion", "/t", "REG_SZ", "/d", "0.9.0", "/f"}).succeeded);
    }

    // The installed program, started from its folder with only the DLLs installed beside it.
    std::unique_ptr<KorvelinRun> StartInstalled() const {
        auto run = std::make_unique<KorvelinRun>(
            std::vector<std::string>{KORVELIN_WINE_RUN, (DefaultFolder() / "korvelin.exe").string()}, server_,
            std::vector<std::string>{Concat({"KORVELIN_WINEPREFIX=", prefix_.string()}), "KORVELIN_WINEPATH="});
        EXPECT_TRUE(run->Ready()) << "the installed program showed no window; stderr:\n" << run->Process().Stderr();
        return run;
    }
    // The setup started as a user starts it, with its pages and boxes.
    std::unique_ptr<Program> StartSetupInteractively() const {
        return std::make_unique<Program>(std::vector<std::string>{KORVELIN_WINE_RUN, KORVELIN_SETUP}, &server_,
                                         std::vector<std::string>{Concat({"WINEPREFIX=", prefix_.string()}),
                                                                  Concat({"KORVELIN_WINEPREFIX=", prefix_.string()}),
                                                                  "KORVELIN_WINEPATH="});
    }
    // Types `key` into the window titled `title`, once it shows, until `done`: wine takes a key to a window only
    // once it has handled the focus given to it, which shows nowhere outside it.
    bool TypeInto(const std::string& title, KeySym key, const std::function<bool()>& done) const {
        return WaitUntil(
            20000ms,
            [&] {
                const Window window = ViewableWindowNamed(server_.Connection(), title);
                if (window != None) {
                    FocusWindow(server_.Connection(), window);
                    TypeKey(server_.Connection(), key);
                }
                return done();
            },
            250ms);
    }

    static void Close(KorvelinRun& run, const XServer& server) {
        ASSERT_EQ(CloseThroughWindowManager(server, run.WindowId()), "");
        ASSERT_TRUE(run.Process().WaitForExit(5000ms).has_value()) << "still running after it was asked to close";
    }

    // The uninstall the entry's quiet uninstall string names: the uninstaller run in place, its status its own.
    CommandResult UninstallQuietly() const {
        const std::string command = Entry()["QuietUninstallString"];
        const std::size_t end = command.find('"', 1);
        if (command.empty() || command[0] != '"' || end == std::string::npos) {
            ADD_FAILURE() << "no quiet uninstall string of the form \"PROGRAM\" ARGUMENTS: " << command;
            return {};
        }
        std::vector<std::string> words{command.substr(1, end - 1)};
        std::istringstream rest(command.substr(end + 1));
        for (std::string word; rest >> word;) {
            words.push_back(word);
        }
        return Wine(words);
    }

    // Makes `path`, a file or a folder, such that nobody writes it, root included (the immutable attribute; for an
    // ordinary user, who may not set it, no write permission); false where neither holds.
    bool MakeUnwritable(const fs::path& path) {
        unwritable_.push_back(path);
        if (!RunCommand({"chattr", "+i", path.string()}, Environment(), WineCommandMs).succeeded) {
            fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        const bool folder = fs::is_directory(path);
        const fs::path probe = folder ? path / "probe" : path;
        const int fd = open(probe.c_str(), O_WRONLY | O_APPEND | (folder ? O_CREAT : 0), 0600);
        if (fd >= 0) {
            close(fd);
            if (folder) {
                fs::remove(probe);
            }
            return false;
        }
        return true;
    }
    void MakeWritable(const fs::path& path) const {
        // Gone by now, where an uninstall removed it once it could.
        if (!fs::exists(path)) {
            return;
        }
        RunCommand({"chattr", "-i", path.string()}, Environment(), WineCommandMs);
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    }

    fs::path DefaultFolder() const { return userFolder_ / "AppData/Local/Programs/Korvelin"; }
    std::string WindowsDefaultFolder() const { return windowsUserFolder_ + R"(\AppData\Local\Programs\Korvelin)"; }
    fs::path Shortcut() const {
        return userFolder_ / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Korvelin.lnk";
    }

    // The uninstaller hands its work to a copy of itself in the temporary folder and returns at once; the copy is
    // done when the shortcut has gone, its last step but the registry key.
    void UninstallSilently(const std::string& windowsFolder) {
        const CommandResult uninstall = Wine({windowsFolder + R"(\uninstall.exe)", "/S"});
        ASSERT_TRUE(uninstall.succeeded) << uninstall.errors;
        ASSERT_TRUE(WaitUntil(20000ms, [&] {
            return !fs::exists(Shortcut()) && !Wine({"reg", "query", UninstallKey}).succeeded;
        })) << "the uninstaller left the shortcut or the registry entry";
    }

    XServer server_;
    fs::path prefix_;
    fs::path userFolder_;
    std::string windowsUserFolder_;
    std::vector<fs::path> unwritable_;
};

// Stopped with status 2 and, on the standard error, a line that begins with `who` and matches `words`.
void ExpectStopped(const CommandResult& run, const std::string& who, const std::string& words) {
    EXPECT_EQ(run.status, Stopped) << run.errors;
    EXPECT_TRUE(Matches(run.errors, "(^|\n)" + who + ": " + words)) << "stderr:\n" << run.errors;
}

// A Windows path for a regular expression: its backslashes matched as such.
std::string LiteralPattern(const std::string& windowsPath) {
    std::string pattern;
    for (const char c : windowsPath) {
        if (c == '\\' || c == '.') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

TEST_F(Installer, InstallsForTheUserRunsTheProgramAndUninstallsWithoutATrace) {
    ASSERT_TRUE(fs::exists(KORVELIN_SETUP)) << KORVELIN_SETUP << " is missing: the windows build makes it";
    const CommandResult install = Wine({KORVELIN_SETUP, "/S"});
    ASSERT_TRUE(install.succeeded) << install.errors;

    // The zip's files, byte for byte, and the uninstaller.
    ASSERT_TRUE(fs::is_directory(DefaultFolder())) << "nothing under " << DefaultFolder();
    std::vector<std::string> expected = NamesIn(KORVELIN_ZIP_ROOT);
    expected.emplace_back("uninstall.exe");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(DefaultFolder()), expected);
    for (const std::string& name : NamesIn(KORVELIN_ZIP_ROOT)) {
        EXPECT_TRUE(FileBytes(DefaultFolder() / name) == FileBytes(fs::path(KORVELIN_ZIP_ROOT) / name))
            << name << " differs from the zip's";
    }
    const CommandResult resources = RunCommand({"sh", KORVELIN_INSTALLER_RESOURCES_TEST,
                                                (DefaultFolder() / "uninstall.exe").string(), KORVELIN_ICO,
                                                KORVELIN_VERSION},
                                               Environment(), WineCommandMs);
    EXPECT_TRUE(resources.succeeded) << resources.errors;

    // The shortcut names the installed program.
    const std::string program = WindowsDefaultFolder() + R"(\korvelin.exe)";
    ASSERT_TRUE(fs::exists(Shortcut())) << "no shortcut at " << Shortcut();
    EXPECT_NE(FileBytes(Shortcut()).find(program), std::string::npos) << "the shortcut does not point at " << program;

    const CommandResult query = Wine({"reg", "query", UninstallKey});
    ASSERT_TRUE(query.succeeded) << "no key " << UninstallKey << ": " << query.errors;
    std::map<std::string, std::string> entry = RegistryValues(query.output);
    const std::string uninstaller = WindowsDefaultFolder() + R"(\uninstall.exe)";
    const std::map<std::string, std::string> expectedEntry = {
        {"DisplayName", "Korvelin"},
        {"DisplayVersion", KORVELIN_VERSION},
        {"Publisher", "Korvelin developers"},
        {"DisplayIcon", program + ",0"},
        {"InstallLocation", WindowsDefaultFolder()},
        {"UninstallString", "\"" + uninstaller + "\""},
        {"QuietUninstallString", "\"" + uninstaller + "\" /S _?=" + WindowsDefaultFolder()},
        {"NoModify", "0x1"},
        {"NoRepair", "0x1"},
    };
    for (const auto& [name, value] : expectedEntry) {
        EXPECT_EQ(entry[name], value) << name << " in:\n" << query.output;
    }
    // In KiB, about what the folder holds.
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(DefaultFolder())) {
        bytes += file.file_size();
    }
    const unsigned long estimated = std::stoul(entry["EstimatedSize"].empty() ? "0" : entry["EstimatedSize"], nullptr,
                                               16);
    EXPECT_NEAR(static_cast<double>(estimated), static_cast<double>(bytes) / 1024.0, 8.0) << query.output;

    // Started from where it was installed, with only the DLLs installed beside it, the program ticks its caption,
    // shows the ring at rest as the build here draws it, and closes with status 0.
    {
        KorvelinRun installed({KORVELIN_WINE_RUN, (DefaultFolder() / "korvelin.exe").string()}, server_,
                              {Concat({"KORVELIN_WINEPREFIX=", prefix_.string()}), "KORVELIN_WINEPATH="});
        ASSERT_TRUE(installed.Ready()) << "the installed program showed no window; stderr:\n"
                                       << installed.Process().Stderr();
        ASSERT_TRUE(installed.WaitForReadout(3000ms)) << "caption: " << installed.Caption();
        EXPECT_TRUE(installed.WaitForCaptionChange(installed.Caption(), 3000ms)) << "caption: " << installed.Caption();
        Image shot;
        ASSERT_TRUE(installed.WaitForRest(shot)) << "the ring of the installed program did not come to rest";

        XServer otherServer;
        KorvelinRun builtHere(KORVELIN_BINARY, otherServer);
        Image expectedShot;
        ASSERT_TRUE(builtHere.WaitForRest(expectedShot)) << "the ring of the program built here did not come to rest";
        SavePng(shot, KORVELIN_INSTALLER_SCRATCH "/installed_at_rest.png");
        ASSERT_EQ(shot.width, expectedShot.width);
        ASSERT_EQ(shot.height, expectedShot.height);
        int differing = 0;
        EXPECT_TRUE(SameInCommonPart(shot, expectedShot, &differing)) << differing << " pixels differ";

        ASSERT_EQ(CloseThroughWindowManager(server_, installed.WindowId()), "");
        const std::optional<ExitStatus> status = installed.Process().WaitForExit(2000ms);
        ASSERT_TRUE(status.has_value()) << "still running after it was asked to close";
        EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
    }

    UninstallSilently(WindowsDefaultFolder());
    EXPECT_FALSE(fs::exists(DefaultFolder())) << "left behind: " << DefaultFolder();
}

TEST_F(Installer, AnUpdateGoesWhereTheFirstInstallWentAndTheUninstallKeepsWhatItDidNotInstall) {
    ASSERT_TRUE(fs::exists(KORVELIN_SETUP)) << KORVELIN_SETUP << " is missing: the windows build makes it";
    const std::string chosen = R"(C:\Games\Korvelin)";
    const fs::path chosenFolder = prefix_ / "drive_c/Games/Korvelin";
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S", "/D=" + chosen}).succeeded);
    ASSERT_TRUE(fs::exists(chosenFolder / "korvelin.exe")) << "/D= did not choose the folder";
    std::ofstream(chosenFolder / "notes.txt") << "the user's own\n";

    // The second run is given no folder, as an update downloaded later would be.
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S"}).succeeded);
    EXPECT_FALSE(fs::exists(DefaultFolder())) << "the update went to the default folder, not the first install's";
    const CommandResult query = Wine({"reg", "query", UninstallKey});
    EXPECT_EQ(RegistryValues(query.output)["InstallLocation"], chosen) << query.output;

    UninstallSilently(chosen);
    EXPECT_EQ(NamesIn(chosenFolder), std::vector<std::string>{"notes.txt"});
}

// --- Runs that stop short -------------------------------------------------------------------------------------

// While the installed Korvelin runs, Windows lets nobody replace its files: the update stops before it writes
// any, and goes through once Korvelin is closed.
TEST_F(Installer, AnUpdateWhileKorvelinRunsStopsBeforeItWritesAnythingAndGoesThroughOnceItIsClosed) {
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S"}).succeeded);
    MarkTheEntryOlder();
    std::ofstream(DefaultFolder() / "LICENSE.txt") << "the version before's\n";
    std::unique_ptr<KorvelinRun> running = StartInstalled();
    ASSERT_TRUE(running->Ready());

    ExpectStopped(Wine({KORVELIN_SETUP, "/S"}), "korvelin setup",
                  "Korvelin is running from " + LiteralPattern(WindowsDefaultFolder()) +
                      ", and its files cannot be replaced");
    EXPECT_EQ(FileBytes(DefaultFolder() / "LICENSE.txt"), "the version before's\n") << "the update wrote a file";
    EXPECT_EQ(Entry()["DisplayVersion"], "0.9.0") << "the update wrote the entry";

    Close(*running, server_);
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S"}).succeeded);
    EXPECT_TRUE(FileBytes(DefaultFolder() / "LICENSE.txt") == FileBytes(fs::path(KORVELIN_ZIP_ROOT) / "LICENSE.txt"));
    EXPECT_EQ(Entry()["DisplayVersion"], KORVELIN_VERSION);
}

// A file the update cannot write stops it before the entry; the uninstall that cannot delete it removes the rest
// but keeps the entry and the uninstaller, and, once the file can go, removes everything.
TEST_F(Installer, AFileThatCannotBeWrittenOrRemovedStopsTheRunAndKeepsTheEntry) {
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S"}).succeeded);
    MarkTheEntryOlder();
    const fs::path stuck = DefaultFolder() / "SDL2.dll";
    if (!MakeUnwritable(stuck)) {
        GTEST_SKIP() << "this machine lets the test make no file unwritable";
    }

    ExpectStopped(Wine({KORVELIN_SETUP, "/S"}), "korvelin setup",
                  "Setup cannot write " + LiteralPattern(WindowsDefaultFolder() + R"(\SDL2.dll)"));
    EXPECT_EQ(Entry()["DisplayVersion"], "0.9.0") << "the update wrote the entry with a file not in place";

    ExpectStopped(UninstallQuietly(), "korvelin uninstall", "Windows would not delete SDL2\\.dll in");
    EXPECT_EQ(NamesIn(DefaultFolder()), (std::vector<std::string>{"SDL2.dll", "uninstall.exe"}));
    EXPECT_TRUE(HasEntry()) << "the entry went with a file of the program left";
    EXPECT_TRUE(fs::exists(Shortcut()));

    MakeWritable(stuck);
    const CommandResult uninstall = UninstallQuietly();
    EXPECT_TRUE(uninstall.succeeded) << uninstall.errors;
    // The uninstaller's own file goes with the copy it starts, once it has ended, and the entry after it.
    EXPECT_TRUE(WaitUntil(20000ms, [&] { return !fs::exists(DefaultFolder()) && !HasEntry(); }))
        << "left behind: the folder or the entry";
    EXPECT_FALSE(fs::exists(Shortcut()));
}

// A folder that cannot be written, or made, stops the install with nothing listed under Installed apps.
TEST_F(Installer, AFolderThatCannotBeWrittenStopsTheInstallWithNoEntry) {
    const fs::path readOnly = prefix_ / "drive_c/ReadOnly";
    fs::create_directories(readOnly);
    if (!MakeUnwritable(readOnly)) {
        GTEST_SKIP() << "this machine lets the test make no folder unwritable";
    }
    struct Target {
        std::string folder;
        std::string words;
    };
    const Target targets[] = {
        {R"(C:\ReadOnly\Korvelin)", R"(Setup cannot make the folder C:\\ReadOnly\\Korvelin)"},
        {R"(C:\ReadOnly)", R"(Setup cannot write C:\\ReadOnly\\[A-Za-z])"},
    };
    for (const Target& target : targets) {
        ExpectStopped(Wine({KORVELIN_SETUP, "/S", "/D=" + target.folder}), "korvelin setup", target.words);
        EXPECT_FALSE(HasEntry()) << "an entry for " << target.folder << ", where nothing was installed";
        EXPECT_FALSE(fs::exists(Shortcut())) << target.folder;
        EXPECT_TRUE(NamesIn(readOnly).empty()) << target.folder;
    }
}

// Interactive, the update that finds Korvelin running asks: Cancel stops it, as silent; Retry, once Korvelin is
// closed, goes through.
TEST_F(Installer, InteractiveTheUpdateWhileKorvelinRunsOffersRetryOrCancel) {
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S"}).succeeded);
    MarkTheEntryOlder();
    std::ofstream(DefaultFolder() / "LICENSE.txt") << "the version before's\n";
    std::unique_ptr<KorvelinRun> running = StartInstalled();
    ASSERT_TRUE(running->Ready());
    const std::string setup = Concat({"Korvelin ", KORVELIN_VERSION, " Setup"});
    // The box takes the setup's own title; its pages add theirs.
    const auto boxShows = [&] { return ViewableWindowNamed(server_.Connection(), setup) != None; };
    const auto boxGone = [&] { return !boxShows(); };

    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        std::unique_ptr<Program> started = StartSetupInteractively();
        // Install, on the folder page; the box is up before anything is written.
        ASSERT_TRUE(TypeInto(setup + ": Installation Folder", XK_Return, boxShows)) << "no box came";
        EXPECT_EQ(FileBytes(DefaultFolder() / "LICENSE.txt"), "the version before's\n") << "a file was written";
        EXPECT_EQ(Entry()["DisplayVersion"], "0.9.0");
        if (retry) {
            Close(*running, server_);
        }
        ASSERT_TRUE(TypeInto(setup, retry ? XK_Return : XK_Escape, boxGone)) << "the box stayed";
        // Closes the last page.
        const auto ended = [&] { return started->WaitForExit(0ms).has_value(); };
        ASSERT_TRUE(TypeInto(setup + ": Completed", XK_Return, ended)) << "the setup did not end";
        const std::optional<ExitStatus> status = started->WaitForExit(0ms);
        EXPECT_TRUE(status->ExitedWith(retry ? 0 : Stopped)) << status->Describe();
        EXPECT_EQ(Entry()["DisplayVersion"], retry ? KORVELIN_VERSION : "0.9.0");
    }
}

// While Korvelin runs, an uninstall removes nothing and says so: run in place, as the entry's quiet string runs it,
// with status 2; started as a user starts it, its copy says so after the status 0 NSIS's start gives at once.
TEST_F(Installer, AnUninstallWhileKorvelinRunsRemovesNothingAndSaysSo) {
    ASSERT_TRUE(Wine({KORVELIN_SETUP, "/S"}).succeeded);
    const std::vector<std::string> installed = NamesIn(DefaultFolder());
    std::unique_ptr<KorvelinRun> running = StartInstalled();
    ASSERT_TRUE(running->Ready());
    const std::string words = "Korvelin is running from " + LiteralPattern(WindowsDefaultFolder()) +
                              ", and cannot be removed";

    ExpectStopped(UninstallQuietly(), "korvelin uninstall", words);
    EXPECT_EQ(NamesIn(DefaultFolder()), installed);
    EXPECT_TRUE(HasEntry());
    EXPECT_TRUE(fs::exists(Shortcut()));

    Program started({KORVELIN_WINE_RUN, WindowsDefaultFolder() + R"(\uninstall.exe)", "/S"}, &server_,
                    {Concat({"WINEPREFIX=", prefix_.string()}), Concat({"KORVELIN_WINEPREFIX=", prefix_.string()}),
                     "KORVELIN_WINEPATH="});
    const std::optional<ExitStatus> status = started.WaitForExit(20000ms);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
    EXPECT_TRUE(WaitUntil(20000ms, [&] { return Matches(started.Stderr(), "korvelin uninstall: " + words); }))
        << "the uninstaller's copy said nothing; stderr:\n"
        << started.Stderr();
    EXPECT_EQ(NamesIn(DefaultFolder()), installed);
    EXPECT_TRUE(HasEntry());

    Close(*running, server_);
    EXPECT_TRUE(UninstallQuietly().succeeded);
    EXPECT_TRUE(WaitUntil(20000ms, [&] { return !fs::exists(DefaultFolder()) && !HasEntry(); }))
        << "left behind: the folder or the entry";
}

}  // namespace
}  // namespace korvelin::e2e
