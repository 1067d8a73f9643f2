// Child processes of the end-to-end harness: spawning with a chosen environment, stopping, temporary files.
#include "child_process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "x_session.hpp"

// Runs programs as child processes with a chosen environment, and reads back what they print and
// what /proc tells of them. Spawn forks, execs and waits on a pipe to learn whether the exec
// worked; RunCommand builds on it with two temporary files and a time limit, and StopChild ends
// children that run longer. Every pid Spawn returns is left for its caller to reap. Failures while
// setting up a child are thrown through Fail.
extern char** environ;

namespace korvelin::e2e {
namespace {

// The pointers lead into the strings' own buffers, so the vector must outlive the result and stay
// unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    // exec finds the end of the list by this null pointer.
    result.push_back(nullptr);
    return result;
}

}  // namespace

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string result;
    for (const std::string_view part : parts) {
        result += part;
    }
    return result;
}

int MakeTempFile(const char* stem, std::string& path) {
    std::string name = Concat({"/tmp/", stem, "-XXXXXX"});
    // mkostemp writes the chosen name over the X's in place. Close-on-exec keeps the descriptor
    // out of unrelated children; Spawn's dup2 copies do not carry the flag.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(Concat({"mkostemp: ", std::strerror(errno)}));
    }
    path = name;
    return fd;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& display,
                                          const std::vector<std::string>& extra) {
    // The display, and the desktop scale a session may have set, come only from the test.
    static const char* const Dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "GDK_SCALE="};
    std::vector<std::string> given = display;
    given.insert(given.end(), extra.begin(), extra.end());
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool keep = true;
        for (const char* prefix : Dropped) {
            // The prefix includes the '=', so DISPLAY=:0 is dropped while a name that merely
            // starts with DISPLAY stays.
            keep = keep && std::strncmp(*entry, prefix, std::strlen(prefix)) != 0;
        }
        // An entry the test gives takes the place of an inherited one of the same name (a desktop session's
        // XDG_RUNTIME_DIR, say, where the compositor's own is given): the first of a name is the one a program
        // reads.
        for (const std::string& replacement : given) {
            // Compares the name with its '=': 10 characters for GDK_SCALE=2. Every given entry
            // needs an '=', since without one the length wraps to 0 and every inherited entry
            // matches.
            keep = keep && std::strncmp(*entry, replacement.c_str(), replacement.find('=') + 1) != 0;
        }
        if (keep) {
            result.emplace_back(*entry);
        }
    }
    result.insert(result.end(), given.begin(), given.end());
    return result;
}

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int stdoutFd, int stderrFd, int inheritedFd,
            int niceness) {
    // Built before the fork, because allocating memory is not async-signal-safe in the child.
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    int execError[2];
    // A successful exec closes the child's write end, which the parent reads as end of file.
    if (pipe2(execError, O_CLOEXEC) != 0) {
        Fail(Concat({"pipe2: ", std::strerror(errno)}));
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        // Saved first, as close may overwrite errno.
        const int error = errno;
        close(execError[0]);
        close(execError[1]);
        Fail(Concat({"fork: ", std::strerror(error)}));
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on. Children die with the test so none outlives a crash.
        // A parent that died before the request was made is not waited for.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(127);
        }
        // Close-on-exec: the duplicates below are all the child keeps of it.
        const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (nullFd < 0) {
            _exit(127);
        }
        // dup2 leaves the copies without close-on-exec, so these three survive the exec.
        dup2(nullFd, STDIN_FILENO);
        dup2(stdoutFd >= 0 ? stdoutFd : nullFd, STDOUT_FILENO);
        dup2(stderrFd >= 0 ? stderrFd : nullFd, STDERR_FILENO);
        if (inheritedFd >= 0) {
            // Clears close-on-exec in the child's descriptor table only; the parent's descriptor
            // keeps its flag.
            fcntl(inheritedFd, F_SETFD, 0);
        }
        if (niceness != 0) {
            setpriority(PRIO_PROCESS, 0, niceness);
        }
        // The program is looked up in the PATH of this process, not in the one passed in env.
        execvpe(argvPointers[0], argvPointers.data(), envPointers.data());
        const int error = errno;
        (void)!write(execError[1], &error, sizeof error);
        _exit(127);
    }
    // While the parent held its own write end, the read below would never see end of file.
    close(execError[1]);
    int error = 0;
    // Blocks until the exec succeeds (0 bytes) or the child sends its errno. A child that leaves
    // before the exec also gives 0 bytes, and its status 127 is then the caller's to see.
    const ssize_t got = read(execError[0], &error, sizeof error);
    close(execError[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        waitpid(pid, nullptr, 0);
        Fail(Concat({"cannot run ", argv[0], ": ", std::strerror(error)}));
    }
    return pid;
}

void StopChild(pid_t pid) {
    // kill takes 0 and negative numbers as process groups, so they must not get through.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // waitpid gives 0 while the child runs; its pid (now reaped) or -1 (no such child) ends the
    // wait.
    const bool ended = WaitUntil(Milliseconds(2000), [pid] { return waitpid(pid, nullptr, WNOHANG) != 0; });
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs) {
    std::string outPath;
    std::string errPath;
    const int outFd = MakeTempFile("korvelin-e2e-out", outPath);
    const int errFd = MakeTempFile("korvelin-e2e-err", errPath);
    CommandResult result;
    pid_t pid = -1;
    try {
        pid = Spawn(argv, env, outFd, errFd);
    } catch (...) {
        close(outFd);
        close(errFd);
        unlink(outPath.c_str());
        unlink(errPath.c_str());
        throw;
    }
    // The child holds its own copies, and the output is read back by path.
    close(outFd);
    close(errFd);
    int raw = 0;
    const bool ended = WaitUntil(
        Milliseconds(timeoutMs), [&] { return waitpid(pid, &raw, WNOHANG) == pid; }, Milliseconds(2));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // An exit with 3 gives 3; a timeout or death by signal gives -1. raw is looked at only once
    // waitpid has filled it.
    result.status = ended && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.succeeded = result.status == 0;
    // Read after a timeout too, so what was printed before the kill is kept.
    result.output = ReadWholeFile(outPath);
    result.errors = ReadWholeFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

std::optional<int> ThreadCount(pid_t pid) {
    DIR* tasks = opendir(Concat({"/proc/", std::to_string(pid), "/task"}).c_str());
    if (tasks == nullptr) {
        return std::nullopt;
    }
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        // Skips "." and ".."; each other entry is one thread.
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(tasks);
    return count;
}

std::optional<long> ResidentKiB(pid_t pid) {
    std::ifstream status(Concat({"/proc/", std::to_string(pid), "/status"}));
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            if (status >> kib) {
                return kib;
            }
            return std::nullopt;
        }
    }
    // Reached when the file cannot be opened or has no VmRSS line, as for a zombie.
    return std::nullopt;
}

}  // namespace korvelin::e2e
