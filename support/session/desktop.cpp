// The two desktops: a private Xvfb driven through Xlib and XTest, and a headless sway driven through its own tools.
#include "desktop.hpp"

#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "sway_session.hpp"

namespace korvelin::e2e {
namespace {

// How an X11 desktop asks for its scale: the X server's Xft.dpi, GDK_SCALE, or wine's LogPixels for a Windows
// program.
enum class X11Scaling { XftDpi, GdkScale, WineDpi };

// An Xvfb of the desktop's size, the program on it run as every X11 test runs it.
class X11Desktop final : public Desktop {
public:
    X11Desktop(int scale, X11Scaling scaling) : scale_(scale), server_(ScreenWidth * scale, ScreenHeight * scale) {
        if (scale != 1 && scaling == X11Scaling::XftDpi) {
            server_.SetResources(Concat({"Xft.dpi:\t", std::to_string(96 * scale), "\n"}));
        }
        if (scale != 1 && scaling == X11Scaling::GdkScale) {
            environment_.push_back(Concat({"GDK_SCALE=", std::to_string(scale)}));
        }
        if (scale != 1 && scaling == X11Scaling::WineDpi) {
            environment_.push_back(Concat({"KORVELIN_WINE_DPI=", std::to_string(96 * scale)}));
        }
    }

    int Scale() const override { return scale_; }

    bool Start(const std::vector<std::string>& command) override {
        run_.emplace(command, server_, environment_, scale_);
        return run_->Ready() && run_->Focus();
    }

    Program& Process() override { return run_->Process(); }
    Rect Client() const override { return run_->Client(); }
    std::string Caption() const override { return run_->Caption(); }
    Image Shot() const override { return run_->Shot(); }
    void PointerTo(int screenX, int screenY) override { run_->PointerTo(screenX, screenY); }
    void Press(unsigned int button) override { run_->Press(button); }
    void Release(unsigned int button) override { run_->Release(button); }
    bool WaitForRenewals(int count, Milliseconds timeout) override { return run_->WaitForRenewals(count, timeout); }
    void Close() override { ClosePolitely(run_->Connection(), run_->WindowId()); }

private:
    int scale_;
    XServer server_;
    std::vector<std::string> environment_;  // for the program, beyond DISPLAY
    std::optional<KorvelinRun> run_;
};

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class WaylandDesktop final : public Desktop {
public:
    WaylandDesktop(int scale, SwayPointer pointer) : server_(scale, pointer) {}

    // Made at whole scales only.
    int Scale() const override { return static_cast<int>(server_.Scale()); }

    bool Start(const std::vector<std::string>& command) override {
        program_.emplace(command, server_.DisplayEnvironment(), std::vector<std::string>{});
        // sway maps a new window, gives it the focus, floats it and centres it; the place holds once two looks a
        // little apart agree.
        std::optional<SwayWindow> before;
        return WaitUntil(
                   Milliseconds(10000),
                   [&] {
                       window_ = server_.FindWindow(program_->Pid());
                       const bool settled = window_ && before && window_->client.width > 0 &&
                                            SameRect(window_->client, before->client);
                       before = window_;
                       return settled || program_->WaitForExit(Milliseconds(0)).has_value();
                   },
                   Milliseconds(100)) &&
               window_.has_value();
    }

    Program& Process() override { return *program_; }

    // sway keeps a floating window where it put it, so the place found at the start holds.
    Rect Client() const override {
        const Rect logical = window_->client;
        const int s = Scale();
        return Rect{logical.x * s, logical.y * s, logical.width * s, logical.height * s};
    }
    std::string Caption() const override { return Window().name; }
    Image Shot() const override { return server_.Shot(window_->client); }
    void PointerTo(int screenX, int screenY) override { Pointer().MoveTo(screenX, screenY); }
    void Press(unsigned int button) override { Pointer().Press(button); }
    void Release(unsigned int button) override { Pointer().Release(button); }
    // sway's tree shows the title as last set, so a renewal to the same text shows nothing: it is waited past, which
    // only makes the wait longer. A window gone from the tree has no name, and that is no renewal.
    bool WaitForRenewals(int count, Milliseconds timeout) override {
        std::string shown = Caption();
        int seen = 0;
        return WaitUntil(
            timeout,
            [&] {
                const std::string now = Caption();
                if (!now.empty() && now != shown) {
                    shown = now;
                    ++seen;
                }
                return seen >= count;
            },
            Milliseconds(20));
    }
    void Close() override { server_.Close(program_->Pid()); }

private:
    // The virtual pointer, plugged in at its first use where the seat started without one, as a hand that reaches
    // for a mouse just plugged in finds it. The seat tells the program of the new pointer, and the program asks for
    // its pointer object in the pass that takes the news; once it has caught up, that request has reached sway
    // ahead of the caption, and the pointer's events go to the program.
    VirtualPointer& Pointer() {
        if (!server_.HasPointer()) {
            server_.AddPointer();
            WaitForCatchUp();
        }
        return server_.Pointer();
    }
    // The window as the tree shows it now.
    SwayWindow Window() const { return server_.FindWindow(program_->Pid()).value_or(SwayWindow{}); }

    SwayServer server_;
    std::optional<Program> program_;
    std::optional<SwayWindow> window_;
};

}  // namespace

std::unique_ptr<Desktop> MakeX11Desktop(int scale) { return std::make_unique<X11Desktop>(scale, X11Scaling::XftDpi); }
std::unique_ptr<Desktop> MakeX11GdkScaleDesktop(int scale) {
    return std::make_unique<X11Desktop>(scale, X11Scaling::GdkScale);
}
std::unique_ptr<Desktop> MakeWaylandDesktop(int scale) {
    return std::make_unique<WaylandDesktop>(scale, SwayPointer::Virtual);
}
std::unique_ptr<Desktop> MakeWaylandLatePointerDesktop(int scale) {
    return std::make_unique<WaylandDesktop>(scale, SwayPointer::Absent);
}
std::unique_ptr<Desktop> MakeWineDesktop(int scale) {
    return std::make_unique<X11Desktop>(scale, X11Scaling::WineDpi);
}

}  // namespace korvelin::e2e
