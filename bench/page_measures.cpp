// Reads the page's caption through the script in bench/ (Node and puppeteer drive Chromium), and the X11 program's.
#include "page_measures.hpp"

#include <X11/Xlib.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "child_process.hpp"
#include "loop_measures.hpp"
#include "x_session.hpp"

namespace korvelin::bench {

// An empty webDir is the sign that there is no page to read, and korvelin_page_bench tests for it.
// A configured folder counts only once korvelin.wasm is in it.
PageBuild ConfiguredPageBuild() {
    PageBuild build{KORVELIN_WEB_BUILD, KORVELIN_PAGE_CAPTION_SCRIPT, KORVELIN_DESKTOP_BUILD};
    struct stat facts {};
    if (build.webDir.empty() || stat(e2e::Concat({build.webDir, "/korvelin.wasm"}).c_str(), &facts) != 0) {
        build.webDir.clear();
    }
    return build;
}

double MeasurePageCaption(const PageBuild& build, int readouts) {
    // The script gets the number of readouts as its argument and both build folders through the
    // environment.
    const e2e::CommandResult result =
        e2e::RunCommand({"node", build.captionScript, std::to_string(readouts)},
                        e2e::ChildEnvironment({}, {e2e::Concat({"KORVELIN_WEB_DIR=", build.webDir}),
                                                   e2e::Concat({"KORVELIN_DESKTOP_DIR=", build.desktopDir})}),
                        60000);
    if (!result.succeeded) {
        throw std::runtime_error(e2e::Concat({"the page's caption could not be read: ", result.errors}));
    }
    std::istringstream lines(result.output);
    double sum = 0;
    int count = 0;
    // Reading stops at the end of the output or at the first word that is no number. The count
    // rises only after a successful read.
    for (double fps = 0; lines >> fps; ++count) {
        sum += fps;
    }
    // Too few or too many readouts are refused rather than averaged. As count is the divisor,
    // readouts must be at least 1.
    if (count != readouts) {
        throw std::runtime_error(e2e::Concat({"the page's caption gave ", std::to_string(count), " readouts"}));
    }
    return sum / count;
}

double MeasureCaptionAtRest(const std::string& binary, int readouts) {
    // Declared before the program, so it is destroyed after it and the display outlives its
    // client.
    e2e::XServer server;
    e2e::Program program(binary, &server);
    const Window window = program.WaitForWindow();
    if (window == None) {
        throw std::runtime_error("the program's window did not show");
    }
    const double fps = MeanReadout(server.Connection(), window, readouts);
    e2e::ClosePolitely(server.Connection(), window);
    program.WaitForExit(std::chrono::milliseconds(2000));
    return fps;
}

}  // namespace korvelin::bench
