// Measures the real program from outside, as a user's machine meets it: /proc for threads and memory,
// Xlib for the window's mapping, its pixels and its caption, XTest for the pointer.
#include "program_measures.hpp"

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "caption_watch.hpp"
#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "pointer_flood.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int ThreadCount(pid_t pid) {
    const std::optional<int> count = e2e::ThreadCount(pid);
    if (!count) {
        throw std::runtime_error("cannot read the program's threads");
    }
    return *count;
}

double ResidentMiB(pid_t pid) {
    const std::optional<long> kib = e2e::ResidentKiB(pid);
    if (!kib) {
        throw std::runtime_error("no VmRSS for the program");
    }
    return static_cast<double>(*kib) / 1024;
}

// Waits for the next MapNotify of a child of the root, as the program's own window maps; its time.
std::optional<Clock::time_point> WaitForMapNotify(Display* display, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                return Clock::now();
            }
        }
        pollfd entry{ConnectionNumber(display), POLLIN, 0};
        poll(&entry, 1, 5);
    }
    return std::nullopt;
}

e2e::Rgb PixelOf(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // The server's 24-bit visual: 8 bits each of red, green, blue.
    return e2e::Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel)};
}

// A run with the ring at rest and the window focused, ready for a hold.
void ReadyForAHold(e2e::KorvelinRun& run) {
    if (!run.Ready()) {
        throw std::runtime_error("the program's window did not show");
    }
    // The wait for rest catches up with the program between its looks: by its end the program has the focus.
    run.GiveFocus();
    e2e::Image shot;
    if (!run.WaitForRest(shot)) {
        throw std::runtime_error("the ring did not come to rest");
    }
}

}  // namespace

FootprintFigures MeasureFootprint(const std::string& binary) {
    e2e::XServer server;
    Display* display = server.Connection();
    XSelectInput(display, server.Root(), SubstructureNotifyMask);
    XSync(display, True);
    FootprintFigures figures;
    std::vector<double> starts;
    for (int start = 0; start < 5; ++start) {
        const Clock::time_point launched = Clock::now();
        e2e::Program program(binary, &server);
        const std::optional<Clock::time_point> mapped = WaitForMapNotify(display, std::chrono::milliseconds(10000));
        if (!mapped) {
            throw std::runtime_error("the program's window did not map");
        }
        starts.push_back(std::chrono::duration<double, std::milli>(*mapped - launched).count());
        const Window window = program.WaitForWindow();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        figures.threads = std::max(figures.threads, ThreadCount(program.Pid()));
        figures.residentMiB = std::max(figures.residentMiB, ResidentMiB(program.Pid()));
        e2e::ClosePolitely(display, window);
        program.WaitForExit(std::chrono::milliseconds(2000));
        XSync(display, True);
    }
    figures.execToMappedMs = Median(starts);
    return figures;
}

MoveToPixelsFigures MeasureMoveToPixels(const std::string& binary) {
    e2e::XServer server;
    e2e::KorvelinRun run(binary, server);
    ReadyForAHold(run);
    Display* display = run.Connection();
    const e2e::PixelPoint press = e2e::KorvelinRun::MiddleOfRestingBead(3);
    run.PointAt(press);
    e2e::PressButton(display, 1);
    // Along the top of the window to the right, then along its bottom to the left, a bead's width and more
    // a step: the bead's neighbours trail behind it, so every place ahead is free.
    std::vector<e2e::PixelPoint> places;
    for (int x = 40; x < e2e::ClientWidth - 40; x += 40) {
        places.push_back({x, 40});
    }
    for (int x = e2e::ClientWidth - 40; x > 40; x -= 40) {
        places.push_back({x, e2e::ClientHeight - 40});
    }
    std::vector<double> samples;
    for (std::size_t sample = 0; sample < 8 * places.size(); ++sample) {
        const e2e::PixelPoint to = places[sample % places.size()];
        // Presents come at most once a display refresh: a move right after one would time the wait for the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        run.PointAt(to);
        const Clock::time_point sent = Clock::now();
        const bool shown = e2e::WaitUntil(
            std::chrono::milliseconds(200),
            [&] { return e2e::IsBeadColoured(PixelOf(display, run.WindowId(), to.x, to.y)); },
            std::chrono::milliseconds(0));
        // A place a neighbour still blocked is no sample.
        if (shown) {
            samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        }
    }
    if (samples.size() < places.size()) {
        throw std::runtime_error("most carried moves did not show where the pointer went");
    }
    e2e::ReleaseButton(display, 1);
    MoveToPixelsFigures figures;
    figures.medianUs = Median(samples);
    figures.maxUs = *std::max_element(samples.begin(), samples.end());
    return figures;
}

FloodFigures MeasureFlood(const std::string& binary, double seconds, double movesPerMs) {
    e2e::XServer server;
    e2e::KorvelinRun run(binary, server);
    ReadyForAHold(run);
    Display* display = run.Connection();
    const e2e::Rect client = e2e::ClientGeometry(display, run.WindowId());
    const e2e::PixelPoint press = e2e::KorvelinRun::MiddleOfRestingBead(3);
    FloodFigures figures;
    figures.residentBeforeMiB = ResidentMiB(run.Process().Pid());

    // Captions are watched on a connection of their own, so that the flood's traffic does not delay them.
    e2e::CaptionWatch captions(server.DisplayName(), run.WindowId());

    // Back and forth above the ring, from a connection of the flood's own.
    const e2e::PixelPoint pressOnRoot{client.x + press.x, client.y + press.y};
    e2e::PointerFlood flood([&] { return e2e::XTestPointer(server.DisplayName()); },
                            e2e::FloodPlan{1, pressOnRoot,
                                           [pressOnRoot](long n) {
                                               return e2e::Plus(pressOnRoot, {0, -60 - static_cast<int>(n % 40)});
                                           },
                                           movesPerMs, std::nullopt, true});
    captions.WatchUntil(Clock::now() +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    figures.residentAtEndMiB = ResidentMiB(run.Process().Pid());
    flood.Stop();
    figures.movesPerSecond = static_cast<double>(flood.Moves()) / seconds;
    figures.longestCaptionGapS = captions.LongestGapS();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    figures.residentAfterMiB = ResidentMiB(run.Process().Pid());
    return figures;
}

}  // namespace korvelin::bench
