// The run-time error's words on stderr and in a message box.
#include "error_report.hpp"

#include <cstdio>

#include <SDL.h>

#include "backend_choice.hpp"
#include "process_edge.hpp"

namespace korvelin {

void ReportRuntimeError(const std::string& message) {
    std::fprintf(stderr, "korvelin: %s\n", message.c_str());
    std::fflush(stderr);
    TieTheBoxToThisProcess();
    if (!OfferTheBoxOnTheNamedDisplays()) {
        return;
    }
    // The message box shows only where a display is there; stderr already has the words.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvelin - run-time error", WrappedForTheBox(message).c_str(),
                             nullptr);
}

std::string WrappedForTheBox(const std::string& message) {
    // SDL's message box on X11 is as wide as its longest line, whatever the screen.
    constexpr std::size_t MostPerLine = 64;
    std::string wrapped;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    for (const char character : message) {
        if (character == ' ') {
            lastSpace = wrapped.size();
        }
        wrapped.push_back(character);
        if (wrapped.size() - lineStart > MostPerLine && lastSpace != std::string::npos && lastSpace > lineStart) {
            wrapped[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return wrapped;
}

}  // namespace korvelin
