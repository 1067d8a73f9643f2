// Figures of the web build's page in headless Chromium beside the X11 program's, from the same run.
#pragma once

#include <string>

namespace korvelin::bench {

/// Where the page's figures come from: the web build's folder and the script that reads the page's caption.
struct PageBuild {
    std::string webDir;
    std::string captionScript;
    std::string desktopDir;
};

/// The web build the bench was configured with; its webDir is empty where there is none (no korvelin.wasm).
PageBuild ConfiguredPageBuild();

/// The mean of `readouts` caption readouts of the page at rest, the first one left out as it may be partial.
double MeasurePageCaption(const PageBuild& build, int readouts);

/// The mean of `readouts` caption readouts of the real program at rest on a private Xvfb.
double MeasureCaptionAtRest(const std::string& binary, int readouts);

}  // namespace korvelin::bench
