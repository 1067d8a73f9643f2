// limited_launch OPEN_FILES CLOSED_STREAMS PROGRAM: runs PROGRAM with only the standard streams open, the limit of
// open files at OPEN_FILES (0: as it is), and the standard streams named in CLOSED_STREAMS ("2", "012"; "-" for
// none) closed; the end-to-end tests start the program through it.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: limited_launch OPEN_FILES CLOSED_STREAMS PROGRAM\n");
        return 2;
    }
    // Whatever this process was handed beyond the standard streams is not the program's.
    for (int fd = 3; fd < 1024; ++fd) {
        close(fd);
    }
    const long openFiles = std::strtol(argv[1], nullptr, 10);
    if (openFiles > 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(openFiles);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            std::perror("setrlimit");
            return 2;
        }
    }
    for (const char* stream = argv[2]; *stream >= '0' && *stream <= '2'; ++stream) {
        close(*stream - '0');
    }
    execl(argv[3], argv[3], static_cast<char*>(nullptr));
    return 127;
}
