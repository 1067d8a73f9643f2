// korvelin_readout <pid>: prints the rate the caption of that process's window on $DISPLAY shows; status 1 while none.
// korvelin_readout --screen: prints the harness's test screen as Xvfb's -screen takes it, for scripts that start one.
// korvelin_readout --client: prints the client area's size in pixels, WIDTHxHEIGHT, for the page's tests.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "caption.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pid> | --screen | --client\n", argv[0]);
        return 2;
    }
    if (std::string(argv[1]) == "--screen") {
        const korvelin::e2e::XServerOptions screen;
        std::printf("%dx%dx%d\n", screen.width, screen.height, screen.depth);
        return 0;
    }
    if (std::string(argv[1]) == "--client") {
        std::printf("%dx%d\n", korvelin::e2e::ClientWidth, korvelin::e2e::ClientHeight);
        return 0;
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
