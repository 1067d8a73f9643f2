// The run-time error's words on stderr and in a message box.
#include "error_report.hpp"

#include <cstdio>

#include <SDL.h>

#include "process_edge.hpp"

namespace korvelin {

void ReportRuntimeError(const std::string& message) {
    std::fprintf(stderr, "korvelin: %s\n", message.c_str());
    std::fflush(stderr);
    TieTheBoxToThisProcess();
    // The message box shows only where a display is there; stderr already has the words.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvelin - run-time error", message.c_str(), nullptr);
}

}  // namespace korvelin
