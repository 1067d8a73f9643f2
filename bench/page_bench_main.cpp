// korvelin_page_bench [ROUNDS [WEBDIR...]]: the page's caption in headless Chromium beside the X11 program's, in
// turns, in one run; the configured web build's page, or those of the web build folders named.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "page_measures.hpp"
#include "spread.hpp"

int main(int argc, char* argv[]) {
    // The machine's speed drifts: the pages and the X11 program are read in turns, and each ratio is of
    // neighbouring readings.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    try {
        std::vector<korvelin::bench::PageBuild> builds{korvelin::bench::ConfiguredPageBuild()};
        if (argc > 2) {
            builds.assign(argc - 2, builds.front());
            for (int at = 2; at < argc; ++at) {
                builds[at - 2].webDir = argv[at];
            }
        }
        if (builds.front().webDir.empty() || rounds < 1) {
            std::fprintf(stderr, "korvelin_page_bench: no web build (make web) or no rounds\n");
            return 1;
        }
        std::vector<std::vector<double>> ratios(builds.size());
        for (int round = 1; round <= rounds; ++round) {
            const double x11 = korvelin::bench::MeasureCaptionAtRest(KORVELIN_BINARY, 4);
            std::printf("Round %d: X11 caption %.0f fps\n", round, x11);
            for (std::size_t at = 0; at < builds.size(); ++at) {
                const double page = korvelin::bench::MeasurePageCaption(builds[at], 4);
                ratios[at].push_back(page / x11);
                std::printf("Round %d: page of %s %.0f fps, %.2f x X11\n", round, builds[at].webDir.c_str(), page,
                            page / x11);
            }
            std::fflush(stdout);
        }
        for (std::size_t at = 0; at < builds.size(); ++at) {
            std::printf("Page of %s at rest: %s x the X11 caption (%d rounds)\n", builds[at].webDir.c_str(),
                        korvelin::bench::Format(korvelin::bench::SpreadOf(ratios[at]), "%.2f").c_str(), rounds);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvelin_page_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
