// korvelin_readout <pid>: prints the rate the caption of that process's window on $DISPLAY shows; status 1 while none.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "caption.hpp"
#include "x_session.hpp"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pid>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "korvelin_readout: cannot open the display\n");
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::strtol(argv[1], nullptr, 10));
    std::optional<std::int32_t> count;
    if (const Window window = korvelin::e2e::ViewableWindowOf(display, pid); window != None) {
        count = korvelin::ReadoutCount(korvelin::e2e::NetWmName(display, window).value_or(""));
    }
    XCloseDisplay(display);
    if (!count) {
        return 1;
    }
    std::printf("%d\n", static_cast<int>(*count));
    return 0;
}
