// korvelin_readout <pid>: prints the rate the caption of that process's window on $DISPLAY shows; status 1 while none.
// korvelin_readout --screen: prints the harness's test screen as Xvfb's -screen takes it, for scripts that start one.
// korvelin_readout --client: prints the client area's size in pixels, WIDTHxHEIGHT, for the page's tests.
// korvelin_readout --bead SCALE: prints the bead as the program draws it from its design at SCALE, for the page's
// tests at fractional scales: its size N, then N rows of N pixels, each RRGGBB or - where the background shows.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bead_design.hpp"
#include "caption.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace {

int PrintBead(double scale) {
    const int size = korvelin::ScreenPixelsOf(static_cast<float>(korvelin::SpriteStore::SpriteSize), scale);
    const std::vector<korvelin::SpritePixel> design = korvelin::BeadDesign(size);
    std::printf("%d\n", size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const korvelin::SpritePixel& pixel = design[static_cast<std::size_t>((y * size) + x)];
            if (pixel.opaque) {
                std::printf("%s%02x%02x%02x", x == 0 ? "" : " ", pixel.colour.red, pixel.colour.green,
                            pixel.colour.blue);
            } else {
                std::printf("%s-", x == 0 ? "" : " ");
            }
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--bead") {
        return PrintBead(std::strtod(argv[2], nullptr));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pid> | --screen | --client | --bead <scale>\n", argv[0]);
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
