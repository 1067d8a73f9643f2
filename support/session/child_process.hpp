// Child processes of the end-to-end harness: servers, helpers and the program under test.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelin::e2e {

[[noreturn]] void Fail(const std::string& what);  // throws std::runtime_error

// Strings are joined by appending: GCC 12 misreads operator+ on a literal and a string as an overlapping copy
// (-Wrestrict) in some inlining contexts, which -Werror turns into a broken build.
std::string Concat(std::initializer_list<std::string_view> parts);

// A file of our own under /tmp for a child's output; answers its descriptor and fills `path`.
int MakeTempFile(const char* stem, std::string& path);
std::string ReadWholeFile(const std::string& path);

// The test's environment without the variables that choose a display or its scale, then `display` (NAME=value
// entries that name the one display the child may use), then `extra`, whose entries take the place of inherited
// ones of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& display,
                                          const std::vector<std::string>& extra);

// fork + exec with stdin from /dev/null and stdout/stderr on the given descriptors (-1: /dev/null).
// `inheritedFd` (if not -1) stays open across exec; `niceness` is added to the child's. A failed exec is
// reported here as an exception, through a close-on-exec pipe, rather than as a puzzling exit status later.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int stdoutFd, int stderrFd,
            int inheritedFd = -1, int niceness = 0);

// What the program under test is niced by. It spins flat out, by design; on a machine of two cores, with two tests
// at a time, the servers, the compositor and the screenshot tools would otherwise wait behind it. On a machine
// with a core to spare the niceness changes nothing.
inline constexpr int ProgramUnderTestNiceness = 10;

// Ends a helper process: SIGTERM, a short grace, then SIGKILL; always reaps it.
void StopChild(pid_t pid);

// What a command printed on stdout and how it ended.
struct CommandResult {
    bool succeeded = false;  // ran to its end within the time and exited with status 0
    int status = -1;         // the exit status; -1 where it did not exit within the time, or was killed
    std::string output;
    std::string errors;
};

// Runs a command to its end, at most `timeoutMs`, and gathers what it printed.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs);

// What /proc tells of a running process: its threads, and its resident memory in KiB; nothing when the process is
// gone or /proc says nothing.
std::optional<int> ThreadCount(pid_t pid);
std::optional<long> ResidentKiB(pid_t pid);

}  // namespace korvelin::e2e
