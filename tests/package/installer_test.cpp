// The Windows installer under wine, each test in a prefix of its own made afresh: a silent install for the current
// user, the Start-menu shortcut and the entry Settings lists, the installed program at work, an update into the
// same folder, and an uninstall that leaves nothing of its own and everything else.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
        fs::remove_all(prefix_);
        fs::create_directories(prefix_);
        const passwd* user = getpwuid(geteuid());
        ASSERT_NE(user, nullptr);
        userFolder_ = prefix_ / "drive_c/users" / user->pw_name;
        windowsUserFolder_ = std::string(R"(C:\users\)") + user->pw_name;
        server_.StartWindowManager();
    }

    void TearDown() override {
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
};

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
        {"QuietUninstallString", "\"" + uninstaller + "\" /S"},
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

}  // namespace
}  // namespace korvelin::e2e
