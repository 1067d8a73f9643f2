// Starts a headless sway as nobody, reads its tree with swaymsg, takes screenshots with grim.
#include "sway_session.hpp"

#include <dirent.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <wayland-client.h>

#include "child_process.hpp"

namespace korvelin::e2e {
namespace {

// Who runs sway when the test runs as root.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// The first entry of `folder` whose name starts with `prefix` and ends with `suffix` (empty: any), or "".
std::string EntryNamed(const std::string& folder, const std::string& prefix, const std::string& suffix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool endsRight = name.size() >= suffix.size() &&
                               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (name.rfind(prefix, 0) == 0 && endsRight && name.find(".lock") == std::string::npos) {
            return entry.path().string();
        }
    }
    return "";
}

// Depth first through the tree's nodes and floating nodes, for the one whose pid is `pid`.
const nlohmann::json* NodeOfPid(const nlohmann::json& node, pid_t pid) {
    if (node.contains("pid") && node["pid"].is_number() && node["pid"].get<long>() == pid) {
        return &node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (node.contains(children)) {
            for (const nlohmann::json& child : node[children]) {
                if (const nlohmann::json* found = NodeOfPid(child, pid)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

// The headless output draws the cursor into its pictures, so the program and sway are given a cursor theme whose
// arrow is one transparent pixel: an Xcursor file of a single 1 x 1 image (libXcursor's format, little-endian words).
// sway draws its own arrow ("default" or "left_ptr") until the program under the pointer sets one; a slow program,
// such as one under qemu, leaves it there long enough for a screenshot to catch it over a bead.
void WriteBlankCursorTheme(const std::string& folder) {
    constexpr std::uint32_t ImageType = 0xfffd0002;
    constexpr std::uint32_t NominalSize = 24;
    constexpr std::uint32_t FileHeader = 16;
    constexpr std::uint32_t TocEntry = 12;
    const std::uint32_t words[] = {
        0x72756358, FileHeader,  0x00010000,
        1,                                               // "Xcur", header size, version, one table entry
        ImageType,  NominalSize, FileHeader + TocEntry,  // the entry: an image of nominal size 24, where it starts
        36,         ImageType,   NominalSize,
        1,  // the image chunk: header size, type, size, version
        1,          1,           0,
        0,          0,  // width, height, hot spot x and y, delay
        0x00000000};    // its one pixel, fully transparent
    std::filesystem::create_directories(folder + "/blank/cursors");
    for (const char* name : {"left_ptr", "default"}) {
        std::ofstream out(folder + "/blank/cursors/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(words), sizeof words);
    }
}

Rect RectOf(const nlohmann::json& rect) {
    return Rect{rect.at("x").get<int>(), rect.at("y").get<int>(), rect.at("width").get<int>(),
                rect.at("height").get<int>()};
}

}  // namespace

SwayServer::SwayServer(double scale, SwayPointer pointer) : scale_(scale) {
    char folder[] = "/tmp/korvelin-e2e-sway-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        Fail(Concat({"mkdtemp: ", std::strerror(errno)}));
    }
    runtime_ = folder;
    const bool root = geteuid() == 0;
    const std::string config = runtime_ + "/config";
    {
        std::ofstream out(config);
        out << "output HEADLESS-1 resolution " << OutputWidth() << "x" << OutputHeight() << " scale " << scale_ << "\n"
            << "xwayland disable\n"
            << "seat * xcursor_theme blank\n"

            << "for_window [app_id=\"korvelin\"] floating enable\n";
    }
    chmod(config.c_str(), 0644);
    WriteBlankCursorTheme(runtime_ + "/cursors");
    if (root && chown(runtime_.c_str(), Nobody, NoGroup) != 0) {
        Fail(Concat({"chown ", runtime_, ": ", std::strerror(errno)}));
    }
    std::vector<std::string> argv;
    if (root) {
        // sway will not run as root. The parent-death signal is lost with the change of user unless kept.
        argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--pdeathsig", "KILL"};
    }
    argv.insert(argv.end(), {"sway", "-c", config});
    // Its own clean environment: the headless backend, the software renderer, no input devices but ours, and where
    // the blank cursor theme its configuration names lies.
    const char* path = std::getenv("PATH");
    const std::vector<std::string> env = {Concat({"PATH=", path != nullptr ? path : "/usr/bin:/bin"}),
                                          Concat({"XDG_RUNTIME_DIR=", runtime_}),
                                          "WLR_BACKENDS=headless",
                                          "WLR_RENDERER=pixman",
                                          "WLR_LIBINPUT_NO_DEVICES=1",
                                          Concat({"XCURSOR_PATH=", runtime_, "/cursors"})};
    std::string logPath;
    const int logFd = MakeTempFile("korvelin-e2e-sway", logPath);
    try {
        sway_ = Spawn(argv, env, logFd, logFd);
    } catch (...) {
        close(logFd);
        unlink(logPath.c_str());
        std::filesystem::remove_all(runtime_);
        throw;
    }
    close(logFd);
    const bool up = WaitUntil(Milliseconds(10000), [this] {
        socket_ = EntryNamed(runtime_, "wayland-", "");
        ipc_ = EntryNamed(runtime_, "sway-ipc.", ".sock");
        return (!socket_.empty() && !ipc_.empty() &&
                RunCommand({"swaymsg", "-t", "get_outputs"}, ClientEnvironment(), 5000).succeeded);
    });
    const std::string log = ReadWholeFile(logPath);
    unlink(logPath.c_str());
    if (!up) {
        StopChild(sway_);
        std::filesystem::remove_all(runtime_);
        Fail(Concat({"sway did not come up in ", runtime_, "; its output:\n", log}));
    }
    if (pointer == SwayPointer::Absent) {
        return;
    }
    try {
        pointer_ = std::make_unique<VirtualPointer>(socket_, OutputWidth(), OutputHeight());
    } catch (...) {
        StopChild(sway_);
        std::filesystem::remove_all(runtime_);
        throw;
    }
}

SwayServer::~SwayServer() {
    pointer_.reset();
    StopChild(sway_);
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
}

std::vector<std::string> SwayServer::DisplayEnvironment() const {
    return {Concat({"XDG_RUNTIME_DIR=", runtime_}), Concat({"WAYLAND_DISPLAY=", socket_}),
            Concat({"XCURSOR_PATH=", runtime_, "/cursors"}), "XCURSOR_THEME=blank"};
}

std::vector<std::string> SwayServer::ClientEnvironment() const {
    std::vector<std::string> env = ChildEnvironment(DisplayEnvironment(), {Concat({"SWAYSOCK=", ipc_})});
    return env;
}

std::string SwayServer::Message(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {"swaymsg"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const CommandResult result = RunCommand(argv, ClientEnvironment(), 5000);
    if (!result.succeeded) {
        Fail(Concat({"swaymsg failed: ", result.errors, result.output}));
    }
    return result.output;
}

std::optional<SwayWindow> SwayServer::FindWindow(pid_t pid) const {
    const nlohmann::json tree = nlohmann::json::parse(Message({"-r", "-t", "get_tree"}));
    const nlohmann::json* node = NodeOfPid(tree, pid);
    if (node == nullptr || !node->contains("rect") || !node->contains("window_rect")) {
        return std::nullopt;
    }
    const Rect outer = RectOf(node->at("rect"));
    const Rect inner = RectOf(node->at("window_rect"));
    SwayWindow window;
    window.client = Rect{outer.x + inner.x, outer.y + inner.y, inner.width, inner.height};
    window.name = node->value("name", "");
    window.appId = node->contains("app_id") && node->at("app_id").is_string() ? node->at("app_id").get<std::string>()
                                                                              : "";
    return window;
}

Image SwayServer::Shot(const Rect& logical) const {
    std::string path;
    close(MakeTempFile("korvelin-e2e-grim", path));
    const std::string geometry = Concat({std::to_string(logical.x), ",", std::to_string(logical.y), " ",
                                         std::to_string(logical.width), "x", std::to_string(logical.height)});
    const CommandResult result = RunCommand({"grim", "-t", "png", "-g", geometry, path}, ClientEnvironment(), 10000);
    if (!result.succeeded) {
        unlink(path.c_str());
        Fail(Concat({"grim failed: ", result.errors}));
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    unlink(path.c_str());
    if (loaded == nullptr) {
        Fail(Concat({"cannot read grim's picture: ", IMG_GetError()}));
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) {
        Fail(Concat({"cannot convert grim's picture: ", SDL_GetError()}));
    }
    Image image;
    image.width = rgb->w;
    image.height = rgb->h;
    image.rgb.resize(static_cast<std::size_t>(rgb->w) * static_cast<std::size_t>(rgb->h) * 3);
    const auto* pixels = static_cast<const std::uint8_t*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y) {
        std::memcpy(&image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb->w) * 3],
                    pixels + static_cast<std::ptrdiff_t>(y) * rgb->pitch, static_cast<std::size_t>(rgb->w) * 3);
    }
    SDL_FreeSurface(rgb);
    return image;
}

void SwayServer::AddPointer() {
    if (pointer_ == nullptr) {
        pointer_ = std::make_unique<VirtualPointer>(socket_, OutputWidth(), OutputHeight());
    }
}

void SwayServer::Crash() {
    pointer_.reset();
    if (sway_ > 0) {
        kill(sway_, SIGKILL);
        waitpid(sway_, nullptr, 0);
        sway_ = -1;
    }
}

int SwayServer::OutputWidth() const { return static_cast<int>(std::lround(ScreenWidth * scale_)); }
int SwayServer::OutputHeight() const { return static_cast<int>(std::lround(ScreenHeight * scale_)); }

bool SwayServer::MoveClientTo(pid_t pid, int x, int y) const {
    // Moved by what is still missing each look: a window just mapped may not yet be floating and placed, and so
    // come elsewhere at the first move.
    const std::string who = Concat({"[pid=", std::to_string(pid), "] move "});
    return WaitUntil(
        Milliseconds(3000),
        [&] {
            const std::optional<SwayWindow> window = FindWindow(pid);
            if (!window) {
                return false;
            }
            const int right = x - window->client.x;
            const int down = y - window->client.y;
            if (right != 0) {
                Message({Concat({who, right > 0 ? "right " : "left ", std::to_string(std::abs(right)), " px"})});
            }
            if (down != 0) {
                Message({Concat({who, down > 0 ? "down " : "up ", std::to_string(std::abs(down)), " px"})});
            }
            return right == 0 && down == 0;
        },
        Milliseconds(50));
}

void SwayServer::SetScale(double scale) {
    scale_ = scale;
    Message({"output", "HEADLESS-1", "resolution",
             Concat({std::to_string(OutputWidth()), "x", std::to_string(OutputHeight())}), "scale",
             std::to_string(scale_)});
    if (pointer_ != nullptr) {
        pointer_->SpanOutput(OutputWidth(), OutputHeight());
    }
}

bool SwayServer::Offers(const std::string& interface) const {
    wl_display* display = wl_display_connect(socket_.c_str());
    if (display == nullptr) {
        Fail(Concat({"cannot connect to sway at ", socket_}));
    }
    std::vector<std::string> globals;
    const wl_registry_listener listener{
        .global = [](void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* offered,
                     std::uint32_t /*version*/) { static_cast<std::vector<std::string>*>(data)->push_back(offered); },
        .global_remove = [](void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &globals);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) {
        Fail(Concat({"sway at ", socket_, " did not list its globals"}));
    }
    return std::find(globals.begin(), globals.end(), interface) != globals.end();
}

void SwayServer::Close(pid_t pid) const { Message({Concat({"[pid=", std::to_string(pid), "] kill"})}); }

}  // namespace korvelin::e2e
